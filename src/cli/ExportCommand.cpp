#include "Commands.h"

#include "settings/Lang.h"
#include "storage/ExportText.h"

QString TExportCommand::Description(const QString &) const
{
    return QStringLiteral("Write the whole container as text: group, profile name and fields of every profile.");
}

int TExportCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    TCont cont;
    OpenContainer(context, args[0], cont);
    PrintOut(ExportContText(cont, getCap(context.Lang, 77), getCap(context.Lang, 78)));
    return ExitOk;
}
