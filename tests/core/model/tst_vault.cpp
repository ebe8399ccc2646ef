// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/model/HybridClock.h"
#include "core/model/Vault.h"
#include "core/ops/AccountSave.h"
#include "core/ops/GroupOps.h"
#include "core/ops/GroupPath.h"
#include "core/ops/ProfileOps.h"
#include "core/transfer/ExportData.h"
#include "core/transfer/Import.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

// Checks the vault, which pairs a TCont with a TVaultMeta holding UUIDs, time stamps, history, the
// bin and tombstones in lists that run beside the record arrays. Tests change records through
// vault calls, TProfileEdit or the operations of the window and the CLI, then compare stamps,
// history and identities with copies taken before. AddProfile and WriteFields stand in for the
// editor, Sample gives a small tree of groups, and CheckAligned tests the rule that ties both
// halves together. Positions in the arrays and record ids are different numbers throughout, and
// the calls differ in which one they take.
struct TField
{
    QString Caption;
    QString Text;
};
// The macro specialises a Qt template and so has to stand at global scope, which is why TField is
// declared outside the unnamed namespace. It lets QList<TField> be a table column.
Q_DECLARE_METATYPE(TField)

namespace {

// A wall clock the test sets by hand.
struct TManualClock
{
    // The time is shared through a pointer: a clock built from Wall() holds its own copy of the
    // pointer, so a test that writes *Millis moves the time that clock reads next.
    std::shared_ptr<int64_t> Millis = std::make_shared<int64_t>(1'000'000);
    THybridClock::TWallClock Wall() const
    {
        return [millis = Millis] { return *millis; };
    }
};

// Adds a profile with fields to vault and returns its index.
qsizetype AddProfile(TVault &vault, const QString &caption, int32_t groupId, const QList<TField> &fields)
{
    const int32_t id = vault.NewProfileId();
    // The vault is asked for a field id once, before the edit starts, and the loop counts on from
    // there, so the fields of one profile get consecutive ids.
    int32_t fieldId = vault.NewFieldId();
    TProfileEdit edit = vault.NewProfile(id, groupId, caption);
    for (const TField &field : fields)
        edit.AppendField(fieldId++, field.Caption, field.Text);
    return edit.Index();
}

// Writes fields over the profile at index as the editor does: the n-th row
// into the n-th field, with new ids, the rest appended or freed.
void WriteFields(TVault &vault, qsizetype index, const QList<TField> &fields)
{
    int32_t fieldId = vault.NewFieldId();
    TProfileEdit edit = vault.EditProfile(index);
    // The positions are copied before anything is written, so appending or freeing below cannot
    // change which old field a row is matched with.
    const QList<qsizetype> old = edit.Fields();
    // With three old fields and two new rows, rows 0 and 1 overwrite positions old[0] and old[1],
    // and the loop after this one frees old[2]. With four rows, the fourth is appended.
    for (qsizetype n = 0; n < fields.size(); ++n) {
        if (n < old.size())
            edit.SetField(old[n], fieldId++, fields[n].Caption, fields[n].Text, edit.TakeRest(old[n]));
        else
            edit.AppendField(fieldId++, fields[n].Caption, fields[n].Text);
    }
    for (qsizetype n = fields.size(); n < old.size(); ++n)
        edit.FreeField(old[n]);
}

// FieldsOf gives positions in AccountData, and FieldStamp takes such a position, not a field id.
// The stamps come in the order of the profile's fields.
QList<TStamp> FieldStamps(const TVault &vault, qsizetype index)
{
    QList<TStamp> stamps;
    for (const qsizetype pos : vault.FieldsOf(vault.Cont().Account[index].Id))
        stamps.append(vault.FieldStamp(pos));
    return stamps;
}

// Every list of the meta runs beside its array, and live records have an
// identity; a deleted group keeps its own (the bin names it), a deleted
// profile's is in the bin or a tombstone.
void CheckAligned(const TVault &vault)
{
    const TCont &cont = vault.Cont();
    const TVaultMeta &meta = vault.Meta();
    // The sizes come first, because the loops below index the meta lists by positions in the
    // container. A failing check normally leaves only this helper, so the calling test runs on and
    // is still reported as failed.
    QCOMPARE(meta.Groups.size(), cont.Group.size());
    QCOMPARE(meta.Profiles.size(), cont.Account.size());
    QCOMPARE(meta.Fields.size(), cont.AccountData.size());
    for (qsizetype i = 0; i < cont.Group.size(); ++i) {
        if (TVault::IsLive(cont.Group[i]))
            QVERIFY(!meta.Groups[i].Uuid.IsNull());
    }
    // This holds both ways: a live profile must have a UUID, and a deleted one must have given it
    // up. The same goes for field stamps and freed entries, while a deleted group is not checked.
    for (qsizetype i = 0; i < cont.Account.size(); ++i)
        QCOMPARE(meta.Profiles[i].Record.Uuid.IsNull(), !TVault::IsLive(cont.Account[i]));
    for (qsizetype i = 0; i < cont.AccountData.size(); ++i)
        QCOMPARE(meta.Fields[i].IsNull(), TVault::IsFree(cont.AccountData[i]));
}

// Root, Mail (2) under it with Archive (3) below, Bank (4); Post (1) in
// Mail with two fields, Card (2) in Bank, Old (3) in Archive.
TVault Sample()
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    cont.Group.append({TGroup{2, 1, "Mail", QString(), false}, TGroup{3, 2, "Archive", QString(), false},
                       TGroup{4, 1, "Bank", QString(), false}});
    cont.Account = {TAccount{1, 2, "Post", QString()}, TAccount{2, 4, "Card", QString()},
                    TAccount{3, 3, "Old", QString()}};
    // Post's fields sit at positions 0 and 2 with Card's between them, so a test that mixed up a
    // row number and a field position would show it.
    cont.AccountData = {TAccountData{1, 1, "Login", "anna"}, TAccountData{2, 2, "PIN", "1234"},
                        TAccountData{3, 1, "Password", "s3cret"}, TAccountData{4, 3, "Password", "old"}};
    TVault vault;
    // Adopting without meta makes the vault give the records identities of its own, so each call
    // of Sample yields different UUIDs for the same tree.
    vault.Adopt(cont);
    return vault;
}

// The form is a copy read from the container; changing it reaches the vault only through a later
// save.
TAccountForm FormOf(const TVault &vault, int32_t id)
{
    return LoadAccountForm(vault.Cont(), id);
}

} // namespace

class TstVault : public QObject
{
    Q_OBJECT

private slots:
    // One spelling is accepted: 32 lower-case hex digits in groups of 8, 4, 4, 4 and 12. Being
    // strict makes the text of a UUID unique, so ToString gives back exactly what was read.
    void uuidText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("lower case") << "0f8fad5b-d9cb-469f-a165-70867728950e" << true;
        QTest::newRow("upper case") << "0F8FAD5B-D9CB-469F-A165-70867728950E" << false;
        QTest::newRow("no dashes") << "0f8fad5bd9cb469fa16570867728950e" << false;
        QTest::newRow("dash misplaced") << "0f8fad5bd-9cb-469f-a165-70867728950e" << false;
        QTest::newRow("one short") << "0f8fad5b-d9cb-469f-a165-70867728950" << false;
        QTest::newRow("not hex") << "0f8fad5b-d9cb-469f-a165-70867728950g" << false;
    }
    void uuidText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<TUuid> uuid = TUuid::FromString(text);
        QCOMPARE(uuid.has_value(), valid);
        if (valid)
            QCOMPARE(uuid->ToString(), text);
    }

    void uuidGenerated()
    {
        const TUuid a = TUuid::Generate();
        const TUuid b = TUuid::Generate();
        QVERIFY(a != b);
        QVERIFY(!a.IsNull());
        QCOMPARE(a.Bytes[6] >> 4, 4);      // version 4
        QCOMPARE(a.Bytes[8] & 0xC0, 0x80); // variant 10
        QCOMPARE(TUuid::FromString(a.ToString()), std::optional<TUuid>(a));
    }

    // Each row: the wall times the clock reads before each Now(), and the
    // stamps expected (millis, counter).
    void clock_data()
    {
        QTest::addColumn<QList<qint64>>("walls");
        QTest::addColumn<QList<qint64>>("millis");
        QTest::addColumn<QList<int>>("counters");
        QTest::newRow("forward") << QList<qint64>{10, 20, 30} << QList<qint64>{10, 20, 30} << QList<int>{0, 0, 0};
        QTest::newRow("same millisecond")
            << QList<qint64>{10, 10, 10} << QList<qint64>{10, 10, 10} << QList<int>{0, 1, 2};
        // The wall falls from 50 to 20, so the stamp stays at 50 and the counter rises to 1, then
        // 2. At 60 the wall is ahead again and the counter returns to 0.
        QTest::newRow("wall goes back") << QList<qint64>{50, 20, 30, 60} << QList<qint64>{50, 50, 50, 60}
                                        << QList<int>{0, 1, 2, 0};
        // Negative times are held at 0. The first counter is 1 and not 0, so even this stamp has a
        // time above zero.
        QTest::newRow("before 1970") << QList<qint64>{-5, -5} << QList<qint64>{0, 0} << QList<int>{1, 2};
    }
    void clock()
    {
        QFETCH(QList<qint64>, walls);
        QFETCH(QList<qint64>, millis);
        QFETCH(QList<int>, counters);
        TManualClock wall;
        THybridClock clock(7, wall.Wall());
        // An empty stamp to start from, so the order check below also covers the first stamp: it
        // must come after a record that has none.
        TStamp last;
        for (qsizetype i = 0; i < walls.size(); ++i) {
            *wall.Millis = walls[i];
            const TStamp stamp = clock.Now();
            QCOMPARE(stamp.Millis(), millis[i]);
            QCOMPARE(int(stamp.Counter()), counters[i]);
            QCOMPARE(stamp.Device, uint64_t(7));
            QVERIFY(last < stamp);
            last = stamp;
        }
    }

    // A stamp seen in a file from a clock ahead of this one: later stamps
    // here still come after it.
    void clockObserves()
    {
        TManualClock wall;
        *wall.Millis = 100;
        THybridClock clock(1, wall.Wall());
        // A stamp's time holds the milliseconds in the upper bits and the counter in the lower
        // CounterBits. This one is 5000 with counter 3, from device 2. The wall reads 100, so the
        // next stamp stays at 5000 and takes counter 4.
        const TStamp seen{(uint64_t(5000) << TStamp::CounterBits) | 3, 2};
        clock.Observe(seen);
        const TStamp next = clock.Now();
        QVERIFY(seen < next);
        QCOMPARE(next.Millis(), 5000);
        QCOMPARE(int(next.Counter()), 4);
        // An older one changes nothing.
        clock.Observe(TStamp{uint64_t(10) << TStamp::CounterBits, 2});
        QVERIFY(next < clock.Now());
    }

    // Two devices stamping the same time agree on the order: the device id decides.
    void clockTieByDevice()
    {
        // Both clocks read the same wall and stamp for the first time, so Time is equal and the
        // order rests on 1 being less than 2. The reverse check makes sure the comparison is
        // strict.
        TManualClock wall;
        THybridClock first(1, wall.Wall());
        THybridClock second(2, wall.Wall());
        const TStamp a = first.Now();
        const TStamp b = second.Now();
        QCOMPARE(a.Time, b.Time);
        QVERIFY(a < b);
        QVERIFY(!(b < a));
    }

    // A, B, C saved, C deleted, D saved: D gets 4. Groups alike.
    void idsNeverGivenAgain()
    {
        TVault vault(QStringLiteral("All groups"));
        AddProfile(vault, "A", 0, {});
        AddProfile(vault, "B", 0, {});
        const qsizetype c = AddProfile(vault, "C", 0, {{"Password", "c"}});
        vault.DeleteProfile(c);
        QCOMPARE(vault.Cont().Account[c].Id, -3);
        // Asking does not reserve the number: AddProfile asks again right below and also gets 4.
        // The deleted C still counts, as its record stays in the list with the Id -3.
        QCOMPARE(vault.NewProfileId(), 4);
        const qsizetype d = AddProfile(vault, "D", 0, {});
        QCOMPARE(vault.Cont().Account[d].Id, 4);

        // The root group holds id 1, so the first group added gets 2; once deleted it is kept as
        // -2 and the next is 3.
        const qsizetype g = vault.AppendGroup(TGroup{vault.NewGroupId(), RootGroupId, "G", QString(), false});
        QCOMPARE(vault.Cont().Group[g].Id, 2);
        vault.DeleteGroupAt(g);
        QCOMPARE(vault.Cont().Group[g].Id, -2);
        QCOMPARE(vault.NewGroupId(), 3);
        CheckAligned(vault);
    }

    // Which fields' stamps move when the editor writes the profile: only
    // those whose caption or value changed; rows appended get the new stamp.
    void fieldStamps_data()
    {
        QTest::addColumn<QList<TField>>("after");
        QTest::addColumn<QList<bool>>("moved");
        QTest::addColumn<bool>("profileMoved");
        // This must stay equal to the fields that fieldStamps gives the profile, since the first
        // row writes the list back unchanged and expects no stamp to move.
        const QList<TField> before{{"Login", "anna"}, {"Password", "s3cret"}, {"URL", "https://a"}};
        QTest::newRow("nothing") << before << QList<bool>{false, false, false} << false;
        QTest::newRow("value") << QList<TField>{{"Login", "anna"}, {"Password", "new"}, {"URL", "https://a"}}
                               << QList<bool>{false, true, false} << true;
        QTest::newRow("caption") << QList<TField>{{"Login", "anna"}, {"Password", "s3cret"}, {"Site", "https://a"}}
                                 << QList<bool>{false, false, true} << true;
        QTest::newRow("appended") << QList<TField>{{"Login", "anna"},
                                                   {"Password", "s3cret"},
                                                   {"URL", "https://a"},
                                                   {"PIN", "1"}}
                                  << QList<bool>{false, false, false, true} << true;
        // The stamp list covers the fields that remain, so it has two entries. Neither moves, yet
        // the profile does, because losing a field is a change of the profile.
        QTest::newRow("last removed") << QList<TField>{{"Login", "anna"}, {"Password", "s3cret"}}
                                      << QList<bool>{false, false} << true;
        // The place is the key: removing the first row moves every later one up.
        QTest::newRow("first removed") << QList<TField>{{"Password", "s3cret"}, {"URL", "https://a"}}
                                       << QList<bool>{true, true} << true;
    }
    void fieldStamps()
    {
        QFETCH(QList<TField>, after);
        QFETCH(QList<bool>, moved);
        QFETCH(bool, profileMoved);
        TManualClock wall;
        TVault vault(QStringLiteral("All groups"));
        vault.Clock().SetWallClock(wall.Wall());
        const qsizetype p =
            AddProfile(vault, "Post", 0, {{"Login", "anna"}, {"Password", "s3cret"}, {"URL", "https://a"}});
        const QList<TStamp> before = FieldStamps(vault, p);
        const TStamp modified = vault.ProfileMeta(p).Record.Modified;
        *wall.Millis += 1000;
        // WriteFields gives each field a new id even when its text is the same, so the unchanged
        // rows also show that a new id alone moves no stamp.
        WriteFields(vault, p, after);

        const QList<TStamp> stamps = FieldStamps(vault, p);
        QCOMPARE(stamps.size(), moved.size());
        for (qsizetype k = 0; k < stamps.size(); ++k) {
            // For an appended row k lies past the end of before; value() then gives an empty
            // stamp, where an index would be out of range.
            if (moved[k])
                QVERIFY2(before.value(k) < stamps[k], qPrintable(QString::number(k)));
            else
                QCOMPARE(stamps[k], before[k]);
        }
        QCOMPARE(vault.ProfileMeta(p).Record.Modified != modified, profileMoved);
        // One edit adds one version to the history however many fields it changed, and an edit
        // that changed nothing adds none.
        QCOMPARE(vault.ProfileMeta(p).History.size(), profileMoved ? 1 : 0);
        CheckAligned(vault);
    }

    // A profile's Modified moves with its name, note and group too, and the
    // version replaced goes to its history.
    void profileChanges_data()
    {
        QTest::addColumn<int>("what");
        QTest::newRow("name") << 0;
        QTest::newRow("note") << 1;
        QTest::newRow("group") << 2;
    }
    void profileChanges()
    {
        QFETCH(int, what);
        TVault vault(QStringLiteral("All groups"));
        const qsizetype g = vault.AppendGroup(TGroup{2, RootGroupId, "Mail", QString(), false});
        const qsizetype p = AddProfile(vault, "Post", 0, {{"Password", "x"}});
        const TProfileVersion before = vault.CurrentVersion(p);
        const TStamp fieldStamp = FieldStamps(vault, p).first();
        {
            // The inner block ends the edit before the vault is checked. Other tests get the same
            // from a temporary, which is gone at the end of its statement.
            TProfileEdit edit = vault.EditProfile(p);
            if (what == 0)
                edit.SetCaption("Mail");
            else if (what == 1)
                edit.SetNote("note\r\n");
            else
                edit.SetGroup(2);
        }
        QVERIFY(before.Modified < vault.ProfileMeta(p).Record.Modified);
        QCOMPARE(vault.ProfileMeta(p).History, QList<TProfileVersion>{before});
        // Name, note and group belong to the profile's own stamp, so the field must keep the one
        // it had.
        QCOMPARE(FieldStamps(vault, p).first(), fieldStamp);
        // A version names its group by UUID and not by id, so it can still be matched after the
        // group has been deleted or moved in the list.
        if (what == 2)
            QCOMPARE(vault.CurrentVersion(p).Group, vault.GroupMeta(g).Uuid);
    }

    // At most N versions per profile, oldest dropped first.
    void historyPerProfile_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("kept");
        QTest::newRow("under") << 10 << 3 << 3;
        QTest::newRow("at") << 3 << 3 << 3;
        // Seven changes lead from v0 to v7. The current v7 is not part of the history, and of the
        // seven replaced versions the last three stay: v4, v5 and v6.
        QTest::newRow("over") << 3 << 7 << 3;
        // A limit of 0 switches the history off, so the replaced versions are dropped at once.
        QTest::newRow("none") << 0 << 4 << 0;
    }
    void historyPerProfile()
    {
        QFETCH(int, limit);
        QFETCH(int, changes);
        QFETCH(int, kept);
        TVault vault(QStringLiteral("All groups"));
        vault.SetHistoryLimits(limit, TVault::DefaultHistoryTotalUnits);
        const qsizetype p = AddProfile(vault, "v0", 0, {});
        for (int n = 1; n <= changes; ++n)
            vault.EditProfile(p).SetCaption(QStringLiteral("v%1").arg(n));
        const QList<TProfileVersion> &history = vault.ProfileMeta(p).History;
        QCOMPARE(history.size(), kept);
        // Oldest first, the newest kept version is the one before the current.
        for (int k = 0; k < kept; ++k)
            QCOMPARE(history[k].Caption, QStringLiteral("v%1").arg(changes - kept + k));
    }

    // The total size limit drops the oldest versions of the whole vault first.
    void historyTotalSize()
    {
        TVault vault(QStringLiteral("All groups"));
        const qsizetype a = AddProfile(vault, "a0", 0, {{"P", "1234"}});
        const qsizetype b = AddProfile(vault, "b0", 0, {{"P", "1234"}});
        // Each version here is 2 + 1 + 4 = 7 units.
        vault.SetHistoryLimits(10, 21);
        vault.EditProfile(a).SetCaption("a1"); // a0 kept
        vault.EditProfile(b).SetCaption("b1"); // b0 kept
        vault.EditProfile(a).SetCaption("a2"); // a1 kept
        QCOMPARE(vault.HistoryUnits(), 21);
        // The history holds a0, b0 and a1, 21 units in all. Adding b1 makes 28, so one version of
        // 7 units has to go. It comes from a although the change was made to b, because age counts
        // across profiles.
        vault.EditProfile(b).SetCaption("b2"); // b1 kept: a0, the oldest, goes
        QCOMPARE(vault.HistoryUnits(), 21);
        QCOMPARE(vault.ProfileMeta(a).History.size(), 1);
        QCOMPARE(vault.ProfileMeta(a).History.first().Caption, QStringLiteral("a1"));
        QCOMPARE(vault.ProfileMeta(b).History.size(), 2);
        // Lowering the limit trims at once, without waiting for the next edit. Of b0, a1 and b1
        // only the newest fits into 7 units.
        vault.SetHistoryLimits(10, 7);
        QCOMPARE(vault.HistoryUnits(), 7);
        QCOMPARE(vault.ProfileMeta(b).History.first().Caption, QStringLiteral("b1"));
        QVERIFY(vault.ProfileMeta(a).History.isEmpty());
    }

    // Restoring a version makes it current as a new version; nothing is lost.
    void restoreVersion()
    {
        TVault vault(QStringLiteral("All groups"));
        const qsizetype p = AddProfile(vault, "Post", 0, {{"Login", "anna"}, {"Password", "one"}});
        WriteFields(vault, p, {{"Login", "anna"}, {"Password", "two"}, {"PIN", "9"}});
        vault.EditProfile(p).SetCaption("Mail");
        QCOMPARE(vault.ProfileMeta(p).History.size(), 2);
        const TProfileVersion current = vault.CurrentVersion(p);
        const TProfileVersion first = vault.ProfileMeta(p).History.first();

        // Positions count from 0, so with two versions 2 is one past the end. Both bad positions
        // return false, and the three versions counted further down show that they added nothing.
        QVERIFY(!vault.RestoreVersion(p, 2));
        QVERIFY(!vault.RestoreVersion(p, -1));
        QVERIFY(vault.RestoreVersion(p, 0));
        const TProfileVersion restored = vault.CurrentVersion(p);
        QCOMPARE(restored.Caption, QStringLiteral("Post"));
        // The replaced state had three fields. Restoring brings back the old number of fields as
        // well as their text, so the PIN goes.
        QCOMPARE(restored.Fields.size(), 2);
        QCOMPARE(restored.Fields[1].Text, QStringLiteral("one"));
        QVERIFY(current.Modified < restored.Modified);
        const QList<TProfileVersion> &history = vault.ProfileMeta(p).History;
        // The restored version is not taken out of the history; the state it replaced is added at
        // the end, so a restore can itself be undone.
        QCOMPARE(history.size(), 3);
        QCOMPARE(history.first(), first);
        QCOMPARE(history.last(), current);
        // The login did not change: its stamp stays.
        QCOMPARE(restored.Fields[0].Modified, current.Fields[0].Modified);
        CheckAligned(vault);
    }

    // Deleting puts all the profile held in the bin; restoring brings it back
    // with its UUID into its old group, or into no group when that is gone.
    void binRestore_data()
    {
        QTest::addColumn<bool>("groupGone");
        QTest::addColumn<bool>("inRoot");
        QTest::newRow("group live") << false << false;
        QTest::newRow("group gone") << true << false;
        QTest::newRow("root") << false << true;
    }
    void binRestore()
    {
        QFETCH(bool, groupGone);
        QFETCH(bool, inRoot);
        TVault vault(QStringLiteral("All groups"));
        const qsizetype g = vault.AppendGroup(TGroup{2, RootGroupId, "Mail", QString(), false});
        const qsizetype p = AddProfile(vault, "Post", inRoot ? RootGroupId : 2, {{"Password", "s3cret"}});
        vault.EditProfile(p).SetNote("n\r\n");
        // Both are copies taken before the deletion, which empties the live record's meta. The
        // note edit above gives the profile one history version, so the bin has something to keep.
        const TProfileMeta meta = vault.ProfileMeta(p);
        const TProfileVersion held = vault.CurrentVersion(p);
        const qsizetype field = vault.FieldsOf(1).first();

        vault.DeleteProfile(p);
        QCOMPARE(vault.Cont().Account[p].Id, -1);
        // A freed field equals a default TAccountData, so neither its caption nor its value stays
        // behind in the container. The bin entry now holds them.
        QCOMPARE(vault.Cont().AccountData[field], TAccountData{});
        QVERIFY(vault.FieldsOf(1).isEmpty());
        QCOMPARE(vault.Meta().Bin.size(), 1);
        const TBinEntry entry = vault.Meta().Bin.first();
        QCOMPARE(entry.Record, meta.Record);
        QCOMPARE(entry.Caption, held.Caption);
        QCOMPARE(entry.Fields, held.Fields);
        QCOMPARE(entry.History, meta.History);
        QVERIFY(meta.Record.Modified < entry.Deleted);
        CheckAligned(vault);

        // The group is deleted after the profile, so the bin entry still names a group that no
        // longer exists when Restore looks for it.
        if (groupGone)
            vault.DeleteGroupAt(g);
        const qsizetype back = vault.Restore(meta.Record.Uuid);
        QVERIFY(back >= 0);
        QVERIFY(vault.Meta().Bin.isEmpty());
        const TAccount &account = vault.Cont().Account[back];
        // The identity comes back but the number does not: id 1 is spent on the deleted record, so
        // the restored profile gets 2.
        QCOMPARE(account.Id, 2);
        // A profile from the root group returns there, one whose group is gone gets 0 for no
        // group, and the remaining case finds Mail again.
        QCOMPARE(account.GroupId, inRoot ? RootGroupId : groupGone ? 0 : 2);
        QCOMPARE(vault.ProfileMeta(back).Record.Uuid, meta.Record.Uuid);
        QCOMPARE(vault.ProfileMeta(back).History, meta.History);
        QCOMPARE(vault.CurrentVersion(back).Fields, held.Fields);
        // Restoring takes the entry out of the bin, so a second call with the same UUID finds
        // nothing and returns -1.
        QCOMPARE(vault.Restore(meta.Record.Uuid), qsizetype(-1));
        CheckAligned(vault);
    }

    // Purging drops bin entries for good and leaves a tombstone of each.
    void purge()
    {
        TVault vault(QStringLiteral("All groups"));
        const qsizetype a = AddProfile(vault, "A", 0, {});
        const qsizetype b = AddProfile(vault, "B", 0, {});
        const qsizetype c = AddProfile(vault, "C", 0, {});
        // The UUIDs are read while the profiles are live, because a deleted profile's record gives
        // its identity up to the bin.
        const TUuid ua = vault.ProfileMeta(a).Record.Uuid;
        const TUuid ub = vault.ProfileMeta(b).Record.Uuid;
        const TUuid uc = vault.ProfileMeta(c).Record.Uuid;
        vault.EditProfile(a).SetCaption("A2");
        for (qsizetype p : {a, b, c})
            vault.DeleteProfile(p);
        // Renaming A kept one version of size 1, its one-letter caption without fields. Versions
        // in the bin still count towards the total, and purging A brings it to 0.
        QCOMPARE(vault.HistoryUnits(), 1);

        QVERIFY(vault.Purge(ua));
        QVERIFY(!vault.Purge(ua));
        QCOMPARE(vault.HistoryUnits(), 0);
        QCOMPARE(vault.Meta().Tombstones.size(), 1);
        QCOMPARE(vault.Meta().Tombstones[0].Uuid, ua);
        QCOMPARE(vault.Meta().Tombstones[0].Kind, TRecordKind::Profile);
        vault.PurgeAll();
        QVERIFY(vault.Meta().Bin.isEmpty());
        QCOMPARE(vault.Meta().Tombstones.size(), 3);
        QCOMPARE(vault.Meta().Tombstones[1].Uuid, ub);
        QCOMPARE(vault.Meta().Tombstones[2].Uuid, uc);
    }

    void tombstoneExpiry_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("kept");
        QTest::newRow("new") << qint64(0) << true;
        // The limit itself still counts as young enough; one millisecond more and the tombstone
        // goes.
        QTest::newRow("at the limit") << qint64(TVault::TombstoneLifetimeMillis) << true;
        QTest::newRow("past the limit") << qint64(TVault::TombstoneLifetimeMillis + 1) << false;
    }
    void tombstoneExpiry()
    {
        QFETCH(qint64, age);
        QFETCH(bool, kept);
        TVault vault(QStringLiteral("All groups"));
        const qsizetype g = vault.AppendGroup(TGroup{2, RootGroupId, "Mail", QString(), false});
        const TRecordMeta meta = vault.GroupMeta(g);
        const TUuid uuid = meta.Uuid;
        vault.DeleteGroupAt(g);
        // value(0) gives an empty tombstone when the list is empty, so a missing one shows up as a
        // failed check and not as an access past the end.
        const TStamp deleted = vault.Meta().Tombstones.value(0).Deleted;
        QVERIFY(meta.Modified < deleted);
        QCOMPARE(vault.Meta().Tombstones, (QList<TTombstone>{{uuid, TRecordKind::Group, deleted}}));
        // The present time is passed in, so the test can age the tombstone by any amount without
        // touching the clock.
        vault.ExpireTombstones(deleted.Millis() + age);
        QCOMPARE(vault.Meta().Tombstones.size(), kept ? 1 : 0);
    }

    // A container without meta gets identities; lists of the wrong length are a damaged file.
    void adopt_data()
    {
        // The three numbers are lengths of the meta lists. The container built in adopt has 3
        // groups, 2 profiles and 3 fields, and a deleted or freed record still takes a place.
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("profiles");
        QTest::addColumn<int>("fields");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("no meta") << 0 << 0 << 0 << false;
        QTest::newRow("all") << 3 << 2 << 3 << false;
        QTest::newRow("groups short") << 2 << 2 << 3 << true;
        QTest::newRow("profiles long") << 3 << 3 << 3 << true;
        QTest::newRow("fields short") << 3 << 2 << 1 << true;
        // A field list of length 0 counts as not there and is filled in, even when the other lists
        // are complete. A list with some entries but too few is damage, as in the row above.
        QTest::newRow("only fields missing") << 3 << 2 << 0 << false;
    }
    void adopt()
    {
        QFETCH(int, groups);
        QFETCH(int, profiles);
        QFETCH(int, fields);
        QFETCH(bool, damaged);
        TCont cont;
        ClearCont(cont, QStringLiteral("All groups"));
        cont.Group.append({TGroup{2, 1, "Mail", QString(), false}, TGroup{-3, 1, "Old", QString(), false}});
        cont.Account = {TAccount{1, 2, "Post", QString()}, TAccount{-2, 2, "Gone", QString()}};
        // The middle entry is freed. The last has Id 0 but owner 1, so it is a real field of Post
        // and must get a stamp.
        cont.AccountData = {TAccountData{1, 1, "Password", "x"}, TAccountData{}, TAccountData{0, 1, "PIN", "1"}};
        TVaultMeta meta;
        // A stamp far ahead of the wall clock. Stamps the vault makes while adopting must still
        // come after it.
        const TStamp future{uint64_t(4'000'000'000'000) << TStamp::CounterBits, 9};
        meta.Groups.resize(groups);
        meta.Profiles.resize(profiles);
        // Profile 0 alone comes with an identity, which has to survive. The other records are left
        // empty for the vault to fill in.
        if (profiles > 0)
            meta.Profiles[0].Record = TRecordMeta{TUuid::Generate(), future, future};
        meta.Fields.resize(fields);

        TVault vault(QStringLiteral("All groups"));
        // The copy is there for the damaged rows: when Adopt throws, both the container and the
        // meta must be as they were before the call.
        const TVault before = vault;
        if (damaged) {
            QVERIFY_THROWS_EXCEPTION(TKestrovaError, vault.Adopt(cont, meta));
            QCOMPARE(vault.Cont(), before.Cont());
            QCOMPARE(vault.Meta(), before.Meta());
            return;
        }
        const uint64_t revision = vault.Revision();
        vault.Adopt(cont, meta);
        QVERIFY(vault.Revision() > revision);
        QCOMPARE(vault.Cont(), cont);
        QVERIFY(!vault.Meta().VaultUuid.IsNull());
        CheckAligned(vault);
        if (profiles > 0)
            QCOMPARE(vault.ProfileMeta(0).Record, meta.Profiles[0].Record);
        // Group 1 came without an identity, so it was given one with a single stamp for Created
        // and Modified.
        const TRecordMeta &group = vault.GroupMeta(1);
        QCOMPARE(group.Created, group.Modified);
        QVERIFY(vault.GroupMeta(0).Uuid != group.Uuid);
        // The clock saw every stamp of the file.
        if (profiles > 0)
            QVERIFY(future < group.Created);
        // Ownership follows AccountId, so the field with Id 0 at position 2 counts and the freed
        // entry at 1 does not.
        QCOMPARE(vault.FieldsOf(1), (QList<qsizetype>{0, 2}));
    }

    // A save's revision names the one the vault was read as; the device is noted.
    void prepareSave()
    {
        TVault vault(QStringLiteral("All groups"));
        vault.Clock().SetDevice(42);
        // Meta().Revision and vault.Revision() are two things. The first carries an id that is
        // null in a new vault; the second is a number that grows with changes to the records.
        QVERIFY(vault.Meta().Revision.Id.IsNull());
        // A save changes nothing a screen shows: what they prepared stays good.
        const uint64_t shown = vault.Revision();
        vault.PrepareSave("laptop");
        QCOMPARE(vault.Revision(), shown);
        // The second save comes from the same device and gives no name. It must find the entry
        // with id 42 again and keep its name, so one device remains.
        vault.PrepareSave();
        QCOMPARE(vault.Meta().Devices.size(), 1);
        QCOMPARE(vault.Meta().Devices[0].Id, uint64_t(42));
        QCOMPARE(vault.Meta().Devices[0].Name, QStringLiteral("laptop"));
        QVERIFY(!vault.Meta().Devices[0].LastSaved.IsNull());
    }

    // The operations of the window and the CLI change the records only
    // through the vault: the meta runs beside the container after each, and
    // says what each changed.
    void opsKeepMetaAligned_data()
    {
        QTest::addColumn<QString>("op");
        // These names must match the branches of opsKeepMetaAligned. One without a branch would
        // change nothing and fail on the revision check at the end.
        for (const char *op : {"insert group", "update group", "delete group", "up group", "move profiles",
                               "save profile", "new profile", "delete profile", "template", "group path", "import"})
            QTest::newRow(op) << QString::fromLatin1(op);
    }
    void opsKeepMetaAligned()
    {
        QFETCH(QString, op);
        TVault vault = Sample();
        const TVaultMeta before = vault.Meta();
        const uint64_t revision = vault.Revision();
        // Looks the position up on each call, because ids stay the same while positions may move.
        const auto profile = [&](int32_t id) { return vault.ProfileIndex(id); };

        if (op == "insert group") {
            const int32_t id = InsertGroup(vault, 2, "Spam");
            // Sample uses the ids 1 to 4, so the new group is 5 and stands at position 4, behind
            // four groups whose meta is unchanged.
            QCOMPARE(id, 5);
            QCOMPARE(vault.Meta().Groups.mid(0, 4), before.Groups);
            QVERIFY(!vault.GroupMeta(4).Uuid.IsNull());
        } else if (op == "update group") {
            QVERIFY(UpdateGroup(vault, 4, "Banks", "PIN"));
            QCOMPARE(vault.GroupMeta(3).Uuid, before.Groups[3].Uuid);
            QVERIFY(before.Groups[3].Modified < vault.GroupMeta(3).Modified);
            QCOMPARE(vault.GroupMeta(1), before.Groups[1]);
        } else if (op == "delete group") {
            // Deleting Mail takes Archive below it along, so there are two tombstones, the parent
            // first. Post and Old are the profiles that were in these two groups; Card in Bank
            // keeps its meta.
            QVERIFY(DeleteGroup(vault, 2));
            QCOMPARE(vault.Meta().Tombstones.size(), 2);
            QCOMPARE(vault.Meta().Tombstones[0].Uuid, before.Groups[1].Uuid);
            QCOMPARE(vault.Meta().Tombstones[1].Uuid, before.Groups[2].Uuid);
            // Their profiles stay live, out of any group, and remember where they were.
            for (const int32_t id : {1, 3}) {
                QCOMPARE(vault.Cont().Account[profile(id)].GroupId, 0);
                QCOMPARE(vault.ProfileMeta(profile(id)).History.size(), 1);
                QVERIFY(!vault.ProfileMeta(profile(id)).History[0].Group.IsNull());
            }
            QCOMPARE(vault.ProfileMeta(profile(2)), before.Profiles[1]);
        } else if (op == "up group") {
            // Bank changes places with Mail, the neighbour under the same parent, and passes over
            // Archive at position 2, which is Mail's child. The meta at 1 and 3 moves with the
            // groups.
            QVERIFY(UpGroup(vault, 4));
            QCOMPARE(vault.Cont().Group[1].Id, 4);
            QCOMPARE(vault.GroupMeta(1), before.Groups[3]);
            QCOMPARE(vault.GroupMeta(3), before.Groups[1]);
        } else if (op == "move profiles") {
            // Card is already in group 4, so one move is counted, and Card gets neither a new
            // stamp nor a version in its history.
            QCOMPARE(MoveProfileList(vault, {1, 2}, 4), 1);
            QCOMPARE(vault.ProfileMeta(0).History.size(), 1);
            QVERIFY(before.Profiles[0].Record.Modified < vault.ProfileMeta(0).Record.Modified);
            QCOMPARE(vault.ProfileMeta(1), before.Profiles[1]);
        } else if (op == "save profile") {
            TAccountForm form = FormOf(vault, 1);
            // Row 1 of the form is the password, which lies at field position 2 because Card's
            // field stands at 1. That is why Fields[2] has to move below.
            form.Rows[1].Text = "n3w";
            QCOMPARE(SaveAccountForm(vault, form).Status, TAccountSaveStatus::Saved);
            QCOMPARE(vault.Meta().Fields[0], before.Fields[0]); // the login did not change
            QVERIFY(before.Fields[2] < vault.Meta().Fields[2]);
            QCOMPARE(vault.ProfileMeta(0).History.size(), 1);
            QCOMPARE(vault.ProfileMeta(0).History[0].Fields[1].Text, QStringLiteral("s3cret"));
        } else if (op == "new profile") {
            TAccountForm form;
            form.GroupId = 4;
            form.Name = "Shop";
            form.Rows = {TFieldRow{"Login", "me"}};
            const TAccountSaveResult saved = SaveAccountForm(vault, form);
            QCOMPARE(saved.AccountId, 4);
            // A new profile and its fields share one stamp, so a later change can be told from
            // creation by comparing Created with Modified.
            QCOMPARE(vault.ProfileMeta(3).Record.Created, vault.ProfileMeta(3).Record.Modified);
            QCOMPARE(vault.Meta().Fields.last(), vault.ProfileMeta(3).Record.Created);
        } else if (op == "delete profile") {
            QVERIFY(DeleteAccount(vault, 1));
            QCOMPARE(vault.Meta().Bin.size(), 1);
            QCOMPARE(vault.Meta().Bin[0].Record, before.Profiles[0].Record);
            // The bin entry names the group by the UUID it had while the profile was live, here
            // that of Mail.
            QCOMPARE(vault.Meta().Bin[0].Group, before.Groups[1].Uuid);
            QCOMPARE(vault.Meta().Bin[0].Fields.size(), 2);
        } else if (op == "template") {
            TAccountForm form = FormOf(vault, 2);
            // Saving the template from Card's form writes to the group of that profile, so it is
            // Bank's stamp that moves.
            QCOMPARE(SaveProfileTemplate(vault, form).Status, TTemplateSaveStatus::Saved);
            QVERIFY(before.Groups[3].Modified < vault.GroupMeta(3).Modified);
        } else if (op == "group path") {
            int created = 0;
            // Mail and Archive are there already and are reused; 2024 alone is created, and its id
            // is returned as the end of the path.
            const int32_t id = EnsureGroupPath(vault, {"Mail", "Archive", "2024"}, created);
            QCOMPARE(created, 1);
            QCOMPARE(vault.Cont().Group.last().Id, id);
        } else if (op == "import") {
            TImportData data;
            data.Entries.append(TImportEntry{});
            data.Entries[0].Title = "Shop";
            data.Entries[0].GroupPath = {"Web"};
            data.Entries[0].Fields = {TImportField{"Login", "me"}, TImportField{"Password", "pw"}};
            const TImportSummary summary = ApplyImport(vault, data, 0, "en");
            QCOMPARE(summary.Profiles, 1);
            QCOMPARE(vault.Meta().Profiles.mid(0, 3), before.Profiles);
            QVERIFY(!vault.ProfileMeta(3).Record.Uuid.IsNull());
            // The import had to create the group Web, which landed at position 4 behind Sample's
            // four. The new profile at position 3 must name it by UUID.
            QCOMPARE(vault.CurrentVersion(3).Group, vault.GroupMeta(4).Uuid);
        }
        // Applies to each operation above: a screen that remembers the revision it was drawn from
        // can tell that it has to be refreshed.
        QVERIFY(vault.Revision() > revision);
        CheckAligned(vault);
    }

    // A, B, C saved, C deleted, D saved: D gets 4, and C's id stays its own.
    void savedIdsNeverGivenAgain()
    {
        TVault vault(QStringLiteral("All groups"));
        QList<int32_t> ids;
        for (const char *name : {"A", "B", "C"}) {
            TAccountForm form;
            form.Name = name;
            form.Rows = {TFieldRow{"Password", name}};
            ids.append(SaveAccountForm(vault, form).AccountId);
        }
        QCOMPARE(ids, (QList<int32_t>{1, 2, 3}));
        QVERIFY(DeleteAccount(vault, 3));
        TAccountForm form;
        form.Name = "D";
        form.Rows = {TFieldRow{"Password", "d"}};
        QCOMPARE(SaveAccountForm(vault, form).AccountId, 4);
        QList<int32_t> held;
        // The deleted C keeps its place as -3 and D goes behind it. Filling C's place would lose
        // the number 3 and let it be given out again.
        for (const TAccount &account : vault.Cont().Account)
            held.append(account.Id);
        QCOMPARE(held, (QList<int32_t>{1, 2, -3, 4}));
    }

    // What the command-line companion prints of history, the bin and identities.
    void historyAndBinJson()
    {
        TVault vault = Sample();
        const qsizetype post = vault.ProfileIndex(1);
        vault.EditProfile(post).SetCaption("Mail");
        vault.EditProfile(post).SetCaption("Inbox");
        const QJsonArray history = HistoryJson(vault, post);
        QCOMPARE(history.size(), 2);
        // The printed number counts from 1, while the positions in History and those that
        // RestoreVersion takes count from 0.
        QCOMPARE(history[0].toObject().value("number").toInt(), 1);
        QCOMPARE(history[0].toObject().value("name").toString(), QStringLiteral("Post"));
        QCOMPARE(history[1].toObject().value("name").toString(), QStringLiteral("Mail"));
        QCOMPARE(history[1].toObject().value("modified").toString(),
                 StampText(vault.ProfileMeta(post).History[1].Modified));

        QJsonObject profile;
        // This call takes the profile's id, whereas HistoryJson above takes its position.
        AddIdentityJson(profile, vault, 1);
        QCOMPARE(profile.value("uuid").toString(), vault.ProfileMeta(post).Record.Uuid.ToString());
        QCOMPARE(profile.value("groupUuid").toString(), vault.GroupMeta(1).Uuid.ToString());

        QVERIFY(DeleteAccount(vault, 1));
        QVERIFY(DeleteAccount(vault, 2));
        // Bank is deleted after Card went into the bin, so the entry still holds the group's UUID
        // but no live group answers to it, and the name is printed empty. Mail is still there for
        // the first entry.
        QVERIFY(DeleteGroup(vault, 4));
        const QJsonArray bin = BinJson(vault);
        QCOMPARE(bin.size(), 2);
        QCOMPARE(bin[0].toObject().value("name").toString(), QStringLiteral("Inbox"));
        QCOMPARE(bin[0].toObject().value("group").toString(), QStringLiteral("Mail"));
        QCOMPARE(bin[0].toObject().value("deleted").toString(), StampText(vault.Meta().Bin[0].Deleted));
        QCOMPARE(bin[1].toObject().value("group").toString(), QString()); // Bank is gone
        QCOMPARE(bin[1].toObject().value("uuid").toString(), vault.Meta().Bin[1].Record.Uuid.ToString());

        // A profile without group has no group identity.
        QJsonObject old;
        QVERIFY(MoveProfileList(vault, {3}, 0) == 1);
        AddIdentityJson(old, vault, 3);
        // A missing key would give an undefined value, for which isNull() is false. So the key has
        // to be written, with null as its value.
        QVERIFY(old.value("groupUuid").isNull());
        // 1000 milliseconds are one second after the start of 1970. The text is in UTC with three
        // decimals, and neither the counter nor the device appears in it.
        QCOMPARE(StampText(TStamp{uint64_t(1'000) << TStamp::CounterBits, 0}),
                 QStringLiteral("1970-01-01T00:00:01.000Z"));
    }

    // Swapping groups swaps their meta; the index follows.
    void swapGroups()
    {
        TVault vault(QStringLiteral("All groups"));
        const qsizetype a = vault.AppendGroup(TGroup{2, 1, "A", QString(), false});
        const qsizetype b = vault.AppendGroup(TGroup{3, 1, "B", QString(), false});
        const TUuid ua = vault.GroupMeta(a).Uuid;
        QCOMPARE(vault.GroupIndex(2), a);
        // The arguments are positions, not ids. Afterwards the group with id 2 is at b, and
        // looking it up by id or by UUID must give the new place, so a remembered position may not
        // be reused after a swap.
        vault.SwapGroups(a, b);
        QCOMPARE(vault.GroupMeta(b).Uuid, ua);
        QCOMPARE(vault.GroupIndex(2), b);
        QCOMPARE(vault.GroupIndex(ua), b);
        CheckAligned(vault);
    }
};

// Unlike the appless main, this one creates a QCoreApplication, but no GUI, so the tests run
// without a display.
QTEST_GUILESS_MAIN(TstVault)
#include "tst_vault.moc"
