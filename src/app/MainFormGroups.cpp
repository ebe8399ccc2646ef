// The group trees, the group commands, the profile list and moving profiles.

#include "MainForm.h"

#include "groups/GroupTreeWidget.h"
#include "groups/ListPage.h"
#include "profiles/AccountGridWidget.h"

void TMainForm::CreateGroupTree()
{
    // Filled in with the group trees.
}

void TMainForm::ShowAccountGrid(int32_t selId)
{
    Q_UNUSED(selId);
    // Filled in with the profile list.
}

QTreeWidgetItem *TMainForm::GetNodeBySelIndex(QTreeWidget *tree, int32_t selIndex) const
{
    Q_UNUSED(tree);
    Q_UNUSED(selIndex);
    return nullptr;
}

void TMainForm::SelectNode(int32_t selIndex)
{
    Q_UNUSED(selIndex);
}

void TMainForm::ShowAccountList()
{
    // The list itself is filled for CurGroupId by the list screen.
    SetTitle(SelectedGroupCaption(), false);
    ShowPage(ListPage);
    if (List->AccountGrid->isVisible())
        List->AccountGrid->setFocus();
}

void TMainForm::ConnectGroupHandlers()
{
}
