// SPDX-License-Identifier: GPL-3.0-or-later
// add and edit: the commands that write a profile through the editor's save.

#include "CliOutput.h"
#include "Commands.h"

#include "core/ops/AccountSave.h"
#include "core/ops/GroupLookup.h"
#include "core/ops/ProfileEdit.h"
#include "core/ops/ProfileOps.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <unistd.h>

namespace {

const QString FieldOption = QStringLiteral("field");
const QString RemoveFieldOption = QStringLiteral("remove-field");
const QString FieldStdinOption = QStringLiteral("field-stdin");
const QString NoteStdinOption = QStringLiteral("note-stdin");
const QString GenerateOption = QStringLiteral("generate");
const QString RenameOption = QStringLiteral("rename");

void AddFieldOptions(QCommandLineParser &parser, const QString &lang)
{
    parser.addOption(
        QCommandLineOption(FieldOption, getText(lang, TText::CliHelpField), QStringLiteral("CAPTION=VALUE")));
    parser.addOption(
        QCommandLineOption(FieldStdinOption, getText(lang, TText::CliHelpFieldStdin), QStringLiteral("CAPTION")));
    parser.addOption(QCommandLineOption(NoteStdinOption, getText(lang, TText::CliHelpNoteStdin)));
}

void SetField(const TCliContext &context, QList<TFieldRow> &rows, const QString &caption, const QString &value)
{
    if (!SetFieldRow(rows, caption, value))
        throw TCliFailure(ExitError, getText(context.Lang, TText::CliNoFreeRow).arg(EscapeText(caption)));
}

// Applies every --field to the rows, in the order given, then every
// --field-stdin with one line of standard input each (after the passwords):
// a value that other users must not see in the process list comes that way,
// typed without echo on a terminal.
void ApplyFieldOptions(const TCliContext &context, QList<TFieldRow> &rows)
{
    for (const QString &given : context.Options.values(FieldOption)) {
        const qsizetype equals = given.indexOf(u'=');
        if (equals <= 0)
            throw TCliFailure(ExitUsage, getText(context.Lang, TText::CliBadField).arg(EscapeText(given)));
        SetField(context, rows, given.left(equals), given.mid(equals + 1));
    }
    const TPasswordReader lines(STDIN_FILENO, context.Quiet, getText(context.Lang, TText::CliCannotReadPassword));
    for (const QString &caption : context.Options.values(FieldStdinOption))
        SetField(context, rows, caption, lines.Read(caption + QStringLiteral(": ")).ToString());
}

// Writes the page into the container as the editor's save does, with the
// note from what is left on standard input after the passwords when asked,
// and saves the file.
void SaveForm(const TCliContext &context, TCliVault &vault, TAccountForm &form)
{
    if (context.Options.isSet(NoteStdinOption))
        form.NoteLines = NoteLinesFromText(ReadRest(STDIN_FILENO));
    // The editor's save leaves a new profile of the root without group; one
    // that add puts in the root gets the root's id, so that ls shows it in the
    // root it was added to.
    const TAccountSaveResult saved = SaveAccountForm(vault.Vault(), form, TRootOfNew::RootGroup);
    if (saved.Status == TAccountSaveStatus::EmptyName)
        throw TCliFailure(ExitError, getMsg(context.Lang, Msg::AccountNameEmpty));
    vault.Save();
}

} // namespace

QString TAddCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpAdd);
}

void TAddCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    parser.addOption(QCommandLineOption(GroupOption, getText(lang, TText::CliHelpAddGroup), QStringLiteral("PATH")));
    AddFieldOptions(parser, lang);
    parser.addOption(
        QCommandLineOption(GenerateOption, getText(lang, TText::CliHelpGenerateField), QStringLiteral("CAPTION")));
    AddGeneratorOptions(parser, lang);
}

int TAddCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    const QString &name = args[1];
    const bool generate = context.Options.isSet(GenerateOption);
    const QString generated = generate ? GeneratePassword(context) : QString();

    TCliVault vault(context, args[0]);
    const TCont &cont = vault.Cont();
    const int32_t groupId =
        context.Options.isSet(GroupOption) ? PickGroup(context, cont, context.Options.value(GroupOption)) : RootGroupId;
    RefuseTakenName(context, cont, name, groupId);

    // The rows start as the editor's do for a new profile in that group.
    TAccountForm form;
    form.GroupId = groupId;
    form.Name = name;
    for (const QString &caption :
         GetNewAccountCaptions(cont, groupId, context.Settings.Set3, context.Settings.Set3Edit1))
        form.Rows.append(TFieldRow{caption, QString()});
    ApplyFieldOptions(context, form.Rows);
    if (generate)
        SetField(context, form.Rows, context.Options.value(GenerateOption), generated);
    SaveForm(context, vault, form);
    return ExitOk;
}

QString TEditCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpEdit);
}

void TEditCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    AddPickProfileOptions(parser, lang);
    parser.addOption(QCommandLineOption(RenameOption, getText(lang, TText::CliHelpRename), QStringLiteral("NEW")));
    AddFieldOptions(parser, lang);
    parser.addOption(
        QCommandLineOption(RemoveFieldOption, getText(lang, TText::CliHelpRemoveField), QStringLiteral("CAPTION")));
}

int TEditCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    TCliVault vault(context, args[0]);
    const TCont &cont = vault.Cont();
    const int32_t id = PickProfile(context, cont, args[1], args[0]);

    // The page as the editor shows it: the first fifteen fields. Fields beyond
    // them stay untouched by the save.
    TAccountForm form = LoadAccountForm(cont, id);
    if (context.Options.isSet(RenameOption)) {
        form.Name = context.Options.value(RenameOption);
        RefuseTakenName(context, cont, form.Name, GetGroupIdFromAccount(cont, id), id);
    }
    for (const QString &caption : context.Options.values(RemoveFieldOption)) {
        if (!RemoveFieldRow(form.Rows, caption))
            throw TCliFailure(ExitError, getText(context.Lang, TText::CliNoField).arg(EscapeText(caption)));
    }
    ApplyFieldOptions(context, form.Rows);
    SaveForm(context, vault, form);
    return ExitOk;
}
