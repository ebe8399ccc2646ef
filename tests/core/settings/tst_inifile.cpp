// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/ReadOnlyFolder.h"

#include <sys/stat.h>

namespace {

// A safe write replaces the file by renaming a new one over it.
ino_t Inode(const QString &path)
{
    // A file renamed over another brings its own inode, so an unchanged number means the file was
    // not replaced. The result is 0 if stat fails, and two failures would compare as equal; the
    // file must exist when this is called.
    struct stat info = {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The mask keeps the permission bits with setuid, setgid and sticky and drops the file type. A
// missing path gives -1, which equals no mode, so a folder that was not made fails the comparison.
int Mode(const QString &path)
{
    struct stat info = {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

// The tests that touch the disk work in a QTemporaryDir of their own, which is deleted when the
// slot returns, so no test depends on files of another.
class TstIniFile : public QObject
{
    Q_OBJECT

private slots:
    void values_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "<none>" for a missing value
        // One file serves most rows and mixes the cases: line ends of CR LF, blanks around the
        // equals sign, a second equals sign in a value, quotes and a comment that looks like a
        // key.
        const QByteArray sample = "[Setting]\r\n3_1=Login;Password\r\n4_1 = 5 \r\nlist=Login,Password\r\n"
                                  "eq=a=b\r\n; 1=comment\r\nquoted=\"x y\"\r\n[Path]\r\nFileName=/home/anna/Пароли.kvf\r\n";
        QTest::newRow("semicolon kept") << sample << "Setting" << "3_1" << "Login;Password";
        QTest::newRow("comma kept") << sample << "Setting" << "list" << "Login,Password";
        QTest::newRow("blanks trimmed") << sample << "Setting" << "4_1" << "5";
        // Only the first equals sign divides the line, so the key is eq and the value a=b.
        QTest::newRow("equals sign in value") << sample << "Setting" << "eq" << "a=b";
        QTest::newRow("quotes removed") << sample << "Setting" << "quoted" << "x y";
        QTest::newRow("comment is no key") << sample << "Setting" << "; 1" << "<none>";
        QTest::newRow("names ignore case") << sample << "setting" << "3_1" << "Login;Password";
        QTest::newRow("utf-8") << sample << "Path" << "FileName" << "/home/anna/Пароли.kvf";
        QTest::newRow("missing key") << sample << "Path" << "Other" << "<none>";
        QTest::newRow("missing section") << sample << "Interface" << "Language" << "<none>";
        // The mark stands directly before the bracket. Unless it is skipped, the first line is not
        // seen as a section and Language is not found.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Interface]\nLanguage=ru\n") << "Interface"
                                         << "Language" << "ru";
        QTest::newRow("key in another section") << QByteArray("[A]\nk=1\n[B]\n") << "B" << "k" << "<none>";
    }
    void values()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("config.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        // Closing flushes the buffered bytes; the reader opened next would otherwise find an
        // incomplete file.
        f.close();
        const TIniFile ini(path);
        QCOMPARE(ini.Value(section, key).value_or("<none>"), expected);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("boolean");
        QTest::newRow("0") << "0" << 0 << false;
        QTest::newRow("1") << "1" << 1 << true;
        QTest::newRow("7") << "7" << 7 << true;
        QTest::newRow("negative") << "-3" << -3 << true;
        // The fallbacks are 42 and true, as passed in numbers. Text that is not a whole number in
        // the range of int gives both, so 1.5 is not cut to 1 and 99999999999 does not wrap round.
        QTest::newRow("letters fall back") << "x" << 42 << true;
        QTest::newRow("empty falls back") << "" << 42 << true;
        QTest::newRow("fraction falls back") << "1.5" << 42 << true;
        QTest::newRow("too large falls back") << "99999999999" << 42 << true;
    }
    void numbers()
    {
        QFETCH(QString, value);
        QFETCH(int, integer);
        QFETCH(bool, boolean);
        TIniFile ini;
        ini.Parse("[S]\nk=" + value + "\n");
        QCOMPARE(ini.ReadInteger("S", "k", 42), integer);
        QCOMPARE(ini.ReadBool("S", "k", true), boolean);
    }

    void writeKeepsEverythingElse()
    {
        TIniFile ini;
        ini.Parse("; kept comment\n[Setting]\n1=0\nunknown=keep me\n\n[Other]\nz=1\n");
        // The section is found although its case differs, and the value changes in its place under
        // the old heading "[Setting]".
        ini.SetValue("setting", "1", "1");
        ini.SetValue("Setting", "3_1", "Логин;Пароль");
        // A new key goes behind the last key of its section and before the blank line that follows
        // it. A new section is added at the end of the text. The comment, the unknown key and the
        // blank line have to come through unchanged.
        ini.SetValue("Interface", "Language", "ru");
        QCOMPARE(ini.ToText(), QStringLiteral("; kept comment\n[Setting]\n1=1\nunknown=keep me\n3_1=Логин;Пароль\n\n"
                                              "[Other]\nz=1\n[Interface]\nLanguage=ru\n"));
    }

    void saveAndReadBack()
    {
        QTemporaryDir dir;
        // The folder sub does not exist yet, so the first write has to make it.
        const QString path = dir.filePath("sub/config.ini");
        TIniFile ini(path);
        ini.WriteString("Setting", "3_1", "Логин;Пароль");
        ini.WriteString("Path", "FileName", "/tmp/a b/Пароли.kvf");
        // A second object reads the file, so the values must have reached the disk by WriteString
        // alone, with no further call to save.
        const TIniFile back(path);
        QCOMPARE(back.ReadString("Setting", "3_1", ""), QStringLiteral("Логин;Пароль"));
        QCOMPARE(back.ReadString("Path", "FileName", ""), QStringLiteral("/tmp/a b/Пароли.kvf"));
    }

    // The file as the user left it, with line ends and blanks that a rewrite
    // would change: only a changed value or a missing file rewrites it.
    void writesOnlyChanges_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("same value") << true << "Language" << "ru" << false;
        QTest::newRow("same value, key in other case") << true << "LANGUAGE" << "ru" << false;
        QTest::newRow("changed value") << true << "Language" << "en" << true;
        QTest::newRow("value in other case") << true << "Language" << "RU" << true;
        QTest::newRow("new key") << true << "Other" << "ru" << true;
        QTest::newRow("missing file") << false << "Language" << "ru" << true;
    }
    void writesOnlyChanges()
    {
        QFETCH(bool, exists);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, rewritten);
        QTemporaryDir dir;
        const QString path = dir.filePath("config.ini");
        const QByteArray original = "[Interface]\r\nLanguage = ru\r\n";
        if (exists) {
            // The file is closed when this block ends, so its content is complete before TIniFile
            // reads it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(original);
        }
        TIniFile ini(path);
        ini.WriteString("Interface", key, value);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray now = f.readAll();
        // The original has CR LF and blanks around the equals sign. A rewrite that changes those
        // shows up in the bytes even when the value stays the same, as in the row for a missing
        // file.
        QCOMPARE(now != original, rewritten);
        QCOMPARE(TIniFile(path).Value("Interface", key), std::optional<QString>(value));

        // Once saved, the same value again writes nothing: the file is not
        // replaced by a new one.
        const ino_t before = Inode(path);
        // The bytes could not show a second save, since it would write the same text again; the
        // inode does.
        ini.WriteString("Interface", key, value);
        QCOMPARE(Inode(path), before);
    }

    // The folders made for the file are the owner's only, whatever the umask;
    // one that stands there keeps its mode.
    void folderOwnerOnly_data()
    {
        QTest::addColumn<int>("mask");
        // With a mask of 000 a plain mkdir would leave the folders open to everyone, and with 700
        // it would take the owner's own rights away. Mode 0700 in all three rows shows that the
        // mask has no say.
        QTest::newRow("umask 000") << 0000;
        QTest::newRow("umask 022") << 0022;
        QTest::newRow("umask 700") << 0700;
    }
    void folderOwnerOnly()
    {
        QFETCH(int, mask);
        QTemporaryDir dir;
        const QString standing = dir.filePath("standing");
        QVERIFY(QDir().mkdir(standing));
        // The mode is set outright, because the one mkdir gives depends on the umask the test was
        // started with.
        QCOMPARE(::chmod(QFile::encodeName(standing).constData(), 0755), 0);
        const QString path = standing + "/config/kestrova/config.ini";
        // The umask belongs to the whole process. It is put back before the checks, as a failed
        // QCOMPARE returns at once and would leave the changed mask to the tests that follow.
        const mode_t before = ::umask(mode_t(mask));
        TIniFile ini(path);
        ini.WriteString("Interface", "Language", "ru");
        ::umask(before);
        QCOMPARE(TIniFile(path).ReadString("Interface", "Language", ""), QStringLiteral("ru"));
        QCOMPARE(Mode(standing + "/config"), 0700);
        QCOMPARE(Mode(standing + "/config/kestrova"), 0700);
        QCOMPARE(Mode(standing), 0755);
    }

    void unwritableFolder()
    {
        QTemporaryDir dir;
        // Declared after dir and therefore destroyed before it, while the folder still exists.
        TReadOnlyFolder readOnly(dir.path());
        if (!readOnly.Available())
            QSKIP("this file system cannot make a folder read-only");
        TIniFile ini(dir.filePath("config.ini"));
        try {
            // The write has to throw. If it returns, the next line fails the test; if it throws,
            // the text must begin with the path of the file, and what follows the path is left
            // open.
            ini.WriteString("Interface", "Language", "en");
            QFAIL("a read-only folder was written");
        } catch (const TKestrovaError &e) {
            QVERIFY2(e.Text().startsWith("Unable to write to " + dir.filePath("config.ini")), qPrintable(e.Text()));
        }
    }

    void configLocation()
    {
        QTemporaryDir appDir;
        QTemporaryDir xdg;
        const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
        // The file is not created in this folder: ConfigFilePath names the place even if nothing
        // is there yet.
        qputenv("XDG_CONFIG_HOME", xdg.path().toUtf8());
        QCOMPARE(ConfigFilePath(appDir.path()), xdg.filePath("kestrova/config.ini"));

        // A config.ini beside the executable makes the program portable.
        QFile portable(appDir.filePath("config.ini"));
        // An empty file is enough, since its presence decides and not its content. It wins over
        // XDG_CONFIG_HOME, which is still set.
        QVERIFY(portable.open(QIODevice::WriteOnly));
        portable.close();
        QCOMPARE(ConfigFilePath(appDir.path()), appDir.filePath("config.ini"));

        // A relative path in XDG_CONFIG_HOME is ignored and .config in the home folder takes its
        // place. The call leaves out the application folder, where the portable file still lies
        // and would be chosen.
        qputenv("XDG_CONFIG_HOME", "relative/path");
        QCOMPARE(ConfigFilePath(QString()), QDir::home().filePath(".config/kestrova/config.ini"));
        // qgetenv returns a null array for an unset variable and an empty one for a variable set
        // to nothing, so the old state is restored exactly in both cases.
        if (oldXdg.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldXdg);
    }
};

QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
