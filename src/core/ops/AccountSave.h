// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Records.h"
#include "core/model/Vault.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The data side of the profile editor: what the page shows of a profile, how
// the page is written back into the container, the group template built from
// the captions, and the captions a new profile starts with. The page only
// copies texts between its boxes and these values.

// The editor has fifteen field rows.
inline constexpr int MaxFieldRows = 15;

// One field row of the editor: the caption box and the value box.
struct TFieldRow
{
    QString Caption;
    QString Text;
    // Where the row was shown from: its place among the profile's field
    // records, -1 for a row the page added. It follows the row when rows are
    // moved or deleted, so that what a record holds beyond its four fields
    // stays with the field; it is no part of what the row says.
    int Source = -1;

    friend bool operator==(const TFieldRow &a, const TFieldRow &b)
    {
        return a.Caption == b.Caption && a.Text == b.Text;
    }
};

// The content of the editor page.
struct TAccountForm
{
    int32_t AccountId = 0; // the profile on the page; 0 (or less) while a new one is made
    int32_t GroupId = 0;   // the chosen group of a new profile, else the group selected in the list's tree
    QString Name;          // the name box, as typed
    QList<TFieldRow> Rows; // the shown field rows from the top, empty ones included
    QStringList NoteLines; // the lines of the note box, see NoteLinesFromText

    friend bool operator==(const TAccountForm &, const TAccountForm &) = default;
};

// The lines of a note text as a multi-line box counts them: split at CR LF, LF
// or CR, and a last line that is empty (the text ends with a line break, or is
// empty) is not a line. "" gives no line, "abc\r\n" gives "abc".
QStringList NoteLinesFromText(const QString &text);

// The stored form of a note: every line followed by CR LF. No line gives "".
QString NoteTextFromLines(const QStringList &lines);

// The page for the profile accountId: its name, group, note lines and its
// fields in the order of cont.AccountData, at most fifteen. A profile that does
// not exist gives an empty page with no rows (AccountId stays as given).
TAccountForm LoadAccountForm(const TCont &cont, int32_t accountId);

// Whether leaving the editor with form on it would lose something: whether
// SaveAccountForm would store anything other than what is held already.
// Both sides are compared as the save stores them: separator characters
// removed, rows with caption and value both empty left out, at most fifteen
// rows, the note by its lines. So a row added and left empty, or a text typed
// and taken back, is no change. For a profile that exists, the held side is
// its name, note and first fifteen fields; for a new profile (form.AccountId 0
// or less, or a profile that no longer exists) it is the page it started with:
// no name, no note, and newCaptions with empty values.
bool AccountFormChanged(const TCont &cont, const TAccountForm &form, const QStringList &newCaptions = {});

enum class TAccountSaveStatus {
    Saved,      // the existing profile form.AccountId was written
    SavedAsNew, // a new profile was made: form.AccountId was 0, or named no live profile any more
    EmptyName,  // nothing changed: the name is empty (message 4)
};

struct TAccountSaveResult
{
    TAccountSaveStatus Status = TAccountSaveStatus::EmptyName;
    int32_t AccountId = 0; // the saved profile (CurAccountId after the save); 0 when nothing was saved
    int32_t GroupId = 0;   // its group (CurGroupId after the save): 0 for a profile without group
};

// Writes the page into the container.
//
// Every text is stored without the separator characters U+0019, U+001A and
// U+001B; a name that is empty after that is refused with EmptyName and the
// container stays as it was. The name is not trimmed: blanks only are a name.
//
// An existing profile keeps its Id and group and gets the name and the note.
// A new profile gets GetAccountId and, as group, form.GroupId when that names
// a live group other than the root, else 0 (no group). A profile id that no
// live profile has any more (the profile vanished while its page was open) is
// saved as a new profile: the page is not lost and nothing is written to
// records of other profiles.
//
// The fields: rows whose caption and value are both empty are skipped, and
// only the first fifteen rows are read. The rows take, in order, the places of
// the profile's first fifteen field records in cont.AccountData; rows beyond
// those are appended at the end, and records left over among those fifteen are
// freed in place. Each written row gets a fresh Id, counting up from
// GetAccountDataId one row after another. Field records beyond the fifteenth
// (only in files written by other programs; the page never shows them) stay
// untouched. A new profile never takes over existing field records.
//
// Throws TKestrovaError, with the container unchanged, when the ids would run
// past the largest 32-bit id.
// Where a new profile saved into the root goes: the editor leaves it without
// group (GroupId 0, listed under the root); kestrova-cli add gives it the
// root's id, as a move there does, so that it is made there in one change.
enum class TRootOfNew { NoGroup, RootGroup };
TAccountSaveResult SaveAccountForm(TVault &vault, const TAccountForm &form, TRootOfNew root = TRootOfNew::NoGroup);

// SaveAccountForm of many new profiles into one container in a row (an
// import), without a pass over the container for each: the ids are found
// once and counted on, and the groups are kept in a table. While a saver is
// in use, the container may change only by appending groups and by its
// saves.
class TNewAccountSaver
{
public:
    explicit TNewAccountSaver(TVault &vault);
    // SaveAccountForm(cont, form) for a form whose AccountId is 0: always a
    // new profile.
    TAccountSaveResult Save(const TAccountForm &form);

private:
    bool IsOwnGroup(int32_t groupId);

    TVault &m_vault;
    int32_t m_nextAccountId = 0; // 0: ask GetAccountId
    int32_t m_nextDataId = 0;    // 0: ask GetAccountDataId
    QSet<int32_t> m_groupIds;    // of the first m_groupsSeen groups
    qsizetype m_groupsSeen = 0;
};

// The template that the captions of the page make: the non-empty captions of
// the first fifteen rows, in order, joined by ";" and normalised by
// PrepareGroupTemplate. Separator characters are removed first.
QString BuildProfileTemplate(const QList<TFieldRow> &rows);

enum class TTemplateSaveStatus {
    Saved,         // the group GroupId got the template (message 6)
    NoGroup,       // no group to store it into (message 7); nothing changed
    GroupNotFound, // the group GroupId does not exist (any more); nothing changed
};

struct TTemplateSaveResult
{
    TTemplateSaveStatus Status = TTemplateSaveStatus::NoGroup;
    int32_t GroupId = 0; // the group chosen for the template (0 for NoGroup)
    QString Template;    // the template built from the captions
};

// Stores the captions of the page as a group template. The group is
// form.GroupId (the group selected in the list's tree, the root included);
// when that is 0 or less, it is the group of the profile form.AccountId. When
// that is 0 as well (a new profile without group), the result is NoGroup. The
// profile itself is not saved.
TTemplateSaveResult SaveProfileTemplate(TVault &vault, const TAccountForm &form);

// The captions a new profile in the group groupId starts with: the group's own
// template when it has one (not a parent's), else, while set3 is ticked, the
// text set3Edit1; each split at ";" with empty parts skipped, at most fifteen.
// groupId 0 or less and the root mean no group. An empty list means no row.
QStringList GetNewAccountCaptions(const TCont &cont, int32_t groupId, bool set3, const QString &set3Edit1);
