// SPDX-License-Identifier: GPL-3.0-or-later
// The window from the keyboard: the find box of the list, the shortcuts of
// the menus, and what a screen reader is told about the controls.

#include "core/ops/ProfileOps.h"
#include "core/search/ProfileFind.h"
#include "gui/kit/FlatButtons.h"
#include "gui/kit/GroupTreeWidget.h"
#include "gui/kit/ToolIconWidget.h"
#include "gui/pages/editor/EditPage.h"
#include "gui/pages/groups/AddPage.h"
#include "gui/pages/list/AccountGridWidget.h"
#include "gui/pages/list/ListPage.h"
#include "gui/pages/newfile/NewFilePage.h"
#include "gui/pages/open/OpenFilePage.h"
#include "support/WindowFixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Text that other settings get appended to. It ends inside [Setting] with a newline, so a bare key
// put after it, as lastFileTakesTheKeyboard does with 1=1, still lands in [Setting], while Start()
// opens a section of its own.
const QString Config = QStringLiteral("[Setting]\n2=0\n");

// accountId is the id of the profile that owns the field, not its position: F(4, 6, ...) belongs
// to Slack, whose id is 6 and whose index in Account is 1.
TAccountData F(int32_t id, int32_t accountId, const QString &caption, const QString &text)
{
    return TAccountData{id, accountId, caption, text};
}

// Groups: the root, Mail (2) with Work (3) below it, Bank (4).
// Profiles: Gmail (5, Mail: Login, Password, Site), Slack (6, Work: Логин,
// Пароль), Card (7, Bank: Number, PIN; a note), Почта (8, no group).
TCont Vault()
{
    // Tests depend on the positions of these records as well as on their ids: Apply() below takes
    // field 1, profiles 0 and 2 and group 2 by index. Add new records at the end, or adjust those
    // indexes too.
    TCont cont;
    // The second number is the id of the parent group, 0 for the root. Work has parent 2, so its
    // path reads "Mail / Work", which is why a find for "mail" also meets Slack.
    cont.Group = {TGroup{1, 0, "All groups", "", false}, TGroup{2, 1, "Mail", "", false},
                  TGroup{3, 2, "Work", "", false}, TGroup{4, 1, "Bank", "", false}};
    // Group 0 on Почта stands for no group; the list of the root group still shows it.
    cont.Account = {TAccount{5, 2, "Gmail", ""}, TAccount{6, 3, "Slack", ""},
                    TAccount{7, 4, "Card", "kept in the drawer"}, TAccount{8, 0, "Почта", ""}};
    // Slack has Russian captions so that finds have Cyrillic text to fold. Почта gets no fields on
    // purpose: copyWithoutSuchField needs a profile with nothing to copy.
    cont.AccountData = {F(1, 5, "Login", "john"),        F(2, 5, "Password", "pw1"),
                        F(3, 5, "Site", "https://mail.example.com"),
                        F(4, 6, "Логин", "ivan"),        F(5, 6, "Пароль", "pw2"),
                        F(6, 7, "Number", "4111"),       F(7, 7, "PIN", "1234")};
    return cont;
}

// The window fixture with the moves of a keyboard user added. The helpers go through form or the
// list page, so Start() or StartActive() has to run before them, and again after Close().
struct TKeyWindow : TWindowFixture
{
    // Loads Vault() into the running window without writing a file; shortcutReachesItsCommand
    // counts on that when it checks that Ctrl+S creates one. Tests that want other content or no
    // container call StartActive() themselves.
    TMainForm &Start(const QString &lang = QStringLiteral("en"))
    {
        StartActive(Config + QStringLiteral("[Interface]\nLanguage=%1\n").arg(lang));
        LoadCont(Vault());
        return *form;
    }

    TListPage &List() const { return *ListPage(); }

    // The names of the profiles the list shows, top to bottom.
    QStringList Names() const
    {
        QStringList names;
        // A hidden grid counts as showing nothing, whatever rows its model holds, so an empty
        // result can mean no rows or no grid. Tests that care which check isVisible() as well.
        if (!List().AccountGrid->isVisible())
            return names;
        // The text of a row carries the group path too; only the name part is kept.
        for (const TAccountRow &row : List().AccountGrid->Model()->Rows())
            names << AccountRowParts(row.Text).first;
        return names;
    }

    // Takes the id of a group, not its place in the tree: 4 picks Bank. Changing the current item
    // makes the page fill the list as a selection by the user would.
    void PickGroup(int32_t groupId) const
    {
        List().TreeView1->setCurrentItem(List().TreeView1->GetNodeBySelIndex(groupId));
    }

    // The choice of where the find box looks, as the user picks it.
    QComboBox *ReachBox() const { return form->findChild<QComboBox *>(QStringLiteral("FindReach")); }
    // The QVERIFYs here leave only this helper, not the test that called it. A caller that cannot
    // go on without the choice has to look at QTest::currentTestFailed(), as findFilters does.
    void PickReach(TFindReach reach) const
    {
        QComboBox *box = ReachBox();
        QVERIFY(box && box->isVisible());
        // Looked up by the stored value, so the order of the entries does not matter here. A reach
        // that the box does not offer gives -1 from findData, which clears the choice and fails
        // the check below.
        box->setCurrentIndex(box->findData(int(reach)));
        QVERIFY(box->currentIndex() >= 0);
    }
    TFindReach Reach() const { return TFindReach(ReachBox()->currentData().toInt()); }

    // Tab pressed until target has the focus, as a user walks the controls.
    bool TabTo(QWidget *target) const
    {
        // Each Tab goes to the widget that has the focus at that moment, or to the window when
        // none has. The limit of 60 turns an unreachable target, or a focus that is stuck, into
        // false instead of an endless loop. A target that already has the focus gets no key at
        // all.
        for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    }

    // A key as the user presses it, to whatever has the focus.
    void Press(const QKeySequence &keys) const
    {
        // Chosen once, before the first key: the whole sequence goes to the widget that had the
        // focus at the start, even if the command moves the focus.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keySequence(target, keys);
    }
};

// What a screen reader reads as the name of widget.
QString ReadName(QObject *object)
{
    // An object without an accessible interface reads as an empty name, the same as one whose name
    // is empty.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

} // namespace

// Each test makes its own TKeyWindow, so rows and tests share no window state. A slot ending in
// _data fills the table and Qt Test runs its partner once per row. The usual course is to start,
// bring the window to a state, queue in w.platform the answers the command will ask for, press the
// key, and then compare the widgets, what the platform recorded and the file on disk. Answers have
// to be queued before the key, because the command asks while the key is being handled.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void findFilters_data();
    void findFilters();
    void findKeepsTheListWhileEmpty();
    void findReachRemembered();
    void findBarStaysOnTop_data();
    void findBarStaysOnTop();
    void findFollowsChanges_data();
    void findFollowsChanges();
    void shortcutReachesItsCommand_data();
    void shortcutReachesItsCommand();
    void copyWithoutSuchField_data();
    void copyWithoutSuchField();
    void editorCommands_data();
    void editorCommands();
    void iconsReachedByTab_data();
    void iconsReachedByTab();
    void lastFileTakesTheKeyboard();
    void keyboardOnlyUser();
    void accessibleNames_data();
    void accessibleNames();
    void headerCommandsReadOnce();
    void headerLinksShowPointerAndFocus_data();
    void headerLinksShowPointerAndFocus();
    void returnPressesFocusedButton_data();
    void returnPressesFocusedButton();
    void returnInGroupForm_data();
    void returnInGroupForm();
};

// A row gives the id of the selected group, where to look, the text typed, whether values and
// notes are searched, and the names expected in the order of the list.
void TestKeyboard::findFilters_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<TFindReach>("reach");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("values");
    QTest::addColumn<QStringList>("found");

    const TFindReach group = TFindReach::ThisGroup;
    const TFindReach all = TFindReach::Everywhere;
    QTest::newRow("name, any case") << 1 << all << "GMA" << false << QStringList{"Gmail"};
    // Neither the name Slack nor its captions contain "work"; it is found by its path "Mail /
    // Work" alone.
    QTest::newRow("group path") << 1 << all << "work" << false << QStringList{"Slack"};
    QTest::newRow("caption") << 1 << all << "pin" << false << QStringList{"Card"};
    QTest::newRow("cyrillic caption, other case") << 1 << all << "ЛОГИН" << false << QStringList{"Slack"};
    QTest::newRow("cyrillic name") << 1 << group << "почта" << false << QStringList{"Почта"};
    // 4111 is the value of Card's Number field. This row and the next differ only in the toggle,
    // so together they show that it decides whether values are searched.
    QTest::newRow("value not looked at") << 1 << all << "4111" << false << QStringList{};
    QTest::newRow("value with the toggle") << 1 << all << "4111" << true << QStringList{"Card"};
    QTest::newRow("note with the toggle") << 1 << group << "DRAWER" << true << QStringList{"Card"};
    // Card has an "a" too, but lies in Bank, outside Mail and its subgroup Work. The next row
    // repeats the find everywhere, and Card joins the result.
    QTest::newRow("this group: and its subgroups") << 2 << group << "a" << false << QStringList{"Gmail", "Slack"};
    QTest::newRow("everywhere: from a group") << 2 << all << "a" << false << QStringList{"Card", "Gmail", "Slack"};
    QTest::newRow("this group: not another one") << 4 << group << "gmail" << false << QStringList{};
    QTest::newRow("everywhere: in another group") << 4 << all << "gmail" << false << QStringList{"Gmail"};
    QTest::newRow("everywhere: a value elsewhere") << 3 << all << "4111" << true << QStringList{"Card"};
    QTest::newRow("everywhere: a profile without group") << 4 << all << "почта" << false << QStringList{"Почта"};
    // Mail is selected and Slack is in Work below it. Gmail, directly in Mail, must stay out,
    // since its path has no "work".
    QTest::newRow("this group: a subgroup's path") << 2 << group << "work" << false << QStringList{"Slack"};
}

void TestKeyboard::findFilters()
{
    QFETCH(int, group);
    QFETCH(TFindReach, reach);
    QFETCH(QString, query);
    QFETCH(bool, values);
    QFETCH(QStringList, found);

    TKeyWindow w;
    w.Start();
    w.PickGroup(group);
    w.PickReach(reach);
    // A failure inside PickReach ends only that helper, so the test has to stop here by itself.
    if (QTest::currentTestFailed())
        return;
    // An empty box lists the selected group, wherever the box looks.
    const QStringList whole = w.Names();
    // The expected names come straight from BuildAccountRows for the group, without going through
    // the page, so the comparison shows that the chosen reach changes nothing while the box is
    // empty.
    QStringList groupNames;
    for (const TAccountRow &row : BuildAccountRows(std::as_const(w.Session()).Cont(), group))
        groupNames << AccountRowParts(row.Text).first;
    QCOMPARE(whole, groupNames);

    w.Press(QKeySequence::Find);
    QCOMPARE(QApplication::focusWidget(), w.List().FindEdit);
    // Set before typing, so that the query runs with the reach and the toggle already in place.
    w.List().FindValues->setChecked(values);
    w.TypeInto(QStringLiteral("FindEdit"), query);
    QCOMPARE(w.Names(), found);
    // Each row found shows its group path as the list of every group does.
    const QList<TAccountRow> all = BuildAccountRows(std::as_const(w.Session()).Cont(), RootGroupId);
    // Rows found from within a group could show a path cut to that group; comparing them with the
    // rows of the root rules that out. The root lists all four profiles of Vault(), so the search
    // by id has a match for each row.
    for (const TAccountRow &row : w.List().AccountGrid->Model()->Rows()) {
        const auto same = [&row](const TAccountRow &r) { return r.Id == row.Id; };
        QCOMPARE(row.Text, std::find_if(all.begin(), all.end(), same)->Text);
    }
    // Typing keeps the focus in the box.
    QCOMPARE(QApplication::focusWidget(), w.List().FindEdit);

    // Escape empties the box and brings the whole group back, on the same page.
    w.Press(QKeySequence(Qt::Key_Escape));
    QCOMPARE(w.List().FindEdit->text(), QString());
    QCOMPARE(w.Names(), whole);
    // Elsewhere Escape leaves a page. With text in the find box it must only empty the box.
    QCOMPARE(w.Page(), QStringLiteral("List"));

    // Folded copies of the values are kept only while finds look at them.
    QCOMPARE(w.List().HoldsFoldedValues(), values);
    // With the toggle on, the copies outlive the emptied box, so the check above expects them
    // still held. Switching the toggle off has to drop them at once, since they are readable
    // secrets.
    w.List().FindValues->setChecked(false);
    QVERIFY(!w.List().HoldsFoldedValues());
}

void TestKeyboard::findKeepsTheListWhileEmpty()
{
    // With an empty box the list is the group's, sorted, the first row
    // current; a filter that finds nothing hides the list but not the box.
    TKeyWindow w;
    w.Start();
    // Latin names sort before the Cyrillic one. The root group is selected after a start, so all
    // four profiles are listed.
    QCOMPARE(w.Names(), (QStringList{"Card", "Gmail", "Slack", "Почта"}));
    // 7 is the id of Card, the first row of the sorted list.
    QCOMPARE(w.Session().CurAccountId(), 7);
    w.Press(QKeySequence::Find);
    w.TypeInto(QStringLiteral("FindEdit"), QStringLiteral("nothing like it"));
    QVERIFY(!w.List().AccountGrid->isVisible());
    QVERIFY(w.List().FindEdit->isVisible());
    // 0 means that no profile is current. Without this, commands such as copy or delete could
    // still act on a profile that the user no longer sees.
    QCOMPARE(w.Session().CurAccountId(), 0);
    w.TypeInto(QStringLiteral("FindEdit"), QString());
    // Makes sure the box is empty before the whole list is compared again.
    w.List().FindEdit->clear();
    QCOMPARE(w.Names(), (QStringList{"Card", "Gmail", "Slack", "Почта"}));
    QCOMPARE(w.Session().CurAccountId(), 7);
}

void TestKeyboard::findReachRemembered()
{
    // The find box looks everywhere until the user picks the group; that
    // choice is saved at once, outlives an Apply of the options page, and
    // holds in the next window.
    TKeyWindow w;
    w.Start();
    QVERIFY(w.ReachBox());
    // The settings passed by Start() have no FindEverywhere key, so this is the default and not a
    // saved choice.
    QCOMPARE(w.Reach(), TFindReach::Everywhere);
    // A screen reader on Linux reads the choice made as the name, and what it
    // is about as the description.
    QCOMPARE(ReadName(w.ReachBox()), QStringLiteral("everywhere"));
    QAccessibleInterface *reachAccess = QAccessible::queryAccessibleInterface(w.ReachBox());
    QVERIFY(reachAccess);
    QCOMPARE(reachAccess->text(QAccessible::Description), QStringLiteral("Where to find"));
    QCOMPARE(w.ReachBox()->itemText(0), QStringLiteral("this group"));
    QCOMPARE(w.ReachBox()->itemText(1), QStringLiteral("everywhere"));
    w.PickReach(TFindReach::ThisGroup);
    // Read from the settings file right after the choice, with no Apply and no closing of the
    // window in between.
    QVERIFY2(w.ReadConfig().contains(QStringLiteral("FindEverywhere=0")), qPrintable(w.ReadConfig()));

    // An option changed and applied writes the options page's keys, this one as it stands.
    w.form->SetSettingMode();
    auto *note = w.Find<QCheckBox>(QStringLiteral("Set6"));
    QVERIFY(note && note->isVisible());
    // Aimed at the left end, where the check mark is: the middle of a wide check box can lie
    // beyond its label, where a click does not toggle it.
    QTest::mouseClick(note, Qt::LeftButton, {}, QPoint(6, note->height() / 2));
    QTest::mouseClick(w.Find<QPushButton>(QStringLiteral("SpeedButton9")), Qt::LeftButton);
    // Shows that the Apply really wrote the page's options; without it the check of FindEverywhere
    // below could pass simply because nothing was written.
    QVERIFY2(w.ReadConfig().contains(QStringLiteral("6=0")), qPrintable(w.ReadConfig()));
    QVERIFY2(w.ReadConfig().contains(QStringLiteral("FindEverywhere=0")), qPrintable(w.ReadConfig()));
    QCOMPARE(w.Reach(), TFindReach::ThisGroup);

    w.Close();
    // Started without a settings text, so the new window reads what the previous one left. The
    // container is not part of that and has to be loaded again.
    w.StartActive();
    w.LoadCont(Vault());
    QCOMPARE(w.Reach(), TFindReach::ThisGroup);
    // Bank does not contain Gmail, so an empty result shows that the restored choice governs the
    // find and not just the text in the box.
    w.PickGroup(4);
    w.Press(QKeySequence::Find);
    w.TypeInto(QStringLiteral("FindEdit"), QStringLiteral("gmail"));
    QCOMPARE(w.Names(), QStringList{});

    // Changing the reach runs the find again with the text already typed; no further key is needed
    // for Gmail to appear.
    w.PickReach(TFindReach::Everywhere);
    QCOMPARE(w.Names(), QStringList{"Gmail"});
    w.Close();
    w.StartActive();
    QCOMPARE(w.Reach(), TFindReach::Everywhere);
}

// "rows" leaves the list as it starts, "no match" hides it by a find, and "empty group" selects a
// group without profiles. In the first two the root stays selected, hence group 1.
void TestKeyboard::findBarStaysOnTop_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("group"); // the group a new profile starts in
    QTest::addColumn<bool>("rows");

    QTest::newRow("rows") << "rows" << 1 << true;
    QTest::newRow("no match") << "no match" << 1 << false;
    QTest::newRow("empty group") << "empty group" << 9 << false;
}

void TestKeyboard::findBarStaysOnTop()
{
    // Whatever the list shows, the find bar and the icons keep their places
    // at the top, and a new profile can be started from the list.
    QFETCH(QString, state);
    QFETCH(int, group);
    QFETCH(bool, rows);

    TKeyWindow w;
    // Not Start(), because the container needs one more group, 9, that no profile belongs to.
    w.StartActive(Config);
    TCont cont = Vault();
    cont.Group.append(TGroup{9, 1, "Empty", "", false});
    w.LoadCont(cont);
    TListPage &list = w.List();
    // Position and size within the list page. Pending layout requests are delivered first;
    // otherwise the geometry could still be that of the state before the change, and a moved
    // widget would go unnoticed.
    const auto at = [&list](const QWidget *widget) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return QRect(widget->mapTo(&list, QPoint(0, 0)), widget->size());
    };
    QWidget *const fixed[] = {list.FindEdit, list.FindValues, w.ReachBox(), list.Image7, list.Image8, list.Image9};
    QList<QRect> before;
    for (const QWidget *widget : fixed)
        before << at(widget);
    // The places to compare with were measured while the grid was showing; that is the layout the
    // other states must not disturb.
    QVERIFY(list.AccountGrid->isVisible());

    if (state == u"no match")
        w.TypeInto(QStringLiteral("FindEdit"), QStringLiteral("nothing like it"));
    else if (state == u"empty group")
        w.PickGroup(9);
    QCOMPARE(list.AccountGrid->isVisible(), rows);
    for (qsizetype i = 0; i < before.size(); ++i) {
        QVERIFY2(fixed[i]->isVisible(), qPrintable(fixed[i]->objectName()));
        QCOMPARE(at(fixed[i]), before[i]);
    }
    // Edit and delete wait for a row; the new profile never does.
    QVERIFY(list.Image7->isEnabled());
    // With no row there is no current profile to edit or delete, so both icons follow the
    // visibility of the rows.
    QCOMPARE(list.Image8->isEnabled(), rows);
    QCOMPARE(list.Image9->isEnabled(), rows);

    QTest::mouseClick(list.Image7, Qt::LeftButton);
    QCOMPARE(w.Page(), QStringLiteral("Add"));
    // The Add page opens on the group that was selected in the list, even when that group is
    // empty.
    QCOMPARE(TGroupTree::GroupId(w.AddPage()->TreeView3->currentItem()), group);
}

namespace {

// Changes made to the container in memory while the list shows a find, as
// the pages make them: in place, most keeping every record where it was.
enum class TChange { Value, Note, ProfileName, GroupName, Deleted };

// EditProfile and SetGroupText take positions, DeleteAccount takes an id: Gmail is profile 0 with
// id 5, Work is group 2 with id 3. The change goes to the container directly and the list page is
// not told of it.
void Apply(TVault &vault, TChange change)
{
    const TCont &cont = vault.Cont();
    switch (change) {
    case TChange::Value: {
        // A copy and not a reference, because the edit below changes this very record while its id
        // and caption are being passed on.
        const TAccountData data = cont.AccountData[1]; // Gmail's password
        TProfileEdit edit = vault.EditProfile(vault.ProfileIndex(data.AccountId));
        edit.SetField(1, data.Id, data.Caption, QStringLiteral("secret9"), edit.TakeRest(1));
        break;
    }
    case TChange::Note:
        vault.EditProfile(2).SetNote(QString()); // Card's
        break;
    case TChange::ProfileName:
        vault.EditProfile(0).SetCaption(QStringLiteral("Inbox")); // Gmail
        break;
    case TChange::GroupName:
        // Only the name changes; the template of the group is passed back as it was.
        vault.SetGroupText(2, QStringLiteral("Team"), cont.Group[2].Template); // Work
        break;
    case TChange::Deleted:
        // A failed check leaves only Apply(), so the caller looks at currentTestFailed() before it
        // goes on.
        QVERIFY(DeleteAccount(vault, 5)); // Gmail
        break;
    }
}

} // namespace

void TestKeyboard::findFollowsChanges_data()
{
    QTest::addColumn<TChange>("change");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("values");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    // The change turns Gmail's password from "pw1" into "secret9". This row shows that the old
    // text is forgotten, the next that the new one is found, in another case.
    QTest::newRow("old value") << TChange::Value << "pw1" << true << QStringList{"Gmail"} << QStringList{};
    QTest::newRow("new value") << TChange::Value << "SECRET9" << true << QStringList{} << QStringList{"Gmail"};
    QTest::newRow("note emptied") << TChange::Note << "drawer" << true << QStringList{"Card"} << QStringList{};
    QTest::newRow("new name") << TChange::ProfileName << "inbox" << false << QStringList{} << QStringList{"Inbox"};
    QTest::newRow("old name") << TChange::ProfileName << "gmail" << false << QStringList{"Gmail"} << QStringList{};
    // Renaming Work to Team makes Slack's path "Mail / Team". The profile record itself is
    // untouched, so the list must notice a change of a group as well.
    QTest::newRow("new group path") << TChange::GroupName << "team" << false << QStringList{} << QStringList{"Slack"};
    // "mail" meets Gmail by its name and Slack by its path. After the delete only Slack may
    // remain.
    QTest::newRow("deleted") << TChange::Deleted << "mail" << false << QStringList{"Gmail", "Slack"}
                             << QStringList{"Slack"};
}

void TestKeyboard::findFollowsChanges()
{
    // The list keeps what it prepared for finding between keys; a change of
    // the container must show at the next key, whether or not it moved or
    // added records.
    QFETCH(TChange, change);
    QFETCH(QString, query);
    QFETCH(bool, values);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);

    TKeyWindow w;
    w.Start();
    w.Press(QKeySequence::Find);
    w.List().FindValues->setChecked(values);
    w.TypeInto(QStringLiteral("FindEdit"), query);
    QCOMPARE(w.Names(), before);

    // By now the find has run once, so whatever the page prepared dates from before this change.
    Apply(w.Session().Vault(), change);
    if (QTest::currentTestFailed())
        return;
    // Stands for the next key, but with the text unchanged. A list that compared only the query,
    // or only the number of records, would show its old result here.
    w.List().FindChange();
    QCOMPARE(w.Names(), after);
}

namespace {

// What a shortcut is expected to have done.
enum class TOutcome {
    AddPage,          // the page Add, to choose the group of a new profile
    ViewMode,         // the profile in the editor, read-only
    EditMode,         // the profile in the editor, editable
    DeleteAsked,      // the question before a delete (answered No: nothing gone)
    Deleted,          // the question answered Yes: the profile gone, the file saved
    Saved,            // the container written to its file
    ProfileSaved,     // the editor's profile saved under its new name, then the file
    FindFocused,      // the focus in the find box
    BackToList,       // the list page shown
    Clipboard,        // the value on the clipboard as a secret
    UrlOpened,        // the address handed to the desktop
};

} // namespace

// A row says where the key is pressed, which key, and the outcome, carried as an int and turned
// back into TOutcome in the test. The value is used by the clipboard and address outcomes only.
void TestKeyboard::shortcutReachesItsCommand_data()
{
    QTest::addColumn<QString>("from"); // "list", "view" or "edit"
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("value");

    const auto row = [](const char *name, const char *from, const QKeySequence &keys, TOutcome outcome,
                        const QString &value = QString()) {
        QTest::newRow(name) << QString::fromLatin1(from) << keys << int(outcome) << value;
    };
    row("Ctrl+N new profile", "list", QKeySequence(Qt::CTRL | Qt::Key_N), TOutcome::AddPage);
    row("Enter opens", "list", QKeySequence(Qt::Key_Return), TOutcome::ViewMode);
    row("Ctrl+E edits", "list", QKeySequence(Qt::CTRL | Qt::Key_E), TOutcome::EditMode);
    row("Delete asks", "list", QKeySequence(Qt::Key_Delete), TOutcome::DeleteAsked);
    // The same key as the row above; the test recognises this row by its name and answers Yes.
    // Renaming the row means changing that comparison too.
    row("Delete, yes", "list", QKeySequence(Qt::Key_Delete), TOutcome::Deleted);
    row("Ctrl+S saves the container", "list", QKeySequence(Qt::CTRL | Qt::Key_S), TOutcome::Saved);
    row("Ctrl+S in the editor", "edit", QKeySequence(Qt::CTRL | Qt::Key_S), TOutcome::ProfileSaved);
    row("Ctrl+F finds", "list", QKeySequence(Qt::CTRL | Qt::Key_F), TOutcome::FindFocused);
    // From the profile's page the command has two things to do: return to the list and put the
    // focus in the box.
    row("Ctrl+F from the editor", "view", QKeySequence(Qt::CTRL | Qt::Key_F), TOutcome::FindFocused);
    row("Escape from the view", "view", QKeySequence(Qt::Key_Escape), TOutcome::BackToList);
    // The editor holds an unsaved name at this point, so leaving it uses the queued Discard
    // answer.
    row("Escape from the editor", "edit", QKeySequence(Qt::Key_Escape), TOutcome::BackToList);
    row("Ctrl+B login", "list", QKeySequence(Qt::CTRL | Qt::Key_B), TOutcome::Clipboard, "john");
    row("Ctrl+C password", "list", QKeySequence(Qt::CTRL | Qt::Key_C), TOutcome::Clipboard, "pw1");
    row("Ctrl+B in the view", "view", QKeySequence(Qt::CTRL | Qt::Key_B), TOutcome::Clipboard, "john");
    row("Ctrl+U address", "list", QKeySequence(Qt::CTRL | Qt::Key_U), TOutcome::UrlOpened,
        "https://mail.example.com");
}

void TestKeyboard::shortcutReachesItsCommand()
{
    QFETCH(QString, from);
    QFETCH(QKeySequence, keys);
    QFETCH(int, outcome);
    QFETCH(QString, value);

    TKeyWindow w;
    w.Start();
    // Selecting the group makes its first row current, so the list commands below act on Gmail
    // without a row being clicked.
    w.PickGroup(2); // Mail: Gmail first
    QCOMPARE(w.Session().CurAccountId(), 5);
    if (from == u"view")
        w.EditPage()->SetViewMode();
    // The changed name gives Ctrl+S something to save and Escape something to ask about. It is
    // typed after SetEditMode, which fills the fields from the profile.
    if (from == u"edit") {
        w.EditPage()->SetEditMode(TEditMode::Edit);
        w.EditPage()->EditText0->setFocus();
        w.EditPage()->EditText0->setText(QStringLiteral("Gmail 2"));
    }
    // Press() would fall back to the window itself; the shortcut is meant to be tried from a
    // focused control.
    QVERIFY(QApplication::focusWidget());
    // Yes goes to the confirmed delete and to the save in the editor. The other rows get No, so a
    // delete that only asks leaves the profile in place.
    const bool yes = QTest::currentDataTag() == QByteArray("Delete, yes") || outcome == int(TOutcome::ProfileSaved);
    w.platform.Replies.enqueue(yes ? TScriptedPlatform::TReply::Yes : TScriptedPlatform::TReply::No);
    // Leaving the renamed profile asks first: it is left without the change.
    w.platform.SaveAnswers.enqueue(TPlatform::TSaveAnswer::Discard);
    // Noted before the key, so that the file found afterwards can be put down to the command.
    const bool fileBefore = QFileInfo::exists(w.VaultPath());

    w.Press(keys);

    switch (TOutcome(outcome)) {
    case TOutcome::AddPage:
        QCOMPARE(w.Page(), QStringLiteral("Add"));
        break;
    case TOutcome::ViewMode:
    case TOutcome::EditMode:
        QCOMPARE(w.Page(), QStringLiteral("Edit"));
        // EditLook() tells the two modes apart: true for Ctrl+E, false for Enter. The name then
        // shows that the current profile was opened.
        QCOMPARE(w.EditPage()->EditLook(), outcome == int(TOutcome::EditMode));
        QCOMPARE(w.EditPage()->EditText0->text(), QStringLiteral("Gmail"));
        break;
    case TOutcome::DeleteAsked:
        // Exactly one question, and after No both profiles of Mail are still listed.
        QCOMPARE(w.platform.Questions.size(), 1);
        QCOMPARE(w.Names(), (QStringList{"Gmail", "Slack"}));
        break;
    case TOutcome::Deleted:
        QCOMPARE(w.platform.Questions.size(), 1);
        QCOMPARE(w.Names(), QStringList{"Slack"});
        // Compared with the container in memory and not with a fixed number, because a deleted
        // profile can stay behind as a record with an id of 0 or less, as keyboardOnlyUser allows
        // for.
        QCOMPARE(w.ReadVault().Account.size(), w.Session().Cont().Account.size());
        break;
    case TOutcome::Saved:
        // Start() wrote no file, so one that can be read now comes from Ctrl+S.
        QVERIFY(!fileBefore);
        QCOMPARE(w.ReadVault().Account, w.Session().Cont().Account);
        break;
    case TOutcome::ProfileSaved:
        QCOMPARE(w.platform.Questions.size(), 1);
        QCOMPARE(w.Page(), QStringLiteral("List"));
        // Gmail is the first record of Vault(), and saving keeps it there; the new name must have
        // reached the file, not just the list.
        QCOMPARE(w.ReadVault().Account.first().Caption, QStringLiteral("Gmail 2"));
        break;
    case TOutcome::FindFocused:
        QCOMPARE(w.Page(), QStringLiteral("List"));
        QCOMPARE(QApplication::focusWidget(), w.List().FindEdit);
        break;
    case TOutcome::BackToList:
        QCOMPARE(w.Page(), QStringLiteral("List"));
        break;
    case TOutcome::Clipboard:
        QCOMPARE(w.platform.Clipboard, value);
        // The value must be handed over marked as a secret, and the clipboard timer must be
        // running after the copy.
        QVERIFY(w.platform.ClipboardSecret);
        QVERIFY(w.ClipboardTimer()->isActive());
        break;
    case TOutcome::UrlOpened:
        // The whole list is compared, so an address opened twice would fail as well.
        QCOMPARE(w.platform.OpenedUrls, QStringList{value});
        break;
    }
}

void TestKeyboard::copyWithoutSuchField_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("notice");

    QTest::newRow("en Ctrl+B") << "en" << QKeySequence(Qt::CTRL | Qt::Key_B) << "The profile has no field \"Login\".";
    QTest::newRow("en Ctrl+C") << "en" << QKeySequence(Qt::CTRL | Qt::Key_C)
                               << "The profile has no field \"Password\".";
    // The name in the notice is not necessarily a caption searched for word for word: in the
    // shortcut test Ctrl+U takes Gmail's address from a field captioned "Site".
    QTest::newRow("en Ctrl+U") << "en" << QKeySequence(Qt::CTRL | Qt::Key_U) << "The profile has no field \"URL\".";
    QTest::newRow("ru Ctrl+B") << "ru" << QKeySequence(Qt::CTRL | Qt::Key_B) << "В профиле нет поля «Логин».";
    QTest::newRow("ru Ctrl+C") << "ru" << QKeySequence(Qt::CTRL | Qt::Key_C) << "В профиле нет поля «Пароль».";
    QTest::newRow("ru Ctrl+U") << "ru" << QKeySequence(Qt::CTRL | Qt::Key_U) << "В профиле нет поля «Адрес».";
}

void TestKeyboard::copyWithoutSuchField()
{
    QFETCH(QString, lang);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, notice);

    // Почта has no field at all: the user is told in the interface language
    // which field is missing, and the clipboard keeps what it held.
    TKeyWindow w;
    w.Start(lang);
    w.PickGroup(1);
    // The keys have to reach the list; in the find box Ctrl+C would be a matter for the text
    // field.
    w.List().AccountGrid->setFocus();
    w.Session().SetCurAccountId(8);
    // A known value put there first, so that a command that cleared or overwrote the clipboard
    // would show.
    w.platform.Clipboard = QStringLiteral("mine");
    w.Press(keys);
    QCOMPARE(w.platform.Notices, QStringList{notice});
    QCOMPARE(w.platform.Clipboard, QStringLiteral("mine"));
    QVERIFY(w.platform.OpenedUrls.isEmpty());
}

// All rows start with the focus in row 2, Password, of Gmail. The expected captions show which row
// the command took and where it ended up.
void TestKeyboard::editorCommands_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QStringList>("captions"); // of the rows shown afterwards, from row 1
    QTest::addColumn<QString>("name");         // the profile name afterwards

    const QStringList before{"Login", "Password", "Site"};
    // The new row comes last with an empty caption, not next to the focused row.
    QTest::newRow("Alt+Insert adds a row") << QKeySequence(Qt::ALT | Qt::Key_Insert)
                                           << QStringList{"Login", "Password", "Site", ""} << "Gmail";
    QTest::newRow("Alt+Delete deletes the row") << QKeySequence(Qt::ALT | Qt::Key_Delete)
                                                << QStringList{"Login", "Site"} << "Gmail";
    QTest::newRow("Alt+Up moves it up") << QKeySequence(Qt::ALT | Qt::Key_Up)
                                        << QStringList{"Password", "Login", "Site"} << "Gmail";
    QTest::newRow("Alt+Down moves it down") << QKeySequence(Qt::ALT | Qt::Key_Down)
                                            << QStringList{"Login", "Site", "Password"} << "Gmail";
    // The focused value "pw1" is added to the name after a space, giving "Gmail pw1"; the rows
    // stay as they were.
    QTest::newRow("Ctrl+Shift+A value to the name") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A) << before
                                                    << "Gmail pw1";
}

void TestKeyboard::editorCommands()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QStringList, captions);
    QFETCH(QString, name);

    // The focus in the value of row 2 (Password) of Gmail in the editor.
    TKeyWindow w;
    w.Start();
    w.Session().SetCurAccountId(5);
    w.EditPage()->SetEditMode(TEditMode::Edit);
    w.EditPage()->Row(2)->EditText->setFocus();
    // The focus can arrive a little later than the call, and the keys act on the focused row, so
    // the test waits for it.
    QTRY_COMPARE(QApplication::focusWidget(), w.EditPage()->Row(2)->EditText);
    // For a command that asks before it acts. Whether the answer was used is not checked.
    w.platform.Replies.enqueue(TScriptedPlatform::TReply::Yes);

    w.Press(keys);

    QStringList shown;
    // Rows count from 1 and the shown ones are contiguous, so the first hidden row ends the list.
    // The bound comes first in the condition, so no row past FieldRows is asked for.
    for (int row = 1; row <= TEditPage::FieldRows && w.EditPage()->RowShown(row); ++row)
        shown << w.EditPage()->Row(row)->EditCap->text();
    QCOMPARE(shown, captions);
    QCOMPARE(w.EditPage()->EditText0->text(), name);
}

void TestKeyboard::iconsReachedByTab_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("after"); // the page shown once Space pressed it

    QTest::newRow("list: new profile") << "List" << "Image7" << "Add";
    QTest::newRow("list: edit profile") << "List" << "Image8" << "Edit";
    // This icon opens a form on the same page, so the page name alone proves nothing; the test
    // also checks that the name box became visible.
    QTest::newRow("groups: new group") << "Add" << "Image21" << "Add";
}

void TestKeyboard::iconsReachedByTab()
{
    QFETCH(QString, page);
    QFETCH(QString, icon);
    QFETCH(QString, after);

    TKeyWindow w;
    w.Start();
    if (page == u"Add")
        w.AddPage()->ShowSelectGroup();
    auto *image = w.form->findChild<TToolImage *>(icon);
    QVERIFY(image);
    // The icon has to be reachable by Tab before Space is tried on it; setting the focus directly
    // would hide an icon left out of the tab order.
    QVERIFY(w.TabTo(image));
    QTest::keyClick(image, Qt::Key_Space);
    QCOMPARE(w.Page(), after);
    if (icon == u"Image21")
        QVERIFY(w.AddPage()->Edit1->isVisible());
}

void TestKeyboard::lastFileTakesTheKeyboard()
{
    // The last file offered at start: the password box has the focus.
    TKeyWindow w;
    // Written before the window starts, because the start page depends on the file named in the
    // settings.
    w.WriteVault(Vault());
    // The key 1=1 continues the [Setting] section that Config leaves open, and [Path] names the
    // file to offer.
    w.StartActive(Config + QStringLiteral("1=1\n[Path]\nFileName=%1\n").arg(w.VaultPath()));
    QCOMPARE(w.Page(), QStringLiteral("OpenFile"));
    QTRY_COMPARE(QApplication::focusWidget(), w.OpenFilePage()->Password);
}

void TestKeyboard::keyboardOnlyUser()
{
    // From the first start to a deleted profile without the mouse.
    TKeyWindow w;
    w.StartActive(Config);
    // Answers the file dialog that creating a container opens, so it must be queued before the
    // button is pressed.
    w.platform.SaveFileNames.enqueue(w.VaultPath());
    QVERIFY(w.TabTo(w.form->findChild<QWidget *>(QStringLiteral("CreateFileButton"))));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    auto *newFile = w.form->findChild<TNewFilePage *>();
    QVERIFY(newFile);
    QCOMPARE(w.Page(), newFile->objectName());
    QVERIFY(w.TabTo(newFile->Password1));
    TypeText(newFile->Password1, TWindowFixture::VaultPassword);
    QVERIFY(w.TabTo(newFile->Password2));
    TypeText(newFile->Password2, TWindowFixture::VaultPassword);
    // Return in the second password box creates the container; the button of the page is not
    // needed. The list page may take a moment, hence the wait below.
    QTest::keyClick(newFile->Password2, Qt::Key_Return);
    QTRY_COMPARE(w.Page(), QStringLiteral("List"));
    QVERIFY(QFileInfo::exists(w.VaultPath()));

    // A group, from the group page the new-profile command opens.
    w.Press(QKeySequence::New);
    QCOMPARE(w.Page(), QStringLiteral("Add"));
    TAddPage *add = w.AddPage();
    QVERIFY(w.TabTo(add->Image21));
    QTest::keyClick(add->Image21, Qt::Key_Space);
    QVERIFY(w.TabTo(add->Edit1));
    TypeText(add->Edit1, QStringLiteral("Mail"));
    QVERIFY(w.TabTo(add->SaveGroupButton));
    w.platform.Replies.enqueue(TScriptedPlatform::TReply::Yes);
    QTest::keyClick(add->SaveGroupButton, Qt::Key_Space);
    // The root has id 1, so the first group made gets 2. The loop further down needs this node to
    // exist, or it would never end.
    QVERIFY(add->TreeView3->GetNodeBySelIndex(2));

    // A profile in it, with a login.
    add->TreeView3->setFocus();
    QVERIFY(w.TabTo(add->TreeView3));
    // Walks down the tree to the new group, as a user would, so that the profile is started in it.
    while (add->TreeView3->currentItem() != add->TreeView3->GetNodeBySelIndex(2))
        QTest::keyClick(add->TreeView3, Qt::Key_Down);
    QVERIFY(w.TabTo(add->SpeedButton18));
    QTest::keyClick(add->SpeedButton18, Qt::Key_Space);
    QCOMPARE(w.Page(), QStringLiteral("Edit"));
    TEditPage *edit = w.EditPage();
    QVERIFY(w.TabTo(edit->EditText0));
    TypeText(edit->EditText0, QStringLiteral("Gmail"));
    QVERIFY(w.TabTo(edit->Row(1)->EditText));
    // Row 1 of the new profile is its login: Ctrl+B further down copies exactly this text.
    TypeText(edit->Row(1)->EditText, QStringLiteral("john"));
    w.platform.Replies.enqueue(TScriptedPlatform::TReply::Yes);
    w.Press(QKeySequence::Save);
    QCOMPARE(w.Page(), QStringLiteral("List"));

    // Found, copied from, edited.
    w.Press(QKeySequence::Find);
    TypeText(w.List().FindEdit, QStringLiteral("gma"));
    QCOMPARE(w.Names(), QStringList{"Gmail"});
    QTest::keyClick(w.List().FindEdit, Qt::Key_Down);
    w.Press(QKeySequence(Qt::CTRL | Qt::Key_B));
    QCOMPARE(w.platform.Clipboard, QStringLiteral("john"));
    w.Press(QKeySequence(Qt::CTRL | Qt::Key_E));
    QCOMPARE(w.Page(), QStringLiteral("Edit"));
    QVERIFY(w.TabTo(edit->EditText0));
    // Reaching a text box by Tab selects its content, and typing would replace it. End drops the
    // selection, so " 2" is added to "Gmail".
    QTest::keyClick(edit->EditText0, Qt::Key_End);
    TypeText(edit->EditText0, QStringLiteral(" 2"));
    w.platform.Replies.enqueue(TScriptedPlatform::TReply::Yes);
    w.Press(QKeySequence::Save);
    QCOMPARE(w.Names(), QStringList{"Gmail 2"});
    QCOMPARE(w.ReadVault().Account.first().Caption, QStringLiteral("Gmail 2"));

    // Deleted.
    QVERIFY(w.TabTo(w.List().AccountGrid));
    w.platform.Replies.enqueue(TScriptedPlatform::TReply::Yes);
    w.Press(QKeySequence(Qt::Key_Delete));
    QCOMPARE(w.Names(), QStringList{});
    // A deleted profile may leave its record in the file, recognised by an id of 0 or less, so the
    // check is on the ids and not on an empty list.
    for (const TAccount &a : w.ReadVault().Account)
        QVERIFY(a.Id <= 0);
}

void TestKeyboard::accessibleNames_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");

    const auto row = [](const char *lang, const char *object, const QString &name) {
        QTest::addRow("%s %s", lang, object) << QString::fromLatin1(lang) << QString::fromLatin1(object) << name;
    };
    row("en", "TreeView1", "Groups");
    row("ru", "TreeView1", "Группы");
    row("en", "TreeView3", "Groups");
    row("ru", "TreeView3", "Группы");
    row("en", "AccountGrid", "Profiles");
    row("ru", "AccountGrid", "Профили");
    // Items count from 0 in the sorted list Card, Gmail, Slack, Почта, so 1 is Gmail and 2 is
    // Slack.
    row("en", "item 1", "Gmail, Mail");
    row("en", "item 2", "Slack, Mail / Work");
    row("ru", "item 2", "Slack, группа Mail / Work");
    row("en", "EditCap3", "Field 3 caption");
    row("ru", "EditCap3", "Поле 3, название");
    // A value box takes its name from the caption of its field. Gmail has three fields, so box 4
    // has no caption to use and is named by its number in the next row.
    row("en", "EditText1", "Login");
    row("en", "EditText4", "Field 4 value");
    row("ru", "EditText4", "Поле 4, значение");
    row("en", "ImCap2", "Add the value to the profile name");
    row("ru", "ImCap2", "Добавить значение к названию профиля");
    row("en", "FindEdit", "Find a profile");
    row("ru", "FindEdit", "Найти профиль");
}

void TestKeyboard::accessibleNames()
{
    QFETCH(QString, lang);
    QFETCH(QString, object);
    QFETCH(QString, name);

    TKeyWindow w;
    w.Start(lang);
    w.PickGroup(1);
    w.Session().SetCurAccountId(5);
    // Fills the editor's rows with Gmail's fields, which the names of the value boxes are taken
    // from.
    w.EditPage()->SetEditMode(TEditMode::Edit);

    if (object.startsWith(u"item ")) {
        // What follows the five characters of "item " is the row number: "item 2" gives 2.
        const int row = object.mid(5).toInt();
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(w.List().AccountGrid);
        QVERIFY(list);
        QAccessibleTableInterface *table = list->tableInterface();
        QVERIFY(table);
        // A row of the list is no widget of its own, so its name is read through the table
        // interface of the grid.
        QAccessibleInterface *cell = table->cellAt(row, 0);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), name);
        return;
    }
    QObject *target = w.form->findChild<QWidget *>(object);
    QVERIFY2(target, qPrintable(object));
    QCOMPARE(ReadName(target), name);
}

void TestKeyboard::headerCommandsReadOnce()
{
    // Each header command is an icon and a button beside it that do the
    // same: a screen reader that walks the header meets each name once.
    TKeyWindow w;
    w.Start();
    QStringList names;
    for (const char *object : {"Image23", "AccListMainButton", "Image24", "NewAccMainButton", "Image25",
                               "SettingMainButton", "Image26", "AboutMainButton"}) {
        const QString name = ReadName(w.form->findChild<QWidget *>(QLatin1StringView(object)));
        // One of each icon and button pair must have no name for a screen reader. If both had one,
        // the name would appear twice in the list compared below; if neither had, it would be
        // absent.
        if (!name.isEmpty())
            names << name;
    }
    QCOMPARE(names, (QStringList{"My Accounts", "New Account", "Options", "About"}));
}

void TestKeyboard::headerLinksShowPointerAndFocus_data()
{
    QTest::addColumn<bool>("open"); // a container is open: the header works
    QTest::addColumn<bool>("focus");
    QTest::addColumn<bool>("pointerOver");
    QTest::addColumn<bool>("underlined");
    QTest::addColumn<QColor>("colour");

    const QColor maroon(0x80, 0x00, 0x00), grey(0xA0, 0xA0, 0xA0);
    QTest::newRow("at rest") << true << false << false << false << maroon;
    QTest::newRow("focus") << true << true << false << true << maroon;
    QTest::newRow("pointer over") << true << false << true << true << maroon;
    // A disabled link must not look as if it could be pressed: it stays grey and without the
    // underline even under the pointer.
    QTest::newRow("nothing open, pointer over") << false << false << true << false << grey;
}

void TestKeyboard::headerLinksShowPointerAndFocus()
{
    QFETCH(bool, open);
    QFETCH(bool, focus);
    QFETCH(bool, pointerOver);
    QFETCH(bool, underlined);
    QFETCH(QColor, colour);

    TKeyWindow w;
    if (open)
        w.Start();
    else
        w.StartActive(Config);
    auto *link = w.form->findChild<TLinkButton *>(QStringLiteral("AccListMainButton"));
    QVERIFY(link);
    QCOMPARE(link->isEnabled(), open);
    if (focus)
        link->setFocus(Qt::TabFocusReason);
    else
        w.form->findChild<QWidget *>(QStringLiteral("Panel2"))->setFocus();
    // The pointer is always placed: without pointerOver it goes near the bottom right corner, so
    // that a pointer that happened to rest on the link cannot underline it.
    QTest::mouseMove(pointerOver ? static_cast<QWidget *>(link) : w.form.get(),
                     pointerOver ? link->rect().center() : QPoint(w.form->width() - 4, w.form->height() - 4));
    QTRY_COMPARE(link->Underlined(), underlined);

    // The text is drawn in its colour: some pixel of it has that colour whole.
    const QImage drawn = link->grab().toImage();
    bool found = false;
    // Smoothed letters blend with the background at their edges, so most pixels have mixed
    // colours. One pixel with the exact colour is enough, and the search stops there.
    for (int y = 0; y < drawn.height() && !found; ++y) {
        for (int x = 0; x < drawn.width() && !found; ++x)
            found = drawn.pixelColor(x, y) == colour;
    }
    QVERIFY(found);
}

void TestKeyboard::returnPressesFocusedButton_data()
{
    QTest::addColumn<QString>("screen"); // where the button is shown
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");

    const std::pair<const char *, const char *> buttons[] = {
        {"Select", "OpenFileButton"}, // a panel used as a button
        {"Select", "CreateFileButton"},
        {"OpenFile", "SpeedButton8"}, // a link button
        {"OpenFile", "SpeedButton14"},
        {"NewFile", "SpeedButton15"},
        {"List", "AccListMainButton"}, // the header's link
        {"List", "Image23"},           // the header's icon
        {"List", "Image7"},            // a clickable picture
        {"Add", "SpeedButton18"},
        {"Add", "Image21"},
        {"GroupForm", "SaveGroupButton"},
        {"Setting", "SetButton2"},
        {"Setting", "SpeedButton9"},
        {"View", "TitleImage"}, // the back icon
    };
    // Qt has two keys for this: Key_Return on the main block and Key_Enter on the keypad. A button
    // that handles only one of them would fail one of its two rows.
    for (const auto &[screen, button] : buttons) {
        QTest::addRow("%s, Return", button) << screen << button << int(Qt::Key_Return);
        QTest::addRow("%s, Enter", button) << screen << button << int(Qt::Key_Enter);
    }
}

void TestKeyboard::returnPressesFocusedButton()
{
    QFETCH(QString, screen);
    QFETCH(QString, button);
    QFETCH(int, key);

    TKeyWindow w;
    // These two pages are shown with no container open; the others need one, so they start with
    // Vault() loaded.
    if (screen == u"Select" || screen == u"NewFile") {
        w.StartActive(Config);
        if (screen == u"NewFile")
            w.Activate(QStringLiteral("Item11"));
    } else {
        w.Start();
        // Makes Gmail the current profile, which the View screen needs to have something to show.
        w.PickGroup(2);
        if (screen == u"OpenFile")
            w.Activate(QStringLiteral("Item12"));
        // The group form is part of the Add page, so both screens go there first and only
        // GroupForm then opens the form.
        if (screen == u"Add" || screen == u"GroupForm")
            w.Activate(QStringLiteral("Item21"));
        if (screen == u"GroupForm")
            w.AddPage()->Image21Click();
        if (screen == u"Setting")
            w.Activate(QStringLiteral("Item31"));
        if (screen == u"View")
            w.EditPage()->SetViewMode();
    }
    auto *target = w.form->findChild<QAbstractButton *>(button);
    QVERIFY2(target && target->isVisible() && target->isEnabled(), qPrintable(button));
    target->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(target->hasFocus());
    // Attached after the focus is in place, so only a click caused by the key is counted.
    QSignalSpy clicked(target, &QAbstractButton::clicked);

    // The keypad's Enter carries KeypadModifier on a real keyboard, so it is sent that way here.
    QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    // Exactly one: a key handled both by the button and by the page around it would run the
    // command twice.
    QCOMPARE(clicked.count(), 1);
    QVERIFY(w.platform.Errors.isEmpty());
}

void TestKeyboard::returnInGroupForm_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("edit"); // the form renames the selected group

    QTest::newRow("new group, Return") << int(Qt::Key_Return) << false;
    QTest::newRow("new group, Enter") << int(Qt::Key_Enter) << false;
    QTest::newRow("rename, Return") << int(Qt::Key_Return) << true;
}

void TestKeyboard::returnInGroupForm()
{
    QFETCH(int, key);
    QFETCH(bool, edit);

    TKeyWindow w;
    w.Start();
    w.PickGroup(4); // Bank
    w.Activate(QStringLiteral("Item21"));
    TAddPage *add = w.AddPage();
    if (edit)
        add->Image27Click();
    else
        add->Image21Click();
    QVERIFY(add->Edit1->isVisible());
    add->Edit1->setFocus();
    QTRY_VERIFY(add->Edit1->hasFocus());
    // When renaming, the box can hold the old name, which would otherwise be joined to the typed
    // text.
    add->Edit1->clear();
    TypeText(add->Edit1, QStringLiteral("Cards"));

    QTest::keyClick(add->Edit1, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    // Saved at once, as the button saves.
    QVERIFY(QFileInfo::exists(w.VaultPath()));
    QStringList names;
    for (const TGroup &g : w.ReadVault().Group) {
        // Skips records whose id marks them as not in use, so only real groups are compared.
        if (g.Id > 0)
            names << g.Name;
    }
    // A rename replaces Bank where it stands; a new group is added at the end, although Bank was
    // selected. Only the rename is reported by a notice.
    const QStringList expected = edit ? QStringList{"All groups", "Mail", "Work", "Cards"}
                                      : QStringList{"All groups", "Mail", "Work", "Bank", "Cards"};
    QCOMPARE(names, expected);
    QCOMPARE(w.platform.Notices, edit ? QStringList{"The selected group has been changed."} : QStringList{});
}

// Creates the QApplication that widgets need and runs the slots. The class with Q_OBJECT is
// defined in a .cpp, so the moc code has to be included after it or the test does not link.
QTEST_MAIN(TestKeyboard)
#include "tst_gui_keyboard.moc"
