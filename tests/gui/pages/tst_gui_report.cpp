// SPDX-License-Identifier: GPL-3.0-or-later
// The health report page: reached from the Accounts menu, its sections, a
// line leading to its profile, and the breach list picked through the
// platform's file dialog.

#include "core/model/Records.h"
#include "core/ops/BreachList.h"
#include "core/session/Session.h"
#include "core/texts/OwnTexts.h"
#include "gui/pages/report/ReportPage.h"
#include "gui/window/MainForm.h"

#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

#include "support/TestFiles.h"
#include "support/WindowFixture.h"

namespace {

// Work > Mail. Mail and Forum share a strong password, Forum (in Work / Mail)
// holds a weak one too, Notes has none.
const QString Shared = QStringLiteral("kH8$pQ2!vW9zR4");

// Each row carries its own id first and its owner's id second: group 3 sits in group 2, and data
// row 4 belongs to profile 2. The tests below count on these numbers, on the order of the rows and
// on the captions, so a change here has to be followed through every expected list.
TCont ReportCont()
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    cont.Group.append(TGroup{2, RootGroupId, QStringLiteral("Work"), QString(), false});
    cont.Group.append(TGroup{3, 2, QStringLiteral("Mail"), QString(), false});
    cont.Account.append(TAccount{1, 2, QStringLiteral("Mail"), QString()});
    cont.Account.append(TAccount{2, 3, QStringLiteral("Forum"), QString()});
    cont.Account.append(TAccount{3, 2, QStringLiteral("Notes"), QString()});
    cont.AccountData.append(TAccountData{1, 1, QStringLiteral("Login"), QStringLiteral("anna")});
    cont.AccountData.append(TAccountData{2, 1, QStringLiteral("Password"), Shared});
    // Same value as row 2 under a Russian caption. The expected lines name both fields as holders
    // of one password, whichever language the interface is in.
    cont.AccountData.append(TAccountData{3, 2, QStringLiteral("Пароль"), Shared});
    // This row has to stay fourth: reportGoesWithTheContainer() takes it as AccountData[3] to
    // replace the weak value.
    cont.AccountData.append(TAccountData{4, 2, QStringLiteral("PIN"), QStringLiteral("password")});
    // A login and nothing else, which puts Notes under the profiles without a password.
    cont.AccountData.append(TAccountData{5, 3, QStringLiteral("Login"), QStringLiteral("bob")});
    return cont;
}

// Each line of the tree, indented by two blanks a level.
QStringList TreeLines(const QTreeWidget *tree)
{
    QStringList lines;
    // The walk is held in a std::function because it calls itself by name, which a lambda kept in
    // an auto variable could not do. A parent is written before its children, so the list reads
    // from top to bottom like the fully expanded tree. A line at depth 2, such as a holder of a
    // reused password, gets four blanks.
    std::function<void(const QTreeWidgetItem *, int)> walk = [&](const QTreeWidgetItem *item, int depth) {
        lines << QString(2 * depth, u' ') + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return lines;
}

// The first line of the tree whose text starts with start.
QTreeWidgetItem *LineStarting(const QTreeWidget *tree, const QString &start)
{
    // Headings and nested lines are both searched. Without Qt::MatchCaseSensitive the comparison
    // ignores case, so a start has to differ from other lines by more than its capitals.
    const QList<QTreeWidgetItem *> items = tree->findItems(start, Qt::MatchStartsWith | Qt::MatchRecursive);
    // Null when no line matches; the caller has to check before using the item.
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace

// Every test builds its own TWindowFixture, so none depends on what another left behind. Qt Test
// runs a slot once for each row of the slot with the same name and _data at its end.
class TestGuiReport : public QObject
{
    Q_OBJECT

private slots:
    void sections_data();
    void sections();
    void lineLeadsToProfile_data();
    void lineLeadsToProfile();
    void checkBreaches();
    void breachListCancelledOrUnreadable_data();
    void breachListCancelledOrUnreadable();
    void reportGoesWithTheContainer();
};

// Headings, scores and notes follow the language, while profile names, group paths and captions
// come from the container and read the same in both rows. The whole list is compared, so order and
// indentation count too. A reused password counts once in its heading however many profiles hold
// it: two holders here still give 1.
void TestGuiReport::sections_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("English") << "en"
                             << QStringList{
                                    "Weak passwords: 1",
                                    "  Forum · Work / Mail · PIN · score 0 of 4, a common word or password",
                                    "Passwords used by more than one profile: 1",
                                    "  One password held by 2 profiles",
                                    "    Mail · Work · Password",
                                    "    Forum · Work / Mail · Пароль",
                                    "Passwords unchanged for more than a year: 0",
                                    "Passwords found in the breach list: 0",
                                    "  " + getText("en", TText::ReportBreachNotChecked),
                                    "Profiles without a password: 1",
                                    "  Notes · Work",
                                };
    QTest::newRow("Russian") << "ru"
                             << QStringList{
                                    "Слабые пароли: 1",
                                    "  Forum · Work / Mail · PIN · оценка 0 из 4, распространённое слово или пароль",
                                    "Пароли, общие для нескольких профилей: 1",
                                    "  Один пароль у профилей: 2",
                                    "    Mail · Work · Password",
                                    "    Forum · Work / Mail · Пароль",
                                    "Пароли, не менявшиеся больше года: 0",
                                    "Пароли из списка утечек: 0",
                                    "  " + getText("ru", TText::ReportBreachNotChecked),
                                    "Профили без пароля: 1",
                                    "  Notes · Work",
                                };
}

// The leak check looks for "password ·" and not for the bare word, because the English score line
// rightly ends in "a common word or password". The match is case-sensitive, so the caption
// "Password" does not trip it either.
void TestGuiReport::sections()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, lines);

    TWindowFixture f;
    f.StartShown(QStringLiteral("[Interface]\nLanguage=%1\n").arg(lang));
    f.LoadCont(ReportCont());
    f.Activate(QStringLiteral("ReportMenuItem"));
    QCOMPARE(f.Page(), QStringLiteral("Report"));
    QCOMPARE(f.Title(), getText(lang, TText::ReportTitle));
    const auto *tree = f.Find<QTreeWidget>(QStringLiteral("ReportTree"));
    QVERIFY(tree);
    QCOMPARE(TreeLines(tree), lines);
    // The passwords themselves are never shown.
    for (const QString &line : TreeLines(tree))
        QVERIFY2(!line.contains(Shared) && !line.contains(u"password ·"), qPrintable(line));
    // A compatible file keeps no times of change: the age is not known.
    f.Session().Open(ReportCont(), f.VaultPath(), TSecret(QStringLiteral("pw")), TFileFormat::Compatible());
    // The menu entry is used again so that the report is made from the newly opened container. The
    // tree found earlier is read once more, so the page has to keep the same widget between the
    // two reports.
    f.Activate(QStringLiteral("ReportMenuItem"));
    QVERIFY2(TreeLines(tree).contains("  " + getText(lang, TText::ReportOldUnknown)),
             qPrintable(TreeLines(tree).join(u'\n')));
}

void TestGuiReport::lineLeadsToProfile_data()
{
    QTest::addColumn<QString>("line");    // the start of the line activated
    QTest::addColumn<bool>("byKey");      // Enter, else a double click
    QTest::addColumn<int32_t>("profile"); // 0: the line leads nowhere
    QTest::addColumn<QString>("title");   // the title of the page that follows

    // The start runs as far as the caption because Forum has two lines, one for each field, that
    // differ only there.
    QTest::newRow("weak, Enter") << "Forum · Work / Mail · PIN" << true << 2 << "Work / Mail";
    QTest::newRow("weak, double click") << "Forum · Work / Mail · PIN" << false << 2 << "Work / Mail";
    QTest::newRow("reused, first") << "Mail · Work · Password" << true << 1 << "Work";
    QTest::newRow("reused, second") << "Forum · Work / Mail · Пароль" << false << 2 << "Work / Mail";
    QTest::newRow("no password") << "Notes · Work" << true << 3 << "Work";
    // A line that leads nowhere is expected to leave the report's own title in place.
    QTest::newRow("a heading") << "Weak passwords" << true << 0 << "Password health report";
    QTest::newRow("a group of reused") << "One password held" << false << 0 << "Password health report";
    QTest::newRow("a note") << getText("en", TText::ReportBreachNotChecked) << true << 0 << "Password health report";
}

void TestGuiReport::lineLeadsToProfile()
{
    QFETCH(QString, line);
    QFETCH(bool, byKey);
    QFETCH(int32_t, profile);
    QFETCH(QString, title);

    TWindowFixture f;
    f.StartActive();
    f.LoadCont(ReportCont());
    // Starting from 0 gives both outcomes a meaning: a heading must leave it at 0, and a profile
    // line cannot pass on a selection made earlier.
    f.Session().SetCurAccountId(0);
    f.Activate(QStringLiteral("ReportMenuItem"));
    auto *tree = f.Find<QTreeWidget>(QStringLiteral("ReportTree"));
    QTreeWidgetItem *item = LineStarting(tree, line);
    QVERIFY(item);
    tree->setCurrentItem(item);
    if (byKey) {
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);
    } else {
        // The rectangle is in viewport coordinates, so the clicks go to the viewport and not to
        // the tree. It is empty for an item under a collapsed parent, which the check rules out.
        const QRect rect = tree->visualItemRect(item);
        QVERIFY(!rect.isEmpty());
        // An item view accepts a double click only on the item last pressed, so a plain click goes
        // first.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QCOMPARE(f.Title(), title);
    if (profile == 0) {
        QCOMPARE(f.Page(), QStringLiteral("Report"));
        QCOMPARE(f.Session().CurAccountId(), 0);
        return;
    }
    // The profile in the editor's view, as a row of the list opens it.
    QCOMPARE(f.Page(), QStringLiteral("Edit"));
    QCOMPARE(f.Session().CurAccountId(), profile);
    QVERIFY(f.BackIconShown());
    QVERIFY(f.platform.Errors.isEmpty());
}

// Two listed hashes give three lines: the shared password is held by two fields, each reported
// with the count 17, and the PIN adds the third.
void TestGuiReport::checkBreaches()
{
    TWindowFixture f;
    f.StartActive();
    f.LoadCont(ReportCont());
    f.Activate(QStringLiteral("ReportMenuItem"));

    // The shared password and the weak PIN, in a sorted list with CR LF.
    QByteArrayList lines{Sha1Hex(PasswordSha1(Shared)).toLatin1() + ":17",
                         Sha1Hex(PasswordSha1(QStringLiteral("password"))).toLatin1() + ":9659365",
                         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF:1"};
    // The hashes are computed at run time, so their order is not known here and the lines are
    // sorted before they are written.
    std::sort(lines.begin(), lines.end());
    const QString list = f.Path(QStringLiteral("pwned.txt"));
    WriteBytes(list, lines.join("\r\n") + "\r\n");
    // The dialog's answer has to be queued before the button is pressed.
    f.platform.OpenFileNames.enqueue(list);
    f.Press(QStringLiteral("CheckBreachesButton"));

    QCOMPARE(f.platform.FileDialogs.size(), qsizetype(1));
    QVERIFY(!f.platform.FileDialogs[0].Save);
    QCOMPARE(f.platform.FileDialogs[0].Filter, getText("en", TText::ReportBreachFilter));
    QVERIFY(f.platform.Errors.isEmpty());
    const QStringList shown = TreeLines(f.Find<QTreeWidget>(QStringLiteral("ReportTree")));
    // The heading is matched as a whole line, so its count of 3 is tested as well.
    const qsizetype at = shown.indexOf(QStringLiteral("Passwords found in the breach list: 3"));
    QVERIFY2(at >= 0, qPrintable(shown.join(u'\n')));
    // The hits are expected in the order of the container's data rows: 2, 3, then 4.
    QCOMPARE(shown.mid(at + 1, 3), (QStringList{"  Mail · Work · Password · seen in breaches: 17",
                                                "  Forum · Work / Mail · Пароль · seen in breaches: 17",
                                                "  Forum · Work / Mail · PIN · seen in breaches: 9659365"}));
    QVERIFY(!shown.contains("  " + getText("en", TText::ReportBreachNotChecked)));
    QCOMPARE(f.Page(), QStringLiteral("Report"));
}

void TestGuiReport::breachListCancelledOrUnreadable_data()
{
    QTest::addColumn<QString>("file"); // empty: the dialog is cancelled
    QTest::addColumn<bool>("error");

    QTest::newRow("cancelled") << "" << false;
    // The file is never written, so the path handed to the dialog points at nothing.
    QTest::newRow("missing file") << "missing.txt" << true;
}

void TestGuiReport::breachListCancelledOrUnreadable()
{
    QFETCH(QString, file);
    QFETCH(bool, error);

    TWindowFixture f;
    f.StartActive();
    f.LoadCont(ReportCont());
    f.Activate(QStringLiteral("ReportMenuItem"));
    const QStringList before = TreeLines(f.Find<QTreeWidget>(QStringLiteral("ReportTree")));
    f.platform.OpenFileNames.enqueue(file.isEmpty() ? QString() : f.Path(file));
    f.Press(QStringLiteral("CheckBreachesButton"));

    // Cancelling is silent; a file that cannot be read gives exactly one message, which has to
    // name the path.
    QCOMPARE(f.platform.Errors.size(), qsizetype(error ? 1 : 0));
    if (error)
        QVERIFY2(f.platform.Errors[0].contains(f.Path(file)), qPrintable(f.platform.Errors[0]));
    // The report stays as it was.
    QCOMPARE(TreeLines(f.Find<QTreeWidget>(QStringLiteral("ReportTree"))), before);
    // The heading shows 0 both before a check and after one without hits, so the flag is tested
    // apart from the text.
    QVERIFY(!f.Find<TReportPage>(QStringLiteral("Report"))->Report().BreachChecked);
}

void TestGuiReport::reportGoesWithTheContainer()
{
    // A report made, then the profile edited away and the menu entry used
    // again: the report is made afresh from the container as it stands.
    TWindowFixture f;
    f.StartActive();
    f.LoadCont(ReportCont());
    f.Activate(QStringLiteral("ReportMenuItem"));
    QVERIFY(TreeLines(f.Find<QTreeWidget>(QStringLiteral("ReportTree"))).contains("Weak passwords: 1"));
    {
        // The inner block ends the edit before the window is used again.
        TVault &vault = f.Session().Vault();
        // A copy, not a reference, so the id and caption stay as they were while the edit changes
        // the row.
        const TAccountData data = vault.Cont().AccountData[3];
        TProfileEdit edit = vault.EditProfile(vault.ProfileIndex(data.AccountId));
        // The weak PIN takes the strong shared value, which brings the weak count from 1 to 0.
        edit.SetField(3, data.Id, data.Caption, Shared, edit.TakeRest(3));
    }
    f.Activate(QStringLiteral("Item23"));
    f.Activate(QStringLiteral("ReportMenuItem"));
    const QStringList lines = TreeLines(f.Find<QTreeWidget>(QStringLiteral("ReportTree")));
    QVERIFY2(lines.contains("Weak passwords: 0"), qPrintable(lines.join(u'\n')));
    // Another container: nothing of the old report is kept.
    f.LoadCont(TCont());
    // The menu entry is not used again here: loading the container must empty the tree by itself.
    QCOMPARE(f.Find<QTreeWidget>(QStringLiteral("ReportTree"))->topLevelItemCount(), 0);
}

QTEST_MAIN(TestGuiReport)
#include "tst_gui_report.moc"
