#include "CliOutput.h"
#include "Commands.h"

#include "settings/Lang.h"
#include "settings/OwnTexts.h"

QString TPasswdCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpPasswd);
}

void TPasswdCommand::AddOptions(QCommandLineParser &, const QString &) const {}

int TPasswdCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    TCliVault vault(context, args[0]);
    const TSecret password = AskNewPassword(context, 53, 54);
    // The container keeps its stamp; only one without any gets the current time.
    vault.Save(password);
    PrintOut(getMsg(context.Lang, 30) + u'\n');
    return ExitOk;
}
