// SPDX-License-Identifier: GPL-3.0-or-later
#include "VaultMerge.h"

#include "core/base/Errors.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

// Merges two copies of one vault, record by record, into a new container with its meta data. Merge
// lets Take index each copy by UUID, merges the groups and breaks cycles among them, merges the
// profiles part by part with the later stamp winning, and only then gives out ids and writes
// everything down. That order matters, since profiles are written with the ids and fates of
// finished groups. The arrays of container and meta run in parallel, so each append to one needs
// its partner in the other. Merge leaves its inputs alone; MergeInto puts the result into ours.
// Hashing a stamp lets SharedVersion keep stamps in a set.
static size_t qHash(const TStamp &stamp, size_t seed = 0) noexcept
{
    return qHashMulti(seed, stamp.Time, stamp.Device);
}

namespace {

// ---- One copy of a record, apart from the ids of its container ----

enum class TFate : uint8_t {
    // The numbers are a ranking: MergeProfile compares them when two events have equal stamps, and
    // the higher one wins.
    Live = 0,
    Binned = 1, // in the recycle bin
    Purged = 2, // deleted for good: a tombstone only
};

// An Id of 0 means the field has none to keep, as for fields from the bin; TIds::Give then picks a
// free one.
struct TFieldState
{
    TFieldVersion Value;
    int32_t Id = 0;
    TRecordRest Rest;
};

// One shape for a live profile, a bin entry and a tombstone, so that any two can be merged. A
// purged one carries just its UUID and its Deleted stamp.
struct TProfileState
{
    TFate Fate = TFate::Live;
    TRecordMeta Record;
    TStamp Deleted;
    TUuid Group;
    QString Caption;
    QString Note;
    QList<TFieldState> Fields;
    QList<TProfileVersion> History;
    int32_t Id = 0;
    TRecordRest Rest;

    // The stamp of the event that decides its fate.
    TStamp Event() const { return Fate == TFate::Live ? Record.Modified : Deleted; }
    bool HasContent() const { return Fate != TFate::Purged; }
};

// Unlike a profile, a deleted group still has its record in the container, under a negative id. Id
// holds the number without the sign, and Live tells the two apart.
struct TGroupState
{
    bool Live = true;
    TRecordMeta Record;
    TStamp Deleted;
    QString Name;
    QString Template;
    TUuid Parent;
    int32_t Id = 0;
    TRecordRest Rest;

    TStamp Event() const { return Live ? Record.Modified : Deleted; }
};

// A copy of the vault by UUID. The live profiles are only indexed: most of
// them are the same on both sides, and are taken as they stand.
struct TCopy
{
    QList<TUuid> GroupOrder;
    QHash<TUuid, TGroupState> Groups;
    QHash<int32_t, TUuid> GroupUuid; // of each group id, deleted groups by their negative id
    QList<TUuid> ProfileOrder;
    QHash<TUuid, qsizetype> Live;         // the index of each live profile
    QHash<TUuid, TProfileState> Profiles; // the profiles in the bin or deleted for good

    bool Has(const TUuid &uuid) const { return Live.contains(uuid) || Profiles.contains(uuid); }
    TUuid GroupOf(int32_t id) const
    {
        // No group has such an id as a parent, so the root's parent comes out as a null UUID.
        if (id <= 0)
            return TUuid();
        // References hold the positive id even when the group is deleted. If group 7 is stored as
        // -7, the first lookup fails and the second one finds it.
        const auto live = GroupUuid.constFind(id);
        return live != GroupUuid.cend() ? *live : GroupUuid.value(-id);
    }
};

TProfileState LiveState(const TVault &vault, const TCopy &copy, qsizetype i)
{
    const TCont &cont = vault.Cont();
    const TAccount &account = cont.Account[i];
    const TProfileMeta &profile = vault.Meta().Profiles[i];
    TProfileState state;
    state.Record = profile.Record;
    state.Group = copy.GroupOf(account.GroupId);
    state.Caption = account.Caption;
    state.Note = account.Note;
    // The order of the fields has to be kept, as MergeContent pairs the fields of two copies by
    // their place.
    for (const qsizetype pos : vault.FieldsOf(account.Id)) {
        const TAccountData &data = cont.AccountData[pos];
        state.Fields.append(
            TFieldState{TFieldVersion{data.Caption, data.Text, vault.Meta().Fields[pos]}, data.Id, data.Rest});
    }
    state.History = profile.History;
    state.Id = account.Id;
    state.Rest = account.Rest;
    return state;
}

// The state of the profile uuid in copy, if it holds it.
std::optional<TProfileState> StateOf(const TVault &vault, const TCopy &copy, const TUuid &uuid)
{
    const auto live = copy.Live.constFind(uuid);
    if (live != copy.Live.cend())
        return LiveState(vault, copy, *live);
    const auto dead = copy.Profiles.constFind(uuid);
    if (dead != copy.Profiles.cend())
        return *dead;
    return std::nullopt;
}

// Whether two live profiles are one version: the same stamps throughout. A
// stamp names one write, so the same stamps hold the same values.
bool SameStamps(const TVault &a, qsizetype i, const TVault &b, qsizetype j)
{
    const TProfileMeta &pa = a.Meta().Profiles[i];
    const TProfileMeta &pb = b.Meta().Profiles[j];
    // The histories are compared by length and last stamp only. This is the quick test that lets
    // Merge pass over a profile without building its state.
    if (pa.Record != pb.Record || pa.History.size() != pb.History.size() ||
        (!pa.History.isEmpty() && pa.History.last().Modified != pb.History.last().Modified))
        return false;
    const QList<qsizetype> fa = a.FieldsOf(a.Cont().Account[i].Id);
    const QList<qsizetype> fb = b.FieldsOf(b.Cont().Account[j].Id);
    if (fa.size() != fb.size())
        return false;
    // Field by field at the same place, so the same fields in another order count as different.
    for (qsizetype k = 0; k < fa.size(); ++k) {
        if (a.Meta().Fields[fa[k]] != b.Meta().Fields[fb[k]])
            return false;
    }
    return true;
}

TStamp Part(const TStamp &part, const TRecordMeta &record)
{
    // A part without a stamp of its own counts as changed when the record was, so its value can be
    // weighed against a stamped part of the other copy.
    return part.IsNull() ? record.Modified : part;
}

TCopy Take(const TVault &vault)
{
    const TCont &cont = vault.Cont();
    const TVaultMeta &meta = vault.Meta();
    TCopy copy;
    QHash<TUuid, TStamp> groupDeletes;
    QHash<TUuid, TStamp> profileDeletes;
    // Several tombstones of one record shrink to the latest. Groups and profiles are kept apart,
    // as they are weighed against different records.
    for (const TTombstone &tombstone : meta.Tombstones) {
        QHash<TUuid, TStamp> &into = tombstone.Kind == TRecordKind::Group ? groupDeletes : profileDeletes;
        TStamp &stamp = into[tombstone.Uuid];
        stamp = std::max(stamp, tombstone.Deleted);
    }
    // The UUID of each group id, deleted groups included (the first entry of an id).
    for (qsizetype i = 0; i < cont.Group.size(); ++i) {
        const TUuid &uuid = meta.Groups[i].Uuid;
        if (!uuid.IsNull() && !copy.GroupUuid.contains(cont.Group[i].Id))
            copy.GroupUuid.insert(cont.Group[i].Id, uuid);
    }
    const auto groupOf = [&](int32_t id) { return copy.GroupOf(id); };
    // Needs a second loop, because a parent may stand after its child in the array and GroupOf
    // relies on the complete map.
    for (qsizetype i = 0; i < cont.Group.size(); ++i) {
        const TGroup &group = cont.Group[i];
        const TRecordMeta &record = meta.Groups[i];
        // Records without a UUID, or with one met before, cannot be matched and stay out of the
        // copy. Merge carries such groups of ours over by their position.
        if (record.Uuid.IsNull() || copy.Groups.contains(record.Uuid))
            continue;
        TGroupState state;
        state.Live = TVault::IsLive(group);
        state.Record = record;
        // A deleted group without a tombstone takes the stamp of its last change as the time of
        // its deletion.
        state.Deleted = state.Live ? TStamp() : groupDeletes.value(record.Uuid, record.Modified);
        state.Name = group.Name;
        state.Template = group.Template;
        state.Parent = groupOf(group.ParentId);
        state.Id = std::abs(group.Id);
        state.Rest = group.Rest;
        copy.GroupOrder.append(record.Uuid);
        copy.Groups.emplace(record.Uuid, std::move(state));
    }
    for (qsizetype i = 0; i < cont.Account.size(); ++i) {
        const TAccount &account = cont.Account[i];
        const TProfileMeta &profile = meta.Profiles[i];
        if (!TVault::IsLive(account) || profile.Record.Uuid.IsNull() || copy.Live.contains(profile.Record.Uuid))
            continue;
        // Only the index is noted; LiveState builds the full state later, for those profiles that
        // really need merging.
        copy.ProfileOrder.append(profile.Record.Uuid);
        copy.Live.insert(profile.Record.Uuid, i);
    }
    for (const TBinEntry &entry : meta.Bin) {
        // A live profile, or an earlier entry of the bin, takes precedence over this one.
        if (copy.Has(entry.Record.Uuid))
            continue;
        TProfileState state;
        state.Fate = TFate::Binned;
        state.Record = entry.Record;
        state.Deleted = entry.Deleted;
        state.Group = entry.Group;
        state.Caption = entry.Caption;
        state.Note = entry.Note;
        for (const TFieldVersion &field : entry.Fields)
            state.Fields.append(TFieldState{field, 0, {}});
        state.History = entry.History;
        copy.ProfileOrder.append(entry.Record.Uuid);
        copy.Profiles.emplace(entry.Record.Uuid, std::move(state));
    }
    // Tombstones come last, since each has to be weighed against the live record or bin entry
    // already found for its UUID.
    for (auto it = profileDeletes.cbegin(); it != profileDeletes.cend(); ++it) {
        const auto live = copy.Live.constFind(it.key());
        if (live != copy.Live.cend()) {
            // A tombstone beside a live record: the later of the two stands.
            if (meta.Profiles[*live].Record.Modified < it.value()) {
                // The UUID moves from one map to the other and already stands in ProfileOrder, so
                // it is not appended a second time.
                copy.Live.remove(it.key());
                TProfileState state;
                state.Fate = TFate::Purged;
                state.Record.Uuid = it.key();
                state.Deleted = it.value();
                copy.Profiles.emplace(it.key(), std::move(state));
            }
            continue;
        }
        auto known = copy.Profiles.find(it.key());
        if (known != copy.Profiles.end()) {
            // A tombstone beside a record: the later of the two stands.
            if (known->Event() < it.value()) {
                *known = TProfileState{};
                known->Fate = TFate::Purged;
                known->Record.Uuid = it.key();
                known->Deleted = it.value();
            }
            continue;
        }
        // Nothing is left of the profile here but its deletion. It is still recorded, so that the
        // deletion can win over a record the other copy holds.
        TProfileState state;
        state.Fate = TFate::Purged;
        state.Record.Uuid = it.key();
        state.Deleted = it.value();
        copy.ProfileOrder.append(it.key());
        copy.Profiles.emplace(it.key(), std::move(state));
    }
    return copy;
}

// ---- Merging one record ----

auto FieldKey(const TFieldVersion &field)
{
    // A tuple of references, so it is good only while field exists.
    return std::tie(field.Caption, field.Text);
}

// Lets SecondWins compare whole fields, by caption and then by text; the stamp is left out because
// SecondWins has already looked at it. It must stay declared before that template.
bool operator>(const TFieldVersion &a, const TFieldVersion &b)
{
    return FieldKey(a) > FieldKey(b);
}

// The later of two values of one part; equal stamps (which one device never
// gives to two values) are settled by the values, the same way from either side.
template <class T> bool SecondWins(const TStamp &a, const T &first, const TStamp &b, const T &second)
{
    if (a != b)
        return b > a;
    // With equal stamps "Mail" wins over "Bank", whichever copy comes first, so two devices that
    // merge the same copies agree. Equal values leave the first in place.
    return second > first;
}

bool SameField(const TFieldVersion &a, const TFieldVersion &b)
{
    // Stamps are ignored: a field written again with the same text is no difference and so no
    // conflict.
    return a.Caption == b.Caption && a.Text == b.Text;
}

// The Conflict mark is left to the caller, and field ids are not carried into the history.
TProfileVersion VersionOf(const TProfileState &state)
{
    TProfileVersion version;
    version.Modified = state.Record.Modified;
    version.Group = state.Group;
    version.Caption = state.Caption;
    version.Note = state.Note;
    for (const TFieldState &field : state.Fields)
        version.Fields.append(field.Value);
    return version;
}

bool SameContent(const TProfileState &a, const TProfileState &b)
{
    // Compares values without their stamps. MergeContent uses it to decide what goes into the
    // history, and Merge to decide whether a profile counts as changed.
    if (a.Caption != b.Caption || a.Note != b.Note || a.Group != b.Group || a.Fields.size() != b.Fields.size())
        return false;
    for (qsizetype k = 0; k < a.Fields.size(); ++k) {
        if (!SameField(a.Fields[k].Value, b.Fields[k].Value))
            return false;
    }
    return true;
}

// The newest version both copies hold (their current one or one of their
// history), by its stamp; a null stamp when they share none.
TStamp SharedVersion(const TProfileState &a, const TProfileState &b, const TProfileState *base)
{
    QSet<TStamp> known;
    known.reserve(a.History.size() + 1);
    // The current version counts as well: one copy may simply be an older state of the other,
    // which then has it in its history.
    known.insert(a.Record.Modified);
    for (const TProfileVersion &version : a.History)
        known.insert(version.Modified);
    TStamp shared;
    const auto consider = [&](const TStamp &stamp) {
        if (known.contains(stamp))
            shared = std::max(shared, stamp);
    };
    consider(b.Record.Modified);
    for (const TProfileVersion &version : b.History)
        consider(version.Modified);
    // The base can supply a shared version that the histories no longer hold, for example after
    // the cap removed it. It is left out when it is newer than either copy, as that copy cannot
    // then come from it.
    if (base && base->HasContent() && base->Record.Modified <= a.Record.Modified &&
        base->Record.Modified <= b.Record.Modified)
        shared = std::max(shared, base->Record.Modified);
    return shared;
}

auto VersionKey(const TProfileVersion &version)
{
    // The stamp comes first, so sorting by this key goes from old to new. The strings are held by
    // reference, so the versions must outlive the tuple.
    return std::make_tuple(version.Modified, std::cref(version.Caption), std::cref(version.Note), version.Group,
                           version.Fields.size());
}

bool VersionBefore(const TProfileVersion &a, const TProfileVersion &b)
{
    if (VersionKey(a) != VersionKey(b))
        return VersionKey(a) < VersionKey(b);
    // The number of fields is part of the key, so both versions have the same number here and k is
    // valid for each.
    for (qsizetype k = 0; k < a.Fields.size(); ++k) {
        if (a.Fields[k].Modified != b.Fields[k].Modified)
            return a.Fields[k].Modified < b.Fields[k].Modified;
        if (FieldKey(a.Fields[k]) != FieldKey(b.Fields[k]))
            return FieldKey(a.Fields[k]) < FieldKey(b.Fields[k]);
    }
    // Comes last, so that versions differing only in this mark end up side by side for
    // MergeHistory.
    return a.Conflict < b.Conflict;
}

bool SameVersion(const TProfileVersion &a, const TProfileVersion &b)
{
    // Conflict is left out, as MergeHistory joins that mark when it folds two equal versions into
    // one.
    return a.Modified == b.Modified && a.Group == b.Group && a.Caption == b.Caption && a.Note == b.Note &&
           a.Fields == b.Fields;
}

// The versions of both histories and those added, each once (a version met
// twice is a conflict's when either says so), oldest first, capped at limit
// with the conflicts of this merge kept longest.
QList<TProfileVersion> MergeHistory(QList<TProfileVersion> versions, int limit)
{
    std::sort(versions.begin(), versions.end(), VersionBefore);
    QList<TProfileVersion> merged;
    merged.reserve(versions.size());
    for (TProfileVersion &version : versions) {
        // After sorting, equal versions are neighbours, so a look at the last one kept is enough.
        if (!merged.isEmpty() && SameVersion(merged.last(), version)) {
            merged.last().Conflict = merged.last().Conflict || version.Conflict;
            continue;
        }
        merged.append(std::move(version));
    }
    qsizetype over = merged.size() - std::max(limit, 0);
    // Takes out the oldest versions without a conflict first. With a limit of 2 and the versions
    // 1, 2 (conflict), 3 and 4, it removes 1 and 3. The index stays put after a removal, because
    // the next version moves into its place.
    for (qsizetype i = 0; over > 0 && i < merged.size();) {
        if (!merged[i].Conflict) {
            merged.removeAt(i);
            --over;
        } else {
            ++i;
        }
    }
    // Only conflicts are left by now and there are still too many, so the oldest of them go.
    if (over > 0)
        merged.remove(0, over);
    return merged;
}

struct TContentMerge
{
    TProfileState Merged;
    QList<TMergeConflict> Conflicts;
};

// The content of two copies of one profile that both hold content.
TContentMerge MergeContent(const TProfileState &a, const TProfileState &b, const TProfileState *base, int limit)
{
    TContentMerge out;
    TProfileState &m = out.Merged;
    const TStamp shared = SharedVersion(a, b, base);
    bool aLost = false;
    bool bLost = false;
    QList<TMergeConflict> conflicts;
    // The captions are filled in at the end, since the merged ones are not known yet.
    const auto conflict = [&](TMergePart part, qsizetype field) {
        TMergeConflict c;
        c.Profile = a.Record.Uuid;
        c.Part = part;
        c.Field = field;
        conflicts.append(c);
    };
    // One part: b's value when its stamp is later. A conflict when both
    // changed since the version they share, to different values.
    const auto pick = [&](const auto &va, const TStamp &sa, const auto &vb, const TStamp &sb, bool differ,
                          TMergePart part, qsizetype field) {
        const bool second = SecondWins(sa, va, sb, vb);
        // Both sides must have changed after the shared version. With that at stamp 10, notes
        // changed at 12 and 15 conflict: the later one wins and the side of the other is marked as
        // having lost. With 8 and 15 only one side changed, and its value is simply taken.
        if (differ && sa > shared && sb > shared) {
            conflict(part, field);
            (second ? aLost : bLost) = true;
        }
        return second;
    };

    // Only a first value: MergeProfile sets Fate and Deleted afterwards. Id stays 0, as Merge
    // gives a live profile of ours its own id and any other a free one.
    m.Fate = a.Fate;
    m.Record.Uuid = a.Record.Uuid;
    m.Record.Created = std::min(a.Record.Created, b.Record.Created);
    m.Record.Modified = std::max(a.Record.Modified, b.Record.Modified);
    const TStamp aName = Part(a.Record.Parts.Name, a.Record), bName = Part(b.Record.Parts.Name, b.Record);
    const TStamp aText = Part(a.Record.Parts.Text, a.Record), bText = Part(b.Record.Parts.Text, b.Record);
    const TStamp aPlace = Part(a.Record.Parts.Place, a.Record), bPlace = Part(b.Record.Parts.Place, b.Record);
    // The place -1 marks a conflict about the profile itself rather than one of its fields.
    const bool caption = pick(a.Caption, aName, b.Caption, bName, a.Caption != b.Caption, TMergePart::Caption, -1);
    m.Caption = caption ? b.Caption : a.Caption;
    // Each merged part carries the later stamp, so merging the result with either source again
    // finds nothing newer there.
    m.Record.Parts.Name = std::max(aName, bName);
    const bool note = pick(a.Note, aText, b.Note, bText, a.Note != b.Note, TMergePart::Note, -1);
    m.Note = note ? b.Note : a.Note;
    m.Record.Parts.Text = std::max(aText, bText);
    const bool group = pick(a.Group, aPlace, b.Group, bPlace, a.Group != b.Group, TMergePart::Group, -1);
    m.Group = group ? b.Group : a.Group;
    m.Record.Parts.Place = std::max(aPlace, bPlace);
    // Rest has no stamp to compare, so that of a stands unless it is empty.
    m.Rest = a.Rest.Units().isEmpty() ? b.Rest : a.Rest;

    const qsizetype places = std::max(a.Fields.size(), b.Fields.size());
    for (qsizetype k = 0; k < places; ++k) {
        // Fields are matched by place, not by caption, so a renamed field still meets its
        // counterpart.
        if (k < a.Fields.size() && k < b.Fields.size()) {
            const TFieldState &fa = a.Fields[k];
            const TFieldState &fb = b.Fields[k];
            const bool second = pick(fa.Value, fa.Value.Modified, fb.Value, fb.Value.Modified,
                                     !SameField(fa.Value, fb.Value), TMergePart::Field, k);
            TFieldState field = second ? fb : fa;
            field.Value.Modified = std::max(fa.Value.Modified, fb.Value.Modified);
            // A winning field from the bin has no id and borrows that of its counterpart, so the
            // field keeps its number in the container.
            if (field.Id == 0)
                field.Id = second ? fa.Id : fb.Id;
            m.Fields.append(std::move(field));
            continue;
        }
        // A place only one copy has is kept: the other copy may not have
        // had it yet, or dropped it; keeping it loses nothing, and gives the
        // same fields whichever copies meet first.
        m.Fields.append(k < a.Fields.size() ? a.Fields[k] : b.Fields[k]);
    }

    // The copies the merge does not keep as they stand go into the history.
    QList<TProfileVersion> versions = a.History;
    versions.append(b.History);
    const auto keep = [&](const TProfileState &side, bool lost) {
        // A side equal to the result needs no copy in the history. If b only changed the note and
        // a nothing, the result equals b, and a's old state alone is added.
        if (SameContent(side, m))
            return;
        TProfileVersion version = VersionOf(side);
        // Set only for a side that lost a part to a conflict, which makes MergeHistory keep this
        // version longer than ordinary ones.
        version.Conflict = lost;
        versions.append(std::move(version));
    };
    keep(a, aLost);
    keep(b, bLost);
    m.History = MergeHistory(std::move(versions), limit);
    for (TMergeConflict &c : conflicts) {
        // The caption of the merged profile is used, which may come from the other side than the
        // value in conflict.
        c.Caption = m.Caption;
        if (c.Part == TMergePart::Field && c.Field < m.Fields.size())
            c.FieldCaption = m.Fields[c.Field].Value.Caption;
    }
    out.Conflicts = std::move(conflicts);
    return out;
}

// The merge of two copies of one profile; at least one is given.
TContentMerge MergeProfile(const TProfileState *a, const TProfileState *b, const TProfileState *base, int limit)
{
    // A profile found in one copy is taken as it is. Being absent is no deletion, as only a bin
    // entry or a tombstone says that.
    if (!a || !b) {
        TContentMerge out;
        out.Merged = a ? *a : *b;
        return out;
    }
    // The fate of the latest event; a tie goes to the later kind (a delete
    // over an edit, for good over the bin).
    const auto event = [](const TProfileState &s) { return std::make_pair(s.Event(), static_cast<int>(s.Fate)); };
    // An edit at stamp 20 against a move to the bin at 18 leaves the profile live; the other way
    // round it ends up in the bin.
    const TProfileState &last = event(*a) < event(*b) ? *b : *a;
    TContentMerge out;
    // Only the tombstone goes on; content and history of the other copy are dropped.
    if (last.Fate == TFate::Purged) {
        out.Merged = last;
        return out;
    }
    // One side is a tombstone, but not the later one, so last is the side that still has content.
    // There is nothing to merge it with.
    if (!a->HasContent() || !b->HasContent()) {
        out.Merged = last;
        return out;
    }
    // Also runs when one copy is in the bin or both are, so that edits made on either side are
    // kept whatever the fate.
    out = MergeContent(*a, *b, base, limit);
    out.Merged.Fate = last.Fate;
    out.Merged.Deleted = last.Fate == TFate::Binned ? std::max(a->Deleted, b->Deleted) : TStamp();
    return out;
}

TGroupState MergeGroup(const TGroupState *a, const TGroupState *b, std::optional<TUuid> &loserParent,
                       TStamp &loserPlace)
{
    if (!a || !b)
        return a ? *a : *b;
    // Starting from a means that its Id and Rest stay; the lines below settle the other members.
    TGroupState m = *a;
    // With equal stamps a deletion, ranked 1, wins over a live group, ranked 0.
    const auto event = [](const TGroupState &g) { return std::make_pair(g.Event(), g.Live ? 0 : 1); };
    const bool bLast = event(*a) < event(*b);
    m.Live = bLast ? b->Live : a->Live;
    m.Deleted = m.Live ? TStamp() : std::max(a->Deleted, b->Deleted);
    m.Record.Created = std::min(a->Record.Created, b->Record.Created);
    m.Record.Modified = std::max(a->Record.Modified, b->Record.Modified);
    const TStamp aName = Part(a->Record.Parts.Name, a->Record), bName = Part(b->Record.Parts.Name, b->Record);
    const TStamp aText = Part(a->Record.Parts.Text, a->Record), bText = Part(b->Record.Parts.Text, b->Record);
    const TStamp aPlace = Part(a->Record.Parts.Place, a->Record), bPlace = Part(b->Record.Parts.Place, b->Record);
    m.Name = SecondWins(aName, a->Name, bName, b->Name) ? b->Name : a->Name;
    m.Record.Parts.Name = std::max(aName, bName);
    m.Template = SecondWins(aText, a->Template, bText, b->Template) ? b->Template : a->Template;
    m.Record.Parts.Text = std::max(aText, bText);
    const bool parent = SecondWins(aPlace, a->Parent, bPlace, b->Parent);
    m.Parent = parent ? b->Parent : a->Parent;
    m.Record.Parts.Place = std::max(aPlace, bPlace);
    // The parent that lost is handed out because BreakCycles may need to return to it. Two moves
    // that are fine alone can make a circle together.
    if (a->Parent != b->Parent) {
        loserParent = parent ? a->Parent : b->Parent;
        loserPlace = parent ? aPlace : bPlace;
    }
    return m;
}

// Undoes the later move of each cycle of the tree: that group takes the
// parent the other copy gave it (with its stamp), or the root.
void BreakCycles(QHash<TUuid, TGroupState> &groups, const QHash<TUuid, std::pair<TUuid, TStamp>> &losers,
                 const TUuid &root)
{
    QList<TUuid> order = groups.keys();
    // The keys of a QHash come in no fixed order. Sorting them makes the choice of the cycle to
    // break the same on every device.
    std::sort(order.begin(), order.end());
    // Each group goes back to its other parent at most once; if it is in a cycle again, it goes to
    // the root. This keeps the loop from running forever.
    QSet<TUuid> undone;
    for (bool again = true; again;) {
        again = false;
        for (const TUuid &start : std::as_const(order)) {
            QList<TUuid> path;
            QSet<TUuid> seen;
            TUuid at = start;
            // Walks upwards until there is no parent, the parent is unknown, or a group comes up a
            // second time. Only the last of these is a cycle.
            while (!at.IsNull() && groups.contains(at) && !seen.contains(at)) {
                seen.insert(at);
                path.append(at);
                at = groups[at].Parent;
            }
            if (at.IsNull() || !seen.contains(at))
                continue;
            // A cycle from at: its latest move gives way.
            const qsizetype from = path.indexOf(at);
            TUuid latest = path[from];
            for (qsizetype i = from; i < path.size(); ++i) {
                const TGroupState &g = groups[path[i]];
                const TGroupState &best = groups[latest];
                // If A moved under B at stamp 5 and B under A at 7, B is the one to go back. Equal
                // stamps are settled by the greater UUID.
                if (std::make_pair(g.Record.Parts.Place, path[i]) > std::make_pair(best.Record.Parts.Place, latest))
                    latest = path[i];
            }
            TGroupState &g = groups[latest];
            const auto loser = losers.constFind(latest);
            if (loser != losers.cend() && !undone.contains(latest)) {
                g.Parent = loser->first;
                g.Record.Parts.Place = loser->second;
                undone.insert(latest);
            } else {
                // The root cannot stand under itself, so it loses its parent instead.
                g.Parent = latest == root ? TUuid() : root;
            }
            // A changed parent makes the paths walked so far stale, so the search starts over.
            again = true;
            break;
        }
    }
}

// ---- Ids of the merged container ----

// The ids taken, as bits up to a bound and in a set above it (a file may
// hold any id).
class TIds
{
public:
    // Bits for 16777216 ids take 2 MB. The set covers higher ids, so a single huge id in a file
    // does not call for a huge vector.
    static constexpr int32_t BitBound = 1 << 24;

    void Take(int32_t id)
    {
        // Deleted records have negative ids but still occupy their number.
        id = std::abs(id);
        if (id < BitBound) {
            if (static_cast<size_t>(id) >= m_bits.size())
                m_bits.resize(std::max(m_bits.size() * 2, static_cast<size_t>(id) + 1));
            m_bits[static_cast<size_t>(id)] = true;
        } else {
            m_used.insert(id);
        }
        // Stays above every id taken, so Give finds a free one without searching.
        m_next = std::max(m_next, id + 1);
    }
    // want when it is free, else the next id above every one taken.
    int32_t Give(int32_t want)
    {
        want = std::abs(want);
        // With 1, 2 and 5 taken, a wish for 3 is granted, while a wish for 2 gets 6. A wish of 0
        // means none and takes the next id as well.
        if (want <= 0 || Has(want))
            want = m_next;
        // Raises an error at the end of the range, before m_next could overflow.
        if (want == std::numeric_limits<int32_t>::max())
            throw TKestrovaError(TText::NoFreeFieldId);
        Take(want);
        return want;
    }
    bool Has(int32_t id) const
    {
        id = std::abs(id);
        if (id < BitBound)
            return static_cast<size_t>(id) < m_bits.size() && m_bits[static_cast<size_t>(id)];
        return m_used.contains(id);
    }

private:
    std::vector<bool> m_bits;
    QSet<int32_t> m_used;
    int32_t m_next = 1;
};

} // namespace

bool TMergeReport::ChangedOurs() const
{
    return Changes() > 0;
}

qsizetype TMergeReport::Changes() const
{
    // Conflicts are not counted, nor are changes to history, revision or devices; MergeInto
    // therefore compares the revisions separately.
    return ProfilesAdded.size() + ProfilesChanged.size() + ProfilesDeleted.size() + ProfilesRestored.size() +
           GroupsAdded.size() + GroupsChanged.size() + GroupsDeleted.size() + GroupsRestored.size();
}

TMergeResult Merge(const TVault *base, const TVault &ours, const TVault &theirs, int historyPerProfile)
{
    // Stamps and UUIDs of two different vaults have nothing to do with each other, so this is
    // refused before any work is done.
    if (ours.Meta().VaultUuid != theirs.Meta().VaultUuid)
        throw TKestrovaError(TText::MergeOtherVault);
    const TCopy a = Take(ours);
    const TCopy b = Take(theirs);
    // The base is optional and only helps SharedVersion tell a conflict from a change on one side.
    const std::optional<TCopy> o = base ? std::optional<TCopy>(Take(*base)) : std::nullopt;
    TMergeResult result;
    TMergeReport &report = result.Report;

    // ---- Groups ----
    QList<TUuid> groupOrder = a.GroupOrder;
    // Ours come first and in their order; those only theirs has follow.
    for (const TUuid &uuid : b.GroupOrder) {
        if (!a.Groups.contains(uuid))
            groupOrder.append(uuid);
    }
    QHash<TUuid, TGroupState> groups;
    groups.reserve(groupOrder.size());
    QHash<TUuid, std::pair<TUuid, TStamp>> losers;
    for (const TUuid &uuid : std::as_const(groupOrder)) {
        const auto ga = a.Groups.constFind(uuid);
        const auto gb = b.Groups.constFind(uuid);
        std::optional<TUuid> loser;
        TStamp loserPlace;
        TGroupState m = MergeGroup(ga == a.Groups.cend() ? nullptr : &*ga, gb == b.Groups.cend() ? nullptr : &*gb,
                                   loser, loserPlace);
        if (loser)
            losers.insert(uuid, {*loser, loserPlace});
        groups.emplace(uuid, std::move(m));
    }
    TUuid root;
    for (qsizetype i = 0; i < ours.Cont().Group.size(); ++i) {
        if (ours.Cont().Group[i].Id == RootGroupId)
            root = ours.Meta().Groups[i].Uuid;
    }
    // Has to wait until every group is merged, as a cycle can run through any of them, and has to
    // come before the report and the ids, which read the final parents.
    BreakCycles(groups, losers, root);
    for (const TUuid &uuid : std::as_const(groupOrder)) {
        const TGroupState &m = groups[uuid];
        const auto ga = a.Groups.constFind(uuid);
        if (ga == a.Groups.cend()) {
            // A group that arrives already deleted is not reported, since nothing visible changes
            // in ours.
            if (m.Live)
                report.GroupsAdded.append(uuid);
            continue;
        }
        const auto gb = b.Groups.constFind(uuid);
        // The three cases exclude each other. Restored also covers a group that was live in ours
        // all along but deleted in theirs, where our later change won.
        if (ga->Live && !m.Live)
            report.GroupsDeleted.append(uuid);
        else if (m.Live && (!ga->Live || (gb != b.Groups.cend() && !gb->Live)))
            report.GroupsRestored.append(uuid);
        else if (m.Live && (ga->Name != m.Name || ga->Template != m.Template || ga->Parent != m.Parent))
            report.GroupsChanged.append(uuid);
    }

    // ---- Profiles ----
    QList<TUuid> profileOrder = a.ProfileOrder;
    for (const TUuid &uuid : b.ProfileOrder) {
        if (!a.Has(uuid))
            profileOrder.append(uuid);
    }
    // Only the profiles that are not live in ours as the merge leaves them.
    QHash<TUuid, TProfileState> profiles;
    for (const TUuid &uuid : std::as_const(profileOrder)) {
        const qsizetype ia = a.Live.value(uuid, -1);
        if (ia >= 0) {
            const qsizetype ib = b.Live.value(uuid, -1);
            // Profiles that theirs does not know or holds in the same version are skipped and get
            // no entry in profiles. Further down, a missing entry means that the profile stays as
            // ours has it.
            if (!b.Has(uuid) || (ib >= 0 && SameStamps(ours, ia, theirs, ib)))
                continue;
        }
        const std::optional<TProfileState> pa = StateOf(ours, a, uuid);
        const std::optional<TProfileState> pb = StateOf(theirs, b, uuid);
        const std::optional<TProfileState> po = o ? StateOf(*base, *o, uuid) : std::nullopt;
        const TProfileState *baseState = po ? &*po : nullptr;
        const TProfileState *sa = pa ? &*pa : nullptr;
        const TProfileState *sb = pb ? &*pb : nullptr;
        TContentMerge m = MergeProfile(sa, sb, baseState, historyPerProfile);
        report.Conflicts.append(m.Conflicts);
        const bool live = m.Merged.Fate == TFate::Live;
        if (!sa) {
            // As with groups, a profile that arrives in the bin or as a tombstone is not reported
            // as added.
            if (live)
                report.ProfilesAdded.append(uuid);
        } else if (sa->Fate == TFate::Live && !live) {
            report.ProfilesDeleted.append(uuid);
        } else if (live && (sa->Fate != TFate::Live || (sb && sb->Fate != TFate::Live))) {
            report.ProfilesRestored.append(uuid);
        } else if (live && !SameContent(*sa, m.Merged)) {
            report.ProfilesChanged.append(uuid);
        }
        profiles.emplace(uuid, std::move(m.Merged));
    }

    // ---- The merged container ----
    const TCont &ca = ours.Cont();
    const TCont &cb = theirs.Cont();
    TCont &cont = result.Cont;
    TVaultMeta &meta = result.Meta;
    cont.DateTime = ca.DateTime;
    cont.Rest = ca.Rest;
    cont.GroupId = std::max(ca.GroupId, cb.GroupId);
    cont.AccountId = std::max(ca.AccountId, cb.AccountId);
    cont.AccountDataId = std::max(ca.AccountDataId, cb.AccountDataId);

    // Groups: ours keep their ids; a group of theirs keeps its own unless taken.
    TIds groupIds;
    // All ids of ours are taken first, deleted groups included, so that no group of theirs can
    // claim one.
    for (const TGroup &group : ca.Group)
        groupIds.Take(group.Id);
    QHash<TUuid, int32_t> groupId;
    for (const TUuid &uuid : std::as_const(groupOrder)) {
        const auto ga = a.Groups.constFind(uuid);
        // If theirs has a group 4 and ours uses 4 for another one, theirs gets the next id above
        // all those taken. The map is used for every later reference, so parents and profiles
        // follow.
        groupId.insert(uuid, ga != a.Groups.cend() ? ga->Id : groupIds.Give(groups[uuid].Id));
    }
    // Ours' records without identity stay as they are, where they are.
    QHash<TUuid, qsizetype> oursAt;
    for (qsizetype i = 0; i < ca.Group.size(); ++i) {
        const TUuid &uuid = ours.Meta().Groups[i].Uuid;
        // Take left these out, so there is no merged state of their own to write.
        if (uuid.IsNull() || oursAt.contains(uuid)) {
            cont.Group.append(ca.Group[i]);
            meta.Groups.append(ours.Meta().Groups[i]);
            continue;
        }
        oursAt.insert(uuid, i);
        const TGroupState &m = groups[uuid];
        const int32_t id = groupId[uuid];
        // The sign of the id marks a deleted group. The parent is filled in by a loop below, once
        // all groups are written.
        cont.Group.append(TGroup{m.Live ? id : -id, 0, m.Name, m.Template, false, m.Rest});
        meta.Groups.append(m.Record);
    }
    for (const TUuid &uuid : std::as_const(groupOrder)) {
        if (a.Groups.contains(uuid))
            continue;
        const TGroupState &m = groups[uuid];
        const int32_t id = groupId[uuid];
        cont.Group.append(TGroup{m.Live ? id : -id, 0, m.Name, m.Template, false, m.Rest});
        meta.Groups.append(m.Record);
    }
    const int32_t rootId = root.IsNull() ? 0 : groupId.value(root, 0);
    // Gives 0 for a group that is deleted or unknown; ids in use start at 1, so 0 is free to mean
    // none.
    const auto liveGroupId = [&](const TUuid &uuid) {
        const auto g = groups.constFind(uuid);
        return g != groups.cend() && g->Live ? groupId.value(uuid) : 0;
    };
    for (qsizetype i = 0; i < cont.Group.size(); ++i) {
        const TUuid &uuid = meta.Groups[i].Uuid;
        const auto g = groups.constFind(uuid);
        if (uuid.IsNull() || g == groups.cend()) {
            continue;
        }
        if (uuid == root) {
            cont.Group[i].ParentId = 0;
            continue;
        }
        // A live group below a deleted one stands below the root.
        const int32_t parent = liveGroupId(g->Parent);
        // A live group must hang from a live one, so it falls back to the root, or to RootGroupId
        // when ours has no root with a UUID. A deleted group keeps its parent even if that is
        // deleted too.
        if (g->Live)
            cont.Group[i].ParentId = parent > 0 ? parent : (rootId > 0 ? rootId : RootGroupId);
        else
            cont.Group[i].ParentId = groupId.value(g->Parent, 0);
    }

    // Profiles and their fields.
    TIds profileIds;
    for (const TAccount &account : ca.Account)
        profileIds.Take(account.Id);
    // Ids that only field rows mention are taken as well. Otherwise a new profile could get such
    // an id and be given fields that were never its own.
    for (const TAccountData &data : ca.AccountData) {
        if (data.AccountId > 0)
            profileIds.Take(data.AccountId);
    }
    TIds fieldIds;
    // Writes a profile and its fields with their meta entries in step. If the group of the profile
    // is not live, the profile is written with group 0.
    const auto appendLive = [&](const TProfileState &m, int32_t id) {
        const int32_t group = liveGroupId(m.Group);
        cont.Account.append(TAccount{id, group, m.Caption, m.Note, m.Rest});
        TProfileMeta profile{m.Record, m.History};
        meta.Profiles.append(std::move(profile));
        for (const TFieldState &field : m.Fields) {
            // No field id is taken beforehand, so the first field to ask keeps its number and a
            // later one with the same number gets a new one.
            const int32_t fieldId = fieldIds.Give(field.Id);
            cont.AccountData.append(TAccountData{fieldId, id, field.Value.Caption, field.Value.Text, field.Rest});
            meta.Fields.append(field.Value.Modified);
        }
    };
    cont.Account.reserve(ca.Account.size());
    cont.AccountData.reserve(ca.AccountData.size());
    meta.Profiles.reserve(ca.Account.size());
    meta.Fields.reserve(ca.AccountData.size());
    for (qsizetype i = 0; i < ca.Account.size(); ++i) {
        const TAccount &account = ca.Account[i];
        const TUuid &uuid = ours.Meta().Profiles[i].Record.Uuid;
        if (!TVault::IsLive(account) || uuid.IsNull() || a.Live.value(uuid, -1) != i) {
            // A deleted record keeps its id from being given again.
            if (TVault::IsDeleted(account)) {
                // Its fields are not copied; the empty meta entry keeps the two arrays aligned.
                cont.Account.append(TAccount{account.Id, account.GroupId, account.Caption, account.Note, account.Rest});
                meta.Profiles.append(TProfileMeta{});
            }
            continue;
        }
        const auto merged = profiles.constFind(uuid);
        // The shortcut taken above: neither side has anything to merge, so the record is copied.
        // Its group still goes through liveGroupId, since the merge may have deleted that group.
        if (merged == profiles.cend()) {
            // As ours holds it.
            cont.Account.append(TAccount{account.Id, liveGroupId(a.GroupOf(account.GroupId)), account.Caption,
                                         account.Note, account.Rest});
            meta.Profiles.append(ours.Meta().Profiles[i]);
            for (const qsizetype pos : ours.FieldsOf(account.Id)) {
                const TAccountData &data = ca.AccountData[pos];
                // The ids go through Give here too, so that fields written later cannot take the
                // same ones.
                cont.AccountData.append(
                    TAccountData{fieldIds.Give(data.Id), account.Id, data.Caption, data.Text, data.Rest});
                meta.Fields.append(ours.Meta().Fields[pos]);
            }
            continue;
        }
        const TProfileState &m = *merged;
        if (m.Fate == TFate::Live) {
            appendLive(m, account.Id);
        } else {
            // The profile was live in ours and is now binned or purged. Its negated id keeps the
            // number occupied, its fields are left out, and the bin or a tombstone below records
            // what became of it.
            cont.Account.append(TAccount{-account.Id, account.GroupId, account.Caption, account.Note, account.Rest});
            meta.Profiles.append(TProfileMeta{});
        }
    }
    for (const TUuid &uuid : std::as_const(profileOrder)) {
        // Profiles live in ours were written by the loop above. Those left are new from theirs or
        // come back from the bin or a deletion.
        if (a.Live.contains(uuid))
            continue;
        const TProfileState &m = profiles[uuid];
        // Tries the id the profile had in its copy first; a profile from the bin has 0 and gets a
        // free one.
        if (m.Fate == TFate::Live)
            appendLive(m, profileIds.Give(m.Id));
    }
    Q_UNUSED(cb);

    // The bin, the tombstones.
    meta.VaultUuid = ours.Meta().VaultUuid;
    QSet<TUuid> liveGroups;
    for (const TUuid &uuid : std::as_const(groupOrder)) {
        const TGroupState &m = groups[uuid];
        if (m.Live)
            liveGroups.insert(uuid);
        else
            meta.Tombstones.append(TTombstone{uuid, TRecordKind::Group, m.Deleted});
    }
    for (const TUuid &uuid : std::as_const(profileOrder)) {
        // For a profile skipped above this makes an empty state, whose Fate is Live by default, so
        // neither branch below applies to it. That default has to stay.
        const TProfileState &m = profiles[uuid];
        if (m.Fate == TFate::Binned) {
            TBinEntry entry;
            entry.Record = m.Record;
            entry.Deleted = m.Deleted;
            entry.Group = m.Group;
            entry.Caption = m.Caption;
            entry.Note = m.Note;
            for (const TFieldState &field : m.Fields)
                entry.Fields.append(field.Value);
            entry.History = m.History;
            meta.Bin.append(std::move(entry));
        } else if (m.Fate == TFate::Purged) {
            meta.Tombstones.append(TTombstone{uuid, TRecordKind::Profile, m.Deleted});
        }
    }
    // Tombstones of groups that no copy holds a record of stay.
    QHash<TUuid, TStamp> otherStones;
    for (const TVaultMeta *side : {&ours.Meta(), &theirs.Meta()}) {
        for (const TTombstone &t : side->Tombstones) {
            // Profile tombstones need no such care, as Take turns them into states that went
            // through the merge.
            if (t.Kind != TRecordKind::Group || groups.contains(t.Uuid))
                continue;
            TStamp &stamp = otherStones[t.Uuid];
            stamp = std::max(stamp, t.Deleted);
        }
    }
    for (auto it = otherStones.cbegin(); it != otherStones.cend(); ++it)
        meta.Tombstones.append(TTombstone{it.key(), TRecordKind::Group, it.value()});

    // The revision: none of its own yet, made from both.
    meta.Revision = TRevision{};
    for (const TRevision *side : {&ours.Meta().Revision, &theirs.Meta().Revision}) {
        // A copy with a saved revision is one parent. A copy without an Id is itself an unsaved
        // merge, so its parents stand in for it: R1 on one side and an unsaved merge of R1 and R2
        // on the other give R1 and R2.
        if (!side->Id.IsNull()) {
            if (!meta.Revision.Parents.contains(side->Id))
                meta.Revision.Parents.append(side->Id);
        } else {
            for (const TUuid &parent : side->Parents) {
                if (!meta.Revision.Parents.contains(parent))
                    meta.Revision.Parents.append(parent);
            }
        }
    }
    // Sorted, so that the same two revisions give an equal list whichever copy was ours.
    std::sort(meta.Revision.Parents.begin(), meta.Revision.Parents.end());
    // If both copies are at the same revision there is nothing to join; keeping it lets MergeInto
    // see that nothing changed.
    if (ours.Meta().Revision == theirs.Meta().Revision)
        meta.Revision = ours.Meta().Revision;

    // The devices: each once, with its latest save.
    meta.Devices = ours.Meta().Devices;
    for (const TDevice &device : theirs.Meta().Devices) {
        // Devices are matched by Id, and the entry with the later save replaces the other as a
        // whole.
        const auto known =
            std::find_if(meta.Devices.begin(), meta.Devices.end(), [&](const TDevice &d) { return d.Id == device.Id; });
        if (known == meta.Devices.end())
            meta.Devices.append(device);
        else if (known->LastSaved < device.LastSaved)
            *known = device;
    }
    meta.Unknown = ours.Meta().Unknown;
    return result;
}

TMergeReport MergeInto(TVault &ours, TCont theirsCont, TVaultMeta theirsMeta, const TVault *base)
{
    TVault theirs;
    // Theirs is put into a vault of its own because Merge needs the lookups of TVault, such as
    // FieldsOf.
    theirs.Adopt(std::move(theirsCont), std::move(theirsMeta));
    TMergeResult merged = Merge(base, ours, theirs, ours.HistoryPerProfile());
    // A changed revision is reason enough to take the result even when no record of ours changed.
    // Without it, ours would not remember that theirs has already been merged in.
    if (merged.Report.ChangedOurs() || merged.Meta.Revision != ours.Meta().Revision)
        ours.Adopt(std::move(merged.Cont), std::move(merged.Meta));
    return merged.Report;
}
