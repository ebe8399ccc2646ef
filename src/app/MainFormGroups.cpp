// The group trees, the profile list and moving profiles.

#include "MainForm.h"

#include "HeaderPanel.h"
#include "groups/AddPage.h"
#include "groups/GroupOps.h"
#include "groups/GroupTreeWidget.h"
#include "groups/ListPage.h"
#include "profiles/AccountGridWidget.h"
#include "profiles/PanelWidget.h"
#include "profiles/ProfileOps.h"
#include "profiles/ToolIconWidget.h"
#include "settings/CommonPage.h"
#include "settings/Lang.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>

void TMainForm::CreateGroupTree()
{
    const QList<TGroupNode> nodes = BuildGroupTree(m_state.Cont);
    for (TGroupTree *tree : {List->TreeView1, Add->TreeView3}) {
        // The old items go without selection events; the selection below runs them.
        const QSignalBlocker blocker(tree);
        tree->clear();
        QList<QTreeWidgetItem *> items;
        items.reserve(nodes.size());
        for (const TGroupNode &node : nodes)
            items.append(tree->AddNode(node.Parent < 0 ? nullptr : items[node.Parent], node.Name, node.Id));
    }
    Add->TreeView3->expandAll();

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
    if (m_state.Mode == 1 && m_platform.Question(getMsg(m_state.gLang, 31)) == TPlatform::TAnswer::Yes) {
        MoveProfileList(m_state.Cont, m_state.MoveList, m_state.CurGroupId);
        // Every other change is saved at once, and the activity watch ends the
        // program without the closing save: a move left for later would be lost.
        SavePassFile();
    }
    CancelMoveMode();
    SetTitle(node->text(0), false);
    ShowAccountGrid(m_state.CurGroupId);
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
    if (List->AccountGrid->isVisible() && List->AccountGrid->isEnabled())
        List->AccountGrid->setFocus();
}

void TMainForm::ShowAccountList()
{
    // The list, the highlighted node of TreeView1 and the title name one group:
    // a group picked on the page Add is selected in TreeView1 too.
    QTreeWidgetItem *node = GetNodeBySelIndex(List->TreeView1, m_state.CurGroupId ? m_state.CurGroupId : RootGroupId);
    if (node && node != List->TreeView1->currentItem())
        List->TreeView1->setCurrentItem(node); // fills the list through TreeView1Change
    else
        ShowAccountGrid(m_state.CurGroupId);
    SetTitle(SelectedGroupCaption(), false);
    ShowPage(ListPage);
    if (List->AccountGrid->isVisible() && List->AccountGrid->isEnabled())
        List->AccountGrid->setFocus();
}

int32_t TMainForm::CurrentGridAccount() const
{
    return GetCurAccountId(m_state.GridRow, List->AccountGrid->CurrentRow());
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

void TMainForm::Image8Click()
{
    if (m_state.CurAccountId > 0)
        SetEditMode(true);
}

void TMainForm::Image9Click()
{
    if (m_platform.Question(getMsg(m_state.gLang, 14)) != TPlatform::TAnswer::Yes)
        return;
    if (m_state.CurAccountId <= 0)
        return;
    DeleteAccount(m_state.Cont, m_state.CurAccountId);
    SavePassFile();
    ShowAccountGrid(m_state.CurGroupId);
}

void TMainForm::StartMoveMode()
{
    const QList<int> selected = List->AccountGrid->SelectedRows();
    m_state.MoveList =
        selected.isEmpty() ? QList<int32_t>{} : BuildMoveList(m_state.GridRow, selected.first(), selected.last());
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
    // TreeView1MouseDown: after a press in the group tree the keyboard focus
    // sits in the profile list; the press itself still selects the node.
    if (watched == List->TreeView1->viewport() && event->type() == QEvent::MouseButtonPress) {
        QTimer::singleShot(0, this, [this] {
            if (List->AccountGrid->isVisible() && List->AccountGrid->isEnabled())
                List->AccountGrid->setFocus();
        });
    }
    return false;
}

void TMainForm::ConnectGroupHandlers()
{
    On(List->TreeView1, &QTreeWidget::currentItemChanged,
       [this] { TreeView1Change(List->TreeView1->currentItem()); });
    On(Add->TreeView3, &QTreeWidget::currentItemChanged, [this] { TreeView3Change(Add->TreeView3->currentItem()); });
    List->TreeView1->viewport()->installEventFilter(this);

    TAccountGrid *grid = List->AccountGrid;
    On(grid->selectionModel(), &QItemSelectionModel::currentChanged,
       [this] { m_state.CurAccountId = CurrentGridAccount(); });
    On(grid, &QAbstractItemView::clicked, [this] { AccountGridClick(); });
    On(grid, &QAbstractItemView::doubleClicked, [this] { AccountGridDblClick(); });
    On(List->Image7, &TToolImage::clicked, [this] { ShowSelectGroup(); });
    On(List->Image8, &TToolImage::clicked, [this] { Image8Click(); });
    On(List->Image9, &TToolImage::clicked, [this] { Image9Click(); });
    On(List->N15, &QAction::triggered, [this] { SetEditMode(true); });
    On(List->N14, &QAction::triggered, [this] { StartMoveMode(); });
}
