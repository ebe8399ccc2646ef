#include "Commands.h"

#include "model/Errors.h"
#include "settings/Lang.h"
#include "storage/ContainerFile.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

namespace {

QString FileExistsText(const QString &fileName)
{
    return QStringLiteral("The file %1 already exists.").arg(fileName);
}

bool Exists(const QString &fileName)
{
    const QFileInfo info(fileName);
    return info.exists() || info.isSymLink();
}

} // namespace

QString TNewCommand::Description(const QString &) const
{
    return QStringLiteral("Create a container holding only the root group; an existing file is never replaced.\n"
                          "It is written in the strong format unless --compatible is given.");
}

void TNewCommand::AddOptions(QCommandLineParser &parser, const QString &) const
{
    parser.addOption(QCommandLineOption(QStringLiteral("compatible"),
                                        QStringLiteral("Write the format of older versions (weaker protection).")));
}

int TNewCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    const QString &fileName = args[0];
    if (Exists(fileName))
        throw TKestrovaError(FileExistsText(fileName));
    const TSecret password = AskNewPassword(context, 48, 60);

    // The name is claimed with an exclusive create, so a file that appeared
    // while the passwords were typed is not replaced either. The save then
    // renames the container over this empty owner-only placeholder.
    QFile placeholder(fileName);
    if (!placeholder.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (Exists(fileName))
            throw TKestrovaError(FileExistsText(fileName));
        throw TKestrovaError(QStringLiteral("Cannot write the file %1: %2").arg(fileName, placeholder.errorString()));
    }
    placeholder.close();

    TCont cont;
    ClearCont(cont, getCap(context.Lang, 76));
    try {
        const TFileFormat format =
            context.Options.isSet(QStringLiteral("compatible")) ? TFileFormat::Compatible() : TFileFormat::Strong();
        SaveFile(cont, password, fileName, CurrentStamp(), format);
    } catch (...) {
        placeholder.remove();
        throw;
    }
    return ExitOk;
}
