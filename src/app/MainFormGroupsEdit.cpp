// SPDX-License-Identifier: GPL-3.0-or-later
// The group commands of the page Add: the form for a new group or for a
// group's name and template, moving a group among its siblings, deleting a
// group. Every change is saved at once and rebuilds both group trees.

#include "MainForm.h"

#include "groups/AddPage.h"
#include "groups/GroupLookup.h"
#include "groups/GroupOps.h"
#include "groups/GroupTreeWidget.h"
#include "model/TextHelpers.h"
#include "settings/Lang.h"
#include "ui/PanelWidget.h"
#include "ui/Ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Shows the notice of a refusal; true when the command goes on.
bool GoesOn(TPlatform &platform, const QString &lang, TGroupCheck check)
{
    if (const std::optional<Msg> message = GroupCheckMessage(check))
        platform.Notice(getMsg(lang, *message));
    return check == TGroupCheck::Ok;
}

} // namespace

int32_t TMainForm::SelectedGroup3() const
{
    return TGroupTree::GroupId(Add->TreeView3->currentItem());
}

void TMainForm::Image21Click()
{
    SetNewGroupMode();
}

void TMainForm::Image27Click()
{
    SetEditGroupMode();
}

void TMainForm::Image28Click()
{
    MoveGroupStep(TGroupStep::Up);
}

void TMainForm::Image29Click()
{
    MoveGroupStep(TGroupStep::Down);
}

void TMainForm::SetNewGroupMode()
{
    const QString &lang = m_state.gLang;
    const QTreeWidgetItem *node = Add->TreeView3->currentItem();
    SetLabelText(Add->EditLabel1, getCap(lang, 68));
    Add->Edit1->clear();
    SetLabelText(Add->EditLabel2, getCap(lang, 69));
    // Only tells where the group goes.
    SetBoxText(Add->Edit2,
               getCap(lang, 70) + QStringLiteral(" «") + (node ? node->text(0) : QString()) + QStringLiteral("»"));
    Add->Edit2->setEnabled(false);
    Add->SaveGroupButton->setText(getCap(lang, 67));
    Add->EditGroupPanel->show();
}

void TMainForm::SetEditGroupMode()
{
    const QString &lang = m_state.gLang;
    const QTreeWidgetItem *node = Add->TreeView3->currentItem();
    const int32_t groupId = TGroupTree::GroupId(node);
    if (!GoesOn(m_platform, lang, CheckEditGroupMode(groupId, node ? node->text(0) : QString())))
        return;
    const TGroup group = GetRecGroup(groupId, m_state.Cont);
    SetLabelText(Add->EditLabel1, getCap(lang, 71));
    SetLabelText(Add->EditLabel2, getCap(lang, 72));
    SetBoxText(Add->Edit1, group.Name);
    SetBoxText(Add->Edit2, group.Template);
    Add->Edit2->setEnabled(true);
    Add->SaveGroupButton->setText(getCap(lang, 73));
    Add->EditGroupPanel->show();
}

void TMainForm::SaveGroupButtonClick()
{
    // The caption of the button tells the two modes of the form apart.
    if (Add->SaveGroupButton->text() == getCap(m_state.gLang, 67))
        AddGroup();
    else
        EditGroup();
}

void TMainForm::AddGroup()
{
    const int32_t parentId = SelectedGroup3();
    const QString name = Add->Edit1->text();
    if (!GoesOn(m_platform, m_state.gLang, CheckAddGroup(parentId, name)))
        return;
    const int32_t groupId = InsertGroup(m_state.Cont, parentId, name);
    if (groupId == 0)
        return;
    CreateGroupTree();
    Add->TreeView3->setFocus();
    // Closes the form, names the group in the red label, makes it CurGroupId.
    SelectNode(groupId);
    SavePassFile();
}

void TMainForm::EditGroup()
{
    const int32_t groupId = SelectedGroup3();
    const QString name = Add->Edit1->text();
    if (!GoesOn(m_platform, m_state.gLang, CheckEditGroup(groupId, name)))
        return;
    // The user sees the template as it is stored: normalised once, here for
    // the field and in UpdateGroup for the container (a second pass could
    // change a caption that was cut ending in a blank).
    const QString typed = Add->Edit2->text();
    SetBoxText(Add->Edit2, PrepareGroupTemplate(StripSeparatorChars(typed)));
    if (UpdateGroup(m_state.Cont, groupId, name, typed))
        m_platform.Notice(getMsg(m_state.gLang, Msg::GroupChanged));
    CreateGroupTree();
    Add->TreeView3->setFocus();
    SelectNode(groupId);
    SavePassFile();
}

void TMainForm::MoveGroupStep(TGroupStep step)
{
    const bool up = step == TGroupStep::Up;
    if (m_platform.Question(getMsg(m_state.gLang, up ? Msg::MoveGroupUp : Msg::MoveGroupDown)) !=
        TPlatform::TAnswer::Yes)
        return;
    // The rebuild selects the first node: keep the id of the group that moves.
    const int32_t groupId = m_state.CurGroupId;
    if (!(up ? UpGroup(m_state.Cont, groupId) : DownGroup(m_state.Cont, groupId)))
        return;
    CreateGroupTree();
    SelectNode(groupId);
    SavePassFile();
}

void TMainForm::Image30Click()
{
    const int32_t groupId = m_state.CurGroupId;
    if (!GoesOn(m_platform, m_state.gLang, CheckDeleteGroup(groupId)))
        return;
    if (m_platform.Question(getMsg(m_state.gLang, Msg::DeleteGroup)) != TPlatform::TAnswer::Yes)
        return;
    DeleteGroup(m_state.Cont, groupId);
    SavePassFile();
    // Selects the root in both trees; the red label reads caption 66.
    CreateGroupTree();
}
