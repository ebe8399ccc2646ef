#include "Commands.h"

#include "settings/Lang.h"
#include "storage/ContainerFile.h"

QString TPasswdCommand::Description() const
{
    return QStringLiteral("Change the master password: the current one, then the new one twice.");
}

int TPasswdCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    const QString &fileName = args[0];
    TCont cont;
    const TFileFormat format = OpenContainer(context, fileName, cont);
    const TSecret password = AskNewPassword(context, 53, 54);
    // The container keeps its stamp; only one without any gets the current time.
    SaveFile(cont, password, fileName, CurrentStamp(), format);
    PrintOut(getMsg(context.Lang, 30) + u'\n');
    return ExitOk;
}
