// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "core/settings/Settings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// config.ini in a fresh temporary folder, written from text (UTF-8) when given.
class TConfigFile
{
public:
    // With create set to false the path is still filled in but nothing is written, so a test can
    // ask for a config.ini that does not exist. With the default arguments the file exists and is
    // empty, which is a different case for code that checks whether it is there.
    explicit TConfigFile(const QByteArray &content = QByteArray(), bool create = true)
    {
        m_path = m_dir.filePath(QStringLiteral("config.ini"));
        if (create) {
            // The QFile lives inside this block, so it is closed and flushed before the
            // constructor returns. Code that opens the path next sees the whole content.
            QFile file(m_path);
            if (file.open(QIODevice::WriteOnly))
                file.write(content);
        }
    }
    const QString &Path() const { return m_path; }
    // Opens the file afresh on each call, so it shows what is on disk now, not what the
    // constructor wrote. A file that cannot be opened gives a marker text, so a failed comparison
    // does not look like an empty file.
    QByteArray Bytes() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

private:
    // Owns the folder and deletes it with its contents on destruction, so a TConfigFile has to
    // outlive each use of its path.
    QTemporaryDir m_dir;
    QString m_path;
};

// Passes the text through a real file, as a start of the program would. The result is a value and
// stays usable after the temporary folder has gone at the end of this function. The system
// language is a parameter fixed to "en" by default, so results do not depend on the machine
// running the test.
TSettings Load(const QByteArray &content, const QString &systemLang = QStringLiteral("en"))
{
    TConfigFile file(content);
    return LoadSettings(TIniFile(file.Path()), systemLang);
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared. A slot ending in _data is not a
// test itself: it fills the table for the slot of the same name, which then runs once per row and
// takes the columns with QFETCH, by name and exact type. Tests that touch the disk make their own
// temporary folder, so no test depends on another having run.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void firstStart_data();
    void firstStart();
    void booleans_data();
    void booleans();
    void language_data();
    void language();
    void numbers_data();
    void numbers();
    void vaultKeys_data();
    void vaultKeys();
    void deviceIdMadeOnce();
    void deviceIdUnwritable();
    void backupCopies_data();
    void backupCopies();
    void captionsSurviveSaveAndLoad_data();
    void captionsSurviveSaveAndLoad();
    void saveWritesAllKeys();
    void saveKeepsOtherSectionsAndKeys();
    void saveToUnwritableFolder();
    void spinners_data();
    void spinners();
    void defaultCaptions_data();
    void defaultCaptions();
    void configRoundTrip_data();
    void configRoundTrip();
};

// The last row has a system language without texts of its own: "de" gives Language "en", and the
// captions follow that result, not the code passed in.
void TestSettings::firstStart_data()
{
    QTest::addColumn<QString>("systemLang");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("captions");

    QTest::newRow("English system") << "en" << "en" << "Login;Password";
    QTest::newRow("Russian system") << "ru" << "ru" << "Логин;Пароль";
    QTest::newRow("unknown system language") << "de" << "en" << "Login;Password";
}

void TestSettings::firstStart()
{
    QFETCH(QString, systemLang);
    QFETCH(QString, language);
    QFETCH(QString, captions);

    // Here false matters: the folder exists but holds no config.ini, so each value below is a
    // default and not something read.
    const TConfigFile missing(QByteArray(), false);
    const TSettings s = LoadSettings(TIniFile(missing.Path()), systemLang);
    QCOMPARE(s.Set1, false);
    QCOMPARE(s.Set2, true);
    QCOMPARE(s.Set3, true);
    QCOMPARE(s.Set3Edit1, captions);
    QCOMPARE(s.Set4, true);
    // Other tables repeat these defaults: numbers_data expects 5 and 8 for unreadable text, and
    // backupCopies_data expects 1 for a missing key. A changed default has to be changed there
    // too.
    QCOMPARE(s.Set4Edit1, QStringLiteral("5"));
    QCOMPARE(s.Set4Lock, false);
    QCOMPARE(s.Set5, true);
    QCOMPARE(s.Set6, true);
    QCOMPARE(s.Set7Edit1, QStringLiteral("8"));
    QCOMPARE(s.Set8Edit1, QStringLiteral("1"));
    QCOMPARE(s.Set7Check1, false);
    QCOMPARE(s.FindEverywhere, true);
    QCOMPARE(s.Language, language);
    // Reading never creates the file.
    QVERIFY(!QFile::exists(missing.Path()));
}

// The value is read as a whole number and anything but zero is true. Text that is not a whole
// number leaves the key at its own default, hence two expected columns: "x" gives false for Set1
// and true for Set2.
void TestSettings::booleans_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("whenDefaultFalse"); // read into Set1 and Set4Lock (default off)
    QTest::addColumn<bool>("whenDefaultTrue");  // read into Set2 and FindEverywhere (default on)

    QTest::newRow("0") << "0" << false << false;
    QTest::newRow("1") << "1" << true << true;
    QTest::newRow("other non-zero") << "7" << true << true;
    QTest::newRow("negative") << "-1" << true << true;
    QTest::newRow("not a number") << "x" << false << true;
    // The fraction is not cut down to 1, which would turn the first column true. It counts as
    // unreadable and both defaults stand.
    QTest::newRow("fraction") << "1.5" << false << true;
    QTest::newRow("empty") << "" << false << true;
}

void TestSettings::booleans()
{
    QFETCH(QString, value);
    QFETCH(bool, whenDefaultFalse);
    QFETCH(bool, whenDefaultTrue);

    // The same text goes under four keys of one file, two that default to off and two that default
    // to on, so one row covers both kinds. Key 4_2 is the one read into Set4Lock.
    const QByteArray line = value.toUtf8();
    const TSettings s =
        Load("[Setting]\n1=" + line + "\n2=" + line + "\n4_2=" + line + "\nFindEverywhere=" + line + "\n");
    QCOMPARE(s.Set1, whenDefaultFalse);
    QCOMPARE(s.Set4Lock, whenDefaultFalse);
    QCOMPARE(s.Set2, whenDefaultTrue);
    QCOMPARE(s.FindEverywhere, whenDefaultTrue);
}

// The captions depend on the language: when the file has no 3_1 key they are the defaults of the
// language that was settled on, and when it has one they are taken as written.
void TestSettings::language_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("systemLang");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("captions");

    QTest::newRow("unknown code gives English") << QByteArray("[Interface]\nLanguage=de\n") << "ru" << "en"
                                                << "Login;Password";
    QTest::newRow("Russian in the file on an English system")
        << QByteArray("[Interface]\nLanguage=ru\n") << "en" << "ru" << "Логин;Пароль";
    QTest::newRow("English in the file, captions absent")
        << QByteArray("[Interface]\nLanguage=en\n[Setting]\n1=1\n") << "ru" << "en" << "Login;Password";
    QTest::newRow("no language key: the system's") << QByteArray("[Setting]\n1=1\n") << "ru" << "ru"
                                                   << "Логин;Пароль";
    // A key that is present but empty is treated as an unknown code and gives English. The
    // system's "ru" comes in when the key is absent, as in the row before.
    QTest::newRow("empty language") << QByteArray("[Interface]\nLanguage=\n") << "ru" << "en" << "Login;Password";
    // Section and key names ignore case, as the last row shows, but the code itself does not: "RU"
    // is unknown and gives English even on a Russian system.
    QTest::newRow("codes compare exactly") << QByteArray("[Interface]\nLanguage=RU\n") << "ru" << "en"
                                           << "Login;Password";
    QTest::newRow("captions in the file do not follow the language")
        << QByteArray("[Interface]\nLanguage=ru\n[Setting]\n3_1=Login;Password\n") << "ru" << "ru"
        << "Login;Password";
    QTest::newRow("names compare without case")
        << QByteArray("[interface]\nlanguage=ru\n[SETTING]\n3_1=A;B\n") << "en" << "ru" << "A;B";
}

void TestSettings::language()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, systemLang);
    QFETCH(QString, language);
    QFETCH(QString, captions);

    const TSettings s = Load(content, systemLang);
    QCOMPARE(s.Language, language);
    QCOMPARE(s.Set3Edit1, captions);
}

// Two rules are kept apart here. A whole number outside the range moves to the nearest bound, 1 to
// 999 for minutes and 6 to 32 for the length, while text that is not a whole number gives the
// default, 5 or 8. So "0" minutes becomes 1, but "abc" becomes 5.
void TestSettings::numbers_data()
{
    QTest::addColumn<QString>("minutesText");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("lengthText");
    QTest::addColumn<int>("length");

    QTest::newRow("in range") << "5" << 5 << "8" << 8;
    QTest::newRow("upper bounds") << "999" << 999 << "32" << 32;
    QTest::newRow("lower bounds") << "1" << 1 << "6" << 6;
    // Leading zeros do not switch to octal: "012" is twelve, not ten.
    QTest::newRow("leading zeros") << "007" << 7 << "012" << 12;
    QTest::newRow("blanks and sign") << " +12 " << 12 << " 16" << 16;
    QTest::newRow("too small") << "0" << 1 << "5" << 6;
    QTest::newRow("negative") << "-3" << 1 << "-40" << 6;
    QTest::newRow("too large") << "1000" << 999 << "33" << 32;
    // A number too long for an int is still a number, so it goes to the upper bound. Treating the
    // overflow as unreadable would give 5 and 8 instead.
    QTest::newRow("beyond 32 bits") << "99999999999999999999" << 999 << "99999999999999999999" << 32;
    QTest::newRow("not a number") << "abc" << 5 << "x" << 8;
    QTest::newRow("fraction") << "2.5" << 5 << "10.0" << 8;
    // Digits followed by text are refused as a whole: "10min" gives the default 5, not 10.
    QTest::newRow("digits then text") << "10min" << 5 << "12 chars" << 8;
    QTest::newRow("sign alone") << "-" << 5 << "+" << 8;
    QTest::newRow("empty") << "" << 5 << "" << 8;
    // The length is the telling column here. The digits spell ten, which is in range, yet the
    // result is the default 8. The minutes digit spells five, so that column gives 5 either way.
    QTest::newRow("non-ASCII digits") << "٥" << 5 << "١٠" << 8;
}

void TestSettings::numbers()
{
    QFETCH(QString, minutesText);
    QFETCH(int, minutes);
    QFETCH(QString, lengthText);
    QFETCH(int, length);

    QCOMPARE(MinutesFromText(minutesText), minutes);
    QCOMPARE(PasswordLengthFromText(lengthText), length);

    // A hand-edited file gives the same values, as plain digits.
    const TSettings s = Load("[Setting]\n4_1=" + minutesText.toUtf8() + "\n7_1=" + lengthText.toUtf8() + "\n");
    // The setting holds the cleaned number as text and not the text found in the file: "007" comes
    // back as "7" and "1000" as "999".
    QCOMPARE(s.Set4Edit1, QString::number(minutes));
    QCOMPARE(s.Set7Edit1, QString::number(length));
}

// A device id of 0 stands for no usable id. The history keys follow the same rules as the other
// numbers: too large goes to the limit, unreadable gives the default, here 10 versions and a total
// of 8.
void TestSettings::vaultKeys_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<quint64>("device");
    QTest::addColumn<int>("versions");
    QTest::addColumn<qint64>("units");
    // HistoryTotal in the file counts steps of 2^20, so 2 becomes 2097152 units. The casts here
    // and on the ids matter because a Qt Test row accepts a value only in the exact type of its
    // column.
    const qint64 mebi = qint64(1) << 20;
    QTest::newRow("missing") << QByteArray("[Setting]\n1=1\n") << quint64(0) << 10 << 8 * mebi;
    QTest::newRow("all given") << QByteArray("[Vault]\nDeviceId=00000000deadbeef\nHistoryVersions=3\nHistoryTotal=2\n")
                               << quint64(0xdeadbeef) << 3 << 2 * mebi;
    // Zero is a valid choice for both keys and must not be replaced by the defaults 10 and 8.
    QTest::newRow("none kept") << QByteArray("[Vault]\nHistoryVersions=0\nHistoryTotal=0\n") << quint64(0) << 0
                               << qint64(0);
    QTest::newRow("too large") << QByteArray("[Vault]\nHistoryVersions=5000\nHistoryTotal=99999\n") << quint64(0)
                               << 1000 << 1024 * mebi;
    QTest::newRow("not numbers") << QByteArray("[Vault]\nHistoryVersions=many\nHistoryTotal=x\n") << quint64(0) << 10
                                 << 8 * mebi;
    // The id has to be written with its full sixteen hex digits. The same number with its leading
    // zeros is accepted in the second row, while the eight digits alone give 0.
    QTest::newRow("device id short") << QByteArray("[Vault]\nDeviceId=deadbeef\n") << quint64(0) << 10 << 8 * mebi;
    QTest::newRow("device id not hex") << QByteArray("[Vault]\nDeviceId=00000000deadbeeg\n") << quint64(0) << 10
                                       << 8 * mebi;
}

void TestSettings::vaultKeys()
{
    QFETCH(QByteArray, file);
    QFETCH(quint64, device);
    QFETCH(int, versions);
    QFETCH(qint64, units);
    const TSettings s = Load(file);
    // The casts give both sides of QCOMPARE one type, since uint64_t and quint64 can be different
    // types of the same size.
    QCOMPARE(quint64(s.DeviceId), device);
    QCOMPARE(s.HistoryVersions, versions);
    QCOMPARE(qint64(s.HistoryUnits), units);
}

// The device id is made the first time it is asked for, kept, and read back.
void TestSettings::deviceIdMadeOnce()
{
    TConfigFile file("[Setting]\n1=1\n");
    // The object is const, yet DeviceId() adds to the file: what it remembers between calls is
    // checked on disk below, both through Load and in the raw bytes.
    const TConfig config(file.Path());
    const uint64_t id = config.DeviceId();
    // Zero is what Load gives when there is no id, so a newly made one must differ from it.
    QVERIFY(id != 0);
    QCOMPARE(config.DeviceId(), id);
    QCOMPARE(quint64(config.Load(QStringLiteral("en")).DeviceId), quint64(id));
    QVERIFY(file.Bytes().contains("[Vault]"));
    QVERIFY(file.Bytes().contains("DeviceId=" + DeviceIdText(id).toLatin1()));
    // The text form has to convert back to the same number, otherwise the id would change at the
    // next start.
    QCOMPARE(DeviceIdFromText(DeviceIdText(id)), id);
}

// A regular file stands where the folder should be, so config.ini cannot be created below it. The
// caller still gets an id and no exception, unlike SaveSettings in saveToUnwritableFolder, which
// reports the failure. Nothing is promised here about a second call giving the same id.
void TestSettings::deviceIdUnwritable()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const TConfig config(dir.filePath(QStringLiteral("blocker/config.ini")));
    QVERIFY(config.DeviceId() != 0);
}

// The number is held within 0 to 99, so 1000 becomes 99 and -2 becomes 0. Text such as "all" gives
// 1, the same as a missing key, and not 0, which would turn copies off.
void TestSettings::backupCopies_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("copies");

    QTest::newRow("missing key") << QByteArray("[Setting]\n1=1\n") << "1";
    QTest::newRow("off") << QByteArray("[Setting]\n8=0\n") << "0";
    QTest::newRow("three") << QByteArray("[Setting]\n8=3\n") << "3";
    QTest::newRow("largest") << QByteArray("[Setting]\n8=99\n") << "99";
    QTest::newRow("too large") << QByteArray("[Setting]\n8=1000\n") << "99";
    QTest::newRow("negative") << QByteArray("[Setting]\n8=-2\n") << "0";
    QTest::newRow("not a number") << QByteArray("[Setting]\n8=all\n") << "1";
}

void TestSettings::backupCopies()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, copies);
    const TSettings s = Load(file);
    QCOMPARE(s.Set8Edit1, copies);
    // LoadSettings has already put the text in range, so converting it must change nothing: 1000
    // in the file is "99" in the setting and 99 here.
    QCOMPARE(BackupCopiesFromText(s.Set8Edit1), copies.toInt());
}

void TestSettings::captionsSurviveSaveAndLoad_data()
{
    QTest::addColumn<QString>("captions");

    QTest::newRow("Russian") << "Логин;Пароль;Адрес сайта";
    QTest::newRow("semicolons") << "Login;Password";
    QTest::newRow("commas") << "Login,Password";
    // The value starts after the first equals sign of the line, so later ones belong to the
    // captions.
    QTest::newRow("equals sign") << "a=b;c==d";
    // Inside a value, ; and # are ordinary characters. Cutting a comment off here would leave
    // nothing of this row.
    QTest::newRow("comment characters") << "#tag;;x;#";
    // An empty value is a choice of its own. The file's language is Russian, so falling back to
    // the default would show up as Логин;Пароль.
    QTest::newRow("empty") << "";
}

void TestSettings::captionsSurviveSaveAndLoad()
{
    QFETCH(QString, captions);

    TConfigFile file("[Interface]\nLanguage=ru\n");
    TSettings written;
    // SaveSettings does not write the language; it is already in the file. Setting it here too
    // makes the comparison of whole structures below hold.
    written.Language = QStringLiteral("ru");
    written.Set3Edit1 = captions;
    {
        // The inner block ends the writer's life before the file is looked at, so the checks
        // depend on the disk alone.
        TIniFile ini(file.Path());
        SaveSettings(ini, written);
    }
    // Stored as a plain UTF-8 line, without quoting or escaping.
    QVERIFY2(file.Bytes().contains("\n3_1=" + captions.toUtf8() + "\n"), file.Bytes().constData());
    // The system language passed is "en" on purpose: the result equals written only if "ru" comes
    // from the file.
    QCOMPARE(LoadSettings(TIniFile(file.Path()), QStringLiteral("en")), written);
}

void TestSettings::saveWritesAllKeys()
{
    TConfigFile file(QByteArray(), false);
    // Most values differ from their defaults, so a key that is skipped on saving or loading does
    // not pass unnoticed.
    TSettings s;
    s.Set1 = true;
    s.Set2 = false;
    s.Set3 = false;
    s.Set3Edit1 = QStringLiteral("User;PIN");
    s.Set4 = false;
    s.Set4Edit1 = QStringLiteral("12");
    s.Set4Lock = true;
    s.Set5 = false;
    s.Set6 = true;
    s.Set7Edit1 = QStringLiteral("20");
    s.Set7Check1 = true;
    s.Set8Edit1 = QStringLiteral("3");
    s.FindEverywhere = false;
    s.SecretServe = true;
    s.SecretAsk = false;
    TIniFile ini(file.Path());
    // The file does not exist yet, so saving has to create it. The bytes are read while ini is
    // still alive, so the data must be on disk when this call returns, not when the object goes.
    SaveSettings(ini, s);

    // An exact comparison fixes the order of the keys and also what is left out: neither the
    // language nor the device id is written by SaveSettings.
    QCOMPARE(file.Bytes(), QByteArray("[Setting]\n1=1\n2=0\n3=0\n3_1=User;PIN\n4=0\n4_1=12\n4_2=1\n"
                                      "5=0\n6=1\n7_1=20\n7_2=1\n8=3\nFindEverywhere=0\n"
                                      "[SecretService]\nServe=1\nAsk=0\n"));
    // Read back as written.
    const TSettings back = LoadSettings(TIniFile(file.Path()), QStringLiteral("en"));
    QCOMPARE(back.SecretServe, true);
    QCOMPARE(back.SecretAsk, false);
    // The group was neither set above nor written to the file, so this is the default filled in on
    // loading.
    QCOMPARE(back.SecretGroup, QStringLiteral("Secret Service"));
}

void TestSettings::saveKeepsOtherSectionsAndKeys()
{
    TConfigFile file("; written by hand\n"
                     "[Interface]\n"
                     "Language=ru\n"
                     "\n"
                     "[Setting]\n"
                     "4=0\n"
                     "Extra=kept\n"
                     "1=1\n"
                     "\n"
                     "[Path]\n"
                     "FileName=/home/user/Пароли.kvf\n"
                     "[Other]\n"
                     "x=y\n");
    // These are fresh defaults and not the file's values, so 4=0 turns into 4=1, and 3_1 gets the
    // English captions although the file says Language=ru.
    TSettings s;
    s.Set1 = false;
    TIniFile ini(file.Path());
    SaveSettings(ini, s);

    // Known keys change in place, missing ones follow the last key of the
    // section, and everything else stays as it stood.
    QCOMPARE(QString::fromUtf8(file.Bytes()), QStringLiteral("; written by hand\n"
                                                             "[Interface]\n"
                                                             "Language=ru\n"
                                                             "\n"
                                                             "[Setting]\n"
                                                             "4=1\n"
                                                             "Extra=kept\n"
                                                             "1=0\n"
                                                             "2=1\n"
                                                             "3=1\n"
                                                             "3_1=Login;Password\n"
                                                             "4_1=5\n"
                                                             "4_2=0\n"
                                                             "5=1\n"
                                                             "6=1\n"
                                                             "7_1=8\n"
                                                             "7_2=0\n"
                                                             "8=1\n"
                                                             "FindEverywhere=1\n"
                                                             "\n"
                                                             "[Path]\n"
                                                             "FileName=/home/user/Пароли.kvf\n"
                                                             "[Other]\n"
                                                             "x=y\n"
                                                             "[SecretService]\n"
                                                             "Serve=0\n"
                                                             "Ask=1\n"));
}

void TestSettings::saveToUnwritableFolder()
{
    // A folder that cannot exist because a file stands in its place: this
    // fails for every user, root included.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath(QStringLiteral("blocker/config.ini"));

    TIniFile ini(path);
    try {
        SaveSettings(ini, TSettings());
        // QFAIL records the failure and leaves the function, so the test cannot pass when nothing
        // is thrown.
        QFAIL("no error for an unwritable folder");
    } catch (const TKestrovaError &e) {
        // Only the beginning is compared, because the rest of the message gives the cause. On
        // failure the whole text is printed.
        QVERIFY2(e.Text().startsWith(QStringLiteral("Unable to write to ") + path), qPrintable(e.Text()));
    }
}

// The rows fit one rule: take one step, and if the result is outside the range, going up gives the
// lower bound and going down the upper one. For example, 1500 down is 1499, still above 999, so
// the result is 999, while 1500 up gives 1.
void TestSettings::spinners_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<QString>("result");

    QTest::newRow("minutes up") << true << "5" << 1 << 999 << "6";
    QTest::newRow("minutes up to the top") << true << "998" << 1 << 999 << "999";
    QTest::newRow("minutes up from 999 wraps") << true << "999" << 1 << 999 << "1";
    QTest::newRow("minutes down") << false << "5" << 1 << 999 << "4";
    QTest::newRow("minutes down to 1") << false << "2" << 1 << 999 << "1";
    QTest::newRow("minutes down from 1 wraps") << false << "1" << 1 << 999 << "999";
    QTest::newRow("length up from 32 wraps") << true << "32" << 6 << 32 << "6";
    QTest::newRow("length up") << true << "31" << 6 << 32 << "32";
    QTest::newRow("length down from 6 wraps") << false << "6" << 6 << 32 << "32";
    QTest::newRow("length down") << false << "7" << 6 << 32 << "6";
    QTest::newRow("above the range, up") << true << "1500" << 1 << 999 << "1";
    QTest::newRow("above the range, down") << false << "1500" << 1 << 999 << "999";
    QTest::newRow("below the range, up") << true << "2" << 6 << 32 << "6";
    QTest::newRow("below the range, down") << false << "0" << 1 << 999 << "999";
    // Text that is not a number acts like a value outside the range: up gives the lower bound and
    // down the upper one, so a click always leaves a usable number.
    QTest::newRow("not a number, up") << true << "x" << 6 << 32 << "6";
    QTest::newRow("not a number, down") << false << "" << 6 << 32 << "32";
}

void TestSettings::spinners()
{
    QFETCH(bool, up);
    QFETCH(QString, text);
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(QString, result);

    QCOMPARE(up ? SpinUp(text, lo, hi) : SpinDown(text, lo, hi), result);
}

void TestSettings::defaultCaptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("captions");

    QStringList twenty;
    QStringList fifteen;
    // Builds F1 to F20 as input and F1 to F15 as the longest list expected back.
    for (int i = 1; i <= 20; ++i) {
        twenty << QStringLiteral("F%1").arg(i);
        if (i <= 15)
            fifteen << QStringLiteral("F%1").arg(i);
    }

    QTest::newRow("two") << "Login;Password" << QStringList{"Login", "Password"};
    QTest::newRow("one") << "Login" << QStringList{"Login"};
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("only separators") << ";;;" << QStringList();
    QTest::newRow("empty parts skipped") << ";Login;;Password;" << QStringList{"Login", "Password"};
    // Parts are not trimmed, so blanks around a separator become part of the caption.
    QTest::newRow("blanks kept") << " Login ; Password" << QStringList{" Login ", " Password"};
    QTest::newRow("commas are not separators") << "Login,Password" << QStringList{"Login,Password"};
    QTest::newRow("at most fifteen") << twenty.join(u';') << fifteen;
    // The limit applies to the captions kept, not to the raw parts. Cutting this text to fifteen
    // parts before dropping the empty ones would leave just F1 to F7.
    QTest::newRow("fifteen counted after skipping") << ";;" + twenty.join(QStringLiteral(";;")) << fifteen;
}

void TestSettings::defaultCaptions()
{
    QFETCH(QString, text);
    QFETCH(QStringList, captions);

    QCOMPARE(DefaultCaptions(text), captions);
}

// config.ini through TConfig, as the window and kestrova-cli use it: each
// write changes its own keys and leaves the rest of the file as it was.
void TestSettings::configRoundTrip_data()
{
    QTest::addColumn<QString>("initial"); // config.ini before; empty: no file
    QTest::addColumn<QString>("write");   // options, language, find reach or last file
    QTest::addColumn<QString>("value");   // the language, the path or the Boolean written

    // Has no [Setting] section, so writing options has to add one, and no 3_1 key, so its captions
    // follow the language. The [Mine] section is unknown to the program and serves to show that
    // foreign content survives.
    const QString others = QStringLiteral("[Interface]\nLanguage=ru\n[Path]\nFileName=/x/Старый.kvf\n[Mine]\nkey=kept\n");
    QTest::newRow("options into no file") << "" << "options" << "";
    QTest::newRow("options beside the other sections") << others << "options" << "";
    // The file has captions of its own here, so changing the language must leave them alone. The
    // next row has none, and there they change to the English defaults.
    QTest::newRow("language") << "[Setting]\n3_1=Логин,Пароль;PIN\n[Mine]\nkey=kept\n"
                              << "language" << "ru";
    QTest::newRow("language over another") << others << "language" << "en";
    QTest::newRow("find reach beside the options") << "[Setting]\n1=1\n2=0\n3_1=PIN\n8=4\n[Mine]\nkey=kept\n"
                                                   << "find reach"
                                                   << "0";
    QTest::newRow("find reach into no file") << ""
                                             << "find reach"
                                             << "0";
    QTest::newRow("find reach back") << "[Setting]\nFindEverywhere=0\n"
                                     << "find reach"
                                     << "1";
    QTest::newRow("last file with blanks, Cyrillic and ;") << others << "last file"
                                                          << "/home/анна/My Vaults/Рабочий;1.kvf";
    // The path holds an equals sign, which must not cut the value short.
    QTest::newRow("last file into no file") << "" << "last file" << "/tmp/a=b.kvf";
}

void TestSettings::configRoundTrip()
{
    QFETCH(QString, initial);
    QFETCH(QString, write);
    QFETCH(QString, value);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    if (!initial.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(initial.toUtf8());
    }
    const TConfig config(path);
    // The expectation starts from what the file gives before the write. Each branch below then
    // changes just the fields its call may touch, so any other difference is a side effect and
    // fails the comparison.
    TSettings expected = config.Load(QStringLiteral("en"));
    QString expectedLast = config.LastFile();

    if (write == u"options") {
        TSettings options;
        options.Set1 = true;
        options.Set2 = false;
        options.Set3 = false;
        options.Set3Edit1 = QStringLiteral("Логин;Пароль,Код");
        options.Set4 = false;
        options.Set4Edit1 = QStringLiteral("17");
        options.Set5 = false;
        options.Set6 = false;
        options.Set7Edit1 = QStringLiteral("24");
        options.Set7Check1 = true;
        options.Set8Edit1 = QStringLiteral("3");
        options.FindEverywhere = false;
        config.SaveOptions(options);
        options.Language = expected.Language; // not the options' to write
        expected = options;
    } else if (write == u"language") {
        config.SaveLanguage(value);
        expected.Language = value;
        // Default captions follow the language while the file holds none.
        if (!initial.contains(QStringLiteral("3_1=")))
            expected.Set3Edit1 = DefaultCaptionsFor(value);
    } else if (write == u"find reach") {
        config.SaveFindEverywhere(value == u"1");
        expected.FindEverywhere = value == u"1";
    } else {
        // The last file is not part of TSettings, so it is tracked on its own and expected stays
        // as loaded.
        config.SaveLastFile(value);
        expectedLast = value;
    }

    // The same object must see its own write. The second check passes "de" as system language,
    // which has no texts and falls back to English like the "en" used here, so rows without a
    // Language key still match.
    QCOMPARE(config.Load(QStringLiteral("en")), expected);
    QCOMPARE(config.LastFile(), expectedLast);
    // Another object on the same file reads the same.
    QCOMPARE(TConfig(path).Load(QStringLiteral("de")), expected);
    // TSettings cannot show foreign keys, so the raw text is searched for them in the rows that
    // have some.
    if (initial.contains(QStringLiteral("[Mine]"))) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral("key=kept")));
    }
}

// Makes a main() with a QCoreApplication and no GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
