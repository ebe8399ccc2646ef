// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Records.h"
#include "core/model/Vault.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// Import of the exports of other password managers: each reader turns a file
// into plain entries, ApplyImport puts them into a container. Readers throw
// TKestrovaError, in the language given, for a file they cannot read.

struct TImportField
{
    QString Caption;
    QString Value;

    friend bool operator==(const TImportField &, const TImportField &) = default;
};

// One entry of the source: its group path (names from the top-level group
// down; empty for none), its title, its fields in order and its note.
struct TImportEntry
{
    QStringList GroupPath;
    QString Title;
    QList<TImportField> Fields;
    QString Note;

    friend bool operator==(const TImportEntry &, const TImportEntry &) = default;
};

// A group the source names by itself, also an empty one, with its template.
struct TImportGroup
{
    QStringList Path;
    QString Template;

    friend bool operator==(const TImportGroup &, const TImportGroup &) = default;
};

// What the entries of a source hold that a profile has no place for, left
// out and counted by kind.
struct TImportDropped
{
    int Tags = 0;            // entries with tags
    int Expiry = 0;          // entries with an expiry time
    int History = 0;         // earlier versions of entries
    int Icons = 0;           // entries with an icon of their own
    int PasswordHistory = 0; // earlier passwords of entries
    int Favourites = 0;      // entries marked as favourites
    int Reprompts = 0;       // entries that ask for the master password again

    friend bool operator==(const TImportDropped &, const TImportDropped &) = default;
};

struct TImportData
{
    QList<TImportEntry> Entries;
    QList<TImportGroup> Groups; // parents before children
    QStringList UnknownColumns; // CSV columns not recognised, taken as fields
    QStringList IgnoredColumns; // CSV columns of bookkeeping (favourite, type, times), left out
    int Attachments = 0;        // attachments the source holds, which a container cannot
    int RecycledEntries = 0;    // entries of the source's recycle bin, left out with its groups
    QString DroppedRoot{};      // the root group name a CSV put before every group path, taken off
    TImportDropped Dropped{};
};

// What the import leaves out or takes differently from the source, one line a
// kind, for the summary; empty when everything came in as it was.
QStringList ImportNotices(const TImportData &data, const QString &lang);

enum class TImportFormat {
    Auto,      // told by the content
    Csv,       // CSV of the common managers
    Bitwarden, // Bitwarden's unencrypted JSON export
    KeePass,   // KeePass 2 XML export
    Kestrova,  // our own JSON export
};

// The format named on a command line ("auto", "csv", "bitwarden", "keepass",
// "json"); false for an unknown name.
bool ImportFormatFromName(const QString &name, TImportFormat &format);

// The captions an import gives the standard fields of the sources, the
// caption of each one's role in lang (RoleCaption), so that the window and
// the CLI find them by it, and the name of an entry without title, in lang.
struct TImportCaptions
{
    QString Login;
    QString Password;
    QString Url;
    QString Otp;
    QString Untitled;
};
TImportCaptions ImportCaptionsFor(const QString &lang);

// The largest export read for an import (ReadSourceFile): more than the text
// of the largest container, in any encoding of an export, can hold.
inline constexpr int64_t MaxImportSourceSize = int64_t{256} * 1024 * 1024;

// Reads an export file. Auto tells the format by the content: "<" opens
// KeePass XML, "{" a JSON export (Bitwarden's holds "items", ours
// "kestrova-export"), anything else is CSV. The bytes are UTF-8.
TImportData ReadImport(const QByteArray &bytes, TImportFormat format, const QString &lang);

// KeePassXC's CSV, told by its header, starts every group path with the name
// of the database's root group: when every row does, that name is taken off
// and given as DroppedRoot.
TImportData ReadCsvImport(const QString &text, const QString &lang);
TImportData ReadBitwardenImport(const QByteArray &bytes, const QString &lang);
// The recycle bin the file names, with all below it, is left out and its
// entries counted as RecycledEntries.
TImportData ReadKeePassImport(const QByteArray &bytes, const QString &lang);
TImportData ReadKestrovaImport(const QByteArray &bytes, const QString &lang);

struct TImportSummary
{
    int Profiles = 0;      // profiles added
    int Groups = 0;        // groups created
    int ValuesToNotes = 0; // field values beyond the fifteenth, written into the note

    friend bool operator==(const TImportSummary &, const TImportSummary &) = default;
};

// Adds the entries to cont: every group path is created as needed below the
// root (existing groups of the same names are reused; a group template of the
// source is given to a group that has none), every entry becomes a
// new profile (SaveAccountForm, as the editor saves one) in its group, an
// entry without group a profile without group. The first fifteen fields
// become the profile's fields; the rest are appended to the note as
// "caption: value" lines after an empty line, never dropped. An entry
// without title is named untitled. Nothing is removed or changed in cont.
//
// When maxTextUnits is greater than 0 and the container text would then be
// longer (the ceiling of the compatible format), TKestrovaError says so and
// names the strong format as the way out; cont is then unchanged, as it is
// on any other error.
TImportSummary ApplyImport(TVault &vault, const TImportData &data, qsizetype maxTextUnits, const QString &lang);
