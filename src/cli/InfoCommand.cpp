// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"

#include "model/Errors.h"
#include "storage/ContainerFile.h"

QString TInfoCommand::Description(const QString &) const
{
    return QStringLiteral("Show the format of a container file and, for a strong one, its key derivation cost.\n"
                          "Only the header is read; no password is asked.");
}

int TInfoCommand::Execute(const TCliContext &, const QStringList &args) const
{
    const QString &fileName = args[0];
    const QByteArray bytes = ReadWholeFile(fileName);
    std::optional<TFileFormat> format;
    try {
        format = DetectFileFormat(bytes);
    } catch (const TKestrovaError &e) {
        throw TKestrovaError(QStringLiteral("Cannot read the file %1: %2").arg(fileName, e.Text()));
    }
    if (!format)
        throw TKestrovaError(QStringLiteral("The file %1 is not a Kestrova container.").arg(fileName));
    if (!format->IsStrong()) {
        PrintOut(QStringLiteral("format: compatible\n"));
        return ExitOk;
    }
    PrintOut(QStringLiteral("format: strong\n"
                            "version: %1\n"
                            "kdf: argon2id\n"
                            "ops-limit: %2\n"
                            "mem-limit: %3\n")
                 .arg(StrongFormatVersion)
                 .arg(format->Kdf.OpsLimit)
                 .arg(format->Kdf.MemLimit));
    return ExitOk;
}
