// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/HybridClock.h"
#include "core/model/Records.h"
#include "core/model/VaultMeta.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>

class TProfileEdit;

// An open vault: its container, kept as the exact image of the file, and what
// the vault knows of its records beside it (TVaultMeta), kept aligned with it
// entry for entry. It is the one place that knows the rules of the records:
//
// - a group or a profile is live while its Id is above 0 and deleted once its
//   Id is negated (the only two negations there are: deleting a group and
//   deleting a profile); a field entry is free when it names no profile;
// - the fields of a profile are the entries that name it (FieldOwner), in
//   the order of the field array;
// - a new id is the largest id (in absolute value) of any record of its kind
//   plus one, so the id of a deleted record is never given again;
// - every change stamps what it changed with the vault's hybrid clock, keeps
//   the version of a profile it replaces in that profile's history, and moves
//   Revision() on.
//
// Every change of the container goes through the methods here; Cont() and
// Meta() are for reading.
class TVault
{
public:
    static constexpr int DefaultHistoryPerProfile = 10;
    // History text of the whole vault (captions, notes, field captions and
    // values of every kept version), in UTF-16 code units.
    static constexpr qsizetype DefaultHistoryTotalUnits = qsizetype(8) * 1024 * 1024;
    // How long a tombstone is kept after its delete.
    static constexpr int TombstoneLifetimeDays = 180;
    static constexpr int64_t TombstoneLifetimeMillis = int64_t(TombstoneLifetimeDays) * 24 * 60 * 60 * 1000;

    // An empty container with only the root group (named rootName), a fresh
    // vault UUID.
    explicit TVault(const QString &rootName = QString());

    const TCont &Cont() const { return m_cont; }
    const TVaultMeta &Meta() const { return m_meta; }
    // Moves on at every change of the records or of what is kept of them:
    // every method that is not const, and every container taken or cleared,
    // except what only a save does (ContForWrite, PrepareSave), which
    // changes nothing a screen shows.
    uint64_t Revision() const { return m_revision; }

    THybridClock &Clock() { return m_clock; }
    const THybridClock &Clock() const { return m_clock; }

    // At most perProfile earlier versions per profile (0: none kept) and at
    // most totalUnits code units of history text over the whole vault; the
    // oldest versions go first. Applied at once and to every later change.
    void SetHistoryLimits(int perProfile, qsizetype totalUnits);
    int HistoryPerProfile() const { return m_historyPerProfile; }
    qsizetype HistoryTotalUnits() const { return m_historyTotalUnits; }
    // The code units of history text held now (bin entries' history included).
    qsizetype HistoryUnits() const { return m_historyUnits; }

    // ---- Taking and dropping a whole container ----

    // Takes a container read from a file with the meta read with it (an
    // empty meta for a file that stores none). Lists that are empty are made
    // up: each live group and profile gets a fresh UUID and Created = Modified
    // = now, each field in use the stamp now; so does a live record whose
    // UUID is null. A null vault UUID gets a fresh one. Every stamp of meta is
    // observed by the clock first. Throws TKestrovaError (the vault stays as
    // it was) when a list that is not empty is not as long as the container's
    // array it runs beside: the file is damaged.
    void Adopt(TCont cont, TVaultMeta meta = TVaultMeta());
    // An empty container with only the root group named rootName, an empty
    // meta with a fresh vault UUID.
    void Clear(const QString &rootName = QString());
    // Calls wipe on every text of the container and of the meta (to overwrite
    // it where it stands in memory), then Clear(rootName).
    void Wipe(void (*wipe)(QString &), const QString &rootName = QString());

    // ---- The state of a record ----

    static bool IsLive(const TGroup &group) { return group.Id > 0; }
    static bool IsLive(const TAccount &account) { return account.Id > 0; }
    static bool IsDeleted(const TGroup &group) { return group.Id < 0; }
    static bool IsDeleted(const TAccount &account) { return account.Id < 0; }
    static bool IsFree(const TAccountData &data) { return FieldOwner(data) == 0; }

    // ---- Lookups (through an index of ids kept up to date) ----

    // The first group (profile) entry whose Id is id, or -1. Deleted entries
    // are found by their negative id.
    qsizetype GroupIndex(int32_t id) const;
    qsizetype ProfileIndex(int32_t id) const;
    // Whether id names a live group (profile).
    bool IsLiveGroup(int32_t id) const { return id > 0 && GroupIndex(id) >= 0; }
    bool IsLiveProfile(int32_t id) const { return id > 0 && ProfileIndex(id) >= 0; }
    // The positions in Cont().AccountData of the fields of profile id, in
    // order; empty for an id that is not above 0.
    QList<qsizetype> FieldsOf(int32_t profileId) const;
    // The live group (profile) with that UUID, or -1.
    qsizetype GroupIndex(const TUuid &uuid) const;
    qsizetype ProfileIndex(const TUuid &uuid) const;

    // ---- New ids ----

    // The largest |Id| of any group plus one.
    int32_t NewGroupId() const { return GetGroupId(m_cont); }
    // The largest |Id| of any profile, or profile id a field names, plus one.
    int32_t NewProfileId() const { return GetAccountId(m_cont); }
    // The largest field Id plus one.
    int32_t NewFieldId() const { return GetAccountDataId(m_cont); }

    // ---- Groups ----

    // Appends group (its Id chosen by the caller: NewGroupId or above) with a
    // fresh UUID, created now; returns its index.
    qsizetype AppendGroup(TGroup group);
    // Gives the group at index that name and template; stamps it when they change.
    void SetGroupText(qsizetype index, const QString &name, const QString &templ);
    void SetGroupTemplate(qsizetype index, const QString &templ);
    // Gives the group at index the parent parentId and stamps the move; false
    // when it was there already. The caller keeps the tree free of cycles.
    bool SetGroupParent(qsizetype index, int32_t parentId);
    // Negates the Id of the live group at index and leaves a tombstone of it;
    // the record keeps its UUID, so what came from it can still name it.
    // Its profiles are not touched (see SetProfileGroup).
    void DeleteGroupAt(qsizetype index);
    // Swaps two group entries, records and meta alike.
    void SwapGroups(qsizetype a, qsizetype b);

    // ---- Profiles ----

    // A change of the live profile at index; see TProfileEdit.
    TProfileEdit EditProfile(qsizetype index);
    // Appends a new live profile with Id id (NewProfileId or above) in group
    // groupId, with a fresh UUID, created now, and returns its change.
    TProfileEdit NewProfile(int32_t id, int32_t groupId, const QString &caption = QString(),
                            const QString &note = QString());
    // Moves the profile at index to group groupId; false when it was there
    // already. A deleted record only has its link changed.
    bool SetProfileGroup(qsizetype index, int32_t groupId);
    // Deletes the live profile at index: negates its Id (the record stays),
    // frees its field entries in place, and puts all it held, its history
    // included, into the recycle bin with the delete's stamp.
    void DeleteProfile(qsizetype index);

    // What the profile at index holds now, as a version of its history would
    // hold it.
    TProfileVersion CurrentVersion(qsizetype index) const;
    const TRecordMeta &GroupMeta(qsizetype index) const { return m_meta.Groups[index]; }
    const TProfileMeta &ProfileMeta(qsizetype index) const { return m_meta.Profiles[index]; }
    // The stamp of the field entry at pos (null for a free entry).
    TStamp FieldStamp(qsizetype pos) const { return m_meta.Fields[pos]; }

    // Makes version n (0: the oldest) of the history of the profile at index
    // its current content, as a new version: what it holds now goes to its
    // history as any change's does. Its group comes back when that group is
    // still live (else it stays where it is). False when there is no such
    // version.
    bool RestoreVersion(qsizetype index, qsizetype n);

    // ---- The recycle bin and tombstones ----

    // The bin entry of the profile with that UUID, or -1.
    qsizetype BinIndex(const TUuid &uuid) const;
    // Brings the bin entry with that UUID back as a live profile with a new
    // id and its old UUID, fields and history, into its old group when that
    // group is live, else into no group (listed under the root). Returns the
    // new profile's index, -1 when the bin holds no such entry.
    qsizetype Restore(const TUuid &uuid);
    // Drops the bin entry (all entries) for good, each leaving a tombstone.
    bool Purge(const TUuid &uuid);
    void PurgeAll();
    // Drops the tombstones older than TombstoneLifetimeDays before nowMillis;
    // Revision() moves on only when one goes.
    void ExpireTombstones(int64_t nowMillis);

    // ---- Saving ----

    // The container for a file writer, which gives a container saved for the
    // first time its stamp (DateTime) and changes nothing else.
    TCont &ContForWrite() { return m_cont; }
    // The meta for the writer, which gives the save its revision (a new id
    // whose parent is the revision the vault was read or last written as) and
    // leaves it here once the file holds it (TVaultFile::Save).
    TVaultMeta &MetaForWrite()
    {
        m_uuidIndexValid = false;
        return m_meta;
    }

    // What a save does to the meta before it is written: the saving device's
    // entry in the devices table (named deviceName, added when missing)
    // stamped LastSaved, and the expired tombstones dropped.
    void PrepareSave(const QString &deviceName = QString());

private:
    friend class TProfileEdit;

    void Changed() { ++m_revision; }
    void DirtyIndex()
    {
        m_indexValid = false;
        m_uuidIndexValid = false;
    }
    void BuildUuidIndex() const;
    void BuildIndex() const;
    TRecordMeta FreshMeta();
    TProfileVersion VersionOf(qsizetype index) const;
    void PushHistory(QList<TProfileVersion> &history, TProfileVersion version);
    void TrimHistory();
    void RecountHistory();
    // Writes version's fields into the profile at index through edit.
    void WriteVersion(TProfileEdit &edit, const TProfileVersion &version);

    TCont m_cont;
    TVaultMeta m_meta;
    THybridClock m_clock;
    uint64_t m_revision = 0;
    int m_historyPerProfile = DefaultHistoryPerProfile;
    qsizetype m_historyTotalUnits = DefaultHistoryTotalUnits;
    qsizetype m_historyUnits = 0;

    mutable bool m_indexValid = false;
    mutable QHash<int32_t, qsizetype> m_groupIndex;
    mutable QHash<int32_t, qsizetype> m_profileIndex;
    mutable QHash<int32_t, QList<qsizetype>> m_fieldIndex;
    // The live groups and profiles by UUID, built at the first lookup by UUID.
    mutable bool m_uuidIndexValid = false;
    mutable QHash<TUuid, qsizetype> m_groupByUuid;
    mutable QHash<TUuid, qsizetype> m_profileByUuid;
};

// One change of one profile, begun by TVault::EditProfile or NewProfile and
// ended by Commit (or the destructor). It takes the version the profile held
// when it began; Commit compares what it holds then with it. When anything
// changed (name, note, group, a field), the version it replaces goes to the
// profile's history and its Modified is stamped; a field's stamp moves only
// when its caption or value changed. Fields are matched by their place among
// the profile's fields, not by their ids: the editor rewrites every id at each
// save, and rows keep their places (the n-th row writes the n-th field), so a
// place names the same field from one version to the next; a caption may be
// edited, and two fields may share one, so neither can be the key.
// No other change of the vault may be made while a change is open.
class TProfileEdit
{
public:
    TProfileEdit(TProfileEdit &&other) noexcept;
    TProfileEdit &operator=(TProfileEdit &&) = delete;
    TProfileEdit(const TProfileEdit &) = delete;
    TProfileEdit &operator=(const TProfileEdit &) = delete;
    ~TProfileEdit();

    qsizetype Index() const { return m_index; }
    const TAccount &Record() const { return m_vault->m_cont.Account[m_index]; }
    void SetCaption(const QString &caption);
    void SetNote(const QString &note);
    void SetGroup(int32_t groupId);

    // The positions of the profile's fields, in order (those appended included).
    const QList<qsizetype> &Fields() const { return m_fields; }
    // Rewrites the field at pos (one of Fields()) with a new id, caption and
    // value, and what the record holds beyond its four fields.
    void SetField(qsizetype pos, int32_t id, const QString &caption, const QString &text, TRecordRest rest);
    // Takes what the field at pos holds beyond its four fields.
    TRecordRest TakeRest(qsizetype pos);
    // Appends a field of the profile and returns its position.
    qsizetype AppendField(int32_t id, const QString &caption, const QString &text, TRecordRest rest = TRecordRest());
    // Frees the field at pos in place.
    void FreeField(qsizetype pos);

    // Stamps and records the change; later calls do nothing.
    void Commit();

private:
    friend class TVault;
    TProfileEdit(TVault &vault, qsizetype index, bool created);

    TVault *m_vault;
    qsizetype m_index;
    bool m_created;
    bool m_open = true;
    int32_t m_beforeGroupId = 0;
    TProfileVersion m_before;
    QList<qsizetype> m_fields;
};
