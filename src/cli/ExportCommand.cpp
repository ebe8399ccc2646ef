// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOutput.h"
#include "Commands.h"

#include "core/base/Errors.h"
#include "core/format/LegacyCipher.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "core/transfer/ExportData.h"
#include "core/transfer/ExportFile.h"
#include "core/transfer/ExportText.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QJsonDocument>

namespace {

// Writes the whole content of one container as plain text, CSV or JSON, either to a file or
// through PrintBytes. Execute settles the format, opens the container into a TCont, turns that
// into one byte array and hands it to the writer that --output selects. Both destinations share
// that array.
const QStringList ExportFormats = {QStringLiteral("text"), QStringLiteral("csv"), QStringLiteral("json")};
const QString OutputOption = QStringLiteral("output");

} // namespace

QString TExportCommand::Description(const QString &lang) const
{
    return getText(lang, TText::CliHelpExport);
}

void TExportCommand::AddOptions(QCommandLineParser &parser, const QString &lang) const
{
    AddFormatOption(parser, lang, ExportFormats);
    parser.addOption(QCommandLineOption(OutputOption, getText(lang, TText::CliHelpOutput), QStringLiteral("PATH")));
}

int TExportCommand::Execute(const TCliContext &context, const QStringList &args) const
{
    const QString format = FormatOption(context, ExportFormats);
    TCont cont;
    OpenContainer(context, args[0], cont);

    QByteArray bytes;
    if (format == u"csv")
        bytes = ContCsv(cont).toUtf8();
    else if (format == u"json")
        bytes = QJsonDocument(ContJson(cont)).toJson(QJsonDocument::Indented);
    // Needed before the text branch, since only the text format has different bytes for a file and
    // for printing; CSV and JSON come out the same either way.
    const bool toFile = context.Options.isSet(OutputOption);
    if (format == u"text") {
        const QString text = ExportContText(cont, getCap(context.Lang, Cap::Group), getCap(context.Lang, Cap::Account));
        // The file takes the window's form of the export, CR LF line ends.
        bytes = toFile ? ExportFileBytes(text) : text.toUtf8();
    }

    if (!context.Quiet)
        PrintErrorLine(getText(context.Lang, TText::CliExportWarning));
    if (toFile)
        WriteExportBytes(context.Options.value(OutputOption), bytes);
    else
        PrintBytes(bytes);
    // The array still holds the exported content in the clear, so the wipe has to follow the last
    // use on both paths.
    WipeBytes(bytes);
    return ExitOk;
}
