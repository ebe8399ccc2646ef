// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataTransfer.h"

#include "core/base/SafeFile.h"
#include "core/format/LegacyCipher.h"
#include "core/session/Session.h"
#include "core/texts/OwnTexts.h"
#include "core/transfer/ExportData.h"
#include "core/transfer/ExportFile.h"
#include "core/transfer/Import.h"
#include "gui/kit/Ui.h"
#include "gui/services/Page.h"
#include "gui/services/Platform.h"
#include "gui/services/SaveFlow.h"

#include <QStringList>

#include <utility>

namespace {

// What the import brings, in lines: the counts, then what was left out or
// taken as it came.
QStringList SummaryLines(const QString &lang, const QString &file, const TImportData &data,
                         const TImportSummary &summary)
{
    // All four texts go into one arg() call, which substitutes them in a single pass, so a file
    // name that itself contains "%2" is not taken for a placeholder.
    QStringList lines{getText(lang, TText::CliImportSummary)
                          .arg(FileNameOnly(file), QString::number(summary.Profiles), QString::number(summary.Groups),
                               QString::number(summary.ValuesToNotes))};
    lines << ImportNotices(data, lang);
    return lines;
}

} // namespace

// Applies the picked file to a copy of the vault first, so the counts in the question are those of
// a finished import. Cancelling the file dialog, answering No, or an error thrown before the move
// leaves the session's own vault as it was.
void ImportIntoSession(const TPageContext &context)
{
    TSession &session = context.Session;
    TPlatform &platform = context.Platform;
    const QString &lang = context.Lang;
    if (!session.HasFile())
        return;
    const QString file = platform.GetOpenFileName(getText(lang, TText::ImportFileFilter));
    if (file.isEmpty())
        return;
    QByteArray source = ReadSourceFile(file, MaxImportSourceSize);
    const TImportData data = ReadImport(source, TImportFormat::Auto, lang);
    // The source text may hold passwords in the clear, so it is overwritten once parsed and does
    // not linger while the question is open.
    WipeBytes(source);

    // Into a copy: the open container changes only once the user agrees.
    TVault imported = session.Vault();
    // A strong format passes 0 here; any other is held to MaxContainerTextUnits. The ceiling goes
    // to ApplyImport, which runs before the question, so an import that is too large is refused
    // before the user is asked.
    const qsizetype ceiling = session.CurrentFormat().IsStrong() ? 0 : MaxContainerTextUnits;
    const TImportSummary summary = ApplyImport(imported, data, ceiling, lang);
    QStringList lines = SummaryLines(lang, file, data, summary);
    lines << getText(lang, TText::ImportSaveQuestion);
    if (platform.Question(lines.join(u'\n')) != TPlatform::TAnswer::Yes)
        return;
    // The move comes first: SavePassFile gets only the context, so it can write the imported
    // profiles only once the session holds them.
    session.Vault() = std::move(imported);
    session.NotifyGroupsChanged();
    SavePassFile(context);
}

// Asks the warning, then the file name, and only then builds the bytes, so backing out at either
// step leaves no clear-text export in memory.
void ExportSessionData(const TPageContext &context)
{
    TPlatform &platform = context.Platform;
    const QString &lang = context.Lang;
    if (platform.Question(getText(lang, TText::ExportClearQuestion)) != TPlatform::TAnswer::Yes)
        return;
    // The platform adds the default suffix, so "backup" typed alone comes back as "backup.csv" and
    // is written as CSV.
    const QString file = platform.GetSaveFileName(getText(lang, TText::ExportDataFilter),
                                                  QStringLiteral("Passwords.csv"), QStringLiteral("csv"));
    if (file.isEmpty())
        return;
    const TCont &cont = context.Session.Cont();
    QByteArray bytes = ExportDataBytes(cont, file);
    // The bytes hold every secret: overwritten whether the write succeeds or not.
    struct TWipe
    {
        // A reference, because a copy would be wiped in place of the array that is written. wipe
        // is declared after bytes and so destroyed before it, while the array still exists.
        QByteArray &bytes;
        ~TWipe() { WipeBytes(bytes); }
    } wipe{bytes};
    WriteExportBytes(file, bytes);
}
