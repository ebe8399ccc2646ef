// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Records.h"
#include "core/model/Vault.h"
#include "core/model/VaultMeta.h"

#include <QList>
#include <QString>

// The merge of two copies of one vault (the same vault UUID) that were
// changed apart, on two devices or in two programs. Records are matched by
// UUID, never by id. Each part of a record (a profile's caption, note, group
// and each field by its place; a group's name, template and parent) is taken
// from the copy whose stamp of it is later, so a change made on one side only
// is always taken. When both copies changed one part since the newest version
// they share (found in the profiles' histories, else in base) to different
// values, that is a conflict: the later stamp wins, and each copy's version
// that lost a part goes into the profile's history marked Conflict. Every
// copy's version that differs from the merged one goes into the history, so
// nothing either side wrote is gone from both the profile and its history.
//
// A record's fate is decided by its latest event: an edit (Modified), a
// delete into the bin or a delete for good (the stamp of the delete). A
// delete before the other copy's last edit is undone and the record kept; a
// delete after it stands, and the bin entry then holds the merged content.
// A move of a group that would put it below itself is refused in favour of
// the earlier stamp: the later move is the one undone. Profiles new on both
// sides are two profiles. The merged container keeps the ids of ours and
// gives a record of theirs an id of its own where its id is taken.
//
// A field place that only one copy has is kept: a field added on one side
// stays, and one dropped from the end on one side comes back (a field
// dropped from the middle moves the later ones up, which restamps them, so
// that drop stands).
//
// The merge is symmetric (merge(A,B) and merge(B,A) hold the same records,
// contents and stamps), merge(A,A) is A, and merges in any grouping agree on
// every live record, bin entry and tombstone, with one exception: when one
// copy deleted a profile for good and another edited it later, it comes
// back, and whether what a third copy held of it in its bin joins it depends
// on whether that copy met the purge first. The history merges keep may hold
// versions of the merges between.

enum class TMergePart : uint8_t {
    Caption,
    Note,
    Group,
    Field,
};

// A part both copies changed to different values.
struct TMergeConflict
{
    TUuid Profile;
    QString Caption; // the profile's caption after the merge
    TMergePart Part = TMergePart::Caption;
    qsizetype Field = -1; // the field's place among the profile's fields (Part Field)
    QString FieldCaption; // its caption after the merge

    friend bool operator==(const TMergeConflict &, const TMergeConflict &) = default;
};

// What a merge did to ours, record by record (by UUID).
struct TMergeReport
{
    QList<TUuid> ProfilesAdded;    // live now and not before
    QList<TUuid> ProfilesChanged;  // live before and now, content changed
    QList<TUuid> ProfilesDeleted;  // live before, deleted now (bin or for good)
    QList<TUuid> ProfilesRestored; // a delete of either copy undone by the other copy's later edit
    QList<TUuid> GroupsAdded;
    QList<TUuid> GroupsChanged;
    QList<TUuid> GroupsDeleted;
    QList<TUuid> GroupsRestored;
    QList<TMergeConflict> Conflicts;

    // Whether the merge changed anything ours holds.
    bool ChangedOurs() const;
    // The profiles and groups added, changed, deleted and restored.
    qsizetype Changes() const;
};

// A merged container with the meta beside it, for TVault::Adopt. Its
// revision has no id yet and both copies' revisions as parents: the save
// that writes it gives it its id.
struct TMergeResult
{
    TCont Cont;
    TVaultMeta Meta;
    TMergeReport Report;
};

// Merges theirs into ours; base, when given, is a copy both came from.
// Throws TKestrovaError (TText::MergeOtherVault) when the two hold different
// vault UUIDs. historyPerProfile caps each profile's history (the oldest
// versions go first, the versions that lost a conflict of this merge last).
TMergeResult Merge(const TVault *base, const TVault &ours, const TVault &theirs,
                   int historyPerProfile = TVault::DefaultHistoryPerProfile);

// Merges another copy of the vault (its container and meta, as read from a
// file) into the open vault: ours takes the merged records (TVault::Adopt)
// when the merge changed anything, and stays as it is otherwise.
TMergeReport MergeInto(TVault &ours, TCont theirsCont, TVaultMeta theirsMeta, const TVault *base = nullptr);
