// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOutput.h"
#include "Commands.h"

#include "core/base/Errors.h"
#include "core/texts/OwnTexts.h"
#include "core/vaultfile/ContainerFile.h"

// Tells which of the two container formats a file has and, for the strong one, its version and key
// derivation settings. Execute first looks at the file, then reads it and detects the format from
// the bytes, and opens no vault on the way. The output is fixed, untranslated lines of key and
// value, while failures are thrown as errors in the user's language.
QString TInfoCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpInfo);
}

void TInfoCommand::AddOptions(QCommandLineParser &, const QString &) const {}

int TInfoCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    const QString &fileName = args[0];
    const TFileLook look = LookAtFile(fileName);
    if (!look.MayBeContainer())
        throw TKestrovaError(
            NotOpenedText(look.WhyNotOpened(), fileName, context.Lang, QStringLiteral("kestrova-cli import"))); // untranslated: a command to type
    const QByteArray bytes = ReadContainerFile(fileName);
    std::optional<TFileFormat> format;
    try {
        format = DetectFileFormat(bytes);
    } catch (const TKestrovaError &e) {
        throw TKestrovaError(getText(context.Lang, TText::CliCannotReadFile).arg(fileName, e.Text(context.Lang)));
    }
    // Detection can end without a format even after the first look let the file through; the
    // message is then the same as for a file refused at once.
    if (!format)
        throw TKestrovaError(
            NotOpenedText(look.WhyNotOpened(), fileName, context.Lang, QStringLiteral("kestrova-cli import"))); // untranslated: a command to type
    if (!format->IsStrong()) {
        PrintOut(QStringLiteral("format: compatible\n"));  // untranslated: lines for scripts
        return ExitOk;
    }
    // Each arg call fills the lowest marker left, so the order of the calls has to follow %1 to
    // %4.
    PrintOut(QStringLiteral("format: strong\n" // untranslated: lines for scripts
                            "version: %1\n"
                            "kdf: argon2id\n" // untranslated: lines for scripts
                            "ops-limit: %2\n"
                            "mem-limit: %3\n"
                            "lanes: %4\n")
                 .arg(ReadStrongHeader(bytes).Version)
                 .arg(format->Kdf.OpsLimit)
                 .arg(format->Kdf.MemLimit)
                 .arg(format->Kdf.Lanes));
    return ExitOk;
}
