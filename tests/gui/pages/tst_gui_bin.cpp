// SPDX-License-Identifier: GPL-3.0-or-later
// The recycle bin of the window: reached from beside the group tree, listing
// the deleted profiles, bringing one back and deleting for good, driven
// through the real main window.

#include "core/model/Records.h"
#include "core/model/Vault.h"
#include "core/ops/HistoryBin.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/GroupTreeWidget.h"
#include "gui/kit/ToolIconWidget.h"
#include "gui/pages/bin/BinPage.h"
#include "gui/pages/editor/EditPage.h"
#include "gui/pages/editor/EditRows.h"
#include "gui/pages/editor/HistoryView.h"
#include "gui/pages/groups/AddPage.h"
#include "gui/pages/list/AccountGridWidget.h"
#include "gui/pages/list/ListPage.h"
#include "gui/window/MainForm.h"
#include "support/PageBench.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using TReply = TScriptedPlatform::TReply;
// Lets QTest carry a reply in a data column, as purge_data() and emptyBin_data() do.
Q_DECLARE_METATYPE(TScriptedPlatform::TReply)

namespace {

// 5 March 2100, 07:08:09 UTC: ahead of the machine's clock, which the
// vault's clock has seen, so that its stamps follow the test's clock.
constexpr int64_t March5 = 4107913689000;

TGroup G(int32_t id, int32_t parent, const QString &name)
{
    return TGroup{id, parent, name, QString(), false};
}

// All groups > Work (2) > Mail (3); Home (4). Gmail (1, Mail) with a login
// and a password, Bank (2, Home), Loose (3, no group), Desk (4, Work).
TCont Vault()
{
    TCont cont;
    // ClearCont fills the container first, and the groups are then added with +=, so that what it
    // put there stays. The profiles and the fields are assigned whole.
    ClearCont(cont, QStringLiteral("All groups"));
    cont.Group += {G(2, 1, "Work"), G(3, 2, "Mail"), G(4, 1, "Home")};
    cont.Account = {TAccount{1, 3, "Gmail", "a note\r\n"}, TAccount{2, 4, "Bank", ""}, TAccount{3, 0, "Loose", ""},
                    TAccount{4, 2, "Desk", ""}};
    cont.AccountData = {TAccountData{1, 1, "Login", "john"}, TAccountData{2, 1, "Password", "pw1"},
                        TAccountData{3, 2, "PIN", "1234"}};
    return cont;
}

// The window with the container open, its file written, its vault's clock
// reading *now.
struct TBinWindow : TWindowFixture
{
    // Shared with the clock's lambda, which keeps its own pointer to the same number: a test moves
    // the vault's time by writing to *now.
    std::shared_ptr<int64_t> now = std::make_shared<int64_t>(March5);

    // Opens the window in the given language and loads the sample container from a real file. The
    // clock is set before the load, so a stamp made from then on follows *now.
    TMainForm &Start(const QString &lang = QStringLiteral("en"))
    {
        StartActive(QStringLiteral("[Setting]\n2=0\n[Interface]\nLanguage=%1\n").arg(lang));
        Session().Vault().Clock().SetWallClock([clock = now] { return *clock; });
        LoadCont(WriteVault(Vault()));
        return *form;
    }

    TBinPage *Bin() const { return form->Page<TBinPage>(TMainForm::BinPage); }
    QPushButton *BinButton() const { return ListPage()->BinButton; }
    QString Lang() const { return form->Lang(); }
    // Read access only: as_const picks the const overloads of the session, here and in Profile().
    const TCont &Cont() const { return std::as_const(Session()).Cont(); }
    // Gives the position in Cont().Account, not an id. The position can shift when a profile is
    // deleted, so it is asked for anew each time.
    qsizetype Profile(int32_t id) const { return std::as_const(Session()).Vault().ProfileIndex(id); }

    // Deletes the profile id from the list, as the user does: its group
    // picked, its row current, the delete icon, Yes to the question.
    void DeleteFromList(int32_t id)
    {
        *now += 60000;
        TListPage *list = ListPage();
        // Read before the page is touched, since the profile's group decides which tree node has
        // to be picked for its row to be listed.
        const int32_t group = Cont().Account[Profile(id)].GroupId;
        list->ShowAccountList();
        // A profile of no group has GroupId 0, for which the root is picked instead; the list of
        // the root shows it.
        list->TreeView1->setCurrentItem(list->TreeView1->GetNodeBySelIndex(group > 0 ? group : RootGroupId));
        for (int row = 0; row < list->AccountGrid->RowCount(); ++row) {
            if (list->AccountGrid->RowId(row) == id)
                list->AccountGrid->SetCurrentRow(row);
        }
        // Stops the helper before the click if another profile is current, so that a wrong one is
        // not deleted.
        QCOMPARE(Session().CurAccountId(), id);
        // The reply has to be queued ahead of the click, because the question is asked while the
        // click is being handled.
        platform.Replies.enqueue(TReply::Yes);
        QTest::mouseClick(list->Image9, Qt::LeftButton);
    }

    // Deletes the group id on the page Add, with its question answered Yes.
    void DeleteGroup(int32_t id)
    {
        // Unlike DeleteFromList, this leaves *now alone, so the minutes passed to DeletedText
        // count the profile deletes only.
        TAddPage *add = AddPage();
        add->ShowSelectGroup();
        add->TreeView3->setCurrentItem(add->TreeView3->GetNodeBySelIndex(id));
        platform.Replies.enqueue(TReply::Yes);
        QTest::mouseClick(add->Image30, Qt::LeftButton);
    }

    void OpenBin()
    {
        // The button sits on the list page, so that page is shown first, whatever page the test
        // was on.
        ListPage()->ShowAccountList();
        Press(QStringLiteral("BinButton"));
        QCOMPARE(Page(), QStringLiteral("Bin"));
    }

    // The texts of the rows of the bin's list, the columns joined by "|".
    QStringList Rows() const
    {
        // Keeps the order on the screen. Tests take single columns out again with section(): 0 is
        // the name, 1 the former group, 2 the time.
        QStringList rows;
        const QTreeWidget *grid = Bin()->BinGrid;
        for (int i = 0; i < grid->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = grid->topLevelItem(i);
            rows << item->text(0) + u'|' + item->text(1) + u'|' + item->text(2);
        }
        return rows;
    }
    // Picks the row of the bin that names caption.
    void PickRow(const QString &caption)
    {
        // Finds the row by its name, so the names in the bin must differ. When none matches, the
        // current row stays and the comparison at the end fails.
        QTreeWidget *grid = Bin()->BinGrid;
        for (int i = 0; i < grid->topLevelItemCount(); ++i) {
            if (grid->topLevelItem(i)->text(0) == caption)
                grid->setCurrentItem(grid->topLevelItem(i));
        }
        QCOMPARE(grid->currentItem()->text(0), caption);
    }

    // The time a delete made by DeleteFromList n minutes after the start
    // shows (the zone is the machine's).
    QString DeletedText(int minutes) const
    {
        // Each DeleteFromList moves the clock on by 60000 ms before it clicks, so the second
        // delete is stamped March5 + 120000. The milliseconds are shifted above the CounterBits
        // low bits, which stay zero, as a stamp holds them. The text is worded in the window's
        // language of the moment.
        return StampText(TStamp{uint64_t(March5 + minutes * 60000) << TStamp::CounterBits, 0}, Lang());
    }

    // Remembers the bytes of the file, to be called right before the step under test. Without it
    // marked is empty, and Saved() is true for a file with any content.
    void MarkSaved() { marked = ReadBytes(VaultPath()); }
    // A save is recognised by changed bytes in the file, not by a flag of the program.
    bool Saved() const { return ReadBytes(VaultPath()) != marked; }
    QByteArray marked;
};

} // namespace

// Each test sets up its own window or bench, so no bin, file or clock carries over from one to the
// next. Most of them delete through the list as a user does, then compare three things: the rows
// of the page, the vault's metadata and the bytes of the file.
class TestGuiBin : public QObject
{
    Q_OBJECT

private slots:
    void binListsDeleted_data();
    void binListsDeleted();
    void deleteQuestionStays();
    void restore_data();
    void restore();
    void purge_data();
    void purge();
    void emptyBin_data();
    void emptyBin();
    void backToTheList();
    void lockEmptiesTheView_data();
    void lockEmptiesTheView();
    void compatibleFileSaysSo_data();
    void compatibleFileSaysSo();
    void rowsInThePagesLanguage_data();
    void rowsInThePagesLanguage();
};

void TestGuiBin::binListsDeleted_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("emptyEntry");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("noGroup");
    QTest::addColumn<QString>("month");
    // The month is a safe word to look for in any time zone: 5 March is far enough from both ends
    // of the month.
    QTest::newRow("en") << "en"
                        << "Recycle bin (2)"
                        << "Recycle bin" << QStringList({"Profile", "Former group", "Deleted"})
                        << QStringList({"Restore", "Delete for good", "Empty the bin"}) << "Account without group"
                        << "March";
    QTest::newRow("ru") << "ru"
                        << "Корзина (2)"
                        << "Корзина" << QStringList({"Профиль", "Прежняя группа", "Удалён"})
                        << QStringList({"Восстановить", "Удалить навсегда", "Очистить корзину"})
                        << "Без привязки к группе"
                        << "марта";
}

void TestGuiBin::binListsDeleted()
{
    QFETCH(QString, lang);
    QFETCH(QString, entry);
    QFETCH(QString, emptyEntry);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, buttons);
    QFETCH(QString, noGroup);
    QFETCH(QString, month);

    TBinWindow f;
    f.Start(lang);
    // An empty bin shows its name alone, without a count of zero.
    QCOMPARE(f.BinButton()->text(), emptyEntry);
    f.OpenBin();
    // An empty bin says so, and offers nothing to do.
    QVERIFY(f.Bin()->BinEmptyLabel->isVisible());
    QCOMPARE(f.Bin()->BinEmptyLabel->text(), getText(lang, TText::BinIsEmpty));
    QVERIFY(!f.Bin()->BinGrid->isVisible());
    for (QPushButton *button : {f.Bin()->RestoreBinButton, f.Bin()->PurgeBinButton, f.Bin()->EmptyBinButton})
        QVERIFY(!button->isEnabled());

    // Gmail goes at minute 1 and Loose at minute 2, which fixes both the order of the rows and
    // their times below.
    f.DeleteFromList(1);
    f.DeleteFromList(3);
    QCOMPARE(f.BinButton()->text(), entry);
    f.OpenBin();
    // The title carries no count, even with two profiles in the bin, unlike the button that leads
    // here.
    QCOMPARE(f.Title(), emptyEntry);
    QVERIFY(f.BackIconShown());
    QVERIFY(!f.Bin()->BinEmptyLabel->isVisible());
    QVERIFY(!f.Bin()->BinNotice->isVisible());
    const QTreeWidget *grid = f.Bin()->BinGrid;
    QCOMPARE(QStringList({grid->headerItem()->text(0), grid->headerItem()->text(1), grid->headerItem()->text(2)}),
             headers);
    QCOMPARE(QStringList(
                 {f.Bin()->RestoreBinButton->text(), f.Bin()->PurgeBinButton->text(), f.Bin()->EmptyBinButton->text()}),
             buttons);
    // The latest delete on top; each with its former group and its time.
    QCOMPARE(f.Rows(),
             QStringList({"Loose|" + noGroup + "|" + f.DeletedText(2), "Gmail|Work / Mail|" + f.DeletedText(1)}));
    // DeletedText words its time with StampText, so the comparison above could not show a month in
    // the wrong language. This looks for the word itself.
    QVERIFY(f.Rows().at(0).contains(month));
    // The first row is picked and the list has the focus on opening, so the keyboard works on it
    // at once.
    QCOMPARE(grid->currentItem(), grid->topLevelItem(0));
    QVERIFY(grid->hasFocus());

    // The other language puts its own words on the same rows, the row
    // picked staying picked.
    f.PickRow(QStringLiteral("Gmail"));
    // The window is switched while the bin is open, without opening the page again.
    const QString other = lang == u"en" ? QStringLiteral("ru") : QStringLiteral("en");
    f.form->SetLang(other);
    QCOMPARE(grid->currentItem(), grid->topLevelItem(1));
    QCOMPARE(f.Title(), getText(other, TText::BinEntry));
    QCOMPARE(grid->headerItem()->text(0), getText(other, TText::BinColumnName));
    // DeletedText follows the window's language, so it expects the new wording here although the
    // stamp is the same.
    QCOMPARE(f.Rows().at(1), "Gmail|Work / Mail|" + f.DeletedText(1));
    QCOMPARE(f.Rows().at(0).section(u'|', 1, 1), getCap(other, Cap::AccountWithoutGroup));
    QCOMPARE(f.BinButton()->text(), getText(other, TText::BinEntryCount).arg(2));
}

void TestGuiBin::deleteQuestionStays()
{
    // The list's delete asks what it always asked, and a No keeps the profile
    // out of the bin.
    TBinWindow f;
    f.Start();
    TListPage *list = f.ListPage();
    list->ShowAccountList();
    // No row is picked here: the delete icon acts on the profile that the list makes current by
    // itself.
    f.platform.Replies.enqueue(TReply::No);
    QTest::mouseClick(list->Image9, Qt::LeftButton);
    // Comparing the whole list checks the wording and also that exactly one question was asked.
    QCOMPARE(f.platform.Questions, QStringList{getMsg(QStringLiteral("en"), Msg::DeleteAccount)});
    QVERIFY(f.Session().Vault().Meta().Bin.isEmpty());
    QCOMPARE(f.BinButton()->text(), QStringLiteral("Recycle bin"));
}

void TestGuiBin::restore_data()
{
    QTest::addColumn<int>("accountId");
    QTest::addColumn<int>("deleteGroup"); // 0: none
    QTest::addColumn<QString>("groupText");
    QTest::addColumn<int>("groupId"); // where it comes back
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("listRows"); // of that group, after the way back

    // With its group still there, the bin shows the full path, and the list afterwards is that of
    // group 3 alone.
    QTest::newRow("into its old group") << 1 << 0 << "Work / Mail" << 3
                                        << "The profile \"Gmail\" is back in the group \"Work / Mail\"."
                                        << QStringList({"Gmail|Work / Mail"});
    // Group 3 is deleted while Gmail is in the bin. The former group is then shown by its own name
    // without the path, and the profile comes back with GroupId 0. The list is that of the root,
    // which shows the profiles of all groups, Gmail with an empty group.
    QTest::newRow("into the root when its group is gone")
        << 1 << 3 << "Mail (group deleted)" << 0
        << "The profile \"Gmail\" is back in \"All groups\": its former group is gone."
        << QStringList({"Bank|Home", "Desk|Work", "Gmail|", "Loose|"});
    // Only Work is deleted, yet Mail below it goes as well, so Gmail has nowhere to return to.
    // Desk, which was in Work itself, is left with no group too.
    QTest::newRow("a deleted parent leaves it no group")
        << 1 << 2 << "Mail (group deleted)" << 0
        << "The profile \"Gmail\" is back in \"All groups\": its former group is gone."
        << QStringList({"Bank|Home", "Desk|", "Gmail|", "Loose|"});
    QTest::newRow("another group deleted")
        << 2 << 3 << "Home" << 4 << "The profile \"Bank\" is back in the group \"Home\"." << QStringList({"Bank|Home"});
    // This one comes back with GroupId 0 as well, but nothing was lost, so the status does not
    // speak of a group that is gone.
    QTest::newRow("a profile of no group")
        << 3 << 0 << "Account without group" << 0 << "The profile \"Loose\" is back in the group \"All groups\"."
        << QStringList({"Bank|Home", "Desk|Work", "Gmail|Work / Mail", "Loose|"});
}

void TestGuiBin::restore()
{
    QFETCH(int, accountId);
    QFETCH(int, deleteGroup);
    QFETCH(QString, groupText);
    QFETCH(int, groupId);
    QFETCH(QString, status);
    QFETCH(QStringList, listRows);

    TBinWindow f;
    f.Start();
    // A copy and not a reference, because the delete takes the record out of the container.
    const TAccount before = f.Cont().Account[f.Profile(accountId)];
    QList<TAccountData> fields;
    for (const TAccountData &data : f.Cont().AccountData) {
        if (data.AccountId == accountId)
            fields << data;
    }
    // The uuid is what identifies the profile across delete and restore. Afterwards it is looked
    // up by the uuid, and its Id is only required to be above zero.
    const TUuid uuid = f.Session().Vault().ProfileMeta(f.Profile(accountId)).Record.Uuid;
    f.DeleteFromList(accountId);
    // Deleted after the profile, so the group disappears while the profile is already in the bin.
    if (deleteGroup > 0)
        f.DeleteGroup(deleteGroup);
    f.OpenBin();
    QCOMPARE(f.Rows().at(0).section(u'|', 1, 1), groupText);

    // Taken after the deletes, so that Saved() answers for the restore alone. The questions of the
    // deletes are cleared for the same reason.
    f.MarkSaved();
    f.platform.Questions.clear();
    f.PickRow(before.Caption);
    f.Press(QStringLiteral("RestoreBinButton"));
    // Nothing is lost by a restore: it asks nothing, and is saved at once.
    QCOMPARE(f.platform.Questions, QStringList());
    QVERIFY(f.Saved());
    QCOMPARE(f.Bin()->BinStatus->text(), status);
    QVERIFY(f.Rows().isEmpty());
    QVERIFY(f.Bin()->BinEmptyLabel->isVisible());

    // The profile is back with its identity, name, note and fields.
    const qsizetype index = std::as_const(f.Session()).Vault().ProfileIndex(uuid);
    QVERIFY(index >= 0);
    const TAccount &after = f.Cont().Account[index];
    QVERIFY(after.Id > 0);
    QCOMPARE(after.Caption, before.Caption);
    QCOMPARE(after.Note, before.Note);
    QCOMPARE(after.GroupId, groupId);
    QStringList texts;
    // The fields are compared as caption=text in their order. Their ids are left out, so a restore
    // may number them anew.
    for (const qsizetype pos : std::as_const(f.Session()).Vault().FieldsOf(after.Id))
        texts << f.Cont().AccountData[pos].Caption + u'=' + f.Cont().AccountData[pos].Text;
    QStringList expected;
    for (const TAccountData &data : fields)
        expected << data.Caption + u'=' + data.Text;
    QCOMPARE(texts, expected);
    // The file holds it too.
    const TCont saved = f.ReadVault();
    // Whole records are compared here, ids included: what the window holds and what the file holds
    // must be the same.
    QCOMPARE(saved.Account, f.Cont().Account);
    QCOMPARE(saved.AccountData, f.Cont().AccountData);

    // Back at the list: the group it came back into, the profile picked.
    QTest::mouseClick(f.Find<QWidget>(QStringLiteral("TitleImage")), Qt::LeftButton);
    QCOMPARE(f.Page(), QStringLiteral("List"));
    // A profile restored to no group leads to the root, since 0 is not a node of the tree.
    QCOMPARE(TGroupTree::GroupId(f.ListPage()->TreeView1->currentItem()), groupId > 0 ? groupId : RootGroupId);
    QStringList rows;
    for (const TAccountRow &row : f.ListPage()->AccountGrid->Model()->Rows())
        rows << row.Text;
    QCOMPARE(rows, listRows);
    QCOMPARE(f.Session().CurAccountId(), after.Id);
    QCOMPARE(f.BinButton()->text(), QStringLiteral("Recycle bin"));
}

void TestGuiBin::purge_data()
{
    QTest::addColumn<TReply>("reply");
    QTest::addColumn<bool>("byKey"); // Delete in the list instead of the button
    QTest::newRow("Yes") << TReply::Yes << false;
    QTest::newRow("No keeps it") << TReply::No << false;
    // A question left without an answer must count as No, because a purge cannot be undone.
    QTest::newRow("no answer keeps it") << TReply::NoAnswer << false;
    QTest::newRow("the Delete key asks too") << TReply::No << true;
    QTest::newRow("the Delete key, Yes") << TReply::Yes << true;
}

void TestGuiBin::purge()
{
    QFETCH(TReply, reply);
    QFETCH(bool, byKey);

    TBinWindow f;
    f.Start();
    f.DeleteFromList(1);
    f.DeleteFromList(2);
    f.OpenBin();
    f.PickRow(QStringLiteral("Gmail"));
    // Gmail was deleted first and stands at position 0 of the vault's bin, while the page lists
    // the latest delete on top and shows it second.
    const TUuid gmail = f.Session().Vault().Meta().Bin.at(0).Record.Uuid;
    f.MarkSaved();
    f.platform.Questions.clear();
    f.platform.Replies.enqueue(reply);
    if (byKey)
        QTest::keyClick(f.Bin()->BinGrid, Qt::Key_Delete);
    else
        f.Press(QStringLiteral("PurgeBinButton"));
    // The button and the key must ask the same single question.
    QCOMPARE(f.platform.Questions, QStringList{"Delete the profile \"Gmail\" for good? It cannot be brought back."});

    const bool purged = reply == TReply::Yes;
    QCOMPARE(f.Saved(), purged);
    // BinIndex is negative for a uuid that the bin does not hold, so this is true exactly when the
    // entry is gone.
    QCOMPARE(std::as_const(f.Session()).Vault().BinIndex(gmail) < 0, purged);
    QCOMPARE(f.Rows().size(), purged ? 1 : 2);
    // Bank is on top either way: after No as the later delete, after Yes as the only row left.
    QCOMPARE(f.Rows().at(0).section(u'|', 0, 0), purged ? QStringLiteral("Bank") : QStringLiteral("Bank"));
    QCOMPARE(f.Bin()->BinStatus->text(),
             purged ? QStringLiteral("The profile \"Gmail\" is deleted for good.") : QString());
    if (purged) {
        // What is left of it is a tombstone.
        bool tomb = false;
        for (const TTombstone &stone : f.Session().Vault().Meta().Tombstones)
            tomb = tomb || stone.Uuid == gmail;
        QVERIFY(tomb);
    }
}

void TestGuiBin::emptyBin_data()
{
    QTest::addColumn<TReply>("reply");
    QTest::newRow("Yes") << TReply::Yes;
    QTest::newRow("No keeps every one") << TReply::No;
}

void TestGuiBin::emptyBin()
{
    QFETCH(TReply, reply);

    TBinWindow f;
    f.Start();
    f.DeleteFromList(1);
    f.DeleteFromList(2);
    f.DeleteFromList(4);
    f.OpenBin();
    f.MarkSaved();
    f.platform.Questions.clear();
    f.platform.Replies.enqueue(reply);
    f.Press(QStringLiteral("EmptyBinButton"));
    // The number in the question is the count of profiles in the bin, three after the deletes
    // above.
    QCOMPARE(f.platform.Questions,
             QStringList{"Empty the recycle bin? The profiles in it (3) cannot be brought back."});
    const bool emptied = reply == TReply::Yes;
    QCOMPARE(f.Saved(), emptied);
    QCOMPARE(f.Session().Vault().Meta().Bin.size(), emptied ? 0 : 3);
    QCOMPARE(f.Rows().size(), emptied ? 0 : 3);
    QCOMPARE(f.Bin()->BinEmptyLabel->isVisible(), emptied);
    QCOMPARE(f.Bin()->EmptyBinButton->isEnabled(), !emptied);
    // Checks both outcomes in one line: after Yes at least three tombstones exist, after No there
    // must be fewer.
    QCOMPARE(f.Session().Vault().Meta().Tombstones.size() >= 3, emptied);
}

void TestGuiBin::backToTheList()
{
    // The bin is one of the Accounts menu's commands as well, and Escape
    // leads back to the list.
    TBinWindow f;
    f.Start();
    f.DeleteFromList(2);
    f.Press(QStringLiteral("ItemBin"));
    QCOMPARE(f.Page(), QStringLiteral("Bin"));
    QCOMPARE(f.Rows().size(), 1);
    // The way back here is the command Item23; restore() takes the other one, the icon in the
    // title.
    f.Press(QStringLiteral("Item23"));
    QCOMPARE(f.Page(), QStringLiteral("List"));
}

void TestGuiBin::lockEmptiesTheView_data()
{
    QTest::addColumn<QString>("view");
    QTest::newRow("bin") << "bin";
    QTest::newRow("history") << "history";
}

void TestGuiBin::lockEmptiesTheView()
{
    // Nothing of a locked container stays on the page: no row of the bin,
    // no version of a profile, no secret of one.
    QFETCH(QString, view);
    TBinWindow f;
    f.Start();
    // The edit page is fetched for both views, because the checks after the lock look at the bin
    // and at the history whichever was open.
    TEditPage *edit = f.EditPage();
    if (view == u"bin") {
        f.DeleteFromList(4);
        f.OpenBin();
        QCOMPARE(f.Rows().size(), 1);
    } else {
        TVault &vault = f.Session().Vault();
        {
            // Renaming the profile puts its state before the change into the history, which gives
            // the panel one version to show. The block ends the edit before the session and the
            // page use the vault again.
            TProfileEdit change = vault.EditProfile(vault.ProfileIndex(1));
            change.SetCaption(QStringLiteral("Gmail 2"));
            change.Commit();
        }
        f.Session().SetCurAccountId(1);
        edit->SetViewMode();
        QTest::mouseClick(edit->HistoryButton, Qt::LeftButton);
        QCOMPARE(edit->HistoryPanel->HistoryList->count(), 1);
        // Row 2 shows the second field of Gmail, its password. Seeing it here proves that the form
        // did hold a secret; otherwise the empty rows after the lock would prove nothing.
        QCOMPARE(edit->HistoryPanel->HistoryForm->Row(2)->EditText->text(), QStringLiteral("pw1"));
    }
    f.form->LockContainer();
    QCOMPARE(f.Page(), QStringLiteral("OpenFile"));
    QVERIFY(f.Rows().isEmpty());
    QVERIFY(!edit->HistoryShown());
    QCOMPARE(edit->HistoryPanel->HistoryList->count(), 0);
    QCOMPARE(edit->HistoryPanel->AccountId(), 0);
    const TEditRows *rows = edit->HistoryPanel->HistoryForm;
    // The bound is inclusive: row 0 is checked along with rows 1 to FieldRows.
    for (int row = 0; row <= TEditRows::FieldRows; ++row)
        QCOMPARE(rows->Row(row)->EditText->text(), QString());
    QCOMPARE(rows->EditText100->toPlainText(), QString());
}

void TestGuiBin::compatibleFileSaysSo_data()
{
    QTest::addColumn<bool>("strong");
    QTest::addColumn<QString>("lang");
    QTest::newRow("compatible, en") << false << "en";
    QTest::newRow("compatible, ru") << false << "ru";
    QTest::newRow("strong") << true << "en";
}

void TestGuiBin::compatibleFileSaysSo()
{
    // A compatible file stores neither the bin nor the history: both views
    // say that what they show lasts only while the file is open.
    QFETCH(bool, strong);
    QFETCH(QString, lang);
    TBinWindow f;
    // Does the work of Start() by hand, because the container has to be opened in a chosen format
    // instead of being loaded from a written file.
    f.StartActive(QStringLiteral("[Setting]\n2=0\n[Interface]\nLanguage=%1\n").arg(lang));
    f.Session().Vault().Clock().SetWallClock([clock = f.now] { return *clock; });
    // MinKdfParams keeps the key derivation of the strong format short.
    f.Session().Open(Vault(), f.VaultPath(), TSecret(TWindowFixture::VaultPassword),
                     strong ? TFileFormat::Strong(MinKdfParams) : TFileFormat::Compatible());
    f.DeleteFromList(2);
    f.OpenBin();
    QCOMPARE(f.Rows().size(), 1);
    QCOMPARE(f.Bin()->BinNotice->isVisible(), !strong);
    // The text is set in every case; only the visibility depends on the format.
    QCOMPARE(f.Bin()->BinNotice->text(), getText(lang, TText::MemoryOnlyNotice));

    TEditPage *edit = f.EditPage();
    // Profile 1 has no earlier version in this test: the notice belongs to the view and must show
    // above an empty history too.
    f.Session().SetCurAccountId(1);
    edit->SetViewMode();
    QTest::mouseClick(edit->HistoryButton, Qt::LeftButton);
    QVERIFY(edit->HistoryShown());
    QCOMPARE(edit->HistoryPanel->HistoryNotice->isVisible(), !strong);
    QCOMPARE(edit->HistoryPanel->HistoryNotice->text(), getText(lang, TText::MemoryOnlyNotice));
}

void TestGuiBin::rowsInThePagesLanguage_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("lang");
    QTest::newRow("bin, ru") << "bin"
                             << "ru";
    QTest::newRow("bin, en") << "bin"
                             << "en";
    QTest::newRow("history, ru") << "history"
                                 << "ru";
    QTest::newRow("history, en") << "history"
                                 << "en";
}

void TestGuiBin::rowsInThePagesLanguage()
{
    // A page words its rows in the language it was given, whatever the
    // window's language is at that moment.
    QFETCH(QString, view);
    QFETCH(QString, lang);
    TPageBench bench;
    // The bench gets the opposite language to the page, so a page that took its words from the
    // window would show the wrong ones and fail.
    bench.lang = lang == u"en" ? QStringLiteral("ru") : QStringLiteral("en");
    TVault &vault = bench.session.Vault();
    vault.Adopt(Vault());
    {
        TProfileEdit edit = vault.EditProfile(vault.ProfileIndex(1));
        edit.SetCaption(QStringLiteral("Gmail 2"));
        edit.Commit();
    }
    // Loose has no group, so its row has a translated phrase in the group column, where a group's
    // name would read the same in both languages.
    vault.DeleteProfile(vault.ProfileIndex(3));
    if (view == u"bin") {
        TBinPage page(bench.Context());
        // The language is set before the rows are built, as they are worded when ShowBin makes
        // them.
        page.SetLang(lang);
        page.ShowBin();
        const QTreeWidgetItem *row = page.BinGrid->topLevelItem(0);
        QVERIFY(row);
        QCOMPARE(row->text(1), getCap(lang, Cap::AccountWithoutGroup));
        QCOMPARE(row->text(2), StampText(vault.Meta().Bin.at(0).Deleted, lang));
        return;
    }
    TEditPage page(bench.Context());
    page.SetLang(lang);
    bench.session.SetCurAccountId(1);
    page.SetViewMode();
    page.HistoryClick();
    QVERIFY(page.HistoryShown());
    // The history keeps the state before the rename, so the row must say "Gmail" and not "Gmail
    // 2", with the time of that older version.
    const TProfileVersion &version = vault.ProfileMeta(vault.ProfileIndex(1)).History.at(0);
    QCOMPARE(page.HistoryPanel->HistoryList->item(0)->text(),
             getText(lang, TText::HistoryRow).arg(StampText(version.Modified, lang), "Gmail"));
}

QTEST_MAIN(TestGuiBin)
#include "tst_gui_bin.moc"
