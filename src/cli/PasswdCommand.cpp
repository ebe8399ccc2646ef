// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOutput.h"
#include "Commands.h"

#include "core/base/Errors.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

QString TPasswdCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpPasswd);
}

void TPasswdCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    parser.addOption(QCommandLineOption(QStringLiteral("strong"), getText(lang, TText::CliHelpStrong)));
}

int TPasswdCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    TCliVault vault(context, args[0]);
    const bool strong = vault.Format().IsStrong() || context.Options.isSet(QStringLiteral("strong"));
    const TSecret password = AskNewPassword(context, Cap::NewPassword, Cap::ConfirmNewPassword,
                                            strong ? TFormatKind::Strong : TFormatKind::Compatible);
    // The new key of a strong file gets a calibrated cost, never below its
    // own; a converted one gets the cost of a new file.
    if (vault.Format().IsStrong())
        vault.SetFormat(TFileFormat::Strong(NewFileKdf(vault.Format().Kdf)));
    else if (strong)
        vault.SetFormat(TFileFormat::Strong(NewFileKdf()));
    // The container keeps its stamp; only one without any gets the current time.
    const TRekeyResult rekeyed = vault.Rekey(password);
    if (!rekeyed.BackupsLeft.isEmpty()) {
        QStringList paths;
        for (const QString &path : rekeyed.BackupsLeft)
            paths << EscapeText(path);
        PrintErrorLine(FillArgs(getText(context.Lang, TText::RekeyBackupsLeft), {paths.join(QStringLiteral(", "))}));
    }
    if (!rekeyed.LastStepFailed.isEmpty()) {
        PrintErrorLine(FillArgs(getText(context.Lang, TText::RekeyLastStepFailed),
                                {EscapeText(vault.FileName()), rekeyed.LastStepFailed}));
        return ExitError;
    }
    PrintOut(getMsg(context.Lang, Msg::PasswordChanged) + u'\n');
    return ExitOk;
}
