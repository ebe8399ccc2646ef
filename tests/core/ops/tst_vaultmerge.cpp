// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/format/StrongFormat.h"
#include "core/model/HybridClock.h"
#include "core/model/Vault.h"
#include "core/ops/GroupLookup.h"
#include "core/ops/GroupOps.h"
#include "core/ops/VaultMerge.h"
#include "core/texts/OwnTexts.h"
#include "core/vaultfile/ContainerFile.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The scripted devices count their time from this fixed value. A replica that takes a vault starts
// from that vault's own clock reading instead.
constexpr int64_t Start = 1'700'000'000'000; // a wall time in milliseconds
constexpr int64_t Hour = 60 * 60 * 1000;
// Far more versions than these tests make, so that the limit trims no history: laws checks that
// each value once held is still found somewhere, and a trimmed version would look like a value
// lost by the merge.
constexpr int BigHistory = 100000;

// A copy of the vault on one device, with a wall clock the test sets.
struct TReplica
{
    TVault Vault;
    // The clock's callback holds this pointer by value, so it goes on reading the same number when
    // the replica is moved or put in a list. A copied replica shares its wall with the original.
    std::shared_ptr<int64_t> Wall = std::make_shared<int64_t>(Start);

    // Makes this replica a copy of from with a device number and a wall of its own, so that time
    // moved on here does not move it on the others. The wall starts at the reading of from's clock
    // plus skew: from 1'700'000'000'000 and a skew of -Hour it starts at 1'699'996'400'000.
    void Take(const TVault &from, uint64_t device, int64_t skew = 0)
    {
        Vault = from;
        *Wall = from.Clock().WallMillis() + skew;
        Vault.Clock().SetDevice(device);
        Vault.Clock().SetWallClock([wall = Wall] { return *wall; });
        Vault.SetHistoryLimits(BigHistory, qsizetype(1) << 40);
    }
};

// The wall stays shared with the caller, who moves the vault's time by writing through the
// pointer.
TVault NewVault(uint64_t device, const std::shared_ptr<int64_t> &wall)
{
    TVault vault;
    vault.Clock().SetDevice(device);
    vault.Clock().SetWallClock([wall] { return *wall; });
    vault.SetHistoryLimits(BigHistory, qsizetype(1) << 40);
    return vault;
}

// Asks for a field id once and counts up from it: if NewFieldId gives 7, two values get the ids 7
// and 8. Returns the profile's index in the container's Account array, not its id.
qsizetype AddProfile(TVault &vault, const QString &caption, int32_t groupId, const QStringList &values)
{
    int32_t fieldId = vault.NewFieldId();
    TProfileEdit edit = vault.NewProfile(vault.NewProfileId(), groupId, caption);
    for (const QString &value : values)
        edit.AppendField(fieldId++, QStringLiteral("f"), value);
    return edit.Index();
}

// The profile named caption (live), or -1.
qsizetype Named(const TVault &vault, const QString &caption)
{
    // The first match wins. Captions need not be unique (two devices can each add a profile
    // "new"), so tests look up only captions they know to stand once.
    for (qsizetype i = 0; i < vault.Cont().Account.size(); ++i) {
        if (TVault::IsLive(vault.Cont().Account[i]) && vault.Cont().Account[i].Caption == caption)
            return i;
    }
    return -1;
}

qsizetype GroupNamed(const TVault &vault, const QString &name)
{
    for (qsizetype i = 0; i < vault.Cont().Group.size(); ++i) {
        if (TVault::IsLive(vault.Cont().Group[i]) && vault.Cont().Group[i].Name == name)
            return i;
    }
    return -1;
}

// Here place counts within the profile, 0 for its first field, while pos is the index in the
// container's AccountData that Fields() gives for it. Id, caption and the rest are handed back as
// they were, so only the value changes.
void SetFieldValue(TVault &vault, qsizetype index, qsizetype place, const QString &value)
{
    TProfileEdit edit = vault.EditProfile(index);
    const qsizetype pos = edit.Fields()[place];
    const TAccountData &data = vault.Cont().AccountData[pos];
    edit.SetField(pos, data.Id, data.Caption, value, edit.TakeRest(pos));
}

void SetCaption(TVault &vault, qsizetype index, const QString &caption)
{
    TProfileEdit edit = vault.EditProfile(index);
    edit.SetCaption(caption);
}

// Merges into a copy, so both arguments stay as they were and laws can use the same vaults in
// several groupings. No caller here passes a base: the merge has only the two copies to go by.
TVault Merged(const TVault &ours, const TVault &theirs, const TVault *base = nullptr)
{
    TMergeResult result = Merge(base, ours, theirs, BigHistory);
    TVault vault = ours;
    vault.Adopt(std::move(result.Cont), std::move(result.Meta));
    return vault;
}

// Both parts are needed to tell stamps apart, since two devices can stamp the same time:
// "1700000000010/10" and "1700000000010/20" are different stamps.
QString StampText(const TStamp &stamp)
{
    return QStringLiteral("%1/%2").arg(stamp.Time).arg(stamp.Device);
}

// The stamps of the parts are in the text too. Two copies that show the same content under
// different stamps therefore compare as different, as they should: a later merge could decide
// differently for them.
QString RecordText(const TRecordMeta &record)
{
    return record.Uuid.ToString() + u' ' + StampText(record.Created) + u' ' + StampText(record.Modified) + u' ' +
           StampText(record.Parts.Name) + u' ' + StampText(record.Parts.Text) + u' ' + StampText(record.Parts.Place);
}

// The fields stay in their order, so a different order of fields is a difference between copies.
// Their ids are left out, being local to a container.
QString FieldsText(const QList<TFieldVersion> &fields)
{
    QString text;
    for (const TFieldVersion &field : fields)
        text += u'[' + field.Caption + u'=' + field.Text + u'@' + StampText(field.Modified) + u']';
    return text;
}

// Names the group by its UUID, and marks a version kept because of a conflict, so that losing only
// the mark also fails a comparison.
QString VersionText(const TProfileVersion &version)
{
    return StampText(version.Modified) + u' ' + version.Group.ToString() + u' ' + version.Caption + u'|' +
           version.Note + u'|' + FieldsText(version.Fields) +
           (version.Conflict ? QStringLiteral(" C") : QStringLiteral(""));
}

// What two copies must agree on to be the same vault: each record by its
// UUID with its state, content and stamps, the history of each profile as a
// set of versions, the bin and the tombstones; not the ids a container gives
// its records, nor the order of its arrays, nor the random ids of revisions:
// two devices give ids and places of their own, and nothing a user sees or a
// later merge decides depends on them. With history false, histories are left
// out (merges in another grouping keep other versions of the merges between).
QStringList Canon(const TVault &vault, bool history = true)
{
    QStringList lines;
    const TCont &cont = vault.Cont();
    const TVaultMeta &meta = vault.Meta();
    // Turns a container's local group id into the UUID that is the same on all copies. The sign of
    // an id is ignored on both sides, and 0, which means no group, gives "-", as does an id that
    // no group has.
    const auto groupUuid = [&](int32_t id) {
        for (qsizetype i = 0; i < cont.Group.size(); ++i) {
            if (std::abs(cont.Group[i].Id) == std::abs(id) && id != 0)
                return meta.Groups[i].Uuid.ToString();
        }
        return QStringLiteral("-");
    };
    for (qsizetype i = 0; i < cont.Group.size(); ++i) {
        const TGroup &g = cont.Group[i];
        // Without a UUID there is nothing to match the group by on another copy.
        if (meta.Groups[i].Uuid.IsNull())
            continue;
        // The parent is printed for a live group only, so copies may differ in where a deleted
        // group hung. The arguments go in with one call, which keeps a name that contains "%1"
        // from being filled in by a later one.
        lines << QStringLiteral("G %1 %2 %3 %4 %5")
                     .arg(RecordText(meta.Groups[i]),
                          TVault::IsLive(g) ? QStringLiteral("live") : QStringLiteral("deleted"), g.Name, g.Template,
                          TVault::IsLive(g) ? groupUuid(g.ParentId) : QString());
    }
    for (qsizetype i = 0; i < cont.Account.size(); ++i) {
        const TAccount &a = cont.Account[i];
        // A deleted profile is compared by its bin entry or its tombstone below, not by what is
        // left in the array.
        if (!TVault::IsLive(a))
            continue;
        const TProfileVersion now = vault.CurrentVersion(i);
        lines << QStringLiteral("P ") + RecordText(meta.Profiles[i].Record) + u' ' + VersionText(now);
        if (history) {
            for (const TProfileVersion &version : meta.Profiles[i].History)
                lines << QStringLiteral("H ") + meta.Profiles[i].Record.Uuid.ToString() + u' ' + VersionText(version);
        }
    }
    for (const TBinEntry &entry : meta.Bin) {
        lines << QStringLiteral("B ") + RecordText(entry.Record) + u' ' + StampText(entry.Deleted) + u' ' +
                     entry.Group.ToString() + u' ' + entry.Caption + u'|' + entry.Note + u'|' +
                     FieldsText(entry.Fields);
        if (history) {
            for (const TProfileVersion &version : entry.History)
                lines << QStringLiteral("BH ") + entry.Record.Uuid.ToString() + u' ' + VersionText(version);
        }
    }
    for (const TTombstone &t : meta.Tombstones)
        lines << QStringLiteral("T %1 %2 %3").arg(t.Uuid.ToString()).arg(int(t.Kind)).arg(StampText(t.Deleted));
    // Sorting takes the order of the arrays out of the comparison, and dropping equal lines makes
    // each history a set: a version held twice on one copy equals the same version held once on
    // the other.
    lines.sort();
    lines.removeDuplicates();
    return lines;
}

// Every caption, note and field value a copy holds, in its profiles, their
// history and the bin.
QSet<QString> Values(const TVault &vault)
{
    // The prefixes keep the kinds apart: a lost caption "v7" is not covered up by a note or a
    // field that reads "v7".
    QSet<QString> values;
    const auto version = [&](const QString &caption, const QString &note, const QList<TFieldVersion> &fields) {
        values << QStringLiteral("c:") + caption << QStringLiteral("n:") + note;
        for (const TFieldVersion &field : fields)
            values << QStringLiteral("f:") + field.Text;
    };
    for (qsizetype i = 0; i < vault.Cont().Account.size(); ++i) {
        if (!TVault::IsLive(vault.Cont().Account[i]))
            continue;
        const TProfileVersion now = vault.CurrentVersion(i);
        version(now.Caption, now.Note, now.Fields);
        for (const TProfileVersion &old : vault.Meta().Profiles[i].History)
            version(old.Caption, old.Note, old.Fields);
    }
    for (const TBinEntry &entry : vault.Meta().Bin) {
        version(entry.Caption, entry.Note, entry.Fields);
        for (const TProfileVersion &old : entry.History)
            version(old.Caption, old.Note, old.Fields);
    }
    return values;
}

// The values of the profiles that are not deleted for good (in merged, or in purged).
QSet<QString> KeptValues(const TVault &vault, const TVault &merged, QSet<TUuid> purged)
{
    // The merged vault's tombstones join the UUIDs handed in, so a profile is left out whichever
    // copy purged it. The set is taken by value because it grows here.
    for (const TTombstone &t : merged.Meta().Tombstones)
        purged.insert(t.Uuid);
    // Works on a copy, since the deletes and purges serve only to leave values out. A live profile
    // goes in two steps, first to the bin and then out of it, so that its history leaves with it.
    TVault kept = vault;
    for (qsizetype i = 0; i < vault.Cont().Account.size(); ++i) {
        if (TVault::IsLive(vault.Cont().Account[i]) && purged.contains(vault.Meta().Profiles[i].Record.Uuid))
            kept.DeleteProfile(i);
    }
    // The bin as the deletes above left it.
    const QList<TBinEntry> bin = kept.Meta().Bin;
    // Walks a copied list because Purge changes the bin of kept while the loop runs.
    for (const TBinEntry &entry : bin) {
        if (purged.contains(entry.Record.Uuid))
            kept.Purge(entry.Record.Uuid);
    }
    return Values(kept);
}

// The profiles one copy deleted for good and another holds live or in its bin.
QSet<TUuid> Resurrected(const QList<const TVault *> &copies)
{
    // Both sets are gathered over all the copies before they are compared, so the order of the
    // copies does not matter. A UUID with a tombstone on one copy and a profile on another is in
    // both sets; one that every copy purged is in the first alone.
    QSet<TUuid> purged;
    QSet<TUuid> held;
    for (const TVault *copy : copies) {
        for (const TTombstone &t : copy->Meta().Tombstones)
            purged.insert(t.Uuid);
        for (const TProfileMeta &profile : copy->Meta().Profiles)
            held.insert(profile.Record.Uuid);
        for (const TBinEntry &entry : copy->Meta().Bin)
            held.insert(entry.Record.Uuid);
    }
    return purged & held;
}

// Matches on text: Canon writes a profile's UUID into its current, history, bin and tombstone
// lines, so all of them go together.
QStringList Without(QStringList lines, const QSet<TUuid> &uuids)
{
    lines.removeIf([&](const QString &line) {
        for (const TUuid &uuid : uuids) {
            if (line.contains(uuid.ToString()))
                return true;
        }
        return false;
    });
    return lines;
}

// ---- Random edit scripts ----

class TScript
{
public:
    // The seed fixes the numbers drawn, so a failing row can be run again by its seed.
    explicit TScript(quint32 seed) : m_random(seed) {}

    // Gives 0 to n - 1, and 0 without drawing when n is 0 or less. A caller that uses the result
    // as an index must therefore check for an empty list first.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(m_random.bounded(n)); }

    // One random change of device's copy; the wall clock moves on by 0 or 1
    // millisecond, so that edits on two devices share milliseconds.
    void Step(TReplica &device, int &serial)
    {
        *device.Wall += Below(2);
        TVault &v = device.Vault;
        // The counter is shared by all devices and goes up on each step, even one that changes
        // nothing, so no two edits write the same text and a value found missing points to one
        // step.
        const QString tag = QStringLiteral("v%1").arg(++serial);
        QList<qsizetype> live;
        for (qsizetype i = 0; i < v.Cont().Account.size(); ++i) {
            if (TVault::IsLive(v.Cont().Account[i]))
                live << i;
        }
        QList<qsizetype> groups;
        for (qsizetype i = 0; i < v.Cont().Group.size(); ++i) {
            if (TVault::IsLive(v.Cont().Group[i]))
                groups << i;
        }
        // Needs at least one live group. The steps that rename, move or delete a group pass over
        // the first live one, so they leave it in place for this.
        const auto anyGroupId = [&] { return v.Cont().Group[groups[Below(int(groups.size()))]].Id; };
        // Twelve equal draws. Caption and field edits have two numbers each, so they come up twice
        // as often as the others. Deleting a group has the last number and then one chance in
        // three, about 1 step in 36.
        switch (Below(12)) {
        case 0:
            AddProfile(v, tag, anyGroupId(), {tag + u'a', tag + u'b'});
            return;
        case 1:
        case 2:
            if (!live.isEmpty())
                SetCaption(v, live[Below(int(live.size()))], tag);
            return;
        case 3:
            if (!live.isEmpty()) {
                TProfileEdit edit = v.EditProfile(live[Below(int(live.size()))]);
                edit.SetNote(tag);
            }
            return;
        case 4:
        case 5:
            if (!live.isEmpty()) {
                const qsizetype at = live[Below(int(live.size()))];
                const qsizetype count = v.FieldsOf(v.Cont().Account[at].Id).size();
                // For a profile with no fields Below would give 0, an index past the end of the
                // empty list.
                if (count > 0)
                    SetFieldValue(v, at, Below(int(count)), tag);
            }
            return;
        case 6:
            if (!live.isEmpty()) {
                TProfileEdit edit = v.EditProfile(live[Below(int(live.size()))]);
                edit.AppendField(v.NewFieldId(), QStringLiteral("f"), tag);
            }
            return;
        case 7:
            if (!live.isEmpty())
                v.DeleteProfile(live[Below(int(live.size()))]);
            return;
        case 8:
            if (!v.Meta().Bin.isEmpty()) {
                // Copied out of the entry before the call, because both Restore and Purge change
                // the bin that the entry stands in.
                const TUuid uuid = v.Meta().Bin[Below(int(v.Meta().Bin.size()))].Record.Uuid;
                if (Below(2) == 0)
                    v.Restore(uuid);
                else
                    v.Purge(uuid);
            }
            return;
        case 9:
            // The group drawn may be the one the profile is already in, so a move to the same
            // place is tried as well.
            if (!live.isEmpty())
                v.SetProfileGroup(live[Below(int(live.size()))], anyGroupId());
            return;
        case 10: {
            const int kind = Below(3);
            if (kind == 0) {
                v.AppendGroup(TGroup{v.NewGroupId(), anyGroupId(), tag, QString(), false, {}});
            } else if (groups.size() > 1) {
                // Skips place 0: with four live groups this draws 1, 2 or 3.
                const qsizetype at = groups[1 + Below(int(groups.size()) - 1)];
                if (kind == 1) {
                    v.SetGroupText(at, tag, v.Cont().Group[at].Template);
                } else {
                    const int32_t id = v.Cont().Group[at].Id;
                    // One device must not make a cycle by itself, so a move to the group or to one
                    // below it is skipped. Cycles are left to arise where two devices make moves
                    // that are each valid alone.
                    const QList<int32_t> below = GetSubGroupIds(v.Cont(), id);
                    const int32_t to = anyGroupId();
                    if (!below.contains(to) && to != id)
                        v.SetGroupParent(at, to);
                }
            }
            return;
        }
        default:
            if (groups.size() > 1 && Below(3) == 0)
                DeleteGroup(v, v.Cont().Group[groups[1 + Below(int(groups.size()) - 1)]].Id);
            return;
        }
    }

private:
    QRandomGenerator m_random;
};

// Each seed is one row of laws, so adding a number here adds a run with its own edits and merges.
const QList<quint32> Seeds = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987, 1597};

// A vault edited on count devices from one start, with skewed clocks and
// merges between two of them now and then.
QList<TReplica> Scripted(quint32 seed, int count)
{
    TScript script(seed);
    auto wall = std::make_shared<int64_t>(Start);
    TVault start = NewVault(1, wall);
    int serial = 0;
    TReplica first;
    first.Take(start, 1);
    // These steps come before the copies are made, so the devices start with common profiles,
    // groups and perhaps bin entries to edit apart, rather than an almost empty vault.
    for (int i = 0; i < 8; ++i)
        script.Step(first, serial);
    QList<TReplica> devices(count);
    // Taken in turn by device: the first is on time, the second an hour slow, the third five
    // minutes fast. A later edit in the script can therefore carry an earlier wall time.
    const int64_t skews[] = {0, -Hour, 5 * 60 * 1000};
    for (int d = 0; d < count; ++d)
        devices[d].Take(first.Vault, uint64_t(10 + d), skews[d % 3]);
    for (int round = 0; round < 30; ++round) {
        TReplica &device = devices[script.Below(count)];
        // About 3 of the 30 rounds are merges. With three devices one draw in three picks the
        // device itself, and that round does nothing. The merges pass edits, deletes and purges on
        // midway, so the copies compared in the end share part of their later past too.
        if (script.Below(10) == 0) {
            const TReplica &other = devices[script.Below(count)];
            if (&other != &device)
                MergeInto(device.Vault, other.Vault.Cont(), other.Vault.Meta());
        } else {
            script.Step(device, serial);
        }
    }
    return devices;
}

// Whether any record is both live (or in the bin) and deleted for good.
QString LiveAndTombstoned(const TVault &vault)
{
    // Gives the UUID of the first record found in both states, or an empty string when there is
    // none. Tests compare the result with QString(), so a failure prints the record at fault.
    QSet<TUuid> gone;
    for (const TTombstone &t : vault.Meta().Tombstones) {
        if (t.Kind == TRecordKind::Profile)
            gone.insert(t.Uuid);
    }
    for (qsizetype i = 0; i < vault.Cont().Account.size(); ++i) {
        if (TVault::IsLive(vault.Cont().Account[i]) && gone.contains(vault.Meta().Profiles[i].Record.Uuid))
            return vault.Meta().Profiles[i].Record.Uuid.ToString();
    }
    for (const TBinEntry &entry : vault.Meta().Bin) {
        if (gone.contains(entry.Record.Uuid))
            return entry.Record.Uuid.ToString();
    }
    for (const TTombstone &t : vault.Meta().Tombstones) {
        if (t.Kind == TRecordKind::Group && vault.GroupIndex(t.Uuid) >= 0)
            return t.Uuid.ToString();
    }
    return QString();
}

// The vault written as a strong file and read back.
TVault ThroughFile(const TVault &vault)
{
    // Writes with one key object and reads with another that starts fresh, so the read has only
    // the bytes and the password to work from. A failed read throws, which keeps a half-read vault
    // out of the comparisons.
    TCont cont = vault.Cont();
    TStrongKey key;
    const TSecret password(QStringLiteral("merge"));
    const TFileFormat format{TFormatKind::Strong, MinKdfParams};
    const QByteArray bytes = ContainerFileBytes(cont, vault.Meta(), password, cont.DateTime, format, key);
    TCont read;
    TVaultMeta meta;
    TStrongKey readKey;
    if (!LoadContainerBytes(read, meta, password, TContainerBytes(bytes), QStringLiteral("merged"), nullptr, readKey))
        throw TKestrovaError(TText::StrongDamaged);
    TVault back = vault;
    back.Adopt(std::move(read), std::move(meta));
    return back;
}

} // namespace

using TEdit = std::function<void(TReplica &ours, TReplica &theirs)>;
// Lets a data table carry a function as a column, so each row brings the edits it tests.
Q_DECLARE_METATYPE(TEdit)

class TestVaultMerge : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its table by the name ending in _data and runs the test once for
    // each row. Rename the two together, or the test loses its rows.
    void fixedRows_data();
    void fixedRows();
    void groupMoves_data();
    void groupMoves();
    void report();
    void otherVaultRefused();
    void partStampsOutliveTheFile();
    void laws_data();
    void laws();
};

// Each row starts from one vault with the profile "p" (fields "a" and "b")
// in group "G", copied to two devices, and edits them apart.
void TestVaultMerge::fixedRows_data()
{
    // Each row must give its values in the order in which the columns are added here.
    QTest::addColumn<TEdit>("edit");
    // The live profiles after the merge, "caption|field|field", sorted.
    QTest::addColumn<QStringList>("profiles");
    // Counted in the report of the merge, and the same in both directions.
    QTest::addColumn<int>("conflicts");
    // Values that must stand in a version of the history marked Conflict.
    QTest::addColumn<QStringList>("kept");
    // Captions of profiles in the bin after the merge.
    QTest::addColumn<QStringList>("binned");

    // Field "a" is changed at +10 ms and "b" at +20 ms. Each field has to be decided by its own
    // stamp: taking the later profile as a whole would give "p|a|b1" and lose a1.
    QTest::newRow("edits to two different fields") << TEdit([](TReplica &o, TReplica &t) {
        *o.Wall += 10;
        SetFieldValue(o.Vault, Named(o.Vault, u"p"_qs), 0, u"a1"_qs);
        *t.Wall += 20;
        SetFieldValue(t.Vault, Named(t.Vault, u"p"_qs), 1, u"b1"_qs);
    }) << QStringList{u"p|a1|b1"_qs} << 0 << QStringList{}
                                                   << QStringList{};
    QTest::newRow("caption on one side, a field on the other") << TEdit([](TReplica &o, TReplica &t) {
        *o.Wall += 10;
        SetCaption(o.Vault, Named(o.Vault, u"p"_qs), u"q"_qs);
        *t.Wall += 20;
        SetFieldValue(t.Vault, Named(t.Vault, u"p"_qs), 1, u"b1"_qs);
    }) << QStringList{u"q|a|b1"_qs} << 0 << QStringList{} << QStringList{};
    // The equal captions do not make these one profile. Records are matched by UUID, and each
    // device gave its own, so both stay.
    QTest::newRow("two adds") << TEdit([](TReplica &o, TReplica &t) {
        *o.Wall += 10;
        AddProfile(o.Vault, u"new"_qs, RootGroupId, {u"x"_qs});
        *t.Wall += 10;
        AddProfile(t.Vault, u"new"_qs, RootGroupId, {u"y"_qs});
    }) << QStringList{u"new|x"_qs, u"new|y"_qs, u"p|a|b"_qs}
                              << 0 << QStringList{} << QStringList{};
    // The edit at +20 ms is later than the delete at +10 ms, so the profile is live after the
    // merge and leaves nothing in the bin.
    QTest::newRow("delete, then a later edit") << TEdit([](TReplica &o, TReplica &t) {
        *o.Wall += 10;
        o.Vault.DeleteProfile(Named(o.Vault, u"p"_qs));
        *t.Wall += 20;
        SetFieldValue(t.Vault, Named(t.Vault, u"p"_qs), 0, u"a1"_qs);
    }) << QStringList{u"p|a1|b"_qs} << 0 << QStringList{}
                                               << QStringList{};
    // The delete at +20 ms wins, but the bin entry holds a1, which the deleting device never saw:
    // a restore after the merge gives back the edit.
    QTest::newRow("edit, then a later delete") << TEdit([](TReplica &o, TReplica &t) {
        *o.Wall += 10;
        SetFieldValue(o.Vault, Named(o.Vault, u"p"_qs), 0, u"a1"_qs);
        *t.Wall += 20;
        t.Vault.DeleteProfile(Named(t.Vault, u"p"_qs));
    }) << QStringList{} << 0 << QStringList{} << QStringList{u"p|a1|b"_qs};
    // The profile differs from the row above in being purged as well, so it is expected neither
    // live nor in the bin, and a1 goes with it.
    QTest::newRow("a purge after the last edit") << TEdit([](TReplica &o, TReplica &t) {
        *o.Wall += 10;
        SetFieldValue(o.Vault, Named(o.Vault, u"p"_qs), 0, u"a1"_qs);
        *t.Wall += 20;
        t.Vault.DeleteProfile(Named(t.Vault, u"p"_qs));
        t.Vault.PurgeAll();
    }) << QStringList{} << 0 << QStringList{} << QStringList{};
    // The times are equal, so time cannot decide. The value from device 20 is expected whichever
    // copy the merge starts from, and the other is kept in a conflict version.
    QTest::newRow("both change one field in the same millisecond") << TEdit([](TReplica &o, TReplica &t) {
        *o.Wall += 10;
        *t.Wall = *o.Wall;
        SetFieldValue(o.Vault, Named(o.Vault, u"p"_qs), 0, u"ours"_qs);
        SetFieldValue(t.Vault, Named(t.Vault, u"p"_qs), 0, u"theirs"_qs);
    }) << QStringList{u"p|theirs|b"_qs} << 1 << QStringList{u"ours"_qs}
                                                                   << QStringList{};
    // Theirs runs an hour slow, but took ours' edit in before its own: its
    // later edit wins all the same, with no conflict.
    QTest::newRow("one clock an hour slow") << TEdit([](TReplica &o, TReplica &t) {
        *t.Wall -= Hour;
        *o.Wall += 10;
        SetFieldValue(o.Vault, Named(o.Vault, u"p"_qs), 0, u"ours"_qs);
        // This merge is what carries the later order over. The slow wall then reads 3,599,980 ms
        // before the start, behind ours' edit at +10 ms, yet theirs' next stamp must come after
        // that edit.
        MergeInto(t.Vault, o.Vault.Cont(), o.Vault.Meta());
        *t.Wall += 20;
        SetFieldValue(t.Vault, Named(t.Vault, u"p"_qs), 0, u"theirs"_qs);
    }) << QStringList{u"p|theirs|b"_qs} << 0 << QStringList{}
                                            << QStringList{};
    // The same edits without the merge between them: nothing tells the slow device about ours'
    // stamp, so its edit counts as the earlier one although the row makes it second. Its value is
    // kept as a conflict.
    QTest::newRow("one clock an hour slow, edits apart") << TEdit([](TReplica &o, TReplica &t) {
        *t.Wall -= Hour;
        *o.Wall += 10;
        SetFieldValue(o.Vault, Named(o.Vault, u"p"_qs), 0, u"ours"_qs);
        *t.Wall += 20;
        SetFieldValue(t.Vault, Named(t.Vault, u"p"_qs), 0, u"theirs"_qs);
    }) << QStringList{u"p|ours|b"_qs} << 1 << QStringList{u"theirs"_qs}
                                                         << QStringList{};
}

void TestVaultMerge::fixedRows()
{
    QFETCH(TEdit, edit);
    QFETCH(QStringList, profiles);
    QFETCH(int, conflicts);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, binned);

    TReplica start;
    start.Take(TVault(), 1);
    const qsizetype g = start.Vault.AppendGroup(TGroup{start.Vault.NewGroupId(), RootGroupId, u"G"_qs, {}, false, {}});
    AddProfile(start.Vault, u"p"_qs, start.Vault.Cont().Group[g].Id, {u"a"_qs, u"b"_qs});
    TReplica ours;
    TReplica theirs;
    ours.Take(start.Vault, 10);
    theirs.Take(start.Vault, 20);
    edit(ours, theirs);

    // Each row is merged both ways round against the same expected values, so a result that
    // depends on which copy comes first fails.
    for (const bool swapped : {false, true}) {
        const TVault &a = swapped ? theirs.Vault : ours.Vault;
        const TVault &b = swapped ? ours.Vault : theirs.Vault;
        TMergeResult result = Merge(nullptr, a, b, BigHistory);
        QCOMPARE(result.Report.Conflicts.size(), conflicts);
        // Done by hand rather than through Merged, which drops the report that the conflict count
        // is read from.
        TVault merged = a;
        merged.Adopt(std::move(result.Cont), std::move(result.Meta));
        QStringList live;
        QStringList history;
        for (qsizetype i = 0; i < merged.Cont().Account.size(); ++i) {
            if (!TVault::IsLive(merged.Cont().Account[i]))
                continue;
            const TProfileVersion now = merged.CurrentVersion(i);
            QString line = now.Caption;
            for (const TFieldVersion &field : now.Fields)
                line += u'|' + field.Text;
            live << line;
            for (const TProfileVersion &old : merged.Meta().Profiles[i].History) {
                for (const TFieldVersion &field : old.Fields) {
                    // Only versions marked as conflicts count: a value that is merely in an
                    // ordinary old version does not satisfy the kept column.
                    if (old.Conflict)
                        history << field.Text;
                }
            }
        }
        live.sort();
        QCOMPARE(live, profiles);
        for (const QString &value : kept)
            QVERIFY2(history.contains(value), qPrintable(value));
        QStringList bin;
        for (const TBinEntry &entry : merged.Meta().Bin) {
            QString line = entry.Caption;
            for (const TFieldVersion &field : entry.Fields)
                line += u'|' + field.Text;
            bin << line;
        }
        // Compared without sorting, which works because the rows expect one entry at most. A row
        // with more would need a sort, as live has above.
        QCOMPARE(bin, binned);
        QCOMPARE(LiveAndTombstoned(merged), QString());
    }
}

// Groups "A" and "B" below the root, each edited on its own side.
void TestVaultMerge::groupMoves_data()
{
    QTest::addColumn<TEdit>("edit");
    // "name<parent name" of each live group but the root, sorted.
    QTest::addColumn<QStringList>("tree");

    // Name and place of a group have stamps of their own, so the move at +10 ms and the rename at
    // +20 ms both stand.
    QTest::newRow("a move on one side and a rename on the other") << TEdit([](TReplica &o, TReplica &t) {
        *o.Wall += 10;
        o.Vault.SetGroupParent(GroupNamed(o.Vault, u"A"_qs), o.Vault.Cont().Group[GroupNamed(o.Vault, u"B"_qs)].Id);
        *t.Wall += 20;
        t.Vault.SetGroupText(GroupNamed(t.Vault, u"A"_qs), u"A2"_qs, QString());
    }) << QStringList{u"A2<B"_qs, u"B<root"_qs};
    // Each move is valid on its own copy, but together they would hang A and B from each other
    // with no way up to the root. The move of A at +10 ms stands, and B stays where it was.
    QTest::newRow("two moves that make a cycle: the later is refused") << TEdit([](TReplica &o, TReplica &t) {
        *o.Wall += 10;
        o.Vault.SetGroupParent(GroupNamed(o.Vault, u"A"_qs), o.Vault.Cont().Group[GroupNamed(o.Vault, u"B"_qs)].Id);
        *t.Wall += 20;
        t.Vault.SetGroupParent(GroupNamed(t.Vault, u"B"_qs), t.Vault.Cont().Group[GroupNamed(t.Vault, u"A"_qs)].Id);
    }) << QStringList{u"A<B"_qs, u"B<root"_qs};
    // The profile is added at +5 ms, before the delete at +10 ms, on a copy that knows nothing of
    // the delete. The group stays deleted.
    QTest::newRow("a group deleted on one side, a profile added to it on the other")
        << TEdit([](TReplica &o, TReplica &t) {
               *o.Wall += 10;
               DeleteGroup(o.Vault, o.Vault.Cont().Group[GroupNamed(o.Vault, u"A"_qs)].Id);
               *t.Wall += 5;
               AddProfile(t.Vault, u"in A"_qs, t.Vault.Cont().Group[GroupNamed(t.Vault, u"A"_qs)].Id, {});
           })
        << QStringList{u"B<root"_qs};
}

void TestVaultMerge::groupMoves()
{
    QFETCH(TEdit, edit);
    QFETCH(QStringList, tree);

    TReplica start;
    // The root gets a name so that the expected trees can write it as a parent.
    start.Take(TVault(u"root"_qs), 1);
    start.Vault.AppendGroup(TGroup{start.Vault.NewGroupId(), RootGroupId, u"A"_qs, {}, false, {}});
    start.Vault.AppendGroup(TGroup{start.Vault.NewGroupId(), RootGroupId, u"B"_qs, {}, false, {}});
    TReplica ours;
    TReplica theirs;
    ours.Take(start.Vault, 10);
    theirs.Take(start.Vault, 20);
    edit(ours, theirs);
    for (const bool swapped : {false, true}) {
        const TVault merged = swapped ? Merged(theirs.Vault, ours.Vault) : Merged(ours.Vault, theirs.Vault);
        QStringList lines;
        for (const TGroup &g : merged.Cont().Group) {
            if (!TVault::IsLive(g) || g.Id == RootGroupId)
                continue;
            // Looked up by id in the merged vault itself. A parent that is not there shows as "?"
            // and fails the comparison, rather than being used as an index of -1.
            const qsizetype parent = merged.GroupIndex(g.ParentId);
            lines << g.Name + u'<' + (parent >= 0 ? merged.Cont().Group[parent].Name : u"?"_qs);
        }
        lines.sort();
        QCOMPARE(lines, tree);
        // A profile of a deleted group stands in no group, as a delete of the group leaves it.
        const qsizetype orphan = Named(merged, u"in A"_qs);
        // Only the row that deletes a group adds this profile; in the others Named gives -1.
        if (orphan >= 0)
            QCOMPARE(merged.Cont().Account[orphan].GroupId, 0);
    }
}

void TestVaultMerge::report()
{
    TReplica start;
    start.Take(TVault(), 1);
    AddProfile(start.Vault, u"kept"_qs, RootGroupId, {u"a"_qs});
    AddProfile(start.Vault, u"gone"_qs, RootGroupId, {u"a"_qs});
    AddProfile(start.Vault, u"clash"_qs, RootGroupId, {u"a"_qs, u"b"_qs});
    TReplica ours;
    TReplica theirs;
    ours.Take(start.Vault, 10);
    theirs.Take(start.Vault, 20);
    *ours.Wall += 10;
    *theirs.Wall += 10;
    // Both walls stand at the same millisecond and both devices change the second field, which
    // makes the one conflict the report must hold.
    SetFieldValue(ours.Vault, Named(ours.Vault, u"clash"_qs), 1, u"o"_qs);
    SetFieldValue(theirs.Vault, Named(theirs.Vault, u"clash"_qs), 1, u"t"_qs);
    SetCaption(theirs.Vault, Named(theirs.Vault, u"kept"_qs), u"renamed"_qs);
    theirs.Vault.DeleteProfile(Named(theirs.Vault, u"gone"_qs));
    AddProfile(theirs.Vault, u"added"_qs, RootGroupId, {});
    // The UUIDs are taken before the merge, because Named finds live profiles only: "gone" is
    // deleted by it and "kept" gets another caption. The copies share them, so ours can be asked
    // for all three.
    const TUuid clash = ours.Vault.ProfileMeta(Named(ours.Vault, u"clash"_qs)).Record.Uuid;
    const TUuid kept = ours.Vault.ProfileMeta(Named(ours.Vault, u"kept"_qs)).Record.Uuid;
    const TUuid gone = ours.Vault.ProfileMeta(Named(ours.Vault, u"gone"_qs)).Record.Uuid;

    // Each copy was saved once on its own device.
    const TUuid oursRevision = TUuid::Generate();
    const TUuid theirsRevision = TUuid::Generate();
    ours.Vault.MetaForWrite().Revision = TRevision{oursRevision, {}};
    theirs.Vault.MetaForWrite().Revision = TRevision{theirsRevision, {}};

    const TMergeReport report = MergeInto(ours.Vault, theirs.Vault.Cont(), theirs.Vault.Meta());
    QCOMPARE(report.ProfilesAdded.size(), 1);
    QCOMPARE(ours.Vault.ProfileMeta(Named(ours.Vault, u"added"_qs)).Record.Uuid, report.ProfilesAdded.front());
    // The comparison takes order into account: "kept" was added to the vault before "clash".
    QCOMPARE(report.ProfilesChanged, (QList<TUuid>{kept, clash}));
    QCOMPARE(report.ProfilesDeleted, QList<TUuid>{gone});
    QCOMPARE(report.ProfilesRestored, QList<TUuid>{});
    QCOMPARE(report.Conflicts.size(), 1);
    QCOMPARE(report.Conflicts.front().Profile, clash);
    QCOMPARE(report.Conflicts.front().Part, TMergePart::Field);
    QCOMPARE(report.Conflicts.front().Field, 1);
    QCOMPARE(report.Conflicts.front().FieldCaption, u"f"_qs);
    // The merged revision is made from both; the save that writes it gives it its id.
    QCOMPARE(ours.Vault.Meta().Revision.Id, TUuid());
    QList<TUuid> parents{oursRevision, theirsRevision};
    // Sorted because the merged revision lists its parents in order of UUID, not ours first. The
    // ids are random, so either may come first.
    std::sort(parents.begin(), parents.end());
    QCOMPARE(ours.Vault.Meta().Revision.Parents, parents);
    // Saving gives the revision a new id and must leave the parents as the merge set them.
    const TVaultMeta saved = MetaForSave(ours.Vault.Meta(), 0);
    QVERIFY(!saved.Revision.Id.IsNull());
    QCOMPARE(saved.Revision.Parents, parents);
    // Ids of ours stay; the added profile's clashing id is replaced.
    QSet<int32_t> ids;
    // Ids are compared without their sign, so a deleted profile's id counts as taken too. The
    // comma expression records each id and then gives true, which lets one QVERIFY both check and
    // collect.
    for (const TAccount &account : ours.Vault.Cont().Account)
        QVERIFY(!ids.contains(std::abs(account.Id)) && (ids.insert(std::abs(account.Id)), true));

    // A second merge of the same copy changes nothing.
    const TMergeReport again = MergeInto(ours.Vault, theirs.Vault.Cont(), theirs.Vault.Meta());
    // The conflict must not be reported again either: ours already holds the outcome and the
    // version that lost.
    QCOMPARE(again.Changes(), 0);
    QCOMPARE(again.Conflicts.size(), 0);
}

void TestVaultMerge::otherVaultRefused()
{
    // Two vaults made separately, not copies of one start as in the other tests, so the merge has
    // to throw instead of mixing them.
    TVault ours;
    TVault theirs;
    try {
        MergeInto(ours, theirs.Cont(), theirs.Meta());
        QFAIL("merged another vault");
    } catch (const TKestrovaError &e) {
        QCOMPARE(e.Text(QStringLiteral("en")), getText(QStringLiteral("en"), TText::MergeOtherVault));
    }
}

// The stamps of each part are what lets a merge take a rename from one copy
// and a move from the other: they must outlive a save.
void TestVaultMerge::partStampsOutliveTheFile()
{
    TReplica device;
    device.Take(TVault(), 1);
    const qsizetype g =
        device.Vault.AppendGroup(TGroup{device.Vault.NewGroupId(), RootGroupId, u"G"_qs, {}, false, {}});
    const qsizetype p = AddProfile(device.Vault, u"p"_qs, RootGroupId, {u"a"_qs});
    *device.Wall += 5;
    // The group is placed first and renamed 5 ms later, so its name and place stamps differ. If
    // the file kept only one stamp for a record, the last check would find them equal.
    device.Vault.SetGroupText(g, u"G2"_qs, QString());
    *device.Wall += 5;
    SetCaption(device.Vault, p, u"q"_qs);
    // Puts an entry in the bin, so that the comparison of the bins below has something to compare.
    device.Vault.DeleteProfile(AddProfile(device.Vault, u"binned"_qs, RootGroupId, {}));
    const TVault back = ThroughFile(device.Vault);
    // Compares the lists as they stand, order included, which is stricter than Canon. It also
    // makes the index g valid in the vault read back.
    QCOMPARE(back.Meta().Groups, device.Vault.Meta().Groups);
    QCOMPARE(back.Meta().Profiles, device.Vault.Meta().Profiles);
    QCOMPARE(back.Meta().Bin, device.Vault.Meta().Bin);
    QVERIFY(back.Meta().Groups[g].Parts.Name > back.Meta().Groups[g].Parts.Place);
}

void TestVaultMerge::laws_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : Seeds)
        QTest::addRow("seed %u", seed) << seed;
}

void TestVaultMerge::laws()
{
    QFETCH(quint32, seed);
    const QList<TReplica> devices = Scripted(seed, 3);
    const TVault &a = devices[0].Vault;
    const TVault &b = devices[1].Vault;
    const TVault &c = devices[2].Vault;

    const TVault ab = Merged(a, b);
    // The order of the two copies must not matter, so ties have to be decided by something both
    // copies hold, not by which one is passed first.
    QCOMPARE(Canon(ab), Canon(Merged(b, a)));
    // Merging a copy with itself changes nothing, neither for a raw copy nor, in the next line,
    // for one that is already merged.
    QCOMPARE(Canon(Merged(a, a)), Canon(a));
    QCOMPARE(Canon(Merged(ab, ab)), Canon(ab));

    // The two groupings in which three devices can reach one state. They must agree, or devices
    // that merge in different orders would drift apart.
    const TVault left = Merged(ab, c);
    const TVault right = Merged(a, Merged(b, c));
    // One case is left out: a profile deleted for good on one copy and
    // edited later on another comes back, and whether the content a third
    // copy held in its bin joins it depends on whether that copy met the
    // purge first.
    const QSet<TUuid> purged = Resurrected({&a, &b, &c});
    // Histories are left out here because the two groupings pass through different merges, and
    // each may keep versions of its own on the way.
    QCOMPARE(Without(Canon(left, false), purged), Without(Canon(right, false), purged));

    for (const TVault *merged : {&ab, &left, &right}) {
        QCOMPARE(LiveAndTombstoned(*merged), QString());
        // A merged vault must also survive being written and read, since the next device gets it
        // as a file.
        QCOMPARE(Canon(ThroughFile(*merged)), Canon(*merged));
    }
    // Nothing a copy holds is lost but what a copy deleted for good.
    const QSet<QString> all = Values(left);
    // Checked against left alone. If a copy renamed a profile from "v5" to "v9", left must still
    // hold both captions, in the profile, its history or the bin, unless the profile was purged.
    for (const TVault *copy : {&a, &b, &c}) {
        for (const QString &value : KeptValues(*copy, left, purged)) {
            QVERIFY2(all.contains(value), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(value)));
        }
    }
}

// Makes a main with no GUI application, which these tests do not need. The moc file is included
// below because the test class is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(TestVaultMerge)
#include "tst_vaultmerge.moc"
