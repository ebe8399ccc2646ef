// SPDX-License-Identifier: GPL-3.0-or-later
#include "Import.h"

#include "core/base/Errors.h"
#include "core/format/ContCodec.h"
#include "core/model/TextHelpers.h"
#include "core/ops/AccountSave.h"
#include "core/ops/FieldPick.h"
#include "core/ops/GroupLookup.h"
#include "core/ops/GroupOps.h"
#include "core/ops/GroupPath.h"
#include "core/texts/OwnTexts.h"

#include <algorithm>
#include <utility>

namespace {

// The first character that is not a blank or a byte-order mark.
char FirstSignificant(const QByteArray &bytes)
{
    // Only a mark at the very start is stepped over, so a mark, two blanks and then "{" give '{'.
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    // Empty or blank input gives '\0', which is neither '<' nor '{', so automatic detection in
    // ReadImport goes on to CSV.
    return i < bytes.size() ? bytes[i] : '\0';
}

// The levels a group path makes below the root: its names that are not
// empty once the separator characters are dropped (as EnsureGroupPath
// counts them).
qsizetype PathLevels(const QStringList &names)
{
    // The names "Work", "" and "Mail" make two levels, not three, so empty names do not use up the
    // depth allowed in ApplyImport.
    qsizetype levels = 0;
    for (const QString &name : names) {
        if (!StripSeparatorChars(name).isEmpty())
            ++levels;
    }
    return levels;
}

} // namespace

// Writes format only when the name is known; on false the caller's value stays as it was. Case
// does not matter, but blanks around the name do: "CSV" matches and " csv" does not.
bool ImportFormatFromName(const QString &name, TImportFormat &format)
{
    const QString lower = name.toLower();
    if (lower == u"auto")
        format = TImportFormat::Auto;
    else if (lower == u"csv")
        format = TImportFormat::Csv;
    else if (lower == u"bitwarden")
        format = TImportFormat::Bitwarden;
    else if (lower == u"keepass")
        format = TImportFormat::KeePass;
    else if (lower == u"json")
        format = TImportFormat::Kestrova;
    else
        return false;
    return true;
}

// The captions are set by position, so their order here must follow the order of the members in
// TImportCaptions.
TImportCaptions ImportCaptionsFor(const QString &lang)
{
    return TImportCaptions{RoleCaption(lang, TFieldRole::Login), RoleCaption(lang, TFieldRole::Password),
                           RoleCaption(lang, TFieldRole::Address), RoleCaption(lang, TFieldRole::Otp),
                           getText(lang, TText::ImportUntitled)};
}

TImportData ReadImport(const QByteArray &bytes, TImportFormat format, const QString &lang)
{
    // Only Auto looks at the bytes; a format the caller names is used as it is, and its reader
    // refuses what does not fit.
    if (format == TImportFormat::Auto) {
        const char first = FirstSignificant(bytes);
        if (first == '<')
            format = TImportFormat::KeePass;
        else if (first == '{')
            format = bytes.contains("\"kestrova-export\"") ? TImportFormat::Kestrova : TImportFormat::Bitwarden;
        else
            format = TImportFormat::Csv;
    }
    switch (format) {
    case TImportFormat::Bitwarden:
        return ReadBitwardenImport(bytes, lang);
    case TImportFormat::KeePass:
        return ReadKeePassImport(bytes, lang);
    case TImportFormat::Kestrova:
        return ReadKestrovaImport(bytes, lang);
    // Auto was replaced by a concrete format above and shares the CSV way out.
    case TImportFormat::Auto:
    case TImportFormat::Csv:
        break;
    }
    // The CSV reader takes decoded text, while the JSON and XML readers get the raw bytes and
    // leave the decoding to their parsers.
    return ReadCsvImport(QString::fromUtf8(bytes), lang);
}

QStringList ImportNotices(const TImportData &data, const QString &lang)
{
    QStringList lines;
    if (!data.UnknownColumns.isEmpty())
        lines << getText(lang, TText::CliImportUnknownColumns).arg(data.UnknownColumns.join(u", "));
    if (!data.IgnoredColumns.isEmpty())
        lines << getText(lang, TText::CliImportIgnoredColumns).arg(data.IgnoredColumns.join(u", "));
    if (!data.DroppedRoot.isEmpty())
        lines << getText(lang, TText::ImportDroppedRoot).arg(data.DroppedRoot);
    // The order of this table is the order of the notices, after those about columns and the
    // dropped root.
    const std::pair<int, TText> counts[] = {
        {data.RecycledEntries, TText::ImportRecycleBin},
        {data.Attachments, TText::CliImportAttachments},
        {data.Dropped.History, TText::ImportDroppedHistory},
        {data.Dropped.PasswordHistory, TText::ImportDroppedPasswords},
        {data.Dropped.Tags, TText::ImportDroppedTags},
        {data.Dropped.Expiry, TText::ImportDroppedExpiry},
        {data.Dropped.Icons, TText::ImportDroppedIcons},
        {data.Dropped.Favourites, TText::ImportDroppedFavourites},
        {data.Dropped.Reprompts, TText::ImportDroppedReprompts},
    };
    for (const auto &[count, text] : counts) {
        // A count of zero makes no line, so an import that lost nothing gives an empty list.
        if (count > 0)
            lines << getText(lang, text).arg(count);
    }
    return lines;
}

TImportSummary ApplyImport(TVault &vault, const TImportData &data, qsizetype maxTextUnits, const QString &lang)
{
    // Deeper groups than the window shows are refused before anything is
    // made, as the KeePass reader refuses them.
    const auto tooDeep = [](const QStringList &path) { return PathLevels(path) > MaxGroupDepth; };
    // Entries are checked as well as groups, since an entry can name a path that data.Groups does
    // not list: the CSV reader fills in entries alone.
    if (std::any_of(data.Groups.cbegin(), data.Groups.cend(), [&](const TImportGroup &g) { return tooDeep(g.Path); }) ||
        std::any_of(data.Entries.cbegin(), data.Entries.cend(),
                    [&](const TImportEntry &e) { return tooDeep(e.GroupPath); }))
        throw TKestrovaError(getText(lang, TText::ImportTooDeep).arg(MaxGroupDepth));

    // Built on a copy: a refusal or an error leaves the vault as it was.
    TVault result = vault;
    TImportSummary summary;
    // Groups and profiles are only added from here on: the paths and the
    // new ids are kept in tables instead of being looked for in the whole
    // container for every entry.
    TGroupPathMaker groups(result);
    TNewAccountSaver saver(result);
    // Listed groups come first, so those without entries are made too. Ensure gets the running
    // count in summary.Groups here and again for the entries.
    for (const TImportGroup &group : data.Groups) {
        const int32_t id = groups.Ensure(group.Path, summary.Groups);
        const qsizetype index = groups.Find(id);
        // A group that already has a template keeps it, so an import does not replace what the
        // vault's owner set up. Update takes name and template together, hence the present name is
        // handed back.
        if (!group.Template.isEmpty() && index >= 0 && result.Cont().Group[index].Template.isEmpty())
            groups.Update(id, result.Cont().Group[index].Name, group.Template);
    }

    const QString untitled = getText(lang, TText::ImportUntitled);
    for (const TImportEntry &entry : data.Entries) {
        TAccountForm form;
        form.GroupId = groups.Ensure(entry.GroupPath, summary.Groups);
        // A title made of separator characters alone counts as empty and gets the untitled
        // caption; any other title is passed on as read.
        form.Name = StripSeparatorChars(entry.Title).isEmpty() ? untitled : entry.Title;

        QStringList noteLines = NoteLinesFromText(entry.Note);
        QStringList moved;
        for (const TImportField &field : entry.Fields) {
            // A caption without a value is kept, such as the empty user name of a KeePass entry;
            // only a field with neither is dropped, and it uses up no row.
            if (field.Caption.isEmpty() && field.Value.isEmpty())
                continue;
            if (form.Rows.size() < MaxFieldRows) {
                form.Rows.append(TFieldRow{field.Caption, field.Value});
            } else {
                // Once MaxFieldRows rows are filled, a further field "PIN" with the value "1234"
                // goes to the note as "PIN: 1234". It counts once in ValuesToNotes, however many
                // lines it takes.
                moved << NoteLinesFromText(field.Caption + QStringLiteral(": ") + field.Value);
                ++summary.ValuesToNotes;
            }
        }
        // The moved values follow the entry's own note after one blank line; without a note of its
        // own they start it.
        if (!moved.isEmpty()) {
            if (!noteLines.isEmpty())
                noteLines << QString();
            noteLines << moved;
        }
        form.NoteLines = noteLines;
        if (saver.Save(form).Status != TAccountSaveStatus::EmptyName)
            ++summary.Profiles;
    }

    // The limit applies to the whole container as text, including what the vault held before, not
    // to the import alone. Zero or less means no limit.
    if (maxTextUnits > 0 && ContToString(result.Cont()).size() > maxTextUnits)
        throw TKestrovaError(getText(lang, TText::ImportTooLarge).arg(maxTextUnits));
    // This is the one place where vault changes, and it must stay behind the last check that can
    // throw.
    vault = std::move(result);
    return summary;
}
