#include "Commands.h"

#include "settings/Lang.h"

QString TPasswdCommand::Description(const QString &) const
{
    return QStringLiteral("Change the master password: the current one, then the new one twice.");
}

int TPasswdCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    TCliVault vault(context, args[0]);
    const TSecret password = AskNewPassword(context, 53, 54);
    // The container keeps its stamp; only one without any gets the current time.
    vault.Save(password);
    PrintOut(getMsg(context.Lang, 30) + u'\n');
    return ExitOk;
}
