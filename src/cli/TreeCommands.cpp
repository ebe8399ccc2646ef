// SPDX-License-Identifier: GPL-3.0-or-later
// rm, mv, mkdir and rmdir: deleting and moving profiles, making and deleting
// groups, with the window's refusals.

#include "CliOutput.h"
#include "Commands.h"

#include "core/ops/GroupLookup.h"
#include "core/ops/GroupOps.h"
#include "core/ops/GroupPath.h"
#include "core/ops/ProfileOps.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"

#include <QCommandLineParser>

QString TRemoveCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpRemove);
}

void TRemoveCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    AddPickProfileOptions(parser, lang);
}

// The profile is picked and deleted in memory; the file changes only with Save, so a failed pick
// leaves it as it was.
int TRemoveCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    TCliVault vault(context, args[0]);
    DeleteAccount(vault.Vault(), PickProfile(context, vault.Cont(), args[1], args[0]));
    vault.Save();
    return ExitOk;
}

QString TMoveCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpMove);
}

void TMoveCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    AddPickProfileOptions(parser, lang);
}

int TMoveCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    TCliVault vault(context, args[0]);
    const TCont &cont = vault.Cont();
    const int32_t id = PickProfile(context, cont, args[1], args[0]);
    const int32_t target = PickGroup(context, cont, args[2]);
    // Checked against the target group and before the move, so a refused name ends the command
    // with nothing moved or saved. The id of the moved profile is passed along, as edit does when
    // it renames.
    RefuseTakenName(context, cont, args[1], target, id);
    MoveProfileList(vault.Vault(), {id}, target);
    vault.Save();
    return ExitOk;
}

QString TMakeGroupCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpMakeGroup);
}

void TMakeGroupCommand::AddOptions(QCommandLineParser &, const QString &) const {}

// The last part of the path is the new group and the rest names its parent: "Work/Mail/New" makes
// New in "Work/Mail". The path is split before the vault is opened, so an empty one is refused
// first.
int TMakeGroupCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    QStringList names = SplitGroupPath(args[1]);
    if (names.isEmpty())
        throw TCliFailure(ExitError, getMsg(context.Lang, Msg::EnterGroupName));
    // takeLast also removes the name, leaving only the parent's parts in names; for a path of one
    // part the parent path is an empty string.
    const QString name = names.takeLast();

    TCliVault vault(context, args[0]);
    const TCont &cont = vault.Cont();
    // The parent must exist: a group is never made without one.
    const int32_t parentId = PickGroup(context, cont, names.join(u'/'));
    // Only an id above 0 counts as a group that was found; InsertGroup's result is read the same
    // way.
    if (FindChildGroup(cont, parentId, name) > 0)
        throw TCliFailure(ExitError, getText(context.Lang, TText::CliGroupExists).arg(EscapeText(args[1])));
    // The check runs first, and || skips the insert when it fails. Either refusal gives the same
    // message and leaves before Save.
    if (CheckAddGroup(parentId, name) != TGroupCheck::Ok || InsertGroup(vault.Vault(), parentId, name) <= 0)
        throw TCliFailure(ExitError, getMsg(context.Lang, Msg::EnterGroupName));
    vault.Save();
    return ExitOk;
}

QString TRemoveGroupCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpRemoveGroup);
}

void TRemoveGroupCommand::AddOptions(QCommandLineParser &, const QString &) const {}

int TRemoveGroupCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    TCliVault vault(context, args[0]);
    const int32_t groupId = PickGroup(context, vault.Cont(), args[1]);
    // DeleteGroup is called only if the check passed. When either refuses, the exception skips
    // Save and the file keeps the group.
    if (CheckDeleteGroup(groupId) != TGroupCheck::Ok || !DeleteGroup(vault.Vault(), groupId))
        throw TCliFailure(ExitError, getMsg(context.Lang, Msg::GroupNotDeletable));
    vault.Save();
    return ExitOk;
}
