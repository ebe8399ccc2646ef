// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOutput.h"
#include "Commands.h"

#include "core/format/LegacyCipher.h"
#include "core/texts/OwnTexts.h"
#include "core/transfer/Import.h"
#include "core/vaultfile/ContainerFile.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

// Brings the profiles of another file into a vault. Execute reads and parses the source, opens the
// vault, applies the data to it in memory, reports the notices and the counts, and saves last. A
// dry run takes the same path, password and size ceiling included, and differs only in leaving
// before Save, so its counts come from a real pass over the vault.
const QString DryRunOption = QStringLiteral("dry-run");

} // namespace

QString TImportCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpImport);
}

void TImportCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    parser.addOption(QCommandLineOption(QStringLiteral("format"), getText(lang, TText::CliHelpImportFormat),
                                        QStringLiteral("FORMAT")));
    parser.addOption(QCommandLineOption(DryRunOption, getText(lang, TText::CliHelpDryRun)));
}

int TImportCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    TImportFormat format = TImportFormat::Auto;
    const QString formatName = context.Options.value(QStringLiteral("format"));
    // Without --format the value stays Auto; an unknown name is a usage error, raised before
    // either file is read.
    if (context.Options.isSet(QStringLiteral("format")) && !ImportFormatFromName(formatName, format)) {
        throw TCliFailure(ExitUsage, getText(context.Lang, TText::CliBadFormat)
                                         .arg(formatName, QStringLiteral("auto, csv, bitwarden, keepass, json")));  // untranslated: the values of --format
    }
    // The source is read before the password is asked, so a file that cannot
    // be imported costs no prompt.
    QByteArray source = ReadSourceFile(args[1], MaxImportSourceSize);
    const TImportData data = ReadImport(source, format, context.Lang);
    // The raw source is not used after parsing, so it is wiped here, before the vault is opened.
    WipeBytes(source);

    TCliVault vault(context, args[0]);
    // Only the compatible format has a ceiling on the size of the container text.
    const TImportSummary summary =
        ApplyImport(vault.Vault(), data, vault.Format().IsStrong() ? 0 : MaxContainerTextUnits, context.Lang);
    for (const QString &line : ImportNotices(data, context.Lang))
        PrintErrorLine(line);
    // One arg call with all four strings fills the markers in a single pass, so a file name that
    // holds %2 is not filled in again.
    PrintOut(getText(context.Lang, TText::CliImportSummary)
                 .arg(args[1], QString::number(summary.Profiles), QString::number(summary.Groups),
                      QString::number(summary.ValuesToNotes)) +
             u'\n');
    if (context.Options.isSet(DryRunOption)) {
        PrintOut(getText(context.Lang, TText::CliImportDryRun) + u'\n');
        return ExitOk;
    }
    vault.Save();
    return ExitOk;
}
