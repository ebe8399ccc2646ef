// SPDX-License-Identifier: GPL-3.0-or-later
// Import of other managers' exports and the machine-readable exports: each
// hand-written fixture of tests/import is read and put into an empty
// container, which must then hold exactly the expected profiles and groups.

#include "core/base/Errors.h"
#include "core/ops/AccountSave.h"
#include "core/ops/GroupLookup.h"
#include "core/ops/GroupOps.h"
#include "core/ops/GroupPath.h"
#include "core/transfer/Csv.h"
#include "core/transfer/ExportData.h"
#include "core/transfer/ExportText.h"
#include "core/transfer/Import.h"
#include "support/VaultLines.h"
#include "support/VaultOf.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

#include <limits>
#include <stdexcept>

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

TGroup G(int32_t id, int32_t parent, const QString &name, const QString &templ = QString())
{
    return TGroup{id, parent, name, templ, false};
}

// What files written elsewhere may hold: a repeated group id (shown twice in
// the tree), an empty group, a deleted group, two groups in a loop; a deleted
// profile, a repeated profile id, profiles without group, in the loop, in a
// missing group and in the root; a freed field, fields of deleted profiles, a
// caption twice.
TCont OddVault()
{
    TCont cont;
    cont.Group = {G(1, 0, "All groups"), G(2, 1, "Work", "Login;PIN"),
                  G(3, 2, "Mail"),       G(4, 1, "Empty"),
                  G(-5, 1, "Gone"),      G(6, 7, "Loop A"),
                  G(7, 6, "Loop B"),     G(3, 4, "Second three")};
    cont.Account = {TAccount{2, 3, "Bank", "line 1\r\nline 2\r\n"},
                    TAccount{-3, 2, "Deleted", ""},
                    TAccount{4, 0, "Loose", ""},
                    TAccount{2, 4, "Bank again", ""},
                    TAccount{5, 6, "In loop", ""},
                    TAccount{6, 42, "Lost", ""},
                    TAccount{7, 1, "Rooted", ""}};
    cont.AccountData = {TAccountData{1, 2, "Login", "anna"}, TAccountData{0, 0, "", ""},
                        TAccountData{2, -3, "Secret", "x"},  TAccountData{3, 3, "Orphan", "y"},
                        TAccountData{4, 2, "PIN", "1"},      TAccountData{5, 4, "PIN", "2"},
                        TAccountData{6, 2, "PIN", "3"},      TAccountData{7, 5, "Login", "loop"}};
    return cont;
}

// ApplyImport with the one-shot functions, each of which looks through the
// whole container: EnsureGroupPath, FindGroupIndex, UpdateGroup and
// SaveAccountForm for every group and entry (entries of at most fifteen
// fields with a title).
TImportSummary ApplyOneByOne(TCont &cont, const TImportData &data)
{
    TImportSummary summary;
    for (const TImportGroup &group : data.Groups) {
        const int32_t id = EnsureGroupPath(TVaultOf(cont), group.Path, summary.Groups);
        const qsizetype index = FindGroupIndex(cont, id);
        if (!group.Template.isEmpty() && index >= 0 && cont.Group[index].Template.isEmpty())
            UpdateGroup(TVaultOf(cont), id, cont.Group[index].Name, group.Template);
    }
    for (const TImportEntry &entry : data.Entries) {
        TAccountForm form;
        form.GroupId = EnsureGroupPath(TVaultOf(cont), entry.GroupPath, summary.Groups);
        form.Name = entry.Title;
        for (const TImportField &field : entry.Fields)
            form.Rows.append(TFieldRow{field.Caption, field.Value});
        form.NoteLines = NoteLinesFromText(entry.Note);
        if (SaveAccountForm(TVaultOf(cont), form).Status != TAccountSaveStatus::EmptyName)
            ++summary.Profiles;
    }
    return summary;
}

// A container as files written elsewhere may leave it, and entries whose
// paths meet its groups: repeated and deleted groups, a group of the root's
// parent, groups and profiles that name groups no one has (new groups must
// pass those ids by), fields of profiles still to come, freed fields.
void RandomImport(QRandomGenerator &random, TCont &cont, TImportData &data)
{
    const QStringList names{"Work", "Mail", "Дом", "a", "A"};
    cont = TCont{};
    if (random.bounded(6) != 0)
        cont.Group.append(G(1, 0, "All groups"));
    for (int g = random.bounded(0, 8); g > 0; --g) {
        const int32_t id = random.bounded(5) == 0 ? -random.bounded(2, 9) : random.bounded(2, 9);
        cont.Group.append(G(id, random.bounded(0, 12), names[random.bounded(names.size())],
                            random.bounded(3) == 0 ? QStringLiteral("X;Y") : QString()));
    }
    for (int p = random.bounded(0, 6); p > 0; --p)
        cont.Account.append(TAccount{random.bounded(-3, 9), random.bounded(0, 14), "Old", ""});
    for (int f = random.bounded(0, 6); f > 0; --f)
        cont.AccountData.append(TAccountData{random.bounded(0, 12), random.bounded(0, 14), "C", "v"});

    data = TImportData{};
    const auto path = [&] {
        QStringList levels;
        for (int n = random.bounded(0, 4); n > 0; --n)
            levels << (random.bounded(8) == 0 ? QString(QChar(0x19)) : names[random.bounded(names.size())]);
        return levels;
    };
    for (int g = random.bounded(0, 4); g > 0; --g)
        data.Groups.append(TImportGroup{path(), random.bounded(2) == 0 ? QStringLiteral("L;P") : QString()});
    for (int e = random.bounded(0, 12); e > 0; --e) {
        TImportEntry entry{path(), random.bounded(8) == 0 ? QString() : QStringLiteral("Entry %1").arg(e), {}, "n"};
        for (int f = random.bounded(0, 4); f > 0; --f)
            entry.Fields.append(TImportField{"Login", random.bounded(3) == 0 ? QString() : QStringLiteral("x")});
        data.Entries.append(entry);
    }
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
        // a missing one, so it makes no field), bookkeeping columns left out,
        // an unknown column taken as a field, and the root group's name that
        // starts every path taken off.
        QTest::newRow("KeePassXC CSV")
            << "keepassxc.csv"
            << "en" << QStringList{"All groups", "Work", "Почта"}
            << QStringList{"Work\tGitHub, Inc.\tLogin=octo\tPassword=p\"w,1\tURL=https://github.com\t"
                           "Security question=Pet: \"Rex\"\tnote:line one|line two|",
                           "Почта\tЯндекс\tLogin=иван\tPassword=пароль\tnote:Заметка|",
                           "Work\tNo password\tLogin=user\tnote:"}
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
        // kept, history and the recycle bin are left out, escaped XML text,
        // the standard strings in any order, an empty password kept, an
        // empty URL not.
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
        const TImportSummary summary = ApplyImport(TVaultOf(cont), data, 65535, lang);
        QCOMPARE(ProfileLines(cont), profiles);
        QCOMPARE(GroupLines(cont), groups);
        QCOMPARE(summary, (TImportSummary{int(profiles.size()), int(groups.size()) - 1, moved}));
    }

    void notices_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("lines");

        // The recycle bin's entries are left out whole: what they hold is
        // not counted again, nor are the attachments of earlier versions, an
        // empty tag list, an entry that does not expire or the key icon
        // every entry starts with.
        QTest::newRow("KeePass XML") << "keepass.xml"
                                     << "en"
                                     << QStringList{"Recycle bin not imported, profiles in it: 2",
                                                    "Attachments not imported (a container cannot hold them): 1",
                                                    "History not imported, earlier versions of profiles: 2",
                                                    "Tags not imported, profiles with tags: 1",
                                                    "Expiry times not imported, profiles that expire: 1",
                                                    "Icons not imported, profiles with an icon of their own: 1"};
        QTest::newRow("KeePass XML, Russian")
            << "keepass.xml"
            << "ru"
            << QStringList{"Корзина не импортирована, профилей в ней: 2",
                           "Вложения не импортированы (контейнер их не хранит): 1",
                           "История изменений не импортирована, прежних версий профилей: 2",
                           "Метки не импортированы, профилей с метками: 1",
                           "Сроки действия не импортированы, профилей со сроком: 1",
                           "Значки не импортированы, профилей со своим значком: 1"};
        // A password history of null is none; reprompt 0 asks for nothing.
        QTest::newRow("Bitwarden JSON") << "bitwarden.json"
                                        << "en"
                                        << QStringList{"Password history not imported, earlier passwords: 2",
                                                       "Favourite marks not imported, favourite profiles: 1",
                                                       "Master password re-prompt not imported, profiles that ask "
                                                       "for it: 1"};
        QTest::newRow("KeePassXC CSV") << "keepassxc.csv"
                                       << "en"
                                       << QStringList{"Columns not recognised, imported as fields: Security question",
                                                      "Bookkeeping columns left out: Icon, Last Modified, Created",
                                                      "Root group \"Root\" taken off the start of every group path"};
        QTest::newRow("KeePassXC CSV, Russian")
            << "keepassxc.csv"
            << "ru"
            << QStringList{"Нераспознанные столбцы импортированы как поля: Security question",
                           "Служебные столбцы пропущены: Icon, Last Modified, Created",
                           "Корневая группа «Root» убрана из начала всех путей групп"};
        QTest::newRow("Russian CSV") << "russian.csv"
                                     << "ru"
                                     << QStringList{"Нераспознанные столбцы импортированы как поля: Кодовое слово"};
    }
    void notices()
    {
        // Every kind the source holds and the import leaves out has its line
        // with its count; a kind the source does not hold has none.
        QFETCH(QString, file);
        QFETCH(QString, lang);
        QFETCH(QStringList, lines);
        const TImportData data = ReadImport(Fixture(file), TImportFormat::Auto, lang);
        QCOMPARE(ImportNotices(data, lang), lines);
    }

    void keepassRecycleBin_data()
    {
        QTest::addColumn<QString>("meta");        // the children of <Meta>
        QTest::addColumn<bool>("metaLast");       // <Meta> after <Root>
        QTest::addColumn<bool>("nameFirst");      // the bin's <Name> before its <UUID>
        QTest::addColumn<QStringList>("groups");  // the groups read
        QTest::addColumn<QStringList>("entries"); // the entries read, "path: title"
        QTest::addColumn<int>("recycled");

        const QString bin = QStringLiteral("<RecycleBinUUID>CQAAAAAAAAAAAAAAAAAAAA==</RecycleBinUUID>");
        const QStringList live{"", "Work", "Work/Mail"};
        const QStringList all = live + QStringList{"Recycle Bin", "Recycle Bin/Old", "Recycle Bin/Old/Older"};
        const QStringList liveEntries{": Top", "Work: Mail box", "Work/Mail: Inbox"};
        const QStringList allEntries =
            liveEntries + QStringList{"Recycle Bin: Thrown", "Recycle Bin/Old: Older", "Recycle Bin/Old/Older: Oldest"};
        QTest::newRow("bin on") << "<RecycleBinEnabled>True</RecycleBinEnabled>" + bin << false << false << live
                                << liveEntries << 3;
        QTest::newRow("bin not said to be on") << bin << false << false << live << liveEntries << 3;
        QTest::newRow("meta after the groups") << bin << true << false << live << liveEntries << 3;
        QTest::newRow("bin named before its UUID") << bin << false << true << live << liveEntries << 3;
        // A bin switched off keeps its group as a group like any other.
        QTest::newRow("bin off") << "<RecycleBinEnabled>False</RecycleBinEnabled>" + bin << false << false << all
                                 << allEntries << 0;
        // The zero UUID names no group, not even the top one that has it.
        QTest::newRow("zero UUID") << "<RecycleBinUUID>AAAAAAAAAAAAAAAAAAAAAA==</RecycleBinUUID>" << false << false
                                   << all << allEntries << 0;
        QTest::newRow("no bin") << QString() << false << false << all << allEntries << 0;
    }
    void keepassRecycleBin()
    {
        // The recycle bin, with all below it, is left out and counted; the
        // groups beside it and their entries come in.
        QFETCH(QString, meta);
        QFETCH(bool, metaLast);
        QFETCH(bool, nameFirst);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, entries);
        QFETCH(int, recycled);

        const auto entry = [](const QString &title) {
            return QStringLiteral("<Entry><String><Key>Title</Key><Value>%1</Value></String></Entry>").arg(title);
        };
        const QString binHead = nameFirst ? "<Name>Recycle Bin</Name><UUID>CQAAAAAAAAAAAAAAAAAAAA==</UUID>"
                                          : "<UUID>CQAAAAAAAAAAAAAAAAAAAA==</UUID><Name>Recycle Bin</Name>";
        const QString root = "<Root><Group><UUID>AAAAAAAAAAAAAAAAAAAAAA==</UUID><Name>Database</Name>" + entry("Top") +
                             "<Group><UUID>AQAAAAAAAAAAAAAAAAAAAA==</UUID><Name>Work</Name>" + entry("Mail box") +
                             "<Group><UUID>AgAAAAAAAAAAAAAAAAAAAA==</UUID><Name>Mail</Name>" + entry("Inbox") +
                             "</Group></Group>" + "<Group>" + binHead + entry("Thrown") +
                             "<Group><UUID>AwAAAAAAAAAAAAAAAAAAAA==</UUID><Name>Old</Name>" + entry("Older") +
                             "<Group><UUID>BAAAAAAAAAAAAAAAAAAAAA==</UUID><Name>Older</Name>" + entry("Oldest") +
                             "</Group></Group></Group></Group></Root>";
        const QString metaElement = "<Meta><Generator>KeePass</Generator>" + meta + "</Meta>";
        const QString xml = "<KeePassFile>" + (metaLast ? root + metaElement : metaElement + root) + "</KeePassFile>";

        const TImportData data = ReadImport(xml.toUtf8(), TImportFormat::Auto, "en");
        QStringList readGroups{""};
        for (const TImportGroup &group : data.Groups)
            readGroups << group.Path.join(u'/');
        QStringList readEntries;
        for (const TImportEntry &e : data.Entries)
            readEntries << e.GroupPath.join(u'/') + ": " + e.Title;
        QCOMPARE(readGroups, groups);
        QCOMPARE(readEntries, entries);
        QCOMPARE(data.RecycledEntries, recycled);
    }

    void csvRootGroup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("paths"); // the entries' group paths
        QTest::addColumn<QString>("root");      // the name taken off

        const QString keepassxc = QStringLiteral(R"("Group","Title","Username","Password","URL","Notes","TOTP")"
                                                 "\n");
        QTest::newRow("every row under the root")
            << keepassxc + "\"Passwords/Email\",A\n\"Passwords\",B\n\"Passwords/Work/Servers\",C\n"
            << QStringList{"Email", "", "Work/Servers"} << "Passwords";
        QTest::newRow("every row the root itself") << keepassxc + "Base,A\nBase,B\n" << QStringList{"", ""} << "Base";
        QTest::newRow("older export, six columns")
            << QStringLiteral("\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"\nRoot/Bank,A\n")
            << QStringList{"Bank"} << "Root";
        QTest::newRow("one row elsewhere") << keepassxc + "Passwords/Email,A\nOther/Email,B\n"
                                           << QStringList{"Passwords/Email", "Other/Email"} << "";
        QTest::newRow("one row without group") << keepassxc + "Passwords/Email,A\n,B\n"
                                               << QStringList{"Passwords/Email", ""} << "";
        // Other kinds of CSV put their own top-level groups first.
        QTest::newRow("Bitwarden CSV") << "folder,name,login_username\nPasswords/Email,A,x\nPasswords,B,y\n"
                                       << QStringList{"Passwords/Email", "Passwords"} << "";
        QTest::newRow("our own export") << "group,name,note\nPasswords / Email,A,\nPasswords,B,\n"
                                        << QStringList{"Passwords/Email", "Passwords"} << "";
        QTest::newRow("headers of another order") << "Title,Group,Username,Password,URL,Notes\nA,Passwords/Email\n"
                                                  << QStringList{"Passwords/Email"} << "";
    }
    void csvRootGroup()
    {
        // KeePassXC's CSV starts every path with the root group's name, which
        // is taken off when every row has it; nothing else is touched.
        QFETCH(QString, text);
        QFETCH(QStringList, paths);
        QFETCH(QString, root);
        const TImportData data = ReadImport(text.toUtf8(), TImportFormat::Auto, "en");
        QStringList read;
        for (const TImportEntry &entry : data.Entries)
            read << entry.GroupPath.join(u'/');
        QCOMPARE(read, paths);
        QCOMPARE(data.DroppedRoot, root);
    }

    void intoExistingGroups()
    {
        // Groups of the same path are reused, a group's template is kept, and
        // nothing already there changes.
        TCont cont = Empty();
        const int32_t work = InsertGroup(TVaultOf(cont), RootGroupId, "Work");
        UpdateGroup(TVaultOf(cont), work, "Work", "Site;PIN");
        cont.Account.append(TAccount{1, work, "Old", "kept"});
        const TCont before = cont;
        const TImportSummary summary =
            ApplyImport(TVaultOf(cont), ReadImport(Fixture("bitwarden.json"), TImportFormat::Bitwarden, "en"), 0, "en");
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
        QTest::newRow("groups nested too deep") << deep << int(TImportFormat::Auto) << "deeper than 200 levels";
        QTest::newRow("own JSON group after its parent")
            << QByteArray(R"({"format": "kestrova-export", "version": 2, "profiles": [],)"
                          R"( "groups": [{"name": "a", "parent": 0}]})")
            << int(TImportFormat::Auto) << "parent";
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
            ApplyImport(TVaultOf(cont), data, 120, "en");
            QFAIL("no error");
        } catch (const TKestrovaError &error) {
            QVERIFY2(error.Text().contains("strong format"), qPrintable(error.Text()));
        }
        QCOMPARE(cont, before);
    }

    void depthBound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("levels"); // the groups made; -1: refused
        const auto chain = [](int depth, const char *separator) {
            QByteArray path;
            path.reserve(depth * 2);
            for (int i = 0; i < depth; ++i)
                path += i ? QByteArray(separator) + "g" : QByteArray("g");
            return path;
        };
        const auto csv = [&](int depth) { return "name,folder,password\np," + chain(depth, "/") + ",x\n"; };
        QTest::newRow("CSV at the bound") << csv(MaxGroupDepth) << MaxGroupDepth;
        // Empty names and names of separators alone make no level.
        QTest::newRow("CSV with empty names at the bound")
            << ("name,folder\np,//" + chain(MaxGroupDepth, "/ /") + "/\x1a\n") << MaxGroupDepth;
        QTest::newRow("CSV one level deeper") << csv(MaxGroupDepth + 1) << -1;
        QTest::newRow("CSV 1,000") << csv(1000) << -1;
        QTest::newRow("CSV 30,000") << csv(30000) << -1;
        QTest::newRow("CSV 10^6") << csv(1000000) << -1;
        QTest::newRow("Bitwarden folder 1,000")
            << (R"({"folders": [{"id": "f", "name": ")" + chain(1000, "/") + R"("}], "items": []})") << -1;
        const auto json = [&](int depth, bool group) {
            const QByteArray path = '"' + chain(depth, "\", \"") + '"';
            return group ? R"({"format": "kestrova-export", "version": 1, "groups": [{"path": [)" + path +
                               R"(]}], "profiles": []})"
                         : R"({"format": "kestrova-export", "version": 1, "profiles": [{"name": "p", "groupPath": [)" +
                               path + "]}]}";
        };
        QTest::newRow("own JSON group at the bound") << json(MaxGroupDepth, true) << MaxGroupDepth;
        QTest::newRow("own JSON group 30,000") << json(30000, true) << -1;
        QTest::newRow("own JSON profile 30,000") << json(30000, false) << -1;
        const auto xml = [](int depth) {
            QByteArray text = "<KeePassFile><Root><Group><Name>Database</Name>";
            for (int i = 0; i < depth; ++i)
                text += "<Group><Name>g</Name>";
            for (int i = 0; i <= depth; ++i)
                text += "</Group>";
            return text + "</Root></KeePassFile>";
        };
        QTest::newRow("KeePass at the bound") << xml(MaxGroupDepth) << MaxGroupDepth;
        QTest::newRow("KeePass 1,000") << xml(1000) << -1;
    }
    // An import makes groups down to the bound the window shows, and refuses
    // a deeper file as a whole, whatever its format.
    void depthBound()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, levels);
        TCont cont = Empty();
        const TCont before = cont;
        try {
            const TImportSummary summary =
                ApplyImport(TVaultOf(cont), ReadImport(bytes, TImportFormat::Auto, "ru"), 0, "ru");
            QVERIFY2(levels >= 0, "no error");
            QCOMPARE(summary.Groups, levels);
            QCOMPARE(BuildGroupTree(cont).last().Depth, levels);
        } catch (const TKestrovaError &error) {
            QVERIFY2(levels < 0, qPrintable(error.Text()));
            QCOMPARE(error.Text(),
                     QStringLiteral("Группы в файле вложены глубже 200 уровней. Ничего не импортировано."));
            QCOMPARE(cont, before);
        }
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
        const int32_t work = InsertGroup(TVaultOf(original), RootGroupId, "Work, \"Office\"");
        const int32_t mail = InsertGroup(TVaultOf(original), work, "Почта");
        const int32_t deep = InsertGroup(TVaultOf(original), mail, "Архив");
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
            UpdateGroup(TVaultOf(original), deep, "Архив", "Login;Password");
        }

        const QByteArray bytes =
            format == u"json" ? QJsonDocument(ContJson(original)).toJson() : ContCsv(original).toUtf8();
        TCont copy = Empty();
        ApplyImport(TVaultOf(copy), ReadImport(bytes, TImportFormat::Auto, "ru"), 0, "ru");
        QStringList expected = ProfileLines(original);
        if (format == u"csv") // a caption twice comes back numbered
            expected.last().replace("Phone=2", "Phone (2)=2");
        QCOMPARE(ProfileLines(copy), expected);
        QCOMPARE(GroupLines(copy), GroupLines(original));
    }

    void exportsOfOddVault_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("json")
            << "json"
            << R"({"format":"kestrova-export","groups":[)"
               R"({"name":"Work","parent":-1,"template":"Login;PIN"},{"name":"Mail","parent":0,"template":""},)"
               R"({"name":"Empty","parent":-1,"template":""},{"name":"Second three","parent":2,"template":""}],)"
               R"("profiles":[)"
               R"({"fields":[{"caption":"Login","value":"anna"},{"caption":"PIN","value":"1"},)"
               R"({"caption":"PIN","value":"3"}],"group":"Work / Mail","groupPath":["Work","Mail"],)"
               R"("name":"Bank","note":"line 1\nline 2"},)"
               R"({"fields":[{"caption":"PIN","value":"2"}],"group":"","groupPath":[],"name":"Loose","note":""},)"
               R"({"fields":[{"caption":"Login","value":"loop"}],"group":"Loop B / Loop A",)"
               R"("groupPath":["Loop B","Loop A"],"name":"In loop","note":""},)"
               R"({"fields":[],"group":"42","groupPath":[],"name":"Lost","note":""},)"
               R"({"fields":[],"group":"All groups","groupPath":[],"name":"Rooted","note":""}],"version":2})";
        QTest::newRow("csv") << "csv"
                             << "group,name,note,Login,PIN,PIN (2)\r\n"
                                "Work / Mail,Bank,\"line 1\nline 2\",anna,1,3\r\n"
                                ",Loose,,,2,\r\n"
                                "Loop B / Loop A,In loop,,loop,,\r\n"
                                ",Lost,,,,\r\n"
                                ",Rooted,,,,\r\n";
    }
    void exportsOfOddVault()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        const TCont cont = OddVault();
        const QString text = format == u"json"
                                 ? QString::fromUtf8(QJsonDocument(ContJson(cont)).toJson(QJsonDocument::Compact))
                                 : ContCsv(cont);
        QCOMPARE(text, expected);
    }

    void deepExports_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("1,000") << 1000;
        QTest::newRow("30,000") << 30000;
        QTest::newRow("10^6") << 1000000;
    }
    // The exports of a deep chain grow with the container, not with the
    // square of its depth; the profile at the bottom keeps its whole path.
    void deepExports()
    {
        QFETCH(int, depth);
        TCont cont = Empty();
        cont.Group.reserve(depth + 1);
        for (int32_t id = 2; id <= depth + 1; ++id)
            cont.Group.append(G(id, id - 1, "g"));
        cont.Account = {TAccount{1, depth + 1, "Bottom", ""}};
        QString path = QStringLiteral("g");
        path.reserve(depth * 4);
        for (int i = 1; i < depth; ++i)
            path += QStringLiteral(" / g");

        const QByteArray json = QJsonDocument(ContJson(cont)).toJson(QJsonDocument::Compact);
        QVERIFY2(json.size() < 64 * qsizetype(depth), qPrintable(QString::number(json.size())));
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        const QJsonArray groups = object.value(u"groups").toArray();
        QCOMPARE(groups.size(), depth);
        QCOMPARE(groups.last().toObject().value(u"parent").toInteger(), depth - 2);
        const QJsonObject bottom = object.value(u"profiles").toArray().first().toObject();
        QCOMPARE(bottom.value(u"groupPath").toArray().size(), depth);
        QCOMPARE(bottom.value(u"group").toString(), path);
        const QJsonObject profile = ProfileJson(cont, 1);
        QCOMPARE(profile.value(u"group").toString(), path);
        QCOMPARE(profile.value(u"groupPath").toArray().size(), depth);
        QCOMPARE(ContCsv(cont), "group,name,note\r\n" + path + ",Bottom,\r\n");
        QCOMPARE(ExportContText(cont, "Group", "Account"), "Group\t" + path + "\nAccount\tBottom\n\n");
    }

    // The window's export: JSON by the name's last suffix in any case, CSV
    // for any other name.
    void exportBytesBySuffix_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("json");
        QTest::newRow("csv") << "/tmp/out.csv" << false;
        QTest::newRow("json") << "/tmp/out.json" << true;
        QTest::newRow("json, capitals") << "/tmp/OUT.Json" << true;
        QTest::newRow("no suffix") << "/tmp/out" << false;
        QTest::newRow("named json, no suffix") << "/tmp/json" << false;
        QTest::newRow("json, then another suffix") << "/tmp/out.json.txt" << false;
        QTest::newRow("another, then json") << "/tmp/out.txt.json" << true;
        QTest::newRow("folder with a suffix") << "/tmp/a.json/out" << false;
    }
    void exportBytesBySuffix()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, json);
        const TCont cont = OddVault();
        const QByteArray expected =
            json ? QJsonDocument(ContJson(cont)).toJson(QJsonDocument::Indented) : ContCsv(cont).toUtf8();
        QCOMPARE(ExportDataBytes(cont, fileName), expected);
    }

    void profileListOfMany()
    {
        // The list of many ids answers as each id alone: a repeated id by its
        // first record, a deleted or missing one as it is.
        const TCont cont = OddVault();
        const QList<int32_t> ids{2, -3, 4, 99, 2, 6, 5, 7};
        QJsonArray one;
        for (const int32_t id : ids)
            one.append(ProfileListJson(cont, id));
        QCOMPARE(ProfileListJson(cont, ids), one);
        QCOMPARE(one[0].toObject().value("group").toString(), "Work / Mail");
        QCOMPARE(one[1].toObject().value("name").toString(), "Deleted");
        QCOMPARE(one[3].toObject(), QJsonObject());
    }

    void sameAsOneByOne_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 300; ++seed)
            QTest::addRow("import %u", seed) << seed;
    }
    void sameAsOneByOne()
    {
        // The groups, ids and records an import makes are those the one-shot
        // functions make one entry after another.
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        TCont cont;
        TImportData data;
        RandomImport(random, cont, data);
        for (TImportEntry &entry : data.Entries) {
            if (entry.Title.isEmpty())
                entry.Title = ImportCaptionsFor("en").Untitled;
        }
        TCont expected = cont;
        const TImportSummary expectedSummary = ApplyOneByOne(expected, data);
        const TImportSummary summary = ApplyImport(TVaultOf(cont), data, 0, "en");
        QCOMPARE(cont, expected);
        QCOMPARE(summary.Profiles, expectedSummary.Profiles);
        QCOMPARE(summary.Groups, expectedSummary.Groups);
    }

    void idsRunOut_data()
    {
        QTest::addColumn<TCont>("cont");
        QTest::addColumn<TImportData>("one"); // takes the last id there is

        constexpr int32_t largest = std::numeric_limits<int32_t>::max();
        TCont groups = Empty();
        groups.Group.append(G(largest - 1, 1, "Last"));
        QTest::newRow("group ids") << groups << TImportData{{}, {TImportGroup{{"A"}, {}}}, {}, {}, 0};
        TCont profiles = Empty();
        profiles.Account.append(TAccount{largest - 1, 0, "Last", ""});
        QTest::newRow("profile ids") << profiles << TImportData{{TImportEntry{{}, "E", {}, ""}}, {}, {}, {}, 0};
        TCont fields = Empty();
        fields.AccountData.append(TAccountData{largest - 1, 0, "", ""});
        QTest::newRow("field ids") << fields
                                   << TImportData{{TImportEntry{{}, "E", {TImportField{"C", "v"}}, ""}}, {}, {}, {}, 0};
    }
    void idsRunOut()
    {
        // The last id is given out; past it the import fails as a whole, as
        // the one-shot functions fail, and the container stays as it was.
        QFETCH(TCont, cont);
        QFETCH(TImportData, one);
        TCont withOne = cont;
        ApplyImport(TVaultOf(withOne), one, 0, "en");
        constexpr int32_t largest = std::numeric_limits<int32_t>::max();
        const bool last = withOne.Group.last().Id == largest || withOne.Account.last().Id == largest ||
                          (!withOne.AccountData.isEmpty() && withOne.AccountData.last().Id == largest);
        QVERIFY(last);

        TImportData two = one;
        for (TImportGroup group : one.Groups)
            two.Groups.append(TImportGroup{{group.Path.last() + u'2'}, {}});
        two.Entries += one.Entries;
        const TCont before = cont;
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, ApplyImport(TVaultOf(cont), two, 0, "en"));
        QCOMPARE(cont, before);
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, ApplyOneByOne(cont, two));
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
