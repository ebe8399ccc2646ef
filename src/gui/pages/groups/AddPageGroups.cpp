// SPDX-License-Identifier: GPL-3.0-or-later
// The group commands of the page Add: the form for a new group or for a
// group's name and template, moving a group among its siblings, deleting a
// group. Every change is saved at once and rebuilds the group trees.

#include "AddPage.h"

#include "core/model/TextHelpers.h"
#include "core/ops/GroupLookup.h"
#include "core/ops/GroupOps.h"
#include "core/session/Session.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/GroupTreeWidget.h"
#include "gui/kit/PanelWidget.h"
#include "gui/kit/Ui.h"
#include "gui/services/SaveFlow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>
#include <utility>

std::optional<Msg> GroupCheckMessage(TGroupCheck check)
{
    switch (check) {
    case TGroupCheck::EmptyName:
        return Msg::EnterGroupName;
    case TGroupCheck::RootNotEditable:
        return Msg::GroupNotEditable;
    case TGroupCheck::NotDeletable:
        return Msg::GroupNotDeletable;
    case TGroupCheck::Ok:
    case TGroupCheck::Stop:
        break;
    }
    return std::nullopt;
}

namespace {

// Shows the notice of a refusal; true when the command goes on.
bool GoesOn(TPlatform &platform, const QString &lang, TGroupCheck check)
{
    if (const std::optional<Msg> message = GroupCheckMessage(check))
        platform.Notice(getMsg(lang, *message));
    return check == TGroupCheck::Ok;
}

} // namespace

int32_t TAddPage::SelectedGroup3() const
{
    return TGroupTree::GroupId(TreeView3->currentItem());
}

void TAddPage::Image21Click()
{
    SetNewGroupMode();
}

void TAddPage::Image27Click()
{
    SetEditGroupMode();
}

void TAddPage::Image28Click()
{
    MoveGroupStep(TGroupStep::Up);
}

void TAddPage::Image29Click()
{
    MoveGroupStep(TGroupStep::Down);
}

void TAddPage::SetNewGroupMode()
{
    const QString &lang = m_context.Lang;
    const QTreeWidgetItem *node = TreeView3->currentItem();
    SetLabelText(EditLabel1, getCap(lang, Cap::NewGroupName));
    Edit1->clear();
    SetLabelText(EditLabel2, getCap(lang, Cap::WhereToAdd));
    // Only tells where the group goes.
    SetBoxText(Edit2, getCap(lang, Cap::AddIntoGroup) + QStringLiteral(" «") + (node ? node->text(0) : QString()) +
                          QStringLiteral("»"));
    Edit2->setEnabled(false);
    SaveGroupButton->setText(getCap(lang, Cap::Add));
    EditGroupPanel->show();
}

void TAddPage::SetEditGroupMode()
{
    const QString &lang = m_context.Lang;
    const QTreeWidgetItem *node = TreeView3->currentItem();
    const int32_t groupId = TGroupTree::GroupId(node);
    if (!GoesOn(m_context.Platform, lang, CheckEditGroupMode(groupId, node ? node->text(0) : QString())))
        return;
    const TGroup group = GetRecGroup(groupId, m_context.Session.Cont());
    SetLabelText(EditLabel1, getCap(lang, Cap::GroupName));
    SetLabelText(EditLabel2, getCap(lang, Cap::DefaultCaptions));
    SetBoxText(Edit1, group.Name);
    SetBoxText(Edit2, group.Template);
    Edit2->setEnabled(true);
    SaveGroupButton->setText(getCap(lang, Cap::Save));
    EditGroupPanel->show();
}

void TAddPage::SaveGroupButtonClick()
{
    // The caption of the button tells the two modes of the form apart.
    if (SaveGroupButton->text() == getCap(m_context.Lang, Cap::Add))
        AddGroup();
    else
        EditGroup();
}

void TAddPage::AddGroup()
{
    TSession &session = m_context.Session;
    const int32_t parentId = SelectedGroup3();
    const QString name = Edit1->text();
    if (!GoesOn(m_context.Platform, m_context.Lang, CheckAddGroup(parentId, name)))
        return;
    // The trees show no group deeper than the bound: a new one would vanish.
    int depth = 0;
    for (const QTreeWidgetItem *node = TreeView3->currentItem(); node && node->parent(); node = node->parent())
        ++depth;
    if (depth >= MaxGroupDepth) {
        m_context.Platform.Notice(getText(m_context.Lang, TText::GroupTooDeep).arg(MaxGroupDepth));
        return;
    }
    const int32_t groupId = InsertGroup(session.Vault(), parentId, name);
    if (groupId == 0)
        return;
    session.NotifyGroupsChanged();
    TreeView3->setFocus();
    // Closes the form, names the group in the red label, makes it CurGroupId.
    SelectNode(groupId);
    SavePassFile(m_context);
}

void TAddPage::EditGroup()
{
    TSession &session = m_context.Session;
    const int32_t groupId = SelectedGroup3();
    const QString name = Edit1->text();
    if (!GoesOn(m_context.Platform, m_context.Lang, CheckEditGroup(groupId, name)))
        return;
    // The user sees the template as it is stored: normalised once, here for
    // the field and in UpdateGroup for the container (a second pass could
    // change a caption that was cut ending in a blank).
    const QString typed = Edit2->text();
    SetBoxText(Edit2, PrepareGroupTemplate(StripSeparatorChars(typed)));
    if (UpdateGroup(session.Vault(), groupId, name, typed))
        m_context.Platform.Notice(getMsg(m_context.Lang, Msg::GroupChanged));
    session.NotifyGroupsChanged();
    TreeView3->setFocus();
    SelectNode(groupId);
    SavePassFile(m_context);
}

void TAddPage::MoveGroupStep(TGroupStep step)
{
    TSession &session = m_context.Session;
    const bool up = step == TGroupStep::Up;
    if (m_context.Platform.Question(getMsg(m_context.Lang, up ? Msg::MoveGroupUp : Msg::MoveGroupDown)) !=
        TPlatform::TAnswer::Yes)
        return;
    // The rebuild selects the first node: keep the id of the group that moves.
    const int32_t groupId = session.CurGroupId();
    if (!(up ? UpGroup(session.Vault(), groupId) : DownGroup(session.Vault(), groupId)))
        return;
    session.NotifyGroupsChanged();
    SelectNode(groupId);
    SavePassFile(m_context);
}

void TAddPage::Image30Click()
{
    TSession &session = m_context.Session;
    const int32_t groupId = session.CurGroupId();
    if (!GoesOn(m_context.Platform, m_context.Lang, CheckDeleteGroup(groupId)))
        return;
    if (m_context.Platform.Question(getMsg(m_context.Lang, Msg::DeleteGroup)) != TPlatform::TAnswer::Yes)
        return;
    DeleteGroup(session.Vault(), groupId);
    SavePassFile(m_context);
    // Selects the root in both trees; the red label reads caption 66.
    session.NotifyGroupsChanged();
}
