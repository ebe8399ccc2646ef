// SPDX-License-Identifier: GPL-3.0-or-later
// The group trees, the profile list and moving profiles. The group commands of
// the page Add are in MainFormGroupsEdit.cpp.

#include "MainForm.h"

#include "groups/AddPage.h"
#include "groups/GroupOps.h"
#include "groups/GroupTreeWidget.h"
#include "profiles/AccountGridWidget.h"
#include "profiles/ListPage.h"
#include "profiles/ProfileOps.h"
#include "settings/CommonPage.h"
#include "settings/Lang.h"
#include "ui/PanelWidget.h"
#include "ui/ToolIconWidget.h"

#include <QAction>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidgetItemIterator>

void TMainForm::CreateGroupTree()
{
    const QList<TGroupNode> nodes = BuildGroupTree(m_state.Cont);
    for (TGroupTree *tree : {List->TreeView1, Add->TreeView3}) {
        // The old nodes go without selection events; the selection below runs them.
        const QSignalBlocker blocker(tree);
        tree->SetNodes(nodes);
    }
    Add->TreeView3->expandAll();

    // TreeView1 first: its handler fills the list, then TreeView3's handler
    // leaves CurGroupId at the first node as well.
    for (TGroupTree *tree : {List->TreeView1, Add->TreeView3}) {
        if (QTreeWidgetItem *first = tree->topLevelItem(0))
            tree->setCurrentItem(first);
    }
    if (Common->TreeAlwaysExpanded())
        List->TreeView1->expandAll();
    for (TGroupTree *tree : {List->TreeView1, Add->TreeView3})
        tree->verticalScrollBar()->setValue(0);
}

QTreeWidgetItem *TMainForm::GetNodeBySelIndex(QTreeWidget *tree, int32_t selIndex) const
{
    QTreeWidgetItem *found = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (TGroupTree::GroupId(*it) == selIndex)
            found = *it;
    }
    return found;
}

void TMainForm::SelectNode(int32_t selIndex)
{
    if (selIndex == 0)
        selIndex = RootGroupId;
    if (QTreeWidgetItem *node = GetNodeBySelIndex(Add->TreeView3, selIndex))
        Add->TreeView3->setCurrentItem(node);
}

void TMainForm::TreeView1Change(QTreeWidgetItem *node)
{
    if (!node)
        return;
    m_state.CurGroupId = TGroupTree::GroupId(node);
    int moved = 0;
    // The list's own re-selection of the group picked elsewhere is no pick of
    // a target: move mode stays as it is.
    if (!m_reselectingList) {
        if (m_state.Mode == 1 &&
            m_platform.Question(getMsg(m_state.gLang, Msg::MoveAccounts)) == TPlatform::TAnswer::Yes)
            moved = MoveProfileList(m_state.Cont, m_state.MoveList, m_state.CurGroupId);
        CancelMoveMode();
    }
    // A rebuild of the trees from the page Add selects a node here too; the
    // title names the list's group only while the list is the page shown.
    if (Main->currentIndex() == ListPage)
        SetTitle(node->text(0), TBackIcon::Hidden);
    ShowAccountGrid(m_state.CurGroupId);
    // Every other change is saved at once, and the activity watch ends the
    // program without the closing save: a move left for a later save would be
    // lost. Saved last, so a failed write still leaves the window out of move
    // mode and showing the group.
    if (moved > 0)
        SavePassFile();
}

void TMainForm::TreeView3Change(QTreeWidgetItem *node)
{
    if (!node)
        return;
    Add->EditGroupPanel->hide();
    const int32_t groupId = TGroupTree::GroupId(node);
    Add->SelectGroupLabel->setText(groupId == RootGroupId ? getCap(m_state.gLang, 66) : node->text(0));
    m_state.CurGroupId = groupId;
}

void TMainForm::TreeView1MouseDown()
{
    FocusAccountGrid();
}

void TMainForm::ShowAccountGrid(int32_t selId)
{
    const QList<TAccountRow> rows = BuildAccountRows(m_state.Cont, selId);
    m_state.GridRow.fill(0, m_state.Cont.Account.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        m_state.GridRow[i] = rows[i].Id;
    List->SetRows(rows);
    if (rows.isEmpty()) {
        m_state.CurAccountId = 0;
        List->AccountPanel->hide();
        return;
    }
    List->AccountGrid->SetCurrentRow(0);
    m_state.CurAccountId = m_state.GridRow[0];
    List->AccountPanel->show();
    FocusAccountGrid();
}

void TMainForm::ShowAccountList()
{
    // The list, the highlighted node of TreeView1 and the title name one
    // group: a group picked on the page Add is selected in TreeView1 too.
    const int32_t groupId = m_state.CurGroupId ? m_state.CurGroupId : RootGroupId;
    QTreeWidgetItem *node = GetNodeBySelIndex(List->TreeView1, groupId);
    if (node && node != List->TreeView1->currentItem()) {
        m_reselectingList = true;
        List->TreeView1->setCurrentItem(node); // fills the list through TreeView1Change
        m_reselectingList = false;
    } else
        ShowAccountGrid(m_state.CurGroupId);
    SetTitle(SelectedGroupCaption(), TBackIcon::Hidden);
    ShowPage(ListPage);
    FocusAccountGrid();
}

void TMainForm::FocusAccountGrid()
{
    TAccountGrid *grid = List->AccountGrid;
    if (grid->isVisible() && grid->isEnabled() && grid->focusPolicy() != Qt::NoFocus)
        grid->setFocus();
}

int32_t TMainForm::CurrentGridAccount() const
{
    return GetCurAccountId(m_state.GridRow, List->AccountGrid->CurrentRow());
}

void TMainForm::AccountGridSelectCell(int aRow)
{
    m_state.CurAccountId = GetCurAccountId(m_state.GridRow, aRow);
}

void TMainForm::AccountGridClick()
{
    m_state.CurAccountId = CurrentGridAccount();
    CancelMoveMode();
}

void TMainForm::AccountGridDblClick()
{
    m_state.CurAccountId = CurrentGridAccount();
    if (m_state.CurAccountId > 0)
        SetViewMode();
}

void TMainForm::Image7Click()
{
    ShowSelectGroup();
}

void TMainForm::Image8Click()
{
    if (m_state.CurAccountId > 0)
        SetEditMode(TEditMode::Edit);
}

void TMainForm::Image9Click()
{
    if (m_platform.Question(getMsg(m_state.gLang, Msg::DeleteAccount)) != TPlatform::TAnswer::Yes)
        return;
    if (m_state.CurAccountId <= 0)
        return;
    // Only the current profile, however many rows are marked.
    DeleteAccount(m_state.Cont, m_state.CurAccountId);
    SavePassFile();
    ShowAccountGrid(m_state.CurGroupId);
}

void TMainForm::N14Click()
{
    StartMoveMode();
}

void TMainForm::N15Click()
{
    SetEditMode(TEditMode::Edit);
}

void TMainForm::StartMoveMode()
{
    // The block marked before the context menu opened (a right click keeps
    // the selection); without one, the current row.
    QList<int> rows = List->AccountGrid->SelectedRows();
    if (rows.isEmpty() && List->AccountGrid->CurrentRow() >= 0)
        rows.append(List->AccountGrid->CurrentRow());
    m_state.MoveList = rows.isEmpty() ? QList<int32_t>{} : BuildMoveList(m_state.GridRow, rows.first(), rows.last());
    List->GroupLabel->setText(getCap(m_state.gLang, 46));
    List->TreeView1->expandAll();
    Timer3->start();
    m_state.Mode = 1;
}

void TMainForm::CancelMoveMode()
{
    m_state.Mode = 0;
    Timer3->stop();
    List->GroupLabel->clear();
}

bool TMainForm::FilterGroupEvent(QObject *watched, QEvent *event)
{
    // The application gives a pressed widget the focus before the press
    // reaches the widget's filters, so the focus moved here stays in the list;
    // the press itself still selects the node.
    if (event->type() == QEvent::MouseButtonPress && List.Built() && watched == List->TreeView1->viewport())
        TreeView1MouseDown();
    return false;
}

void TMainForm::FillGroupPages()
{
    if (!List.Built()) {
        List.Get();
        return;
    }
    if (!Add.Built()) {
        Add.Get();
        return;
    }
    CreateGroupTree();
}

void TMainForm::ConnectListHandlers()
{
    On(List->TreeView1, &QTreeWidget::currentItemChanged, [this] { TreeView1Change(List->TreeView1->currentItem()); });
    List->TreeView1->viewport()->installEventFilter(this);

    TAccountGrid *grid = List->AccountGrid;
    On(grid->selectionModel(), &QItemSelectionModel::currentChanged,
       [this] { AccountGridSelectCell(List->AccountGrid->CurrentRow()); });
    On(grid, &QAbstractItemView::clicked, [this] { AccountGridClick(); });
    On(grid, &QAbstractItemView::doubleClicked, [this] { AccountGridDblClick(); });
    On(List->Image7, &TToolImage::clicked, [this] { Image7Click(); });
    On(List->Image8, &TToolImage::clicked, [this] { Image8Click(); });
    On(List->Image9, &TToolImage::clicked, [this] { Image9Click(); });
    On(List->N15, &QAction::triggered, [this] { N15Click(); });
    On(List->N14, &QAction::triggered, [this] { N14Click(); });
}

void TMainForm::ConnectAddHandlers()
{
    On(Add->TreeView3, &QTreeWidget::currentItemChanged, [this] { TreeView3Change(Add->TreeView3->currentItem()); });
    On(Add->SpeedButton18, &QPushButton::clicked, [this] { SpeedButton18Click(); });
    On(Add->Image21, &TToolImage::clicked, [this] { Image21Click(); });
    On(Add->Image27, &TToolImage::clicked, [this] { Image27Click(); });
    On(Add->Image28, &TToolImage::clicked, [this] { Image28Click(); });
    On(Add->Image29, &TToolImage::clicked, [this] { Image29Click(); });
    On(Add->Image30, &TToolImage::clicked, [this] { Image30Click(); });
    On(Add->SaveGroupButton, &QPushButton::clicked, [this] { SaveGroupButtonClick(); });
}
