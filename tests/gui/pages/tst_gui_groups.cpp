// SPDX-License-Identifier: GPL-3.0-or-later
// The group trees, the group commands of the page Add, the profile list and
// moving profiles, driven through the real main window.

#include "core/model/Records.h"
#include "core/ops/GroupOps.h"
#include "core/vaultfile/ContainerFile.h"
#include "gui/kit/GroupTreeWidget.h"
#include "gui/kit/PanelWidget.h"
#include "gui/kit/ToolIconWidget.h"
#include "gui/pages/groups/AddPage.h"
#include "gui/pages/list/AccountGridWidget.h"
#include "gui/pages/list/ListPage.h"
#include "gui/window/MainForm.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <memory>
#include <optional>

#include "support/TestFiles.h"

using TReply = TScriptedPlatform::TReply;
// Makes the reply type known to Qt's metatype system, so that the data tables below can hold it as
// a column and QFETCH can read it back. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(TScriptedPlatform::TReply)

namespace {

// Builds a group record both for test input and for expected values. The last member is left false
// in each of them. A negative id, as in G(-2, 1, "Work"), describes a deleted group.
TGroup G(int32_t id, int32_t parent, const QString &name, const QString &templ = QString())
{
    return TGroup{id, parent, name, templ, false};
}

// All groups > Work (2) > Mail (3) > Old (4); Home (5) with a template; Empty
// (6). Profiles in every level, one in the root, one without a group and a
// deleted one.
TCont Vault()
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    // Appended behind the root that ClearCont leaves at index 0, so Work is Group[1] and Home is
    // Group[4]. Tests reach groups by these positions and take the ones added later with mid(6);
    // inserting a group here shifts them all.
    cont.Group +=
        {G(2, 1, "Work"), G(3, 2, "Mail"), G(4, 3, "Old"), G(5, 1, "Home", "Login;Password"), G(6, 1, "Empty")};
    // The order counts, because GroupsOf lists the group ids by position: here 5, 2, 3, 1, 0, 4,
    // 2. Names that differ only in case, and "Mail" beside "Mail2", make the sort order of the
    // list visible.
    cont.Account = {TAccount{1, 5, "Bob", ""},  TAccount{2, 2, "alice", ""}, TAccount{3, 3, "Alice", ""},
                    TAccount{4, 1, "Mail", ""}, TAccount{5, 0, "Mail2", ""}, TAccount{6, 4, "Deep", ""},
                    TAccount{-7, 2, "Gone", ""}};
    // The second member is the id of the profile that owns the entry. The third entry belongs to
    // profile 5, which deleteProfile relies on when it expects AccountData[2] to be emptied.
    cont.AccountData = {TAccountData{1, 1, "Login", "bob"}, TAccountData{2, 6, "PIN", "1234"},
                        TAccountData{3, 5, "Login", "m2"}};
    return cont;
}

// The rows of the root's list, sorted.
const QStringList RootRows{"Alice|Work / Mail", "Bob|Home",  "Deep|Work / Mail / Old", "Mail2|",
                           "Mail|All groups",   "alice|Work"};
// Runs parallel to RootRows: row 0 is profile 3, row 1 is profile 1 and so on. The rows sort by
// character code over the whole text, so "Mail2|" comes before "Mail|" ('2' is below '|') and
// "alice" comes after all the capitals.
const QList<int32_t> RootIds{3, 1, 6, 5, 4, 2};

// The window with a container open, its file written, and the trees built from it.
struct TGroupsWindow : TWindowFixture
{
    // Hides the base method of the same name, hence the qualified call inside. The window is
    // started with the configuration first, and then the container is written to a file and loaded
    // from there, so each test also goes through reading a file.
    TMainForm &Start(const TCont &cont = Vault(), const QString &config = QString())
    {
        TWindowFixture::Start(config);
        LoadCont(WriteVault(cont));
        return *form;
    }

    // Shown and active, so that clicks and the focus work as on a desktop.
    TMainForm &StartShown(const TCont &cont = Vault(), const QString &config = QString())
    {
        // Differs from Start only in the base call that brings the window up. Tests that send
        // clicks or wait for the focus use this one.
        StartActive(config);
        LoadCont(WriteVault(cont));
        return *form;
    }

    // Reads the container back from the file and not from the session, so a change that was made
    // in memory but never written shows up as a difference.
    TCont Reopen() const { return ReadVault(); }

    // Takes note of the container file as it is: a command that saves writes
    // it anew (a strong file differs in every byte after its header at every
    // save). The file stays, as a file that vanished is a change on disk.
    void MarkSaved() { marked = ReadBytes(VaultPath()); }
    // Has a meaning only after MarkSaved. Without it the noted bytes are empty, and any file with
    // content would count as saved.
    bool Saved() const { return ReadBytes(VaultPath()) != marked; }
    QByteArray marked;

    // The two trees show the same groups on different pages and have separate selections:
    // TreeView1 belongs to the list, TreeView3 to the page Add.
    TGroupTree *Tree1() const { return ListPage()->TreeView1; }
    TGroupTree *Tree3() const { return AddPage()->TreeView3; }
    TAccountGrid *Grid() const { return ListPage()->AccountGrid; }
    QTimer *Timer3() const { return ListPage()->Timer3; }
};

// Searches depth first from the top, closed branches included, and returns the first node with
// that caption. Captions must therefore be unique for a test to rely on it: in a chain where all
// groups are called "g" it would find just the topmost one.
QTreeWidgetItem *Node(QTreeWidget *tree, const QString &caption)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == caption)
            return *it;
    }
    return nullptr;
}

// Accepts a null node and gives an empty string for it, so a test can compare "no node" with an
// empty expected caption instead of crashing on a null current item.
QString Caption(const QTreeWidgetItem *node)
{
    return node ? node->text(0) : QString();
}

// Every node in display order, indented by its depth.
QStringList Outline(QTreeWidget *tree)
{
    // Depth is counted by walking up the parents, and each level adds two blanks: a child of the
    // root gives "  Home". A node that keeps its place but changes its parent level therefore
    // changes the outline too.
    QStringList lines;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        int depth = 0;
        for (const QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        lines << QString(depth * 2, u' ') + (*it)->text(0);
    }
    return lines;
}

// Gives the direct children in tree order. A caption that isn't found and a node without children
// both give an empty list, so an expected empty list does not prove that the node exists.
QStringList Children(QTreeWidget *tree, const QString &caption)
{
    QStringList names;
    if (const QTreeWidgetItem *node = Node(tree, caption)) {
        for (int i = 0; i < node->childCount(); ++i)
            names << node->child(i)->text(0);
    }
    return names;
}

// Selects a node the way the program does; nothing runs when it is selected already.
void Pick(QTreeWidget *tree, const QString &caption)
{
    QTreeWidgetItem *node = Node(tree, caption);
    // A failed check returns from this helper only; the calling test is marked as failed but runs
    // on. The same holds for the checks in the click helpers below.
    QVERIFY2(node, qPrintable(caption));
    tree->setCurrentItem(node);
}

void ClickNode(QTreeWidget *tree, const QString &caption, Qt::MouseButton button = Qt::LeftButton)
{
    QTreeWidgetItem *node = Node(tree, caption);
    QVERIFY2(node, qPrintable(caption));
    // The rectangle is in viewport coordinates, and the view takes its mouse events through the
    // viewport, so both the check and the click use that widget. The check stops a click on a node
    // that is scrolled out of sight, which would otherwise reach nothing.
    const QRect rect = tree->visualItemRect(node);
    QVERIFY2(tree->viewport()->rect().contains(rect.center()), qPrintable(caption));
    QTest::mouseClick(tree->viewport(), button, {}, rect.center());
}

// Rows count from zero. With the Shift modifier the click extends the selection from the row
// clicked before, so a plain click on 1 and a Shift click on 3 mark rows 1, 2 and 3.
void ClickRow(TAccountGrid *grid, int row, Qt::KeyboardModifiers modifiers = {})
{
    const QRect rect = grid->visualRect(grid->model()->index(row, 0));
    QVERIFY(grid->viewport()->rect().contains(rect.center()));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, rect.center());
}

void Click(QWidget *widget)
{
    // Catches a null pointer from a findChild that found nothing, as in listCommands, before the
    // rectangle is read from it.
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Reads the texts from the model and not from painted cells, so it works for a window that isn't
// shown and for a hidden grid. A text is the profile name, a bar and the path of its group; the
// path is empty for a profile without a group.
QStringList Rows(const TAccountGrid *grid)
{
    QStringList texts;
    for (const TAccountRow &row : grid->Model()->Rows())
        texts << row.Text;
    return texts;
}

// Lists the group id of each profile record in stored order, deleted records included. Comparing
// whole lists shows both the profiles that moved and those that had to stay.
QList<int32_t> GroupsOf(const TCont &cont)
{
    QList<int32_t> groups;
    for (const TAccount &a : cont.Account)
        groups << a.GroupId;
    return groups;
}

} // namespace

// Qt Test runs the private slots; one ending in _data fills the table for the slot of the same
// name, which then runs once per row. The class has no members, and each test that needs a window
// builds its own, so no test depends on another having run.
class TestGuiGroups : public QObject
{
    Q_OBJECT

private slots:
    void selectGroupFillsList_data();
    void selectGroupFillsList();
    void expansion_data();
    void expansion();
    void treeMouseDownFocusesGrid();
    void showAccountListSelectsListedGroup();
    void nodeBySelIndex_data();
    void nodeBySelIndex();
    void addGroupsAndReorder();
    void renameNormalisesTemplate_data();
    void renameNormalisesTemplate();
    void deleteGroupWithTwoLevelsBelow();
    void refusalsKeepEverything_data();
    void refusalsKeepEverything();
    void refusalMessages_data();
    void refusalMessages();
    void moveRowsIntoGroup_data();
    void moveRowsIntoGroup();
    void clickInListEndsMoveMode();
    void keysWalkToMoveTarget_data();
    void keysWalkToMoveTarget();
    void escapeInTreeEndsMoveMode();
    void returnToListDoesNotMove();
    void listCommands_data();
    void listCommands();
    void deleteProfile_data();
    void deleteProfile();
    void deepChain_data();
    void deepChain();
};

void TestGuiGroups::selectGroupFillsList_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<int32_t>>("ids");

    QTest::newRow("root: every live profile") << "All groups" << RootRows << RootIds;
    // Work holds alice itself, Alice in Mail and Deep in Old. The profile with id -7 is in Work as
    // well but is deleted and must not appear.
    QTest::newRow("group and the groups below it")
        << "Work" << QStringList{"Alice|Work / Mail", "Deep|Work / Mail / Old", "alice|Work"}
        << QList<int32_t>{3, 6, 2};
    QTest::newRow("leaf") << "Old" << QStringList{"Deep|Work / Mail / Old"} << QList<int32_t>{6};
    QTest::newRow("group without profiles") << "Empty" << QStringList{} << QList<int32_t>{};
}

void TestGuiGroups::selectGroupFillsList()
{
    QFETCH(QString, group);
    QFETCH(QStringList, rows);
    QFETCH(QList<int32_t>, ids);

    TGroupsWindow f;
    TMainForm &form = f.Start();
    f.ListPage()->ShowAccountList();
    Pick(f.Tree1(), group); // the root is selected by the build already

    const TSession &state = form.Session();
    // The expected id is taken from the node in the tree, so this checks that the session follows
    // the tree's selection and not merely that some fixed id was set.
    QCOMPARE(state.CurGroupId(), TGroupTree::GroupId(Node(f.Tree1(), group)));
    QCOMPARE(f.Title(), group);
    QCOMPARE(Rows(f.Grid()), rows);
    // One entry per profile record, deleted ones included; zero past the rows.
    QList<int32_t> gridRow = ids;
    // New places are filled with zero. For Work the ids 3, 6, 2 become 3, 6, 2, 0, 0, 0, 0, as the
    // vault has seven profile records.
    gridRow.resize(state.Cont().Account.size());
    QCOMPARE(f.ListPage()->GridRow(), gridRow);
    // value(0) gives 0 for an empty list, so for the group Empty this expects that no profile is
    // current instead of one left over from the group before.
    QCOMPARE(state.CurAccountId(), ids.value(0));
    QCOMPARE(f.ListPage()->AccountGrid->isHidden(), ids.isEmpty());
    if (!ids.isEmpty())
        QCOMPARE(f.Grid()->CurrentRow(), 0);

    // Keyboard movement keeps the current profile on the current row.
    if (ids.size() > 1) {
        // Sets the row without a mouse click. For Work, row 1 is Deep, so the current profile has
        // to change from 3 to 6.
        f.Grid()->SetCurrentRow(1);
        QCOMPARE(state.CurAccountId(), ids[1]);
    }
}

void TestGuiGroups::expansion_data()
{
    QTest::addColumn<bool>("alwaysExpanded");
    QTest::newRow("single-expand") << false;
    QTest::newRow("always expanded") << true;
}

void TestGuiGroups::expansion()
{
    QFETCH(bool, alwaysExpanded);

    TGroupsWindow f;
    // Key 5 of the section decides how TreeView1 opens: with 1 its groups stay open, with 0 only
    // the path to the selected group does. The checks of SingleExpand and of the nodes below
    // follow from it.
    f.Start(Vault(), alwaysExpanded ? QStringLiteral("[Setting]\n5=1\n") : QStringLiteral("[Setting]\n5=0\n"));
    // Does not check for a missing node, so it may be called only with captions that exist in the
    // vault.
    auto expanded = [](QTreeWidget *tree, const char *caption) { return Node(tree, caption)->isExpanded(); };

    // TreeView3 is always open wide.
    for (const char *caption : {"All groups", "Work", "Mail"})
        QVERIFY2(expanded(f.Tree3(), caption), caption);

    QCOMPARE(f.Tree1()->SingleExpand(), !alwaysExpanded);
    QVERIFY(expanded(f.Tree1(), "All groups"));
    // Right after the build the root is selected. With single expansion just the root is open
    // then, and Work and Mail stay closed until one of them is picked.
    QCOMPARE(expanded(f.Tree1(), "Work"), alwaysExpanded);
    QCOMPARE(expanded(f.Tree1(), "Mail"), alwaysExpanded);

    // Selecting opens the group and its parents and closes the path picked before.
    Pick(f.Tree1(), "Mail");
    QVERIFY(expanded(f.Tree1(), "Work"));
    QVERIFY(expanded(f.Tree1(), "Mail"));
    Pick(f.Tree1(), "Home");
    // Home lies outside the branch of Work. With single expansion, picking it closes Work and Mail
    // again; otherwise both stay open. The root is a parent of either path and so remains open in
    // both cases.
    QCOMPARE(expanded(f.Tree1(), "Work"), alwaysExpanded);
    QCOMPARE(expanded(f.Tree1(), "Mail"), alwaysExpanded);
    QVERIFY(expanded(f.Tree1(), "All groups"));

    // Move mode opens every group so that any can be picked.
    f.ListPage()->StartMoveMode();
    // Holds for both rows of the table: even with single expansion the mode opens Work and Mail,
    // although Home was picked just before.
    for (const char *caption : {"All groups", "Work", "Mail"})
        QVERIFY2(expanded(f.Tree1(), caption), caption);
    f.ListPage()->CancelMoveMode();
}

void TestGuiGroups::treeMouseDownFocusesGrid()
{
    TGroupsWindow f;
    f.StartShown();
    f.ListPage()->ShowAccountList();
    // The focus is put on the tree first, so that finding it on the grid later can only be the
    // effect of the click. The focus may change a little later than the call, hence the waiting
    // checks.
    f.Tree1()->setFocus();
    QTRY_VERIFY(f.Tree1()->hasFocus());

    // A press on the node that is selected already changes no selection.
    ClickNode(f.Tree1(), "All groups");
    // The root was already current, so no selection signal can have moved the focus here; the
    // mouse press itself has to do it.
    QTRY_VERIFY(f.Grid()->hasFocus());
    QCOMPARE(Rows(f.Grid()), RootRows);

    // A right click selects too.
    f.Tree1()->setFocus();
    QTRY_VERIFY(f.Tree1()->hasFocus());
    ClickNode(f.Tree1(), "Home", Qt::RightButton);
    QCOMPARE(Caption(f.Tree1()->currentItem()), QStringLiteral("Home"));
    QCOMPARE(Rows(f.Grid()), QStringList{"Bob|Home"});
    QTRY_VERIFY(f.Grid()->hasFocus());
}

void TestGuiGroups::showAccountListSelectsListedGroup()
{
    TGroupsWindow f;
    TMainForm &form = f.StartShown();
    f.AddPage()->ShowSelectGroup();
    Pick(f.Tree3(), "Mail");
    // Picking in the tree of the page Add changes the group of the session at once, while
    // TreeView1 still has the root selected. The two are out of step until the list is shown
    // again.
    QCOMPARE(form.Session().CurGroupId(), 3);
    QCOMPARE(Caption(f.Tree1()->currentItem()), QStringLiteral("All groups"));

    // Showing the list brings TreeView1 in line with the session's group, then fills the grid from
    // it and makes its first row current: Alice, profile 3.
    f.ListPage()->ShowAccountList();
    QCOMPARE(f.Page(), QStringLiteral("List"));
    QCOMPARE(Caption(f.Tree1()->currentItem()), QStringLiteral("Mail"));
    QCOMPARE(f.Title(), QStringLiteral("Mail"));
    QCOMPARE(Rows(f.Grid()), (QStringList{"Alice|Work / Mail", "Deep|Work / Mail / Old"}));
    QCOMPARE(form.Session().CurAccountId(), 3);
    QTRY_VERIFY(f.Grid()->hasFocus());
}

void TestGuiGroups::nodeBySelIndex_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("caption"); // empty: no node

    QTest::newRow("root") << 1 << "All groups";
    QTest::newRow("nested") << 4 << "Old";
    // A file written elsewhere may give two groups one id: the last node wins.
    QTest::newRow("id twice: the last node") << 2 << "Work again";
    QTest::newRow("no such group") << 99 << "";
    // Zero is the group id of profiles without a group. It must not lead to the root, whose id is
    // 1.
    QTest::newRow("no group") << 0 << "";
}

void TestGuiGroups::nodeBySelIndex()
{
    QFETCH(int, id);
    QFETCH(QString, caption);

    TCont cont = Vault();
    // Gives id 2 a second time, behind Empty and directly under the root, so both trees have two
    // nodes with that id.
    cont.Group.append(G(2, 1, "Work again"));
    TGroupsWindow f;
    f.Start(cont);
    for (TGroupTree *tree : {f.Tree1(), f.Tree3()})
        QCOMPARE(Caption(tree->GetNodeBySelIndex(id)), caption);
}

void TestGuiGroups::addGroupsAndReorder()
{
    TGroupsWindow f;
    TMainForm &form = f.StartShown();
    TAddPage *add = f.AddPage();
    f.AddPage()->ShowSelectGroup();

    // Adds a group through the form, as a user would. Home is picked anew each time because a new
    // group becomes the selected one; without that, A would end up inside B and not beside it.
    auto addGroup = [&](const QString &name) {
        Pick(f.Tree3(), "Home");
        Click(add->Image21);
        QVERIFY(!add->EditGroupPanel->isHidden());
        QCOMPARE(add->EditLabel1->text(), QStringLiteral("New group name"));
        QCOMPARE(add->EditLabel2->text(), QStringLiteral("Where to add"));
        QCOMPARE(add->Edit2->text(), QStringLiteral("Add into group «Home»"));
        // The second box only names the target here and can't be edited. In the rename form the
        // same box holds the template and is enabled, so each opening of the form has to set its
        // state.
        QVERIFY(!add->Edit2->isEnabled());
        QCOMPARE(add->SaveGroupButton->text(), QStringLiteral("Add"));
        // Checked for each opening: the name typed for B must be gone when the form opens again
        // for A.
        QVERIFY(add->Edit1->text().isEmpty());
        QTest::keyClicks(add->Edit1, name);
        Click(add->SaveGroupButton);
    };

    addGroup(QStringLiteral("B"));
    QCOMPARE(Children(f.Tree3(), "Home"), QStringList{"B"});
    QCOMPARE(Caption(f.Tree3()->currentItem()), QStringLiteral("B"));
    QCOMPARE(add->SelectGroupLabel->text(), QStringLiteral("B"));
    // The highest id in the vault is 6, so the first new group gets 7 and the next one 8.
    QCOMPARE(form.Session().CurGroupId(), 7);
    QVERIFY(add->EditGroupPanel->isHidden());
    QTRY_VERIFY(f.Tree3()->hasFocus());
    QCOMPARE(f.Reopen().Group.last(), G(7, 5, "B"));

    addGroup(QStringLiteral("A"));
    // New groups go to the end of their siblings in the order they were added; neither tree sorts
    // them by name.
    QCOMPARE(Children(f.Tree3(), "Home"), (QStringList{"B", "A"}));
    QCOMPARE(Children(f.Tree1(), "Home"), (QStringList{"B", "A"}));
    QCOMPARE(form.Session().CurGroupId(), 8);

    // Up: A above B, still selected, saved.
    f.platform.Replies.enqueue(TReply::Yes);
    // The reply is queued before the click because the question is asked and answered while the
    // click is still being handled.
    Click(add->Image28);
    QCOMPARE(f.platform.Questions.last(), QStringLiteral("Move the group up?"));
    QCOMPARE(Children(f.Tree3(), "Home"), (QStringList{"A", "B"}));
    QCOMPARE(Children(f.Tree1(), "Home"), (QStringList{"A", "B"}));
    QCOMPARE(Caption(f.Tree3()->currentItem()), QStringLiteral("A"));
    QCOMPARE(form.Session().CurGroupId(), 8);
    // The first six records are the vault's own groups and are skipped. Moving a group swaps the
    // places of whole records and leaves the ids alone: 7, 8 becomes 8, 7, so profiles that refer
    // to a group by id are not affected.
    QCOMPARE(f.Reopen().Group.mid(6), (QList<TGroup>{G(8, 5, "A"), G(7, 5, "B")}));

    // Up again: the first sibling stays where it is and nothing is saved.
    f.MarkSaved();
    f.platform.Replies.enqueue(TReply::Yes);
    Click(add->Image28);
    // The question is asked although the group has nowhere to go, which makes two so far. What
    // must not happen is a change of the order or a write to the file.
    QCOMPARE(f.platform.Questions.size(), 2);
    QCOMPARE(Children(f.Tree3(), "Home"), (QStringList{"A", "B"}));
    QCOMPARE(Caption(f.Tree3()->currentItem()), QStringLiteral("A"));
    QVERIFY(!f.Saved());

    // Down: back below B.
    f.platform.Replies.enqueue(TReply::Yes);
    Click(add->Image29);
    QCOMPARE(f.platform.Questions.last(), QStringLiteral("Move the group down?"));
    QCOMPARE(Children(f.Tree3(), "Home"), (QStringList{"B", "A"}));
    QCOMPARE(Caption(f.Tree3()->currentItem()), QStringLiteral("A"));
    QCOMPARE(f.Reopen().Group.mid(6), (QList<TGroup>{G(7, 5, "B"), G(8, 5, "A")}));

    // The list behind the page follows every rebuild: the root with all profiles.
    QCOMPARE(Caption(f.Tree1()->currentItem()), QStringLiteral("All groups"));
    QCOMPARE(Rows(f.Grid()), RootRows);
    // The title still names the page shown, not the group the rebuild selected.
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("TitlePanel"))->text(),
             QStringLiteral("New account : Select group"));
    QVERIFY(f.platform.Notices.isEmpty());
    QVERIFY(f.platform.Errors.isEmpty());
}

void TestGuiGroups::renameNormalisesTemplate_data()
{
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedTemplate");
    QTest::addColumn<QString>("typedName"); // null: the name is left as shown
    QTest::addColumn<QString>("typedTemplate");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("templ");

    // The typed text is split at the semicolons, the parts are trimmed and the empty ones dropped:
    // " URL ; ;Login;;PIN; " leaves URL, Login and PIN.
    QTest::newRow("both edited") << "Home"
                                 << "Login;Password"
                                 << "House"
                                 << " URL ; ;Login;;PIN; "
                                 << "House"
                                 << "URL;Login;PIN";
    // Longer than the boxes take from the keyboard: shown and kept whole.
    const QString longName = QString(150, u'N');
    // The null typed name tells the test to leave the name box alone, so saving a new template
    // must not shorten a name of 150 characters that was already stored.
    QTest::newRow("long stored name, template edited")
        << longName << "Login" << QString() << "A;B" << longName << "A;B";
    QTest::newRow("long stored template") << "Home" << QString(2100, u'x') << "House"
                                          << "X"
                                          << "House"
                                          << "X";
    // The first caption is cut at 64 characters, ending in a blank; the
    // template stored is the one the field shows.
    const QString a63(63, u'a');
    // The first caption typed is 63 letters, a blank and "b", which makes 65 characters. Cut at 64
    // it ends in the blank, and that blank is kept: the result is the 63 letters, the blank and
    // then ";c".
    QTest::newRow("caption cut at a blank") << "Home"
                                            << "Login" << QString() << a63 + " b;c"
                                            << "Home" << a63 + " ;c";
}

void TestGuiGroups::renameNormalisesTemplate()
{
    QFETCH(QString, storedName);
    QFETCH(QString, storedTemplate);
    QFETCH(QString, typedName);
    QFETCH(QString, typedTemplate);
    QFETCH(QString, name);
    QFETCH(QString, templ);

    TCont cont = Vault();
    // Index 4 is Home, id 5. It is changed before the container is written, so the window reads
    // the long values from the file and no input box has limited them.
    cont.Group[4].Name = storedName;
    cont.Group[4].Template = storedTemplate;
    TGroupsWindow f;
    TMainForm &form = f.StartShown(cont);
    TAddPage *add = f.AddPage();
    f.AddPage()->ShowSelectGroup();
    Pick(f.Tree3(), storedName);

    Click(add->Image27);
    QVERIFY(!add->EditGroupPanel->isHidden());
    QCOMPARE(add->EditLabel1->text(), QStringLiteral("Group name"));
    QCOMPARE(add->EditLabel2->text(), QStringLiteral("Default field headers"));
    QCOMPARE(add->Edit2->accessibleName(), QStringLiteral("Default field headers"));
    QCOMPARE(add->Edit1->text(), storedName);
    QCOMPARE(add->Edit2->text(), storedTemplate);
    QVERIFY(add->Edit2->isEnabled());
    QCOMPARE(add->SaveGroupButton->text(), QStringLiteral("Save"));

    // A null string and an empty one mean different things here: null skips typing altogether,
    // while an empty one would clear the name.
    if (!typedName.isNull()) {
        add->Edit1->clear();
        QTest::keyClicks(add->Edit1, typedName);
    }
    add->Edit2->clear();
    QTest::keyClicks(add->Edit2, typedTemplate);
    Click(add->SaveGroupButton);

    QCOMPARE(f.platform.Notices, QStringList{"The selected group has been changed."});
    // The box has to show the normalised template after saving, not the text as it was typed, even
    // though the panel is hidden by then.
    QCOMPARE(add->Edit2->text(), templ);
    QCOMPARE(form.Session().Cont().Group[4], G(5, 1, name, templ));
    QCOMPARE(f.Reopen().Group[4], G(5, 1, name, templ));
    QCOMPARE(Caption(f.Tree3()->currentItem()), name);
    QCOMPARE(add->SelectGroupLabel->text(), name);
    QCOMPARE(form.Session().CurGroupId(), 5);
    QVERIFY(add->EditGroupPanel->isHidden());
    // The profile of the group shows the new name as its path.
    QVERIFY(Rows(f.Grid()).contains(QStringLiteral("Bob|") + name));
    // Where the name did change, no node may keep the old caption in either tree. The row that
    // keeps its name has to skip this, as its node is still there under that caption.
    if (name != storedName)
        QVERIFY(!Node(f.Tree1(), storedName) && !Node(f.Tree3(), storedName));
}

void TestGuiGroups::deleteGroupWithTwoLevelsBelow()
{
    TGroupsWindow f;
    TMainForm &form = f.StartShown();
    f.AddPage()->ShowSelectGroup();
    Pick(f.Tree3(), "Work");

    f.platform.Replies.enqueue(TReply::Yes);
    Click(f.AddPage()->Image30);
    QCOMPARE(f.platform.Questions, QStringList{"Do you want to delete the selected group?"});

    // Mail and Old lie below Work and go with it, so only the root and two of its children are
    // left in both trees.
    const QStringList outline{"All groups", "  Home", "  Empty"};
    QCOMPARE(Outline(f.Tree1()), outline);
    QCOMPARE(Outline(f.Tree3()), outline);
    QCOMPARE(Caption(f.Tree1()->currentItem()), QStringLiteral("All groups"));
    QCOMPARE(Caption(f.Tree3()->currentItem()), QStringLiteral("All groups"));
    // With the root selected the label does not show the root's caption but says that the account
    // will have no group.
    QCOMPARE(f.AddPage()->SelectGroupLabel->text(), QStringLiteral("Account without group"));
    QCOMPARE(form.Session().CurGroupId(), 1);
    // Their profiles are left without a group and listed under the root only.
    QCOMPARE(Rows(f.Grid()), (QStringList{"Alice|", "Bob|Home", "Deep|", "Mail2|", "Mail|All groups", "alice|"}));

    const TCont saved = f.Reopen();
    // Deleted groups keep their places in the file and their old parent ids; only their own ids
    // turn negative. Mail becomes -3 and still names 2 as its parent.
    QCOMPARE(saved.Group.mid(1, 3), (QList<TGroup>{G(-2, 1, "Work"), G(-3, 2, "Mail"), G(-4, 3, "Old")}));
    // Before, the list was 5, 2, 3, 1, 0, 4, 2. The groups 2, 3 and 4 become 0, also for the last
    // profile, which was deleted already. Home (5) and the root (1) are untouched.
    QCOMPARE(GroupsOf(saved), (QList<int32_t>{5, 0, 0, 1, 0, 0, 0}));
    QCOMPARE(saved, form.Session().Cont());
}

void TestGuiGroups::refusalsKeepEverything_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("command");
    QTest::addColumn<TReply>("reply");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("formOpen");

    // Rows with an empty question expect that nothing is asked; their reply is queued all the same
    // and simply goes unused.
    const TReply no = TReply::No;
    const TReply yes = TReply::Yes;
    QTest::newRow("edit the root") << "All groups"
                                   << "edit" << no << "Editing this group is not available."
                                   << "" << false;
    // The form must stay open after a missing name, so that the user can type one and try again.
    QTest::newRow("add without a name") << "Home"
                                        << "add" << no << "Enter a group name."
                                        << "" << true;
    QTest::newRow("save without a name") << "Home"
                                         << "save" << no << "Enter a group name."
                                         << "" << true;
    QTest::newRow("delete the root") << "All groups"
                                     << "delete" << no << "Deleting this group is not available."
                                     << "" << false;
    QTest::newRow("delete answered No") << "Work"
                                        << "delete" << no << ""
                                        << "Do you want to delete the selected group?" << false;
    // Closing the box without an answer has to count as No, since the deletion would take the
    // groups below along.
    QTest::newRow("delete box closed") << "Work"
                                       << "delete" << TReply::NoAnswer << ""
                                       << "Do you want to delete the selected group?" << false;
    QTest::newRow("up answered No") << "Empty"
                                    << "up" << no << ""
                                    << "Move the group up?" << false;
    QTest::newRow("down answered No") << "Work"
                                      << "down" << no << ""
                                      << "Move the group down?" << false;
    QTest::newRow("first sibling up") << "Work"
                                      << "up" << yes << ""
                                      << "Move the group up?" << false;
    QTest::newRow("last sibling down") << "Empty"
                                       << "down" << yes << ""
                                       << "Move the group down?" << false;
    QTest::newRow("skips a deleted sibling, none live") << "Old"
                                                        << "down" << yes << ""
                                                        << "Move the group down?" << false;
}

void TestGuiGroups::refusalsKeepEverything()
{
    QFETCH(QString, group);
    QFETCH(QString, command);
    QFETCH(TReply, reply);
    QFETCH(QString, notice);
    QFETCH(QString, question);
    QFETCH(bool, formOpen);

    TCont cont = Vault();
    // Becomes the only sibling of Old and has a negative id. Moving Old down must not swap places
    // with it, because the user would see nothing happen while the file was changed.
    cont.Group.append(G(-9, 3, "Deleted sibling of Old"));
    TGroupsWindow f;
    TMainForm &form = f.StartShown(cont);
    TAddPage *add = f.AddPage();
    f.AddPage()->ShowSelectGroup();
    Pick(f.Tree3(), group);
    const TCont before = form.Session().Cont();
    const QStringList outline = Outline(f.Tree3());
    // Noted after the group was picked and right before the command, so a write found later can
    // only come from the command.
    f.MarkSaved();

    f.platform.Replies.enqueue(reply);
    if (command == u"edit") {
        Click(add->Image27);
    } else if (command == u"add") {
        // Opens the form with an empty name box and saves straight away; the edit form shows the
        // stored name and so has to be cleared first.
        Click(add->Image21);
        Click(add->SaveGroupButton);
    } else if (command == u"save") {
        Click(add->Image27);
        add->Edit1->clear();
        Click(add->SaveGroupButton);
    } else if (command == u"delete") {
        Click(add->Image30);
    } else if (command == u"up") {
        Click(add->Image28);
    } else {
        Click(add->Image29);
    }

    QCOMPARE(f.platform.Notices, notice.isEmpty() ? QStringList{} : QStringList{notice});
    QCOMPARE(f.platform.Questions, question.isEmpty() ? QStringList{} : QStringList{question});
    QCOMPARE(add->EditGroupPanel->isHidden(), !formOpen);
    // The session, the tree and its selection are all checked, since a command could change one of
    // them before it gives up.
    QCOMPARE(form.Session().Cont(), before);
    QCOMPARE(Outline(f.Tree3()), outline);
    QCOMPARE(Caption(f.Tree3()->currentItem()), group);
    QVERIFY(!f.Saved());
}

void TestGuiGroups::moveRowsIntoGroup_data()
{
    QTest::addColumn<TReply>("reply");
    QTest::newRow("Yes") << TReply::Yes;
    QTest::newRow("No") << TReply::No;
}

void TestGuiGroups::moveRowsIntoGroup()
{
    QFETCH(TReply, reply);

    TGroupsWindow f;
    TMainForm &form = f.StartShown();
    f.ListPage()->ShowAccountList();
    QCOMPARE(Rows(f.Grid()), RootRows);
    QVERIFY(!f.Timer3()->isActive());

    // Rows 2 to 4: Bob, Deep, Mail2.
    ClickRow(f.Grid(), 1);
    // The rows marked are 1 to 3 counted from zero. The menu command must be available for several
    // marked rows, not just for a single one.
    ClickRow(f.Grid(), 3, Qt::ShiftModifier);
    QCOMPARE(f.Grid()->SelectedRows(), (QList<int>{1, 2, 3}));
    QVERIFY(f.ListPage()->N14->isEnabled());
    f.ListPage()->N14->trigger();
    const TSession &state = form.Session();
    QCOMPARE(f.ListPage()->Mode(), TListMode::Moving);
    // The list holds profile ids in the order of the rows, not row numbers. Bob, Deep and Mail2
    // are 1, 6 and 5, and these stay valid when the grid is filled with another group.
    QCOMPARE(f.ListPage()->MoveList(), (QList<int32_t>{1, 6, 5}));
    QLabel *label = f.ListPage()->GroupLabel;
    QCOMPARE(label->text(), QStringLiteral("Select a group to move accounts"));
    QVERIFY(f.Timer3()->isActive());
    const bool hidden = label->isHidden();
    // The label blinks while the timer runs, so it is enough to see its visibility change once.
    // Which state it starts in is not fixed, hence the value read just before.
    QTRY_COMPARE_WITH_TIMEOUT(label->isHidden(), !hidden, 1000);

    const TCont before = state.Cont();
    // Only the case answered No needs the noted file. With Yes the file is read back and its
    // contents compared.
    if (reply != TReply::Yes)
        f.MarkSaved();
    f.platform.Replies.enqueue(reply);
    ClickNode(f.Tree1(), "Empty");
    QCOMPARE(f.platform.Questions, QStringList{"Do you want to move the selected accounts?"});

    // Move mode is over either way, and the list shows the picked group.
    QCOMPARE(f.ListPage()->Mode(), TListMode::Normal);
    QVERIFY(!f.Timer3()->isActive());
    QVERIFY(label->text().isEmpty());
    QCOMPARE(f.Title(), QStringLiteral("Empty"));
    QCOMPARE(state.CurGroupId(), 6);
    if (reply == TReply::Yes) {
        QCOMPARE(Rows(f.Grid()), (QStringList{"Bob|Empty", "Deep|Empty", "Mail2|Empty"}));
        // Positions 0, 4 and 5 are the moved profiles Bob, Mail2 and Deep: 5, 2, 3, 1, 0, 4, 2
        // becomes 6, 2, 3, 1, 6, 6, 2.
        QCOMPARE(GroupsOf(state.Cont()), (QList<int32_t>{6, 2, 3, 1, 6, 6, 2}));
        // Saved at once: the file holds the move already.
        QCOMPARE(GroupsOf(f.Reopen()), GroupsOf(state.Cont()));
    } else {
        // The click still selected Empty although the move was turned down, and that group has no
        // profiles, so the grid is empty and hidden.
        QVERIFY(Rows(f.Grid()).isEmpty());
        QVERIFY(f.ListPage()->AccountGrid->isHidden());
        QCOMPARE(state.Cont(), before);
        QVERIFY(!f.Saved());
    }
}

void TestGuiGroups::clickInListEndsMoveMode()
{
    TGroupsWindow f;
    TMainForm &form = f.StartShown();
    f.ListPage()->ShowAccountList();
    const TCont before = form.Session().Cont();

    f.ListPage()->N14->trigger();
    QCOMPARE(f.ListPage()->Mode(), TListMode::Moving);
    QVERIFY(f.Timer3()->isActive());

    // A click on a row means the user has turned back to the list. It ends the mode without a
    // question and makes the clicked row current: row 2 is Deep, profile 6.
    ClickRow(f.Grid(), 2);
    QCOMPARE(f.ListPage()->Mode(), TListMode::Normal);
    QVERIFY(!f.Timer3()->isActive());
    QVERIFY(f.ListPage()->GroupLabel->text().isEmpty());
    QCOMPARE(form.Session().CurAccountId(), 6);
    QCOMPARE(form.Session().Cont(), before);

    // The next group picked in the tree only lists it.
    ClickNode(f.Tree1(), "Home");
    QVERIFY(f.platform.Questions.isEmpty());
    QCOMPARE(form.Session().Cont(), before);
}

void TestGuiGroups::keysWalkToMoveTarget_data()
{
    QTest::addColumn<int>("pick"); // the key that picks the group
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestGuiGroups::keysWalkToMoveTarget()
{
    QFETCH(int, pick);
    // The Enter key of the number pad arrives with the keypad modifier, unlike Return, so a
    // handler that insists on no modifiers at all would miss it.
    const Qt::KeyboardModifiers keypad = pick == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    const QString question = QStringLiteral("Do you want to move the selected accounts?");

    TGroupsWindow f;
    TMainForm &form = f.StartShown();
    f.ListPage()->ShowAccountList();
    ClickRow(f.Grid(), 0); // Alice, in Mail
    f.ListPage()->N14->trigger();
    QCOMPARE(f.ListPage()->MoveList(), QList<int32_t>{3});
    const TCont before = form.Session().Cont();
    f.MarkSaved();

    // The arrows go through the groups, however far the target is, and ask nothing.
    f.Tree1()->setFocus();
    QTRY_VERIFY(f.Tree1()->hasFocus());
    QStringList walked;
    // The limit of ten steps keeps the test from looping forever when the selection stops moving.
    // The expected walk takes five.
    while (Caption(f.Tree1()->currentItem()) != u"Empty" && walked.size() < 10) {
        QTest::keyClick(f.Tree1(), Qt::Key_Down);
        walked << Caption(f.Tree1()->currentItem());
    }
    // The walk passes groups at all levels, because the mode has opened them. Each step selects a
    // group and changes the title, but arrow keys must not count as choosing the target as a click
    // does.
    QCOMPARE(walked, (QStringList{"Work", "Mail", "Old", "Home", "Empty"}));
    QVERIFY(f.platform.Questions.isEmpty());
    QCOMPARE(f.ListPage()->Mode(), TListMode::Moving);
    QVERIFY(f.Tree1()->hasFocus());
    QCOMPARE(f.Title(), QStringLiteral("Empty"));

    // The key asks; No keeps the move mode, so the walk goes on.
    f.platform.Replies.enqueue(TReply::No);
    // With the keyboard a No keeps the mode on, whereas a No after a click on a group ends it, as
    // moveRowsIntoGroup shows.
    QTest::keyClick(f.Tree1(), Qt::Key(pick), keypad);
    QCOMPARE(f.platform.Questions, QStringList{question});
    QCOMPARE(f.ListPage()->Mode(), TListMode::Moving);
    QVERIFY(f.Timer3()->isActive());
    QCOMPARE(form.Session().Cont(), before);
    QVERIFY(!f.Saved());
    QTest::keyClick(f.Tree1(), Qt::Key_Up);
    QCOMPARE(Caption(f.Tree1()->currentItem()), QStringLiteral("Home"));
    // Going on to Home with the arrow key asks nothing more; the one question is the one already
    // answered No.
    QCOMPARE(f.platform.Questions.size(), 1);

    // Yes moves the profile there and ends the move mode; the list shows it.
    f.platform.Replies.enqueue(TReply::Yes);
    QTest::keyClick(f.Tree1(), Qt::Key(pick), keypad);
    QCOMPARE(f.platform.Questions, (QStringList{question, question}));
    QCOMPARE(f.ListPage()->Mode(), TListMode::Normal);
    QVERIFY(!f.Timer3()->isActive());
    QVERIFY(f.ListPage()->GroupLabel->text().isEmpty());
    // Only position 2 changes: Alice goes from Mail (3) to Home (5), the group reached last and
    // not Empty, where the first question was asked.
    QCOMPARE(GroupsOf(form.Session().Cont()), (QList<int32_t>{5, 2, 5, 1, 0, 4, 2}));
    QCOMPARE(Rows(f.Grid()), (QStringList{"Alice|Home", "Bob|Home"}));
    QCOMPARE(GroupsOf(f.Reopen()), GroupsOf(form.Session().Cont()));

    // Outside the move mode the key asks nothing.
    QTest::keyClick(f.Tree1(), Qt::Key(pick), keypad);
    QCOMPARE(f.platform.Questions.size(), 2);
}

void TestGuiGroups::escapeInTreeEndsMoveMode()
{
    TGroupsWindow f;
    TMainForm &form = f.StartShown();
    f.ListPage()->ShowAccountList();
    ClickRow(f.Grid(), 0);
    f.ListPage()->N14->trigger();
    const TCont before = form.Session().Cont();
    f.Tree1()->setFocus();
    QTRY_VERIFY(f.Tree1()->hasFocus());
    // Moves the selection to another group first, so that the mode is left halfway through
    // choosing a target.
    QTest::keyClick(f.Tree1(), Qt::Key_Down);

    QTest::keyClick(f.Tree1(), Qt::Key_Escape);

    QCOMPARE(f.ListPage()->Mode(), TListMode::Normal);
    QVERIFY(!f.Timer3()->isActive());
    QVERIFY(f.platform.Questions.isEmpty());
    QCOMPARE(form.Session().Cont(), before);
    // The next group the keys reach is only listed.
    QTest::keyClick(f.Tree1(), Qt::Key_Return);
    // Return would ask in move mode. That it stays silent shows that the tree, and not just the
    // mode shown on the page, has let go of the pending move.
    QVERIFY(f.platform.Questions.isEmpty());
}

void TestGuiGroups::returnToListDoesNotMove()
{
    TGroupsWindow f;
    TMainForm &form = f.StartShown();
    f.ListPage()->ShowAccountList();
    ClickRow(f.Grid(), 1);
    f.ListPage()->N14->trigger();
    QCOMPARE(f.ListPage()->Mode(), TListMode::Moving);
    const TCont before = form.Session().Cont();

    // Another group picked on the page Add, then back to the list (what the
    // header's list button does).
    f.AddPage()->ShowSelectGroup();
    Pick(f.Tree3(), "Mail");
    f.MarkSaved();
    // Showing the list selects Mail in TreeView1 from within the program. That selection must not
    // be taken for the user's choice of a target, or Bob would be moved without being meant to.
    f.ListPage()->ShowAccountList();
    QCOMPARE(f.Page(), QStringLiteral("List"));
    QCOMPARE(Caption(f.Tree1()->currentItem()), QStringLiteral("Mail"));
    QVERIFY(f.platform.Questions.isEmpty());
    QCOMPARE(form.Session().Cont(), before);
    QVERIFY(!f.Saved());
    // Still in move mode: the user's own pick in the tree is the target.
    QCOMPARE(f.ListPage()->Mode(), TListMode::Moving);
    QVERIFY(f.Timer3()->isActive());
    f.platform.Replies.enqueue(TReply::Yes);
    ClickNode(f.Tree1(), "Empty");
    QCOMPARE(f.platform.Questions, QStringList{"Do you want to move the selected accounts?"});
    // The list of profiles to move has survived the visit to the other page: Bob, marked before
    // leaving, is the one that arrives in Empty.
    QCOMPARE(Rows(f.Grid()), QStringList{"Bob|Empty"});
    QVERIFY(f.Saved());
}

void TestGuiGroups::listCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("page");
    QTest::newRow("double click on a row opens it") << "double click"
                                                    << "Edit";
    QTest::newRow("edit icon") << "Image8"
                               << "Edit";
    QTest::newRow("edit menu item") << "N15"
                                    << "Edit";
    QTest::newRow("new profile icon") << "Image7"
                                      << "Add";
}

void TestGuiGroups::listCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, page);

    TGroupsWindow f;
    TMainForm &form = f.StartShown();
    f.ListPage()->ShowAccountList();
    if (command == u"double click") {
        // Row 2 is Deep, profile 6. The double click has to open the row under the mouse and not
        // the row that was current when the list was filled.
        const QRect row = f.Grid()->visualRect(f.Grid()->model()->index(2, 0));
        // As the desktop delivers it: a click, then the second press as a double click.
        QTest::mouseClick(f.Grid()->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(f.Grid()->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(form.Session().CurAccountId(), 6);
    } else if (command == u"N15") {
        QVERIFY(f.ListPage()->N15->isEnabled());
        f.ListPage()->N15->trigger();
    } else {
        // The command text doubles as the object name of the icon. A name that matches no icon
        // gives null, which Click reports as a failure.
        Click(form.findChild<TToolImage *>(command));
    }
    QCOMPARE(f.Page(), page);
    QVERIFY(f.platform.Errors.isEmpty());
}

void TestGuiGroups::deleteProfile_data()
{
    QTest::addColumn<TReply>("reply");
    QTest::newRow("Yes") << TReply::Yes;
    QTest::newRow("No") << TReply::No;
}

void TestGuiGroups::deleteProfile()
{
    QFETCH(TReply, reply);

    TGroupsWindow f;
    TMainForm &form = f.StartShown();
    f.ListPage()->ShowAccountList();
    // Rows 2 to 4 marked; the current row is the last one clicked, Mail2.
    ClickRow(f.Grid(), 1);
    ClickRow(f.Grid(), 3, Qt::ShiftModifier);
    // Three rows are marked, but the command works on the current profile alone. The last click
    // made that Mail2, profile 5.
    QCOMPARE(form.Session().CurAccountId(), 5);
    const TCont before = form.Session().Cont();
    if (reply != TReply::Yes)
        f.MarkSaved();

    f.platform.Replies.enqueue(reply);
    Click(f.ListPage()->Image9);
    QCOMPARE(f.platform.Questions, QStringList{"Do you want to delete the selected account?"});

    const TSession &state = form.Session();
    if (reply == TReply::Yes) {
        TCont expected = before;
        // The record stays at its place and its id is negated, 5 to -5. Its field entry is blanked
        // but keeps its place as well, so the entries of other profiles don't shift.
        expected.Account[4].Id = -5;
        expected.AccountData[2] = TAccountData{};
        QCOMPARE(state.Cont(), expected);
        QCOMPARE(f.Reopen(), expected);
        QCOMPARE(Rows(f.Grid()), (QStringList{"Alice|Work / Mail", "Bob|Home", "Deep|Work / Mail / Old",
                                              "Mail|All groups", "alice|Work"}));
        // The deleted row is gone and the grid starts again at its first row, so the current
        // profile has to change to Alice, id 3. The marked profiles Bob and Deep are still listed.
        QCOMPARE(f.Grid()->CurrentRow(), 0);
        QCOMPARE(state.CurAccountId(), 3);
        QTRY_VERIFY(f.Grid()->hasFocus());
    } else {
        QCOMPARE(state.Cont(), before);
        QCOMPARE(Rows(f.Grid()), RootRows);
        QCOMPARE(state.CurAccountId(), 5);
        QVERIFY(!f.Saved());
    }
}

void TestGuiGroups::deepChain_data()
{
    QTest::addColumn<int>("depth");
    // The other rows are far beyond the bound and would exhaust the stack if the groups were
    // walked by a recursion as deep as the chain.
    QTest::newRow("at the bound") << MaxGroupDepth;
    QTest::newRow("1,000") << 1000;
    QTest::newRow("30,000") << 30000;
    QTest::newRow("10^6") << 1000000;
}

// A chain of groups as deep as a file may hold: the window opens it, its
// trees show it down to the bound and say once how many groups they leave
// out, the profiles of the deepest group are still listed, and a save
// writes the deep groups back as they were.
void TestGuiGroups::deepChain()
{
    QFETCH(int, depth);
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    cont.Group.reserve(depth + 2);
    // Each group is the only child of the one before: group 2 lies under the root and the deepest
    // has the id depth + 1. For a depth of 1000 that is group 1001.
    for (int32_t id = 2; id <= depth + 1; ++id)
        cont.Group.append(G(id, id - 1, QStringLiteral("g")));
    cont.Account = {TAccount{1, 2, "Top", ""}, TAccount{2, depth + 1, "Bottom", ""}};

    TGroupsWindow f;
    TMainForm &form = f.StartShown(cont);
    // Keeps the notices given while loading, so that those caused by the later commands can be
    // told apart from them.
    const QStringList notices = f.platform.Notices;
    if (depth > MaxGroupDepth) {
        QCOMPARE(notices.size(), 1);
        // The notice has to name the number of groups left out. With the bound of 200 that the
        // later notice mentions, a chain of 1000 leaves out 800.
        QVERIFY2(notices.front().contains(QString::number(depth - MaxGroupDepth)), qPrintable(notices.front()));
    } else {
        QCOMPARE(notices, QStringList{});
    }
    for (TGroupTree *tree : {f.Tree1(), f.Tree3()}) {
        QCOMPARE(tree->topLevelItemCount(), 1);
        int levels = 0;
        for (QTreeWidgetItem *node = tree->topLevelItem(0); node->childCount() > 0; node = node->child(0)) {
            QCOMPARE(node->childCount(), 1);
            ++levels;
        }
        // Levels are counted below the root. A short chain would be shown whole, a longer one ends
        // at the bound, and neither tree may go further.
        QCOMPARE(levels, std::min(depth, MaxGroupDepth));
    }
    // Both profiles are listed, although in the longer chains the group of "Bottom" has no node in
    // the trees.
    QCOMPARE(f.Grid()->Model()->Rows().size(), 2);

    // No group is added below the deepest one shown, where it would vanish.
    f.AddPage()->ShowSelectGroup();
    // The groups all have the caption "g", so the deepest node can't be found by its caption and
    // is reached by following the children.
    QTreeWidgetItem *deepest = f.Tree3()->topLevelItem(0);
    while (deepest->childCount() > 0)
        deepest = deepest->child(0);
    f.Tree3()->setCurrentItem(deepest);
    f.MarkSaved();
    Click(f.AddPage()->Image21);
    QTest::keyClicks(f.AddPage()->Edit1, QStringLiteral("Deeper"));
    Click(f.AddPage()->SaveGroupButton);
    // Skips the notices from loading, leaving just the one for the refused group. It is expected
    // in the row at the bound too, where nothing was left out but one more level would be too
    // deep.
    QCOMPARE(f.platform.Notices.mid(notices.size()), QStringList{"A group cannot be nested deeper than 200 levels."});
    QCOMPARE(form.Session().Cont().Group.size(), cont.Group.size());
    QVERIFY(!f.Saved());

    // A group added under the root: the file is saved whole.
    Pick(f.Tree3(), "All groups");
    Click(f.AddPage()->Image21);
    QTest::keyClicks(f.AddPage()->Edit1, QStringLiteral("New"));
    Click(f.AddPage()->SaveGroupButton);
    TCont expected = cont;
    // The new id is one above the highest in the container, including the groups the trees don't
    // show. Taking it from the visible nodes would give an id that a deep group already has.
    expected.Group.append(G(depth + 2, 1, "New"));
    const TCont saved = f.Reopen();
    QCOMPARE(saved.Group, expected.Group);
    QCOMPARE(saved.Account, expected.Account);
    form.close();
}

// The notice of each answer of the group checks: the operations answer with
// their own codes, and only the page words them.
void TestGuiGroups::refusalMessages_data()
{
    // The codes are passed as plain integers, which a data column takes without any metatype for
    // the enumerations.
    QTest::addColumn<int>("check");
    QTest::addColumn<int>("message");

    // Zero in the message column stands for "no message". Ok and Stop both have nothing to tell
    // the user.
    QTest::newRow("ok") << int(TGroupCheck::Ok) << 0;
    QTest::newRow("stop") << int(TGroupCheck::Stop) << 0;
    QTest::newRow("empty name") << int(TGroupCheck::EmptyName) << 10;
    QTest::newRow("root not editable") << int(TGroupCheck::RootNotEditable) << 9;
    QTest::newRow("not deletable") << int(TGroupCheck::NotDeletable) << 11;
}

void TestGuiGroups::refusalMessages()
{
    QFETCH(int, check);
    QFETCH(int, message);
    const std::optional<Msg> shown = GroupCheckMessage(TGroupCheck(check));
    // An empty optional is turned into 0, so both cases fit into one comparison with the table.
    QCOMPARE(shown ? int(*shown) : 0, message);
}

// Supplies main with the application object that widgets need and runs the slots of the class. The
// include after it is required because a class with Q_OBJECT is defined in a source file, so its
// generated code has to be compiled in here.
QTEST_MAIN(TestGuiGroups)
#include "tst_gui_groups.moc"
