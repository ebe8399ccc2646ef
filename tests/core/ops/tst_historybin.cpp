// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/Vault.h"
#include "core/ops/HistoryBin.h"

#include <QTest>
#include <QTimeZone>

#include <memory>

// Checks what a user is told about a profile's earlier versions and about deleted profiles: the
// text of a stamp, the history rows, the form filled from one version, and the bin's rows. The
// vault tests start from the same small container and drive a real vault through edits, deletes
// and a purge, then read the result back with ProfileHistoryRows, ProfileVersionAt or BinRows.
// Time comes from a counter that the test moves by hand, so the order of versions and deletes, and
// some exact times, can be checked. The stamp and form tests need no vault and feed hand-made
// values in directly.
Q_DECLARE_METATYPE(TBinGroup)

namespace {

// 5 March 2024, 07:08:09 UTC.
constexpr int64_t March5 = 1709622489000;
// 5 March 2100, 07:08:09 UTC: ahead of the machine's clock, which the vault's
// clock has seen when it was made, so that its stamps follow the test's clock.
constexpr int64_t Ahead = 4107913689000;

TGroup G(int32_t id, int32_t parent, const QString &name)
{
    return TGroup{id, parent, name, QString(), false};
}

// Root; Work (2) > Mail (3); Home (4). Profiles: Alpha (1, Mail) with Login
// and Password, Bravo (2, Home), Charlie (3, no group), Delta (4, Work).
TCont Base()
{
    TCont cont;
    cont.Group = {G(1, 0, "All groups"), G(2, 1, "Work"), G(3, 2, "Mail"), G(4, 1, "Home")};
    // The second number is the id of the profile's group, 0 for none. In the field list below, the
    // second number is the id of the profile that owns the field.
    cont.Account = {TAccount{1, 3, "Alpha", "first\r\nsecond\r\n"}, TAccount{2, 4, "Bravo", ""},
                    TAccount{3, 0, "Charlie", ""}, TAccount{4, 2, "Delta", ""}};
    cont.AccountData = {TAccountData{1, 1, "Login", "john"}, TAccountData{2, 1, "Password", "pw1"},
                        TAccountData{3, 2, "PIN", "1234"}};
    return cont;
}

// A vault over Base() whose clock reads *now (milliseconds), moved on by
// every Tick.
struct TClockedVault
{
    // Shared with the clock's lambda, which holds its own copy of the pointer: Tick changes the
    // number that the vault reads.
    std::shared_ptr<int64_t> now = std::make_shared<int64_t>(Ahead);
    TVault vault;

    TClockedVault()
    {
        // The clock must be in place before Adopt, so that stamps made while the container is
        // taken in already follow the test's time.
        vault.Clock().SetWallClock([clock = now] { return *clock; });
        vault.Adopt(Base());
    }
    void Tick(int64_t millis = 60000) { *now += millis; }
    // Looked up on each call, so that the helpers take ids and no test carries an index over a
    // change.
    qsizetype Profile(int32_t id) const { return vault.ProfileIndex(id); }
    // Renames the profile id to name, one minute after the last change.
    void Rename(int32_t id, const QString &name)
    {
        Tick();
        TProfileEdit edit = vault.EditProfile(Profile(id));
        edit.SetCaption(name);
        edit.Commit();
    }
    void SetPassword(int32_t id, const QString &value)
    {
        Tick();
        TProfileEdit edit = vault.EditProfile(Profile(id));
        // The second field in order, which is the password for profile 1. Bravo has one field and
        // Charlie and Delta have none, so the call does not suit them.
        const qsizetype pos = edit.Fields().at(1);
        // TakeRest(pos) is an argument, so it runs before SetField replaces the field at pos.
        edit.SetField(pos, vault.NewFieldId(), QStringLiteral("Password"), value, edit.TakeRest(pos));
        edit.Commit();
    }
    void Delete(int32_t id)
    {
        Tick();
        vault.DeleteProfile(Profile(id));
    }
};

QStringList Captions(const QList<THistoryRow> &rows)
{
    QStringList captions;
    for (const THistoryRow &row : rows)
        captions << row.Caption;
    return captions;
}

} // namespace

// Qt Test calls a slot ending in _data first, then runs the slot of the same name once for each
// row, and each run builds its own vault or version.
class TstHistoryBin : public QObject
{
    Q_OBJECT

private slots:
    void stampText_data()
    {
        // Qt Test compares the type of a value with that of its column when the row is added.
        // int64_t may be a different type from qint64, hence the casts in the rows.
        QTest::addColumn<qint64>("millis");
        QTest::addColumn<int>("counter");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en, UTC") << qint64(March5) << 0 << "en" << QByteArray("UTC") << "5 March 2024, 07:08:09";
        QTest::newRow("ru, UTC") << qint64(March5) << 0 << "ru" << QByteArray("UTC") << "5 марта 2024, 07:08:09";
        QTest::newRow("local time") << qint64(March5) << 0 << "en" << QByteArray("Europe/Moscow")
                                    << "5 March 2024, 10:08:09";
        QTest::newRow("the zone moves the day")
            << qint64(March5) << 0 << "ru" << QByteArray("America/New_York") << "5 марта 2024, 02:08:09";
        QTest::newRow("the counter is no time")
            << qint64(March5) << 7 << "en" << QByteArray("UTC") << "5 March 2024, 07:08:09";
        // 86400000 ms is one day, so the 5th becomes the 6th.
        QTest::newRow("another language reads English")
            << qint64(March5 + 86400000) << 0 << "de" << QByteArray("UTC") << "6 March 2024, 07:08:09";
        // The stamp still carries 42 in its second part, so the empty text depends on the time and
        // counter being 0, not on the whole stamp being so.
        QTest::newRow("null stamp") << qint64(0) << 0 << "en" << QByteArray("UTC") << "";
    }
    void stampText()
    {
        QFETCH(qint64, millis);
        QFETCH(int, counter);
        QFETCH(QString, lang);
        QFETCH(QByteArray, zone);
        QFETCH(QString, expected);
        // Time and counter share one number: the milliseconds sit above the lowest CounterBits
        // bits and the counter fills those. A counter too large for them would spill into the
        // time.
        const TStamp stamp{(uint64_t(millis) << TStamp::CounterBits) | uint64_t(counter), 42};
        QCOMPARE(StampText(stamp, lang, QTimeZone(zone)), expected);
    }

    // The versions a profile went through, the newest first, each with the
    // time it was made and the name it had; RestoreVersion takes its place.
    void historyRows()
    {
        TClockedVault v;
        QVERIFY(ProfileHistoryRows(v.vault, 1).isEmpty());
        v.Rename(1, "Alpha 2");
        v.SetPassword(1, "pw2");
        v.Rename(1, "Alpha 3");

        const QList<THistoryRow> rows = ProfileHistoryRows(v.vault, 1);
        // Each change stores the state it replaces: the first rename stores Alpha with pw1, the
        // password change Alpha 2 with pw1, the last rename Alpha 2 with pw2. The current name,
        // Alpha 3, is not among the rows.
        QCOMPARE(Captions(rows), QStringList({"Alpha 2", "Alpha 2", "Alpha"}));
        // Version is the position in the stored history, where the oldest is 0, so it runs against
        // the order of the rows.
        QCOMPARE(rows[0].Version, 2);
        QCOMPARE(rows[2].Version, 0);
        const QList<TProfileVersion> &history = v.vault.ProfileMeta(v.Profile(1)).History;
        for (const THistoryRow &row : rows) {
            QCOMPARE(row.Modified, history[row.Version].Modified);
            // Compares addresses: the result points into the vault's own history and is not a
            // copy, so it must not be kept over a change to the vault.
            QCOMPARE(ProfileVersionAt(v.vault, 1, row.Version), &history[row.Version]);
        }
        // Each version is dated by the change that made it: the oldest is
        // the profile as it was taken in, the newest the password's change.
        QVERIFY(rows[0].Modified > rows[1].Modified);
        QVERIFY(rows[1].Modified > rows[2].Modified);
        // The first rename came one tick after the start. This version was replaced a minute
        // later, at Ahead + 120000, and that time must not show here.
        QCOMPARE(rows[1].Modified.Millis(), Ahead + 60000);
        QCOMPARE(ProfileVersionAt(v.vault, 1, 1)->Fields.at(1).Text, QStringLiteral("pw1"));
        QCOMPARE(ProfileVersionAt(v.vault, 1, 2)->Fields.at(1).Text, QStringLiteral("pw2"));
    }

    void historyOfNoProfile_data()
    {
        QTest::addColumn<int>("accountId");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("a deleted profile") << 1 << true;
        QTest::newRow("its negated id") << -1 << true;
        QTest::newRow("an id no profile has") << 9 << false;
        QTest::newRow("no profile") << 0 << false;
    }
    void historyOfNoProfile()
    {
        QFETCH(int, accountId);
        QFETCH(bool, deleted);
        TClockedVault v;
        // Gives the profile one stored version first, so that an empty result after the delete
        // does not merely mean that nothing was ever changed.
        v.Rename(1, "Alpha 2");
        if (deleted)
            v.Delete(1);
        QVERIFY(ProfileHistoryRows(v.vault, accountId).isEmpty());
        QCOMPARE(ProfileVersionAt(v.vault, accountId, 0), nullptr);
    }

    void versionAtOutside_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("before the oldest") << -1;
        // Two renames leave versions 0 and 1, so 2 is the first number past the end.
        QTest::newRow("past the newest") << 2;
    }
    void versionAtOutside()
    {
        QFETCH(int, version);
        TClockedVault v;
        v.Rename(1, "Alpha 2");
        v.Rename(1, "Alpha 3");
        QCOMPARE(ProfileVersionAt(v.vault, 1, version), nullptr);
    }

    void versionForm_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("noteLines");
        QTest::newRow("no fields, no note") << 0 << "" << 0 << QStringList();
        // The line break at the end of the note must not add a third, empty line.
        QTest::newRow("a stored note") << 2 << "first\r\nsecond\r\n" << 2 << QStringList({"first", "second"});
        QTest::newRow("fifteen fields") << 15 << "x" << 15 << QStringList({"x"});
        // The form stops at 15 rows; the loop in the test shows that the first 15 fields are kept,
        // in order, and C15 and C16 are dropped.
        QTest::newRow("more than the editor's rows") << 17 << "" << 15 << QStringList();
    }
    void versionForm()
    {
        QFETCH(int, fields);
        QFETCH(QString, note);
        QFETCH(int, rows);
        QFETCH(QStringList, noteLines);
        TProfileVersion version;
        version.Caption = QStringLiteral("Name");
        version.Note = note;
        for (int i = 0; i < fields; ++i)
            version.Fields.append(TFieldVersion{QStringLiteral("C%1").arg(i), QStringLiteral("V%1").arg(i), {}});
        const TAccountForm form = VersionForm(version);
        QCOMPARE(form.Name, QStringLiteral("Name"));
        QCOMPARE(form.AccountId, 0);
        QCOMPARE(form.Rows.size(), rows);
        for (int i = 0; i < rows; ++i) {
            QCOMPARE(form.Rows[i].Caption, QStringLiteral("C%1").arg(i));
            QCOMPARE(form.Rows[i].Text, QStringLiteral("V%1").arg(i));
        }
        QCOMPARE(form.NoteLines, noteLines);
    }

    // What the bin says of where a profile came from, as it stands when asked.
    void binGroup_data()
    {
        QTest::addColumn<int>("accountId");
        QTest::addColumn<int>("deleteGroup"); // 0: none
        // The deleted group's record keeps its identity, as a file written
        // elsewhere may hold it; else the vault forgets it with the delete.
        QTest::addColumn<bool>("groupKept");
        QTest::addColumn<TBinGroup>("group");
        QTest::addColumn<QString>("groupName");
        // The name is the path from below the root, so "All groups" does not appear in it. Once
        // the group is deleted, only its own name is left.
        QTest::newRow("its group is there") << 1 << 0 << false << TBinGroup::Live << "Work / Mail";
        QTest::newRow("a top-level group") << 2 << 0 << false << TBinGroup::Live << "Home";
        QTest::newRow("its group was deleted") << 1 << 3 << false << TBinGroup::Gone << "Mail";
        QTest::newRow("its deleted group is known") << 1 << 3 << true << TBinGroup::Gone << "Mail";
        // -1: the bin entry names a group this vault does not hold at all.
        QTest::newRow("a group unknown here") << 1 << -1 << false << TBinGroup::Gone << "";
        QTest::newRow("another group was deleted") << 2 << 3 << false << TBinGroup::Live << "Home";
        QTest::newRow("no group") << 3 << 0 << false << TBinGroup::None << "";
    }
    void binGroup()
    {
        QFETCH(int, accountId);
        QFETCH(int, deleteGroup);
        QFETCH(bool, groupKept);
        QFETCH(TBinGroup, group);
        QFETCH(QString, groupName);
        TClockedVault v;
        // Read before the delete, while the id still leads to the profile.
        const QString caption = v.vault.Cont().Account[v.Profile(accountId)].Caption;
        // The profile goes first, while its group still exists; what happens to the group
        // afterwards must show in the row.
        v.Delete(accountId);
        if (deleteGroup > 0 && groupKept) {
            TCont cont = v.vault.Cont();
            // A negated id marks the group as deleted while its record stays in the list. The
            // index is looked up in the vault, whose group still has the positive id, and fits the
            // copy because both have the same order.
            cont.Group[v.vault.GroupIndex(deleteGroup)].Id = -deleteGroup;
            v.vault.Adopt(cont, v.vault.Meta());
        } else if (deleteGroup > 0) {
            v.vault.DeleteGroupAt(v.vault.GroupIndex(deleteGroup));
        } else if (deleteGroup < 0) {
            // A fresh identity matches no group here, so there is no name to show.
            v.vault.MetaForWrite().Bin[0].Group = TUuid::Generate();
        }
        const QList<TBinRow> rows = BinRows(v.vault);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].Caption, caption);
        QCOMPARE(rows[0].Group, group);
        QCOMPARE(rows[0].GroupName, groupName);
        QCOMPARE(rows[0].Uuid, v.vault.Meta().Bin.at(0).Record.Uuid);
        // Only the profile's delete moved the clock, so the time is one tick after the start in
        // every row.
        QCOMPARE(rows[0].Deleted.Millis(), Ahead + 60000);
    }

    // The latest delete first, whatever order the bin keeps.
    void binOrder()
    {
        TClockedVault v;
        QVERIFY(BinRows(v.vault).isEmpty());
        v.Delete(2);
        v.Delete(4);
        v.Delete(1);
        QList<TBinRow> rows = BinRows(v.vault);
        QStringList captions;
        for (const TBinRow &row : rows)
            captions << row.Caption;
        // Deleted a minute apart in the order Bravo, Delta, Alpha, so the newest-first list is the
        // reverse.
        QCOMPARE(captions, QStringList({"Alpha", "Delta", "Bravo"}));
        // Purge goes by the row's identity, not its position. The rows are a list taken earlier,
        // so they are read again afterwards to see the effect.
        QVERIFY(v.vault.Purge(rows[1].Uuid));
        rows = BinRows(v.vault);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].Caption, QStringLiteral("Alpha"));
        QCOMPARE(rows[1].Caption, QStringLiteral("Bravo"));
    }
};

// Runs with a core application and no GUI. The class with Q_OBJECT is defined in this .cpp, so the
// code moc generates for it has to be included below the class.
QTEST_GUILESS_MAIN(TstHistoryBin)
#include "tst_historybin.moc"
