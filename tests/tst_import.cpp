// SPDX-License-Identifier: GPL-3.0-or-later
// Import of other managers' exports and the machine-readable exports: each
// hand-written fixture of tests/import is read and put into an empty
// container, which must then hold exactly the expected profiles and groups.

#include "support/VaultLines.h"
#include "groups/GroupOps.h"
#include "model/Errors.h"
#include "storage/Csv.h"
#include "storage/ExportData.h"
#include "storage/Import.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

namespace {

QByteArray Fixture(const QString &name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("import/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TCont Empty()
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    return cont;
}

} // namespace

class TstImport : public QObject
{
    Q_OBJECT

private slots:
    void fixtures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("profiles");
        QTest::addColumn<int>("moved");
        QTest::addColumn<QStringList>("unknown");

        // KeePassXC's CSV: quoted commas, doubled quotes, a line break inside
        // a note, Cyrillic, an empty password (a CSV cell cannot tell it from
        // a missing one, so it makes no field), bookkeeping columns left out
        // and an unknown column taken as a field.
        QTest::newRow("KeePassXC CSV")
            << "keepassxc.csv"
            << "en" << QStringList{"All groups", "Root", "Root / Work", "Root / Почта"}
            << QStringList{"Root / Work\tGitHub, Inc.\tLogin=octo\tPassword=p\"w,1\tURL=https://github.com\t"
                           "Security question=Pet: \"Rex\"\tnote:line one|line two|",
                           "Root / Почта\tЯндекс\tLogin=иван\tPassword=пароль\tnote:Заметка|",
                           "Root / Work\tNo password\tLogin=user\tnote:"}
            << 0 << QStringList{"Security question"};
        // Russian headers, ";" as separator, a byte-order mark, a LastPass
        // style "\" path, a quoted ";" and a row without group.
        QTest::newRow("Russian CSV")
            << "russian.csv"
            << "ru" << QStringList{"All groups", "Банки", "Банки / Сбер"}
            << QStringList{"Банки / Сбер\tСбербанк\tЛогин=ivan\tПароль=12;34\tАдрес=https://sber.ru\t"
                           "Кодовое слово=синица\tnote:",
                           "\tБез группы\tnote:многострочная|заметка|"}
            << 0 << QStringList{"Кодовое слово"};
        // Bitwarden's CSV: its custom fields as "name: value" lines, its
        // bookkeeping columns left out, a note-only row.
        QTest::newRow("Bitwarden CSV")
            << "bitwarden.csv"
            << "en" << QStringList{"All groups", "Social", "Social / Chat"}
            << QStringList{"Social / Chat\tMatrix\tPIN=1234\tColour=blue\tURL=https://matrix.org\t"
                           "Login=@me:matrix.org\tPassword=pa,ss\tTOTP=otpauth://totp/x\tnote:Backup key in the "
                           "drawer|",
                           "\tWi-Fi code\tnote:SSID \"home\"|"}
            << 0 << QStringList{};
        // Bitwarden: nested folders, 20 fields (the last five go into the
        // note), a login with an empty password, a secure note, a card.
        QStringList twenty{"Work / Серверы", "Twenty fields", "Login=root", "Password=s3cr,et",
                           "URL=ssh://host.example"};
        for (int i = 1; i <= 12; ++i)
            twenty << QStringLiteral("Field %1=value %2").arg(i, 2, 10, QLatin1Char('0')).arg(i);
        QString twentyNote = QStringLiteral("note:Original note||");
        for (int i = 13; i <= 17; ++i)
            twentyNote += QStringLiteral("Field %1: value %1|").arg(i);
        twenty << twentyNote;
        QTest::newRow("Bitwarden JSON")
            << "bitwarden.json"
            << "en" << QStringList{"All groups", "Work", "Work / Серверы"}
            << QStringList{twenty.join(u'\t'),
                           "\tEmpty password\tLogin=guest\tPassword=\tnote:", "Work\tЗаметка\tnote:Строка 1|Строка 2|",
                           "Work\tVisa\tCardholder name=Ivan Petrov\tBrand=Visa\tNumber=4111111111111111\t"
                           "Exp month=12\tExp year=2030\tCode=123\tnote:"}
            << 5 << QStringList{};
        // KeePass 2 XML: the database group opens no path, an empty group is
        // kept, history is left out, escaped XML text, the standard strings
        // in any order, an empty password kept, an empty URL not.
        QTest::newRow("KeePass XML") << "keepass.xml"
                                     << "en" << QStringList{"All groups", "Интернет", "Интернет / Пусто"}
                                     << QStringList{"\tRouter\tLogin=admin\tPassword=<p>\"quoted\"\t"
                                                    "URL=http://192.168.0.1\tPIN=0000\tnote:Top & level|second line|",
                                                    "Интернет\tПочта\tLogin=ivan@example.ru\tPassword=\tnote:"}
                                     << 0 << QStringList{};
    }
    void fixtures()
    {
        QFETCH(QString, file);
        QFETCH(QString, lang);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, profiles);
        QFETCH(int, moved);
        QFETCH(QStringList, unknown);

        const QByteArray bytes = Fixture(file);
        QVERIFY(!bytes.isEmpty());
        const TImportData data = ReadImport(bytes, TImportFormat::Auto, lang);
        QCOMPARE(data.UnknownColumns, unknown);
        TCont cont = Empty();
        const TImportSummary summary = ApplyImport(cont, data, 65535, lang);
        QCOMPARE(ProfileLines(cont), profiles);
        QCOMPARE(GroupLines(cont), groups);
        QCOMPARE(summary, (TImportSummary{int(profiles.size()), int(groups.size()) - 1, moved}));
    }

    void intoExistingGroups()
    {
        // Groups of the same path are reused, a group's template is kept, and
        // nothing already there changes.
        TCont cont = Empty();
        const int32_t work = InsertGroup(cont, RootGroupId, "Work");
        UpdateGroup(cont, work, "Work", "Site;PIN");
        cont.Account.append(TAccount{1, work, "Old", "kept"});
        const TCont before = cont;
        const TImportSummary summary =
            ApplyImport(cont, ReadImport(Fixture("bitwarden.json"), TImportFormat::Bitwarden, "en"), 0, "en");
        QCOMPARE(summary.Groups, 1); // only Work / Серверы is new
        QCOMPARE(cont.Group.mid(0, before.Group.size()), before.Group);
        QCOMPARE(cont.Account.front(), before.Account.front());
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("message"); // part of the error's text

        QTest::newRow("encrypted Bitwarden")
            << QByteArray(R"({"encrypted": true, "items": []})") << int(TImportFormat::Auto) << "encrypted";
        QTest::newRow("broken JSON") << QByteArray(R"({"items": [)") << int(TImportFormat::Auto) << "Bitwarden JSON";
        QTest::newRow("JSON without items")
            << QByteArray(R"({"folders": []})") << int(TImportFormat::Bitwarden) << "items";
        QTest::newRow("protected KeePass value")
            << QByteArray("<KeePassFile><Root><Group><Name>R</Name><Entry><String><Key>Password</Key>"
                          "<Value Protected=\"True\">AAAA</Value></String></Entry></Group></Root></KeePassFile>")
            << int(TImportFormat::Auto) << "enciphered";
        QTest::newRow("broken XML") << QByteArray("<KeePassFile><Root><Group>") << int(TImportFormat::KeePass)
                                    << "KeePass XML";
        QByteArray deep = "<KeePassFile><Root><Group><Name>R</Name>";
        for (int i = 0; i < 300; ++i)
            deep += "<Group><Name>g</Name>";
        QTest::newRow("groups nested too deep") << deep << int(TImportFormat::Auto) << "nested deeper";
        QTest::newRow("other XML") << QByteArray("<html></html>") << int(TImportFormat::Auto) << "KeePassFile";
        QTest::newRow("CSV without title column")
            << QByteArray("a,b\n1,2\n") << int(TImportFormat::Auto) << "title column";
        QTest::newRow("empty file") << QByteArray() << int(TImportFormat::Auto) << "title column";
    }
    void refusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, format);
        QFETCH(QString, message);
        try {
            ReadImport(bytes, TImportFormat(format), "en");
            QFAIL("no error");
        } catch (const TKestrovaError &error) {
            QVERIFY2(error.Text().contains(message), qPrintable(error.Text()));
        }
    }

    void compatibleCeiling()
    {
        // An import that would pass the ceiling is refused as a whole and
        // names the way out; the container stays as it was.
        TCont cont = Empty();
        const TCont before = cont;
        const TImportData data = ReadImport(Fixture("keepass.xml"), TImportFormat::Auto, "en");
        try {
            ApplyImport(cont, data, 120, "en");
            QFAIL("no error");
        } catch (const TKestrovaError &error) {
            QVERIFY2(error.Text().contains("strong format"), qPrintable(error.Text()));
        }
        QCOMPARE(cont, before);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("json") << "json";
        QTest::newRow("csv") << "csv";
    }
    void roundTrip()
    {
        QFETCH(QString, format);

        // Commas, quotes, line breaks and Cyrillic in every place, a group
        // path with three levels, a profile without group, a caption twice.
        TCont original = Empty();
        const int32_t work = InsertGroup(original, RootGroupId, "Work, \"Office\"");
        const int32_t mail = InsertGroup(original, work, "Почта");
        const int32_t deep = InsertGroup(original, mail, "Архив");
        original.Account = {TAccount{1, mail, "Яндекс; почта", "первая\r\nвторая, \"строка\"\r\n"},
                            TAccount{2, 0, "Loose", ""}, TAccount{3, deep, "Old, mail", "x\r\n"},
                            TAccount{4, work, "Phones", ""}};
        original.AccountData = {TAccountData{1, 1, "Login", "иван"},       TAccountData{2, 1, "Password", "a,b\"c"},
                                TAccountData{3, 2, "Login", "loose"},      TAccountData{4, 3, "Login", "old"},
                                TAccountData{5, 3, "Password", " blank "}, TAccountData{6, 4, "Phone", "1"},
                                TAccountData{7, 4, "Phone", "2"}};
        if (format == u"json") {
            // Only JSON tells an empty value and a template from nothing.
            original.AccountData.append(TAccountData{8, 2, "PIN", ""});
            UpdateGroup(original, deep, "Архив", "Login;Password");
        }

        const QByteArray bytes =
            format == u"json" ? QJsonDocument(ContJson(original)).toJson() : ContCsv(original).toUtf8();
        TCont copy = Empty();
        ApplyImport(copy, ReadImport(bytes, TImportFormat::Auto, "ru"), 0, "ru");
        QStringList expected = ProfileLines(original);
        if (format == u"csv") // a caption twice comes back numbered
            expected.last().replace("Phone=2", "Phone (2)=2");
        QCOMPARE(ProfileLines(copy), expected);
        QCOMPARE(GroupLines(copy), GroupLines(original));
    }

    void csvRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("records");

        using R = QList<QStringList>;
        QTest::newRow("plain, LF") << "a,b\n1,2\n" << R{{"a", "b"}, {"1", "2"}};
        QTest::newRow("CR LF, no last line end") << "a,b\r\n1,2" << R{{"a", "b"}, {"1", "2"}};
        QTest::newRow("quoted separator and quote") << "\"x,y\",\"say \"\"hi\"\"\"\n" << R{{"x,y", "say \"hi\""}};
        QTest::newRow("line breaks inside quotes") << "\"a\r\nb\",\"c\nd\"\n" << R{{"a\r\nb", "c\nd"}};
        QTest::newRow("empty fields") << ",,\n\"\",x,\n" << R{{"", "", ""}, {"", "x", ""}};
        QTest::newRow("blank lines skipped") << "a\n\n\nb\n" << R{{"a"}, {"b"}};
        QTest::newRow("semicolons") << "a;b,c;d\n1;2;3\n" << R{{"a", "b,c", "d"}, {"1", "2", "3"}};
        QTest::newRow("tabs") << "a\tb\n1\t2\n" << R{{"a", "b"}, {"1", "2"}};
        QTest::newRow("byte-order mark") << QString(QChar(0xFEFF)) + "a,b\n" << R{{"a", "b"}};
        QTest::newRow("text after closing quote") << "\"a\"b,c\n" << R{{"ab", "c"}};
        QTest::newRow("unclosed quote keeps the rest") << "\"a,b\nc" << R{{"a,b\nc"}};
    }
    void csvRead()
    {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, records);
        QCOMPARE(ReadCsv(text), records);
    }

    void csvWrite_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("record");

        QTest::newRow("plain") << QStringList{"a", "b"} << "a,b\r\n";
        QTest::newRow("comma and quote") << QStringList{"a,b", "say \"hi\""} << "\"a,b\",\"say \"\"hi\"\"\"\r\n";
        QTest::newRow("line break") << QStringList{"a\nb"} << "\"a\nb\"\r\n";
        QTest::newRow("outer blanks") << QStringList{" a", "b "} << "\" a\",\"b \"\r\n";
        QTest::newRow("semicolon, so the separator is read back") << QStringList{"a;b", "c"} << "\"a;b\",c\r\n";
        QTest::newRow("empty") << QStringList{"", ""} << ",\r\n";
    }
    void csvWrite()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, record);
        QCOMPARE(CsvRecord(fields), record);
        QCOMPARE(ReadCsv(record), QList<QStringList>{fields});
    }
};

QTEST_GUILESS_MAIN(TstImport)
#include "tst_import.moc"
