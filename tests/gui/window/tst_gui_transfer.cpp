// SPDX-License-Identifier: GPL-3.0-or-later
// File -> Import and File -> Export to CSV or JSON in the window, with the
// file dialogs and the answers scripted.

#include "core/model/Records.h"
#include "core/session/Session.h"
#include "core/texts/OwnTexts.h"
#include "core/transfer/ExportData.h"
#include "core/vaultfile/ContainerFile.h"
#include "gui/window/MainForm.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTest>

#include "support/ContainerFiles.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

namespace {

using TReply = TScriptedPlatform::TReply;

// The exported file's bits are compared with this for equality, so one bit more for the group or
// others fails the test.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The texts hold what a CSV writer has to quote or encode: commas, double quotes, a line break
// inside a note, and Cyrillic letters. Group 3 lies inside group 2, so a group path of more than
// one level occurs as well.
TCont SampleCont()
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    cont.Group.append(TGroup{2, RootGroupId, QStringLiteral("Mail"), QString(), false});
    cont.Group.append(TGroup{3, 2, QStringLiteral("Почта"), QString(), false});
    cont.Account.append(TAccount{1, 2, QStringLiteral("Post, office"), QStringLiteral("line one\r\nline \"two\"")});
    cont.Account.append(TAccount{2, 3, QStringLiteral("Ящик"), QString()});
    cont.AccountData.append(TAccountData{1, 1, QStringLiteral("Login"), QStringLiteral("anna")});
    cont.AccountData.append(TAccountData{2, 1, QStringLiteral("Password"), QStringLiteral("p,w\"1")});
    cont.AccountData.append(TAccountData{3, 2, QStringLiteral("Пароль"), QStringLiteral("секрет")});
    return cont;
}

// The target of the round trip in exportData: with no profiles of its own, whatever is compared
// afterwards came from the import.
TCont EmptyCont()
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    return cont;
}

// Captions in the order the container holds them, so comparing two lists also checks the order.
// Records with an Id of 0 or below are not counted as profiles.
QStringList ProfileNames(const TCont &cont)
{
    QStringList names;
    for (const TAccount &account : cont.Account) {
        if (account.Id > 0)
            names << account.Caption;
    }
    return names;
}

} // namespace

// Each test builds its own window and queues the file names and answers before it activates the
// menu item, since the scripted platform hands them out while the command runs. The questions and
// errors it recorded are checked afterwards.
class TestGuiTransfer : public QObject
{
    Q_OBJECT

private slots:
    void import_data();
    void import();
    void importCancelled();
    void importOverTheCeiling_data();
    void importOverTheCeiling();
    void importTooDeep_data();
    void importTooDeep();
    void exportData_data();
    void exportData();
};

void TestGuiTransfer::import_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("agree");
    QTest::addColumn<QStringList>("profiles"); // the names the import adds
    QTest::addColumn<bool>("toNotes");         // values beyond the fifteenth go to a note
    QTest::addColumn<QStringList>("notices");  // lines of what the import leaves out, among others

    const QStringList csv{QStringLiteral("GitHub, Inc."), QStringLiteral("Яндекс"), QStringLiteral("No password")};
    const QStringList bitwarden{QStringLiteral("Twenty fields"), QStringLiteral("Empty password"),
                                QStringLiteral("Заметка"), QStringLiteral("Visa")};
    const QStringList csvNotices{QStringLiteral("Root group \"Root\" taken off the start of every group path")};
    QTest::newRow("CSV") << "keepassxc.csv" << true << csv << false << csvNotices;
    QTest::newRow("Bitwarden JSON") << "bitwarden.json" << true << bitwarden << true
                                    << QStringList{"Password history not imported, earlier passwords: 2",
                                                   "Favourite marks not imported, favourite profiles: 1"};
    QTest::newRow("KeePass XML") << "keepass.xml" << true << QStringList{"Router", "Почта"} << false
                                 << QStringList{"Recycle bin not imported, profiles in it: 2",
                                                "History not imported, earlier versions of profiles: 2",
                                                "Tags not imported, profiles with tags: 1"};
    // The names and notices are expected here too, because the summary is shown before the answer
    // is known.
    QTest::newRow("CSV, declined") << "keepassxc.csv" << false << csv << false << csvNotices;
}

void TestGuiTransfer::import()
{
    QFETCH(QString, fixture);
    QFETCH(bool, agree);
    QFETCH(QStringList, profiles);
    QFETCH(bool, toNotes);
    QFETCH(QStringList, notices);

    TWindowFixture f;
    f.StartActive();
    const TCont before = f.WriteVault(SampleCont());
    f.LoadCont(before);
    // The raw bytes are kept besides the container: a declined import must not rewrite the file,
    // not even with equal contents.
    const QByteArray fileBefore = ReadBytes(f.VaultPath());

    f.platform.OpenFileNames.enqueue(QFINDTESTDATA(QStringLiteral("import/") + fixture));
    f.platform.Replies.enqueue(agree ? TReply::Yes : TReply::No);
    f.Activate(QStringLiteral("ImportMenuItem"));

    QVERIFY2(f.platform.Errors.isEmpty(), qPrintable(f.platform.Errors.join(u'\n')));
    // The summary before anything changes, with the question.
    QCOMPARE(f.platform.Questions.size(), 1);
    const QString summary = f.platform.Questions.first();
    // The colon before and the comma after pin the number down: ": profiles 3," matches neither 30
    // nor 13.
    QVERIFY2(summary.contains(QStringLiteral(": profiles %1,").arg(profiles.size())), qPrintable(summary));
    // A row without moved values must report exactly 0 here, and a row with them must not.
    QCOMPARE(summary.contains(QStringLiteral(", values moved to notes 0")), !toNotes);
    QVERIFY(summary.endsWith(getText(QStringLiteral("en"), TText::ImportSaveQuestion)));
    const QStringList lines = summary.split(u'\n');
    // Each notice has to be a whole line of the summary. Lines that no row lists are allowed.
    for (const QString &notice : notices)
        QVERIFY2(lines.contains(notice), qPrintable(summary));

    TSession &session = f.Session();
    QVERIFY(session.HasFile());
    if (!agree) {
        QCOMPARE(session.Cont(), before);
        QCOMPARE(ReadBytes(f.VaultPath()), fileBefore);
        return;
    }
    // Into the open container, next to what it held; saved to its own file.
    QCOMPARE(ProfileNames(session.Cont()), ProfileNames(before) + profiles);
    QCOMPARE(session.CurrentFile(), f.VaultPath());
    // The file is read back from disk, which shows that the import was saved and not only held in
    // the session.
    QCOMPARE(ProfileNames(f.ReadVault()), ProfileNames(session.Cont()));
}

void TestGuiTransfer::importCancelled()
{
    TWindowFixture f;
    f.StartActive();
    const TCont before = f.WriteVault(SampleCont());
    f.LoadCont(before);
    // An empty name is what a cancelled file dialog returns. No reply is queued, as no question
    // may follow.
    f.platform.OpenFileNames.enqueue(QString());
    f.Activate(QStringLiteral("ImportMenuItem"));
    QVERIFY(f.platform.Questions.isEmpty());
    QCOMPARE(f.Session().Cont(), before);
}

// The same large import runs against both formats: the compatible file must refuse it, the strong
// one must take it.
void TestGuiTransfer::importOverTheCeiling_data()
{
    QTest::addColumn<bool>("strong");
    QTest::newRow("compatible file") << false;
    QTest::newRow("strong file") << true;
}

void TestGuiTransfer::importOverTheCeiling()
{
    QFETCH(bool, strong);

    TWindowFixture f;
    f.StartActive();
    TCont cont = SampleCont();
    const TFileFormat format = strong ? TFileFormat::Strong(MinKdfParams) : TFileFormat::Compatible();
    // The vault is written and opened by hand here, so that the file and the session both get the
    // format of the row.
    SaveFile(cont, TSecret(TWindowFixture::VaultPassword), f.VaultPath(), TWindowFixture::VaultStamp, format);
    f.Session().Open(cont, f.VaultPath(), TSecret(TWindowFixture::VaultPassword), format);

    // 2,000 profiles of some forty characters each: far beyond 65535 in all.
    QString csv = QStringLiteral("Title,Username,Password\n");
    for (int i = 0; i < 2000; ++i)
        csv += QStringLiteral("Profile %1,user%1@example.org,password-%1\n").arg(i);
    const QString source = f.Path(QStringLiteral("large.csv"));
    WriteBytes(source, csv.toUtf8());
    f.platform.OpenFileNames.enqueue(source);
    // Queued in both rows, but used only in the strong one: the compatible file is refused before
    // any question.
    f.platform.Replies.enqueue(TReply::Yes);
    f.Activate(QStringLiteral("ImportMenuItem"));

    if (strong) {
        QVERIFY(f.platform.Errors.isEmpty());
        // The two profiles of SampleCont and the 2,000 imported ones.
        QCOMPARE(ProfileNames(f.ReadVault()).size(), 2002);
        return;
    }
    QVERIFY(f.platform.Questions.isEmpty());
    QCOMPARE(f.platform.Errors.size(), 1);
    QVERIFY2(f.platform.Errors.first().contains(QStringLiteral("strong format")),
             qPrintable(f.platform.Errors.first()));
    // The whole container is compared, so an import stopped halfway would show.
    QCOMPARE(f.Session().Cont(), cont);
}

// All three depths are beyond the limit of 200 that the error names. Code that calls itself once
// per level could run out of stack at the larger ones.
void TestGuiTransfer::importTooDeep_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("1,000") << 1000;
    QTest::newRow("30,000") << 30000;
    QTest::newRow("10^6") << 1000000;
}

// A one-line CSV whose group path is deeper than the trees show: refused
// before the question, the container and its file as they were.
void TestGuiTransfer::importTooDeep()
{
    QFETCH(int, depth);
    TWindowFixture f;
    f.StartActive();
    const TCont before = f.WriteVault(SampleCont());
    f.LoadCont(before);
    const QByteArray fileBefore = ReadBytes(f.VaultPath());
    QByteArray csv = "name,folder,password\np,g";
    // Each further level adds the two bytes "/g". After the loop the text is depth * 2 + 22 bytes
    // long, so it fits without growing again.
    csv.reserve(depth * 2 + 32);
    // Starts at 1 because the row already begins with one group: a depth of 3 gives "p,g/g/g".
    for (int i = 1; i < depth; ++i)
        csv += "/g";
    const QString source = f.Path(QStringLiteral("deep.csv"));
    WriteBytes(source, csv + ",x\n");
    f.platform.OpenFileNames.enqueue(source);
    f.Activate(QStringLiteral("ImportMenuItem"));

    QCOMPARE(f.platform.Questions, QStringList{});
    // The message names the limit, not the depth found, so it is the same for every row.
    QCOMPARE(f.platform.Errors, QStringList{getText(QStringLiteral("en"), TText::ImportTooDeep).arg(200)});
    QCOMPARE(f.Session().Cont(), before);
    QCOMPARE(ReadBytes(f.VaultPath()), fileBefore);
}

// The rows differ only in file name and answer. OUT.JSON checks that a suffix in capitals works as
// well.
void TestGuiTransfer::exportData_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("agree");

    QTest::newRow("CSV") << "out.csv" << true;
    QTest::newRow("JSON") << "out.json" << true;
    QTest::newRow("JSON, capital suffix") << "OUT.JSON" << true;
    QTest::newRow("declined") << "out.csv" << false;
}

// Exports original from a window of its own as fileName, answering the
// warning with agree; kept is then a copy of the export outside the window's
// temporary folder (empty when nothing was written).
static void ExportFromWindow(const TCont &original, const QString &fileName, bool agree, QString &kept)
{
    TWindowFixture f;
    f.StartActive();
    f.LoadCont(f.WriteVault(original));
    f.platform.Replies.enqueue(agree ? TReply::Yes : TReply::No);
    // Queued even when the warning is declined, so what keeps the file from being written is the
    // answer, not a missing name.
    f.platform.SaveFileNames.enqueue(f.Path(fileName));
    f.Activate(QStringLiteral("ExportDataMenuItem"));
    QCOMPARE(f.platform.Questions, QStringList{getText(QStringLiteral("en"), TText::ExportClearQuestion)});
    QVERIFY(f.platform.Errors.isEmpty());
    const QString exported = f.Path(fileName);
    if (!agree) {
        // The warning comes first: no dialog, no file.
        QVERIFY(f.platform.FileDialogs.isEmpty());
        QVERIFY(!QFile::exists(exported));
        return;
    }
    QCOMPARE(DiskBits(exported), OwnerOnly);
    const QString copy = QDir::temp().filePath(QStringLiteral("kestrova-transfer-") + fileName);
    // QFile::copy does not overwrite, so a copy left by an earlier run would make the next check
    // fail.
    QFile::remove(copy);
    QVERIFY(QFile::copy(exported, copy));
    // Set last, once every check has passed: a check that fails returns before this and leaves
    // kept empty.
    kept = copy;
}

void TestGuiTransfer::exportData()
{
    QFETCH(QString, fileName);
    QFETCH(bool, agree);

    // Exported from one window, imported into an empty container in another:
    // the same profiles, fields and notes come back.
    const TCont original = SampleCont();
    // Filled through a reference, because the QTest check macros return without a value and so
    // need a void function.
    QString target;
    ExportFromWindow(original, fileName, agree, target);
    // A failed check in ExportFromWindow leaves only that function, so the failure has to be asked
    // for here before the import goes on without a file.
    if (!agree || QTest::currentTestFailed())
        return;

    TWindowFixture g;
    g.StartActive();
    g.LoadCont(g.WriteVault(EmptyCont()));
    g.platform.OpenFileNames.enqueue(target);
    g.platform.Replies.enqueue(TReply::Yes);
    g.Activate(QStringLiteral("ImportMenuItem"));
    // Removed before the checks below, since a failing one would return and leave the copy in the
    // shared temporary folder.
    QFile::remove(target);
    QVERIFY2(g.platform.Errors.isEmpty(), qPrintable(g.platform.Errors.join(u'\n')));
    // Only the profiles part of the JSON form is compared, not the whole container as in the tests
    // where nothing may change.
    QCOMPARE(ContJson(g.Session().Cont())[QStringLiteral("profiles")], ContJson(original)[QStringLiteral("profiles")]);
}

QTEST_MAIN(TestGuiTransfer)
#include "tst_gui_transfer.moc"
