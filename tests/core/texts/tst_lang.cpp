// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/base/Secret.h"
#include "core/format/ContCodec.h"
#include "core/format/LegacyCipher.h"
#include "core/format/StrongFormat.h"
#include "core/model/Records.h"
#include "core/settings/IniFile.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "core/vaultfile/ContainerFile.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace {

// Lets a table row choose the lookup function by name. An unknown name gives a visible text and
// not an empty one, because empty is a valid expectation in many rows and a misspelt table would
// otherwise pass.
QString Text(const QString &table, const QString &lang, int id)
{
    if (table == u"menu")
        return getMenu(lang, id);
    if (table == u"cap")
        return getCap(lang, id);
    if (table == u"msg")
        return getMsg(lang, id);
    return QStringLiteral("<no such table: %1>").arg(table);
}

// Marks a variable that the row leaves unset (as opposed to set to the empty text).
const QString Unset = QStringLiteral("<unset>");

// Listed in order of precedence. The saved array of TestLang uses the same indexes, so an entry
// added here is saved and restored without further changes.
const char *const LocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

// The flag is needed beside the value because qgetenv returns an empty array both for a variable
// that is unset and for one set to nothing.
struct TSavedVariable
{
    bool set = false;
    QByteArray value;
};

// Keeps unset and empty apart: the Unset marker removes the variable, while an empty text leaves
// it defined with no value. systemLanguage_data has rows for both.
void SetVariable(const char *name, const QString &value)
{
    if (value == Unset)
        qunsetenv(name);
    else
        qputenv(name, value.toUtf8());
}

} // namespace

// The texts and error messages are checked by pure calls, but systemLanguage changes the
// environment of the whole process. For that reason the locale variables are saved once before the
// first test and put back after each one.
class TestLang : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name once before the tests, and cleanup after each test and
    // each data row, also when a check has failed. Renaming either would turn it into an ordinary
    // test.
    void initTestCase();
    void cleanup();

    void lookup_data();
    void lookup();
    void numbering_data();
    void numbering();
    void languageFromLocale_data();
    void languageFromLocale();
    void systemLanguage_data();
    void systemLanguage();
    void ownTextsHaveBothLanguages();
    void errorTexts_data();
    void errorTexts();
    void coreErrorsInBothLanguages_data();
    void coreErrorsInBothLanguages();

private:
    // Filled by initTestCase and only read afterwards, so each cleanup restores the state from
    // before the first test.
    TSavedVariable saved[std::size(LocaleVariables)];
};

void TestLang::initTestCase()
{
    for (std::size_t i = 0; i < std::size(LocaleVariables); ++i) {
        saved[i].set = qEnvironmentVariableIsSet(LocaleVariables[i]);
        saved[i].value = qgetenv(LocaleVariables[i]);
    }
}

void TestLang::cleanup()
{
    for (std::size_t i = 0; i < std::size(LocaleVariables); ++i) {
        // A variable that was not set at the start is removed again, since setting it to an empty
        // value would not be the same state.
        if (saved[i].set)
            qputenv(LocaleVariables[i], saved[i].value);
        else
            qunsetenv(LocaleVariables[i]);
    }
}

// Samples the first and last number of each table and some between, with the exact wording. That
// the remaining numbers have a text at all is left to the numbering test.
void TestLang::lookup_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("expected");

    QTest::newRow("menu 0 ru") << "menu" << "ru" << 0 << QStringLiteral("Файл");
    QTest::newRow("menu 0 en") << "menu" << "en" << 0 << QStringLiteral("File");
    QTest::newRow("menu 4 ru") << "menu" << "ru" << 4 << QStringLiteral("Экспорт в текстовый файл");
    QTest::newRow("menu 4 en") << "menu" << "en" << 4 << QStringLiteral("Export");
    QTest::newRow("menu 16 ru") << "menu" << "ru" << 16 << QStringLiteral("О программе");
    QTest::newRow("menu 16 en") << "menu" << "en" << 16 << QStringLiteral("About");
    QTest::newRow("cap 0 ru") << "cap" << "ru" << 0 << QStringLiteral("Мои профили");
    QTest::newRow("cap 0 en") << "cap" << "en" << 0 << QStringLiteral("My Accounts");
    QTest::newRow("cap 8 ru") << "cap" << "ru" << 8 << QStringLiteral("Новый профиль : Выбор группы");
    QTest::newRow("cap 8 en") << "cap" << "en" << 8 << QStringLiteral("New account : Select group");
    QTest::newRow("cap 29 ru") << "cap" << "ru" << 29 << QStringLiteral("Сохранить шаблон профиля в настройках группы");
    QTest::newRow("cap 29 en") << "cap" << "en" << 29 << QStringLiteral("Save template");
    QTest::newRow("cap 40 ru") << "cap" << "ru" << 40 << QStringLiteral("Всегда показывать поле «Заметка».");
    QTest::newRow("cap 40 en") << "cap" << "en" << 40 << QStringLiteral("Always display the «Notes» field.");
    QTest::newRow("cap 52 ru") << "cap" << "ru" << 52 << QStringLiteral("Версия");
    QTest::newRow("cap 52 en") << "cap" << "en" << 52 << QStringLiteral("Version");
    QTest::newRow("cap 76 ru") << "cap" << "ru" << 76 << QStringLiteral("Все группы");
    QTest::newRow("cap 76 en") << "cap" << "en" << 76 << QStringLiteral("All groups");
    QTest::newRow("cap 79 ru") << "cap" << "ru" << 79 << QStringLiteral("Редактирование профиля");
    QTest::newRow("cap 79 en") << "cap" << "en" << 79 << QStringLiteral("Editing account");
    QTest::newRow("msg 0 ru") << "msg" << "ru" << 0 << QStringLiteral("Хотите сохранить профиль?");
    QTest::newRow("msg 0 en") << "msg" << "en" << 0 << QStringLiteral("Do you want to save this account?");
    // The line break in these messages is LF followed by CR, in that order. The numbering test
    // counts this exact pair, so a usual CR LF would fail there as well.
    QTest::newRow("msg 16 ru") << "msg" << "ru" << 16
                         << QStringLiteral("При создании нового файла текущие данные будут потеряны.\n\r"
                                           "Хотите продолжить создание файла-контейнера?");
    QTest::newRow("msg 16 en") << "msg" << "en" << 16
                         << QStringLiteral("When you create a new file, the current data will be lost.\n\r"
                                           "Do you want to continue creating the container file?");
    QTest::newRow("msg 28 ru") << "msg" << "ru" << 28
                         << QStringLiteral("Пароль слишком короткий (менее 6 символов).\n\r"
                                           "Хотите продолжить?");
    QTest::newRow("msg 28 en") << "msg" << "en" << 28
                         << QStringLiteral("The password chosen is too short (less than 6 characters).\n\r"
                                           "Do you want to continue?");
    QTest::newRow("msg 32 ru") << "msg" << "ru" << 32 << QStringLiteral("Выбранная группа изменена.");
    QTest::newRow("msg 32 en") << "msg" << "en" << 32 << QStringLiteral("The selected group has been changed.");

    // Past either end of a table.
    for (const char *lang : {"ru", "en"}) {
        const QString l = QString::fromLatin1(lang);
        // The tables hold 17, 80 and 33 numbers, counted from 0, so 17, 80 and 33 are the first
        // ones past the end. Both ends must give an empty text and not read outside the table.
        QTest::addRow("menu -1 %s", lang) << "menu" << l << -1 << QString();
        QTest::addRow("menu 17 %s", lang) << "menu" << l << 17 << QString();
        QTest::addRow("cap -1 %s", lang) << "cap" << l << -1 << QString();
        QTest::addRow("cap 80 %s", lang) << "cap" << l << 80 << QString();
        QTest::addRow("msg -1 %s", lang) << "msg" << l << -1 << QString();
        QTest::addRow("msg 33 %s", lang) << "msg" << l << 33 << QString();
        // The extreme values catch range checks that do arithmetic on the number, where adding or
        // subtracting could overflow and seem to land inside the table.
        QTest::addRow("cap INT_MIN %s", lang) << "cap" << l << INT_MIN << QString();
        QTest::addRow("cap INT_MAX %s", lang) << "cap" << l << INT_MAX << QString();
    }

    // Numbers the tables skip.
    QTest::newRow("menu 12 ru") << "menu" << "ru" << 12 << QString();
    QTest::newRow("cap 6 en") << "cap" << "en" << 6 << QString();
    QTest::newRow("msg 5 ru") << "msg" << "ru" << 5 << QString();

    // Only "ru" and "en" name a table; the language is not known before the settings are read.
    QTest::newRow("cap 0 no language") << "cap" << "" << 0 << QString();
    QTest::newRow("menu 0 de") << "menu" << "de" << 0 << QString();
    QTest::newRow("msg 0 RU") << "msg" << "RU" << 0 << QString();
    QTest::newRow("cap 0 ru_RU") << "cap" << "ru_RU" << 0 << QString();
    QTest::newRow("msg 0 english") << "msg" << "english" << 0 << QString();
}

void TestLang::lookup()
{
    QFETCH(QString, table);
    QFETCH(QString, lang);
    QFETCH(int, id);
    QFETCH(QString, expected);

    QCOMPARE(Text(table, lang, id), expected);
}

// Adding an entry to a table means raising its size here. Giving a text to a skipped number means
// taking it out of the unused list, and a message with a line break has to be named in the last
// column.
void TestLang::numbering_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("unused");
    QTest::addColumn<QList<int>>("lineBreaks");

    QTest::newRow("menu") << "menu" << 17 << QList<int>{12} << QList<int>{};
    QTest::newRow("cap") << "cap" << 80 << QList<int>{6, 11, 15, 51, 55, 56, 63, 64, 65} << QList<int>{};
    QTest::newRow("msg") << "msg" << 33 << QList<int>{5, 19, 20, 24} << QList<int>{16, 28};
}

// Every number in use has a text in both languages and every skipped number is empty in both, so an entry left out
// or shifted by one shows up here. Only the listed messages hold a control character: one LF followed by CR.
void TestLang::numbering()
{
    QFETCH(QString, table);
    QFETCH(int, size);
    QFETCH(QList<int>, unused);
    QFETCH(QList<int>, lineBreaks);

    for (int id = 0; id < size; ++id) {
        for (const QString &lang : {QStringLiteral("ru"), QStringLiteral("en")}) {
            const QString text = Text(table, lang, id);
            // Names table, number and language in the failure message, because one data row covers
            // a whole table.
            const QByteArray where = QStringLiteral("%1 %2 %3").arg(table).arg(id).arg(lang).toUtf8();
            if (unused.contains(id)) {
                QVERIFY2(text.isEmpty(), where.constData());
                continue;
            }
            QVERIFY2(!text.isEmpty(), where.constData());
            // For a listed message one LF CR pair is expected and so exactly two control
            // characters; for the others none of either. The two checks together rule out a stray
            // tab or a lone LF.
            const qsizetype breaks = lineBreaks.contains(id) ? 1 : 0;
            qsizetype controls = 0;
            for (QChar c : text)
                controls += c.unicode() < 0x20 ? 1 : 0;
            QVERIFY2(text.count(u"\n\r") == breaks, where.constData());
            QVERIFY2(controls == 2 * breaks, where.constData());
            // Blanks at either end would show up as uneven spacing, so they are refused too.
            QVERIFY2(text == text.trimmed(), where.constData());
        }
    }
    // The number just past the last one must be empty, which fails when a table has grown and the
    // size in the row has not.
    for (const QString &lang : {QStringLiteral("ru"), QStringLiteral("en")})
        QVERIFY(Text(table, lang, size).isEmpty());
}

// Russian is chosen for four language codes, ru, ba, sah and tt, and only together with the
// territory RU. An encoding after the dot and a modifier after the @ make no difference, so
// tt_RU.UTF-8@iqtelif counts as tt_RU.
void TestLang::languageFromLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ru_RU") << "ru_RU" << "ru";
    QTest::newRow("ru_RU.UTF-8") << "ru_RU.UTF-8" << "ru";
    QTest::newRow("ru_RU.KOI8-R") << "ru_RU.KOI8-R" << "ru";
    QTest::newRow("ba_RU") << "ba_RU" << "ru";
    QTest::newRow("ba_RU.UTF-8") << "ba_RU.UTF-8" << "ru";
    QTest::newRow("sah_RU") << "sah_RU" << "ru";
    QTest::newRow("sah_RU.UTF-8") << "sah_RU.UTF-8" << "ru";
    QTest::newRow("tt_RU") << "tt_RU" << "ru";
    QTest::newRow("tt_RU@iqtelif") << "tt_RU@iqtelif" << "ru";
    QTest::newRow("tt_RU.UTF-8@iqtelif") << "tt_RU.UTF-8@iqtelif" << "ru";

    // The language alone is not enough: without the territory, or with another one such as UA, the
    // result is English.
    QTest::newRow("ru without territory") << "ru" << "en";
    QTest::newRow("ru.UTF-8") << "ru.UTF-8" << "en";
    QTest::newRow("ru_UA") << "ru_UA" << "en";
    QTest::newRow("ru_UA.UTF-8") << "ru_UA.UTF-8" << "en";
    QTest::newRow("tt without territory") << "tt" << "en";
    QTest::newRow("uk_UA.UTF-8") << "uk_UA.UTF-8" << "en";
    QTest::newRow("be_BY") << "be_BY" << "en";
    QTest::newRow("en_US.UTF-8") << "en_US.UTF-8" << "en";
    QTest::newRow("en_RU") << "en_RU" << "en";
    // The near misses need a comparison of whole parts. sa_RU would pass a test for the beginning
    // of sah, xru_RU a search anywhere in the text, and ru_RUS a check of the first five
    // characters.
    QTest::newRow("sa_RU") << "sa_RU" << "en";
    QTest::newRow("xru_RU") << "xru_RU" << "en";
    QTest::newRow("ru_RUS") << "ru_RUS" << "en";
    QTest::newRow("RU_ru") << "RU_ru" << "en";
    QTest::newRow("C") << "C" << "en";
    QTest::newRow("C.UTF-8") << "C.UTF-8" << "en";
    QTest::newRow("POSIX") << "POSIX" << "en";
    QTest::newRow("empty") << "" << "en";
}

void TestLang::languageFromLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    QCOMPARE(LanguageFromLocale(locale), expected);
}

// The first variable that is not empty decides alone, in the order LC_ALL, LC_MESSAGES, LANG. The
// search does not go on to look for a Russian one: with LC_ALL set to C the result is English
// although the other two say ru_RU. Unset and empty variables are both passed over.
void TestLang::systemLanguage_data()
{
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");

    QTest::newRow("none set") << Unset << Unset << Unset << "en";
    QTest::newRow("all empty") << "" << "" << "" << "en";
    QTest::newRow("LC_ALL wins, ru") << "ru_RU.UTF-8" << "en_US.UTF-8" << "en_US.UTF-8" << "ru";
    QTest::newRow("LC_ALL wins, en") << "en_US.UTF-8" << "ru_RU.UTF-8" << "ru_RU.UTF-8" << "en";
    QTest::newRow("LC_ALL C wins") << "C" << "ru_RU.UTF-8" << "ru_RU.UTF-8" << "en";
    QTest::newRow("LC_MESSAGES without LC_ALL") << Unset << "tt_RU@iqtelif" << "en_US.UTF-8" << "ru";
    QTest::newRow("LC_MESSAGES over LANG") << Unset << "en_GB.UTF-8" << "ru_RU.UTF-8" << "en";
    QTest::newRow("empty LC_ALL skipped") << "" << "ru_RU.UTF-8" << "en_US.UTF-8" << "ru";
    QTest::newRow("LANG alone") << Unset << Unset << "ba_RU.UTF-8" << "ru";
    QTest::newRow("LANG after empty ones") << "" << "" << "sah_RU" << "ru";
    QTest::newRow("LANG en") << Unset << Unset << "en_US.UTF-8" << "en";
}

void TestLang::systemLanguage()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(QString, expected);

    // All three are set in each row, also those the row leaves unset, so the locale of the machine
    // cannot leak into the result. cleanup puts the old values back.
    SetVariable("LC_ALL", lcAll);
    SetVariable("LC_MESSAGES", lcMessages);
    SetVariable("LANG", lang);

    QCOMPARE(SystemLanguage(), expected);
}

QTEST_GUILESS_MAIN(TestLang)
// Every text of our own reads in both languages, and the Russian form is not
// the English one left untranslated.
void TestLang::ownTextsHaveBothLanguages()
{
    // Walks the enumeration by number, which needs its values to run from 0 without gaps and Count
    // to stay last. A new text is then covered without any change here.
    for (int i = 0; i < static_cast<int>(TText::Count); ++i) {
        const auto id = static_cast<TText>(i);
        const QString russian = getText(QStringLiteral("ru"), id);
        const QString english = getText(QStringLiteral("en"), id);
        QVERIFY2(!russian.isEmpty() && !english.isEmpty(), qPrintable(QString::number(i)));
        QVERIFY2(russian != english, qPrintable(english));
        // A language without texts of its own reads as English, so a caller with an unexpected
        // code still gets a message.
        QCOMPARE(getText(QStringLiteral("de"), id), english);
        // The same places to fill in both.
        static const QRegularExpression place(QStringLiteral("%[1-9]"));
        QStringList russianPlaces;
        QStringList englishPlaces;
        for (const QRegularExpressionMatch &m : place.globalMatch(russian))
            russianPlaces << m.captured();
        for (const QRegularExpressionMatch &m : place.globalMatch(english))
            englishPlaces << m.captured();
        // Sorted because the two languages may use the places in a different order. Repeats are
        // kept, so a text with %1 twice in one language needs it twice in the other.
        russianPlaces.sort();
        englishPlaces.sort();
        QCOMPARE(russianPlaces, englishPlaces);
    }
}

// An error of ours reads in the window's language; the command line prints
// the English form. The arguments go in as they are. ErrorText words every
// error the same way for the window, main() and kestrova-cli.
void TestLang::errorTexts_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("unknown"); // an error without a text

    // The arguments contain %1 and %2 themselves to show that they are not filled in again.
    // Replacing one place after the other would put the second argument into the path, giving
    // /tmp/a%1 deniedb.
    QTest::newRow("en") << "en"
                        << "Cannot write the file /tmp/a%2b: %1 denied"
                        << "Unknown error.";
    QTest::newRow("ru") << "ru"
                        << "Не удаётся записать файл /tmp/a%2b: %1 denied"
                        << "Неизвестная ошибка.";
}

void TestLang::errorTexts()
{
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    QFETCH(QString, unknown);

    try {
        throw TKestrovaError(TText::FileCannotWrite, {QStringLiteral("/tmp/a%2b"), QStringLiteral("%1 denied")});
    } catch (const TKestrovaError &e) {
        // The one-argument form follows the language asked for. Without an argument the text is
        // the English one and equals what(), whatever language the row has.
        QCOMPARE(e.Text(lang), expected);
        QCOMPARE(e.Text(), QString::fromUtf8(e.what()));
        QVERIFY(e.Text().startsWith(u"Cannot write the file /tmp/a%2b: "));
    }
    // A text given as it stands reads the same in every language.
    const TKestrovaError plain(QStringLiteral("Unable to write to /x"));
    QCOMPARE(plain.Text(lang), QStringLiteral("Unable to write to /x"));

    // Stored errors go through ErrorText from here on. It takes an exception_ptr, so the caller
    // need not know the type of the error.
    const TKestrovaError own(TText::FileCannotWrite, {QStringLiteral("/tmp/a%2b"), QStringLiteral("%1 denied")});
    QCOMPARE(ErrorText(std::make_exception_ptr(own), lang), expected);
    QCOMPARE(ErrorText(std::make_exception_ptr(plain), lang), QStringLiteral("Unable to write to /x"));
    // A standard exception has no translations: its what() is passed on unchanged in both
    // languages. The Cyrillic text also shows that the bytes are read as UTF-8.
    QCOMPARE(ErrorText(std::make_exception_ptr(std::runtime_error("Диск заполнен")), lang),
             QStringLiteral("Диск заполнен"));
    // A thrown value that is no exception object has no text to show, so the general sentence in
    // the language of the row is used.
    QCOMPARE(ErrorText(std::make_exception_ptr(42), lang), unknown);
}

using TFailing = std::function<void(const QString &dir)>;
// Makes the function type known to Qt's meta types, so that a data table can have a column of it.
// The rows hold the failing calls without running them; they run inside the try block of the test.
Q_DECLARE_METATYPE(TFailing)

void TestLang::coreErrorsInBothLanguages_data()
{
    QTest::addColumn<TFailing>("fail");
    // Holds a part of the English message, not the whole, so that paths and the system's reason
    // can be left out of the rows.
    QTest::addColumn<QString>("english");

    // Five bytes cannot hold the 16-byte header, so the call fails on the length before the
    // password could matter.
    QTest::newRow("compatible file too short")
        << TFailing([](const QString &) { DecryptContainerText(QByteArray(5, 'x'), QStringLiteral("p")); })
        << "This is not a container file: it is 5 bytes long, shorter than the 16-byte header of a container.";
    QTest::newRow("container text without sections") << TFailing([](const QString &) {
        TCont cont;
        StringToCont(u"abc", cont);
    }) << "The container text is unreadable: it has fewer than three sections.";
    QTest::newRow("strong file without signature")
        << TFailing([](const QString &) { ReadStrongHeader(QByteArray(80, 'x')); })
        << "The container file is damaged: it does not start with the signature of a strong container.";
    // The header is made and written by the program's own functions with only the version changed,
    // so the version is the one thing left to refuse.
    QTest::newRow("strong file of a newer version") << TFailing([](const QString &) {
        TStrongHeader header = NewStrongHeader(MinKdfParams);
        header.Version = 9;
        ReadStrongHeader(WriteStrongHeader(header));
    }) << "The container file has format version 9, which this program does not know (it reads version 2).";
    // 99 passes are over the limit of 16. The expected text stops after the bounds for the passes,
    // as the message goes on from there.
    QTest::newRow("key derivation out of bounds") << TFailing([](const QString &) {
        CheckKdfParams({99, 64 * KiB});
    }) << "The key derivation asks for 99 passes over 64 KiB, outside the accepted bounds (1 to 16 passes";
    // Errors that carry the error that caused them: both read in one language.
    QTest::newRow("damaged text inside a file") << TFailing([](const QString &dir) {
        const QString fileName = dir + QStringLiteral("/v.kvf");
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is encrypted with the same password that LoadFile gets, so decryption succeeds
        // and the failure comes from the text inside. The expected part spans the end of the outer
        // message and the start of the inner one.
        file.write(EncryptContainerText(QStringLiteral("abc"), QStringLiteral("p")));
        // Closing flushes the data to disk; LoadFile opens the file by name and would otherwise
        // find it incomplete.
        file.close();
        TCont cont;
        LoadFile(cont, TSecret(u"p"), fileName);
    }) << "is damaged. The container text is unreadable: it has fewer than three sections.";
    // The kernel allows no new folders under /proc, not even for root, so this fails for any user.
    // The expected text ends before the reason given by the system.
    QTest::newRow("settings folder that cannot be made") << TFailing([](const QString &) {
        TIniFile ini(QStringLiteral("/proc/kestrova/config.ini"));
        ini.Save();
    }) << "Unable to write to /proc/kestrova/config.ini\nCannot write the file /proc/kestrova: ";
}

// Every error of the core's formats, files and settings reads whole in
// Russian under the Russian interface: no English piece of a cause is left.
void TestLang::coreErrorsInBothLanguages()
{
    QFETCH(TFailing, fail);
    QFETCH(QString, english);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    try {
        fail(dir.path());
        // Leaves the function with a failure when the call returns normally. An exception of
        // another type is not caught below and fails the test as well.
        QFAIL("no error");
    } catch (const TKestrovaError &e) {
        QVERIFY2(e.Text().contains(english), qPrintable(e.Text()));
        QCOMPARE(e.Text(QStringLiteral("en")), e.Text());
        QString russian = e.Text(QStringLiteral("ru"));
        // Asks for a run of four lower-case Cyrillic letters, a sign that the message is really
        // worded in Russian. The letter ё is named separately because it lies outside the range
        // а-я.
        QVERIFY2(russian.contains(QRegularExpression(QStringLiteral("[а-яё]{4,}"))), qPrintable(russian));
        // File names and the system's own reason stay as they are.
        russian.remove(QString::fromLocal8Bit(std::strerror(ENOENT)));
        // The longer path has to go first. Removing /proc/kestrova before it would leave
        // /config.ini behind, and "config" would then count as an English word.
        russian.remove(dir.path())
            .remove(QStringLiteral("/proc/kestrova/config.ini"))
            .remove(QStringLiteral("/proc/kestrova"));
        // Four Latin letters in a row count as an English word. Shorter runs pass, so the /v.kvf
        // that remains once the folder is removed does no harm.
        const QRegularExpression englishWord(QStringLiteral("[A-Za-z]{4,}"));
        QVERIFY2(!russian.contains(englishWord), qPrintable(russian));
    }
}

#include "tst_lang.moc"
