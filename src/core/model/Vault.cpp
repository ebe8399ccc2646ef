// SPDX-License-Identifier: GPL-3.0-or-later
#include "Vault.h"

#include "core/base/Errors.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Counts the text of one version in UTF-16 code units, the measure the history limit is held in;
// stamps and the group UUID add nothing. A caption of 4, a note of 6 and one field of 5 + 8 give
// 23.
qsizetype Units(const TProfileVersion &version)
{
    qsizetype units = version.Caption.size() + version.Note.size();
    for (const TFieldVersion &field : version.Fields)
        units += field.Caption.size() + field.Text.size();
    return units;
}

qsizetype Units(const QList<TProfileVersion> &history)
{
    qsizetype units = 0;
    for (const TProfileVersion &version : history)
        units += Units(version);
    return units;
}

// Takes in the version's own stamp and those of its fields, which may be older than it because an
// unchanged field keeps its stamp from one version to the next.
void ObserveVersion(THybridClock &clock, const TProfileVersion &version)
{
    clock.Observe(version.Modified);
    for (const TFieldVersion &field : version.Fields)
        clock.Observe(field.Modified);
}

void ObserveRecord(THybridClock &clock, const TRecordMeta &record)
{
    clock.Observe(record.Created);
    clock.Observe(record.Modified);
    clock.Observe(record.Parts.Name);
    clock.Observe(record.Parts.Text);
    clock.Observe(record.Parts.Place);
}

// A record read without the stamps of its parts: its Modified stands for
// each, and keeps standing for those a change leaves as they were.
void FillParts(TRecordMeta &record)
{
    // Has to run before Modified is moved on, since a null part copies the value Modified has at
    // that moment. With Modified at 5 and null parts, a rename at 9 must end with Name at 9 and
    // Text and Place at 5; filling afterwards would date all three to 9.
    for (TStamp *part : {&record.Parts.Name, &record.Parts.Text, &record.Parts.Place}) {
        if (part->IsNull())
            *part = record.Modified;
    }
}

// Goes through every place in the meta where a stamp is kept, the recycle bin and its histories
// included. A new kind of stamp added to TVaultMeta has to be added here too, or the clock could
// hand out stamps that do not come after it.
void ObserveAll(THybridClock &clock, const TVaultMeta &meta)
{
    for (const TRecordMeta &group : meta.Groups)
        ObserveRecord(clock, group);
    for (const TProfileMeta &profile : meta.Profiles) {
        ObserveRecord(clock, profile.Record);
        for (const TProfileVersion &version : profile.History)
            ObserveVersion(clock, version);
    }
    for (const TStamp &field : meta.Fields)
        clock.Observe(field);
    for (const TBinEntry &entry : meta.Bin) {
        ObserveRecord(clock, entry.Record);
        clock.Observe(entry.Deleted);
        for (const TFieldVersion &field : entry.Fields)
            clock.Observe(field.Modified);
        for (const TProfileVersion &version : entry.History)
            ObserveVersion(clock, version);
    }
    for (const TTombstone &tombstone : meta.Tombstones)
        clock.Observe(tombstone.Deleted);
    for (const TDevice &device : meta.Devices)
        clock.Observe(device.LastSaved);
}

// A list of meta that runs beside an array of the container: empty (made up
// afresh) or exactly as long.
void CheckLength(qsizetype metaSize, qsizetype recordCount)
{
    // Beside 5 records, a list of 0 or of 5 passes and one of 4 throws. Later code uses one index
    // for both arrays, so a shorter list would be read past its end.
    if (metaSize != 0 && metaSize != recordCount)
        throw TKestrovaError(TText::VaultMetaMismatch, {QString::number(metaSize), QString::number(recordCount)});
}

// Takes the texts one by one rather than a version, because a bin entry holds the same texts in a
// type of its own and is wiped through here as well.
void WipeVersionTexts(void (*wipe)(QString &), QString &caption, QString &note, QList<TFieldVersion> &fields)
{
    wipe(caption);
    wipe(note);
    for (TFieldVersion &field : fields) {
        wipe(field.Caption);
        wipe(field.Text);
    }
}

// Keeps the first entry of each id.
void Remember(QHash<int32_t, qsizetype> &index, int32_t id, qsizetype at)
{
    // Callers pass entries in ascending order of position, so a duplicate id keeps its lowest
    // position, as a search from the front would give.
    if (!index.contains(id))
        index.insert(id, at);
}

} // namespace

TVault::TVault(const QString &rootName)
{
    Clear(rootName);
}

// Draws the clock once and uses that stamp throughout, so a new record starts with Created,
// Modified and its three part stamps equal.
TRecordMeta TVault::FreshMeta()
{
    const TStamp now = m_clock.Now();
    return TRecordMeta{TUuid::Generate(), now, now, TPartStamps{now, now, now}};
}

void TVault::SetHistoryLimits(int perProfile, qsizetype totalUnits)
{
    // A negative limit counts as 0, which keeps no history at all.
    m_historyPerProfile = std::max(perProfile, 0);
    m_historyTotalUnits = std::max<qsizetype>(totalUnits, 0);
    const auto cap = [this](QList<TProfileVersion> &history) {
        // Histories run oldest first, so the surplus is cut from the front: with 13 versions and a
        // limit of 10, the first 3 go.
        if (history.size() > m_historyPerProfile)
            history.remove(0, history.size() - m_historyPerProfile);
    };
    for (TProfileMeta &profile : m_meta.Profiles)
        cap(profile.History);
    for (TBinEntry &entry : m_meta.Bin)
        cap(entry.History);
    // The cuts above do not adjust the running total, so it is counted afresh before TrimHistory
    // compares it with the new limit.
    RecountHistory();
    TrimHistory();
    Changed();
}

void TVault::Adopt(TCont cont, TVaultMeta meta)
{
    // The three checks come before any member is touched, the clock included, so a throw here
    // leaves the vault as it was.
    CheckLength(meta.Groups.size(), cont.Group.size());
    CheckLength(meta.Profiles.size(), cont.Account.size());
    CheckLength(meta.Fields.size(), cont.AccountData.size());

    // The stamps of the file are observed before now is drawn, so that what is made up below is
    // stamped after everything the file already holds.
    ObserveAll(m_clock, meta);
    const TStamp now = m_clock.Now();
    // The identities made up are drawn in one go: a large file has many.
    qsizetype wanted = 0;
    // The two counting loops must test the same conditions as the filling loops below, because
    // fresh() takes one UUID per call from a list of exactly this length. The isEmpty() test comes
    // first since an empty list cannot be indexed.
    for (qsizetype i = 0; i < cont.Group.size(); ++i)
        wanted += IsLive(cont.Group[i]) && (meta.Groups.isEmpty() || meta.Groups[i].Uuid.IsNull());
    for (qsizetype i = 0; i < cont.Account.size(); ++i)
        wanted += IsLive(cont.Account[i]) && (meta.Profiles.isEmpty() || meta.Profiles[i].Record.Uuid.IsNull());
    const QList<TUuid> uuids = TUuid::Generate(wanted);
    qsizetype drawn = 0;
    const auto fresh = [&] { return TRecordMeta{uuids[drawn++], now, now, TPartStamps{now, now, now}}; };
    // An empty list grows here to the length of its array, and its new entries have null UUIDs, so
    // the loop treats them like stored entries without one. Deleted groups are given no identity.
    meta.Groups.resize(cont.Group.size());
    for (qsizetype i = 0; i < cont.Group.size(); ++i) {
        if (IsLive(cont.Group[i]) && meta.Groups[i].Uuid.IsNull())
            meta.Groups[i] = fresh();
    }
    meta.Profiles.resize(cont.Account.size());
    for (qsizetype i = 0; i < cont.Account.size(); ++i) {
        if (IsLive(cont.Account[i]) && meta.Profiles[i].Record.Uuid.IsNull())
            meta.Profiles[i].Record = fresh();
    }
    meta.Fields.resize(cont.AccountData.size());
    for (qsizetype i = 0; i < cont.AccountData.size(); ++i) {
        // Free entries keep a null stamp; only a field that names a profile is given one.
        if (!IsFree(cont.AccountData[i]) && meta.Fields[i].IsNull())
            meta.Fields[i] = now;
    }
    if (meta.VaultUuid.IsNull())
        meta.VaultUuid = TUuid::Generate();

    // From here on the vault itself changes. The indexes and the history total still describe the
    // old container, so both are dropped or recounted before the limit is applied to what was
    // read.
    m_cont = std::move(cont);
    m_meta = std::move(meta);
    DirtyIndex();
    RecountHistory();
    TrimHistory();
    Changed();
}

void TVault::Clear(const QString &rootName)
{
    ClearCont(m_cont, rootName);
    m_meta = TVaultMeta{};
    m_meta.VaultUuid = TUuid::Generate();
    // The meta of the root group, the one record ClearCont leaves, which keeps the two group
    // arrays the same length. The clock is not reset, so stamps go on from those of the container
    // just dropped.
    m_meta.Groups.append(FreshMeta());
    m_historyUnits = 0;
    DirtyIndex();
    Changed();
}

// Works on the strings where they stand and only then calls Clear, which drops the lists holding
// them; after that there would be nothing left to reach.
void TVault::Wipe(void (*wipe)(QString &), const QString &rootName)
{
    WipeContTexts(m_cont, wipe);
    for (TProfileMeta &profile : m_meta.Profiles) {
        for (TProfileVersion &version : profile.History)
            WipeVersionTexts(wipe, version.Caption, version.Note, version.Fields);
    }
    for (TBinEntry &entry : m_meta.Bin) {
        WipeVersionTexts(wipe, entry.Caption, entry.Note, entry.Fields);
        for (TProfileVersion &version : entry.History)
            WipeVersionTexts(wipe, version.Caption, version.Note, version.Fields);
    }
    for (TDevice &device : m_meta.Devices)
        wipe(device.Name);
    Clear(rootName);
}

// Fills the id lookups on first use after DirtyIndex. It is const and the maps are mutable, so a
// plain lookup can trigger it; the cost is one pass over each array, paid again after every call
// that dirties the index.
void TVault::BuildIndex() const
{
    if (m_indexValid)
        return;
    m_groupIndex.clear();
    m_profileIndex.clear();
    m_fieldIndex.clear();
    m_groupIndex.reserve(m_cont.Group.size());
    m_profileIndex.reserve(m_cont.Account.size());
    // Reserved by the number of profiles, not fields, because the map holds one list per profile.
    m_fieldIndex.reserve(m_cont.Account.size());
    for (qsizetype i = 0; i < m_cont.Group.size(); ++i)
        Remember(m_groupIndex, m_cont.Group[i].Id, i);
    for (qsizetype i = 0; i < m_cont.Account.size(); ++i)
        Remember(m_profileIndex, m_cont.Account[i].Id, i);
    for (qsizetype i = 0; i < m_cont.AccountData.size(); ++i) {
        // Free entries have owner 0 and are left out. Going through the array in order gives each
        // profile's list its field order, which the matching of fields by place in TProfileEdit
        // relies on.
        if (const int32_t owner = FieldOwner(m_cont.AccountData[i]))
            m_fieldIndex[owner].append(i);
    }
    m_indexValid = true;
}

qsizetype TVault::GroupIndex(int32_t id) const
{
    BuildIndex();
    return m_groupIndex.value(id, -1);
}

qsizetype TVault::ProfileIndex(int32_t id) const
{
    BuildIndex();
    return m_profileIndex.value(id, -1);
}

QList<qsizetype> TVault::FieldsOf(int32_t profileId) const
{
    if (profileId <= 0)
        return {};
    // Returns a list of its own, so a caller may free the fields it walks through while the index
    // changes.
    BuildIndex();
    return m_fieldIndex.value(profileId);
}

// Kept apart from BuildIndex with a flag of its own, so lookups by id do not pay for it. It reads
// the meta at the container's positions and needs the two to be aligned.
void TVault::BuildUuidIndex() const
{
    if (m_uuidIndexValid)
        return;
    m_groupByUuid.clear();
    m_profileByUuid.clear();
    // The first live entry with a UUID is the one found, as a scan would find it.
    for (qsizetype i = 0; i < m_cont.Group.size(); ++i) {
        if (IsLive(m_cont.Group[i]) && !m_meta.Groups[i].Uuid.IsNull())
            if (!m_groupByUuid.contains(m_meta.Groups[i].Uuid))
                m_groupByUuid.insert(m_meta.Groups[i].Uuid, i);
    }
    for (qsizetype i = 0; i < m_cont.Account.size(); ++i) {
        if (IsLive(m_cont.Account[i]) && !m_meta.Profiles[i].Record.Uuid.IsNull())
            if (!m_profileByUuid.contains(m_meta.Profiles[i].Record.Uuid))
                m_profileByUuid.insert(m_meta.Profiles[i].Record.Uuid, i);
    }
    m_uuidIndexValid = true;
}

qsizetype TVault::GroupIndex(const TUuid &uuid) const
{
    if (uuid.IsNull())
        return -1;
    BuildUuidIndex();
    return m_groupByUuid.value(uuid, -1);
}

qsizetype TVault::ProfileIndex(const TUuid &uuid) const
{
    if (uuid.IsNull())
        return -1;
    BuildUuidIndex();
    return m_profileByUuid.value(uuid, -1);
}

qsizetype TVault::AppendGroup(TGroup group)
{
    // Read before the group is moved into the array.
    const int32_t id = group.Id;
    m_cont.Group.append(std::move(group));
    m_meta.Groups.append(IsLive(m_cont.Group.last()) ? FreshMeta() : TRecordMeta{});
    const qsizetype index = m_cont.Group.size() - 1;
    // A valid index is extended rather than dropped, so a long run of appends mixed with lookups
    // does not rebuild it each time. An index that is not valid is left alone and picks the group
    // up when it is next built.
    if (m_indexValid)
        Remember(m_groupIndex, id, index);
    if (m_uuidIndexValid && IsLive(m_cont.Group[index]))
        if (!m_groupByUuid.contains(m_meta.Groups[index].Uuid))
            m_groupByUuid.insert(m_meta.Groups[index].Uuid, index);
    Changed();
    return index;
}

void TVault::SetGroupText(qsizetype index, const QString &name, const QString &templ)
{
    TGroup &group = m_cont.Group[index];
    if (group.Name != name || group.Template != templ) {
        // One stamp serves the whole change: if both texts differ, Name, Text and Modified are
        // equal. The comparisons below must come before the assignments, or no part would ever be
        // seen to differ.
        const TStamp now = m_clock.Now();
        TRecordMeta &meta = m_meta.Groups[index];
        FillParts(meta);
        if (group.Name != name)
            meta.Parts.Name = now;
        if (group.Template != templ)
            meta.Parts.Text = now;
        group.Name = name;
        group.Template = templ;
        meta.Modified = now;
    }
    Changed();
}

bool TVault::SetGroupParent(qsizetype index, int32_t parentId)
{
    TGroup &group = m_cont.Group[index];
    if (group.ParentId == parentId)
        return false;
    group.ParentId = parentId;
    const TStamp now = m_clock.Now();
    // Fills null parts from the old Modified, so a move does not make the name and the template
    // look newly changed.
    FillParts(m_meta.Groups[index]);
    m_meta.Groups[index].Parts.Place = now;
    m_meta.Groups[index].Modified = now;
    Changed();
    return true;
}

void TVault::SetGroupTemplate(qsizetype index, const QString &templ)
{
    // Hands the group its own name back, so only the template can differ and the name's stamp
    // stays.
    SetGroupText(index, m_cont.Group[index].Name, templ);
}

void TVault::DeleteGroupAt(qsizetype index)
{
    TGroup &group = m_cont.Group[index];
    if (!IsLive(group))
        return;
    const TStamp now = m_clock.Now();
    if (!m_meta.Groups[index].Uuid.IsNull())
        m_meta.Tombstones.append(TTombstone{m_meta.Groups[index].Uuid, TRecordKind::Group, now});
    // The record stays, name and all, and so does who it was: the bin still
    // names the group its profiles came from.
    FillParts(m_meta.Groups[index]);
    // Only Modified moves on; the part stamps, filled just above, still tell when the name,
    // template and place were last set.
    m_meta.Groups[index].Modified = now;
    // Profiles still naming the old positive id no longer find a group through GroupIndex, so
    // VersionOf then records a null group for them.
    group.Id = -group.Id;
    DirtyIndex();
    Changed();
}

void TVault::SwapGroups(qsizetype a, qsizetype b)
{
    m_cont.Group.swapItemsAt(a, b);
    // Records and meta are paired by position alone, so both arrays must be swapped together; the
    // indexes hold positions and go stale.
    m_meta.Groups.swapItemsAt(a, b);
    DirtyIndex();
    Changed();
}

TProfileEdit TVault::EditProfile(qsizetype index)
{
    Q_ASSERT(index >= 0 && index < m_cont.Account.size() && IsLive(m_cont.Account[index]));
    return TProfileEdit(*this, index, false);
}

// Appends the record and its meta together and returns an open edit marked as created. Such an
// edit takes no earlier version, so texts and fields set through it before Commit count as part of
// the creation and leave no history.
TProfileEdit TVault::NewProfile(int32_t id, int32_t groupId, const QString &caption, const QString &note)
{
    Q_ASSERT(id > 0);
    m_cont.Account.append(TAccount{id, groupId, caption, note});
    m_meta.Profiles.append(TProfileMeta{FreshMeta(), {}});
    const qsizetype index = m_cont.Account.size() - 1;
    if (m_indexValid)
        Remember(m_profileIndex, id, index);
    if (m_uuidIndexValid)
        if (!m_profileByUuid.contains(m_meta.Profiles[index].Record.Uuid))
            m_profileByUuid.insert(m_meta.Profiles[index].Record.Uuid, index);
    Changed();
    return TProfileEdit(*this, index, true);
}

bool TVault::SetProfileGroup(qsizetype index, int32_t groupId)
{
    TAccount &account = m_cont.Account[index];
    if (account.GroupId == groupId)
        return false;
    if (!IsLive(account)) {
        // A deleted record keeps no meta; its group link is all there is.
        account.GroupId = groupId;
        Changed();
        return true;
    }
    // The edit commits when it goes out of scope at the return, which stamps the move and puts the
    // replaced version into the history.
    TProfileEdit edit = EditProfile(index);
    edit.SetGroup(groupId);
    return true;
}

// Copies the profile as it stands, with its fields in order and each one's stamp. The group is
// noted by UUID, not id, so it can be matched later whatever its id; it is null when the profile
// is in no group or its group is not live.
TProfileVersion TVault::VersionOf(qsizetype index) const
{
    const TAccount &account = m_cont.Account[index];
    TProfileVersion version;
    version.Modified = m_meta.Profiles[index].Record.Modified;
    if (account.GroupId > 0) {
        const qsizetype group = GroupIndex(account.GroupId);
        if (group >= 0)
            version.Group = m_meta.Groups[group].Uuid;
    }
    version.Caption = account.Caption;
    version.Note = account.Note;
    for (const qsizetype pos : FieldsOf(account.Id)) {
        const TAccountData &data = m_cont.AccountData[pos];
        version.Fields.append(TFieldVersion{data.Caption, data.Text, m_meta.Fields[pos]});
    }
    return version;
}

TProfileVersion TVault::CurrentVersion(qsizetype index) const
{
    return VersionOf(index);
}

void TVault::DeleteProfile(qsizetype index)
{
    TAccount &account = m_cont.Account[index];
    if (!IsLive(account))
        return;
    // Taken while the profile is still live: the fields are found by its positive Id and their
    // texts are cleared below.
    TProfileVersion held = VersionOf(index);
    TProfileMeta &meta = m_meta.Profiles[index];
    TBinEntry entry;
    entry.Record = meta.Record;
    entry.Deleted = m_clock.Now();
    entry.Group = held.Group;
    entry.Caption = std::move(held.Caption);
    entry.Note = std::move(held.Note);
    entry.Fields = std::move(held.Fields);
    // The history moves into the bin with its texts, so the running total stays right without a
    // change: bin histories count too.
    entry.History = std::move(meta.History);
    meta = TProfileMeta{};

    // Must come before the Id is negated, since FieldsOf returns nothing for a negative id. The
    // entries are emptied in place, so the positions of other profiles' fields do not shift.
    for (const qsizetype pos : FieldsOf(account.Id)) {
        FreeAccountData(m_cont.AccountData[pos]);
        m_meta.Fields[pos] = TStamp{};
    }
    account.Id = -account.Id;
    m_meta.Bin.append(std::move(entry));
    DirtyIndex();
    Changed();
}

// Adds one version and enforces both limits: first the number for this profile, then the text of
// the whole vault. With a limit of 10 and 10 versions held, the new one makes 11 and the oldest
// goes.
void TVault::PushHistory(QList<TProfileVersion> &history, TProfileVersion version)
{
    if (m_historyPerProfile <= 0)
        return;
    // Counted before the move, which may leave the version's texts empty.
    m_historyUnits += Units(version);
    history.append(std::move(version));
    while (history.size() > m_historyPerProfile) {
        m_historyUnits -= Units(history.first());
        history.removeFirst();
    }
    TrimHistory();
}

void TVault::RecountHistory()
{
    m_historyUnits = 0;
    for (const TProfileMeta &profile : std::as_const(m_meta.Profiles))
        m_historyUnits += Units(profile.History);
    for (const TBinEntry &entry : std::as_const(m_meta.Bin))
        m_historyUnits += Units(entry.History);
}

void TVault::TrimHistory()
{
    // Each pass drops one version and looks again, because the next oldest may belong to another
    // profile. With a limit of 100 and 130 held, dropping versions of 20 and then 15 ends at 95.
    while (m_historyUnits > m_historyTotalUnits) {
        // The oldest version of the whole vault: each history is oldest first.
        QList<TProfileVersion> *oldest = nullptr;
        const auto consider = [&oldest](QList<TProfileVersion> &history) {
            // Comparing first entries is enough, as each history is oldest first. On equal stamps
            // the one met first stays chosen, so profiles go before bin entries.
            if (!history.isEmpty() && (!oldest || history.first().Modified < oldest->first().Modified))
                oldest = &history;
        };
        for (TProfileMeta &profile : m_meta.Profiles)
            consider(profile.History);
        for (TBinEntry &entry : m_meta.Bin)
            consider(entry.History);
        if (!oldest)
            break;
        m_historyUnits -= Units(oldest->first());
        oldest->removeFirst();
    }
}

void TVault::WriteVersion(TProfileEdit &edit, const TProfileVersion &version)
{
    // A copy, because AppendField and FreeField change the edit's own list while the loops below
    // still need the positions it had at the start.
    const QList<qsizetype> positions = edit.Fields();
    const qsizetype count = version.Fields.size();
    const int32_t firstId = count > 0 ? NewFieldId() : 0;
    // Checks that the last id, firstId + count - 1, still fits. With 3 fields and firstId one
    // below the maximum, the third id would be one too large, so this throws. Subtracting on the
    // right keeps the test itself from overflowing.
    if (count > 0 && firstId > std::numeric_limits<int32_t>::max() - (count - 1))
        throw TKestrovaError(TText::NoFreeFieldId);
    for (qsizetype k = 0; k < count; ++k) {
        const TFieldVersion &field = version.Fields[k];
        const int32_t id = firstId + static_cast<int32_t>(k);
        if (k < positions.size())
            edit.SetField(positions[k], id, field.Caption, field.Text, edit.TakeRest(positions[k]));
        else
            edit.AppendField(id, field.Caption, field.Text);
    }
    // Places beyond the version's length are freed: restoring 2 fields over 3 rewrites the first
    // two and frees the third.
    for (qsizetype k = count; k < positions.size(); ++k)
        edit.FreeField(positions[k]);
}

bool TVault::RestoreVersion(qsizetype index, qsizetype n)
{
    if (index < 0 || index >= m_cont.Account.size() || !IsLive(m_cont.Account[index]))
        return false;
    const QList<TProfileVersion> &history = m_meta.Profiles[index].History;
    if (n < 0 || n >= history.size())
        return false;
    // A copy, because Commit adds to this same history and may drop its oldest entries, the one
    // being restored among them.
    const TProfileVersion version = history[n];
    TProfileEdit edit = EditProfile(index);
    edit.SetCaption(version.Caption);
    edit.SetNote(version.Note);
    if (version.Group.IsNull()) {
        edit.SetGroup(0);
    } else {
        const qsizetype group = GroupIndex(version.Group);
        if (group >= 0)
            edit.SetGroup(m_cont.Group[group].Id);
    }
    WriteVersion(edit, version);
    // Fields whose caption and text equal those held before keep their current stamps, and the
    // others are stamped now; the stamps stored in the version are not brought back. If the
    // version matches the current content, no history entry is added.
    edit.Commit();
    return true;
}

qsizetype TVault::BinIndex(const TUuid &uuid) const
{
    for (qsizetype i = 0; i < m_meta.Bin.size(); ++i) {
        if (m_meta.Bin[i].Record.Uuid == uuid)
            return i;
    }
    return -1;
}

qsizetype TVault::Restore(const TUuid &uuid)
{
    const qsizetype at = BinIndex(uuid);
    if (at < 0)
        return -1;
    // Every id is settled before anything changes.
    const int32_t id = NewProfileId();
    const qsizetype count = m_meta.Bin[at].Fields.size();
    const int32_t firstId = count > 0 ? NewFieldId() : 0;
    if (count > 0 && firstId > std::numeric_limits<int32_t>::max() - (count - 1))
        throw TKestrovaError(TText::NoFreeFieldId);

    TBinEntry entry = m_meta.Bin.takeAt(at);
    // Gives -1 for a null UUID as well as for a group no longer live; both lead to group id 0.
    const qsizetype group = GroupIndex(entry.Group);
    const int32_t groupId = group >= 0 ? m_cont.Group[group].Id : 0;
    m_cont.Account.append(TAccount{id, groupId, std::move(entry.Caption), std::move(entry.Note)});
    TRecordMeta record = entry.Record;
    // Null parts take the Modified from before the delete, so coming back moves only Modified and
    // not the stamps of name, text and place.
    FillParts(record);
    record.Modified = m_clock.Now();
    // The history comes back from the bin to the profile and stays in the running total, so
    // m_historyUnits is not touched.
    m_meta.Profiles.append(TProfileMeta{record, std::move(entry.History)});
    const qsizetype index = m_cont.Account.size() - 1;
    for (qsizetype k = 0; k < count; ++k) {
        TFieldVersion &field = entry.Fields[k];
        m_cont.AccountData.append(
            TAccountData{firstId + static_cast<int32_t>(k), id, std::move(field.Caption), std::move(field.Text)});
        // Fields keep the stamps they had when the profile was deleted; one without a stamp takes
        // that of the restore.
        m_meta.Fields.append(field.Modified.IsNull() ? record.Modified : field.Modified);
    }
    DirtyIndex();
    Changed();
    return index;
}

bool TVault::Purge(const TUuid &uuid)
{
    const qsizetype at = BinIndex(uuid);
    if (at < 0)
        return false;
    // Read before the entry is removed, since its history leaves the vault with it and the total
    // must drop by that much.
    m_historyUnits -= Units(m_meta.Bin[at].History);
    m_meta.Bin.removeAt(at);
    m_meta.Tombstones.append(TTombstone{uuid, TRecordKind::Profile, m_clock.Now()});
    Changed();
    return true;
}

void TVault::PurgeAll()
{
    while (!m_meta.Bin.isEmpty())
        Purge(m_meta.Bin.first().Record.Uuid);
    Changed();
}

void TVault::ExpireTombstones(int64_t nowMillis)
{
    const int64_t oldest = nowMillis - TombstoneLifetimeMillis;
    // A tombstone exactly at the age limit of 15,552,000,000 ms (180 days) stays; one a
    // millisecond older goes. removeIf returns how many went, so the revision moves only when that
    // is not 0.
    if (m_meta.Tombstones.removeIf(
            [oldest](const TTombstone &tombstone) { return tombstone.Deleted.Millis() < oldest; }))
        Changed();
}

void TVault::PrepareSave(const QString &deviceName)
{
    const TStamp now = m_clock.Now();
    ExpireTombstones(now.Millis());
    const auto device = std::find_if(m_meta.Devices.begin(), m_meta.Devices.end(),
                                     [this](const TDevice &known) { return known.Id == m_clock.Device(); });
    if (device == m_meta.Devices.end()) {
        m_meta.Devices.append(TDevice{m_clock.Device(), now, deviceName});
    } else {
        device->LastSaved = now;
        // An empty name leaves the one already stored, so a save that gives no name does not erase
        // it.
        if (!deviceName.isEmpty())
            device->Name = deviceName;
    }
}

// ---- TProfileEdit ----

TProfileEdit::TProfileEdit(TVault &vault, qsizetype index, bool created)
    : m_vault(&vault), m_index(index), m_created(created)
{
    // A new profile has nothing to go back to; Commit tests m_created before it would use
    // m_before.
    if (!created)
        m_before = vault.VersionOf(index);
    // The raw id is kept beside the version, which holds only a UUID and cannot tell two ids apart
    // when neither names a live group.
    m_beforeGroupId = vault.m_cont.Account[index].GroupId;
    m_fields = vault.FieldsOf(vault.m_cont.Account[index].Id);
}

TProfileEdit::TProfileEdit(TProfileEdit &&other) noexcept
    : m_vault(other.m_vault), m_index(other.m_index), m_created(other.m_created), m_open(other.m_open),
      m_beforeGroupId(other.m_beforeGroupId), m_before(std::move(other.m_before)), m_fields(std::move(other.m_fields))
{
    // Closes the edit moved from, so its destructor does not commit; the one moved to carries the
    // change on and commits it once.
    other.m_open = false;
}

TProfileEdit::~TProfileEdit()
{
    Commit();
}

void TProfileEdit::SetCaption(const QString &caption)
{
    // Writes straight into the container, so a lookup sees the new text before Commit. Stamps,
    // history and the revision wait for Commit, and there is no way to abandon an edit.
    m_vault->m_cont.Account[m_index].Caption = caption;
}

void TProfileEdit::SetNote(const QString &note)
{
    m_vault->m_cont.Account[m_index].Note = note;
}

void TProfileEdit::SetGroup(int32_t groupId)
{
    m_vault->m_cont.Account[m_index].GroupId = groupId;
}

void TProfileEdit::SetField(qsizetype pos, int32_t id, const QString &caption, const QString &text, TRecordRest rest)
{
    Q_ASSERT(m_fields.contains(pos));
    TAccountData &data = m_vault->m_cont.AccountData[pos];
    // The field's stamp is left alone here, as only Commit can tell whether the caption or text
    // differs from before.
    data.Id = id;
    data.Caption = caption;
    data.Text = text;
    data.Rest = std::move(rest);
}

TRecordRest TProfileEdit::TakeRest(qsizetype pos)
{
    Q_ASSERT(m_fields.contains(pos));
    return std::move(m_vault->m_cont.AccountData[pos].Rest);
}

qsizetype TProfileEdit::AppendField(int32_t id, const QString &caption, const QString &text, TRecordRest rest)
{
    TVault &vault = *m_vault;
    const int32_t owner = vault.m_cont.Account[m_index].Id;
    vault.m_cont.AccountData.append(TAccountData{id, owner, caption, text, std::move(rest)});
    // A null stamp that holds the place until Commit sets the real one; it keeps the stamps as
    // long as the field array.
    vault.m_meta.Fields.append(TStamp{});
    const qsizetype pos = vault.m_cont.AccountData.size() - 1;
    m_fields.append(pos);
    // A new entry goes at the end of the array, so adding it at the end of the owner's list keeps
    // that list in field order.
    if (vault.m_indexValid)
        vault.m_fieldIndex[owner].append(pos);
    return pos;
}

void TProfileEdit::FreeField(qsizetype pos)
{
    Q_ASSERT(m_fields.contains(pos));
    TVault &vault = *m_vault;
    FreeAccountData(vault.m_cont.AccountData[pos]);
    // The entry and its stamp stay in their arrays, so other positions held by this edit or the
    // index remain right.
    vault.m_meta.Fields[pos] = TStamp{};
    m_fields.removeOne(pos);
    if (vault.m_indexValid)
        vault.m_fieldIndex[vault.m_cont.Account[m_index].Id].removeOne(pos);
}

// Compares the content with m_before and settles stamps and history accordingly. The revision
// moves on at each first call, even when nothing turns out to have changed.
void TProfileEdit::Commit()
{
    if (!m_open)
        return;
    m_open = false;
    TVault &vault = *m_vault;
    TProfileMeta &meta = vault.m_meta.Profiles[m_index];
    vault.Changed();

    if (m_created) {
        // Fields of a new profile take its creation stamp, so all parts of it share one moment.
        for (const qsizetype pos : std::as_const(m_fields))
            vault.m_meta.Fields[pos] = meta.Record.Created;
        return;
    }

    const TAccount &account = vault.m_cont.Account[m_index];
    TProfileVersion after = vault.VersionOf(m_index);
    const auto sameField = [](const TFieldVersion &a, const TFieldVersion &b) {
        return a.Caption == b.Caption && a.Text == b.Text;
    };
    // The sizes are compared before std::equal, which walks both lists by the length of the first.
    // Stamps are not compared: a field freed and appended again with the same texts is no change.
    const bool changed = after.Caption != m_before.Caption || after.Note != m_before.Note ||
                         after.Group != m_before.Group || after.Fields.size() != m_before.Fields.size() ||
                         !std::equal(after.Fields.cbegin(), after.Fields.cend(), m_before.Fields.cbegin(), sameField);
    // A group that is gone names no UUID; a move between two such ids is a change all the same.
    if (!changed && account.GroupId == m_beforeGroupId) {
        // Nothing the profile holds changed; the fields keep their stamps.
        for (qsizetype k = 0; k < m_fields.size() && k < m_before.Fields.size(); ++k)
            vault.m_meta.Fields[m_fields[k]] = m_before.Fields[k].Modified;
        return;
    }
    const TStamp now = vault.m_clock.Now();
    for (qsizetype k = 0; k < m_fields.size(); ++k) {
        // With fields a, b, c and b freed, place 1 now holds c and is compared with b, so c is
        // stamped now although its own texts did not change.
        const bool same = k < m_before.Fields.size() && sameField(after.Fields[k], m_before.Fields[k]);
        vault.m_meta.Fields[m_fields[k]] = same ? m_before.Fields[k].Modified : now;
    }
    // Comes before Modified is set, so parts without a stamp take the old value; only those that
    // differ below move to now.
    FillParts(meta.Record);
    meta.Record.Modified = now;
    if (after.Caption != m_before.Caption)
        meta.Record.Parts.Name = now;
    if (after.Note != m_before.Note)
        meta.Record.Parts.Text = now;
    if (after.Group != m_before.Group || account.GroupId != m_beforeGroupId)
        meta.Record.Parts.Place = now;
    // Last, because the move empties m_before, which the comparisons above still read. The version
    // goes into the history under its old Modified, which keeps the list oldest first.
    vault.PushHistory(meta.History, std::move(m_before));
}
