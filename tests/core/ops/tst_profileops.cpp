// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ops/ProfileOps.h"
#include "core/search/AccountList.h"
#include "support/VaultOf.h"

#include <QTest>

namespace {

// The fourth field stays empty and the flag false, so fixture groups differ only in id, parent and
// name.
TGroup G(int32_t id, int32_t parent, const QString &name)
{
    return TGroup{id, parent, name, QString(), false};
}

// Root; Work (2) > Mail (3); Home (4); a deleted group (-5).
TCont Vault()
{
    TCont cont;
    // Deleted records keep their place under a negated id. Group 5 therefore exists only as -5,
    // which the move tests use as a target to be refused.
    cont.Group = {G(1, 0, "All groups"), G(2, 1, "Work"), G(3, 2, "Mail"), G(4, 1, "Home"), G(-5, 1, "Gone")};
    // Delta sits in group 0, meaning no group, and Fox directly in the root. Old is deleted but
    // still names group 2, and 7 is the largest id.
    cont.Account = {TAccount{1, 2, "Alpha", ""}, TAccount{2, 3, "Bravo", ""}, TAccount{3, 2, "Charlie", ""},
                    TAccount{-4, 2, "Old", ""},  TAccount{5, 0, "Delta", ""}, TAccount{6, 4, "Echo", ""},
                    TAccount{7, 1, "Fox", ""}};
    // Fields are not sorted by owner: Bravo's stand at indexes 1 and 5, so a delete that stopped
    // at the first match would be noticed.
    cont.AccountData = {TAccountData{1, 1, "Login", "a"}, TAccountData{2, 2, "Login", "b"},
                        TAccountData{3, 1, "PIN", "11"},  TAccountData{0, 0, "", ""},
                        TAccountData{4, 7, "PIN", "77"},  TAccountData{5, 2, "PIN", "22"}};
    return cont;
}

// Reads the records in stored order, deleted ones included, so position i here matches Account[i].
QList<int32_t> GroupsOf(const TCont &cont)
{
    QList<int32_t> groups;
    for (const TAccount &a : cont.Account)
        groups << a.GroupId;
    return groups;
}

// Returns the ids in the order BuildAccountRows lists them, which lets a test check both the
// filter and the sorting.
QList<int32_t> RowIds(const TCont &cont, int32_t groupId)
{
    QList<int32_t> ids;
    for (const TAccountRow &row : BuildAccountRows(cont, groupId))
        ids << row.Id;
    return ids;
}

} // namespace

// Each test builds a fresh Vault(), changes it through a TVaultOf wrapper and then examines the
// same TCont. Comparing the whole container with an expected copy also catches changes to records
// the call had no business with. Slots ending in _data are run by Qt Test before the slot of the
// same name and supply its rows.
class TstProfileOps : public QObject
{
    Q_OBJECT

private slots:
    void curAccountId_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("expected");
        QTest::newRow("first") << 0 << 11;
        QTest::newRow("last") << 2 << 13;
        // The list has three entries, so row 3 is the first one outside it; 0 stands for no
        // profile.
        QTest::newRow("past the end") << 3 << 0;
        QTest::newRow("negative") << -1 << 0;
    }
    void curAccountId()
    {
        QFETCH(int, row);
        QFETCH(int, expected);
        QCOMPARE(GetCurAccountId({11, 12, 13}, row), expected);
    }

    void deleteAccount()
    {
        TCont cont = Vault();
        // Taken before the call, because the expected state is built from it further down.
        const TCont before = cont;
        QVERIFY(DeleteAccount(TVaultOf(cont), 2));

        QCOMPARE(cont.Account[1], (TAccount{-2, 3, "Bravo", ""}));
        // Fields are blanked in place and not removed, so the indexes of the other records stay as
        // they were.
        QCOMPARE(cont.AccountData.size(), before.AccountData.size());
        QCOMPARE(cont.AccountData[1], TAccountData{});
        QCOMPARE(cont.AccountData[5], TAccountData{});
        // Nothing else changed.
        TCont expected = before;
        expected.Account[1].Id = -2;
        expected.AccountData[1] = TAccountData{};
        expected.AccountData[5] = TAccountData{};
        QCOMPARE(cont, expected);
        // Listing the root takes in its subgroups and Delta from group 0, but neither the new -2
        // nor the older -4.
        QCOMPARE(RowIds(cont, 1), (QList<int32_t>{1, 3, 5, 6, 7}));
    }

    // The deleted profile had the largest id: the next new profile does not
    // get that id again, and finds none of the old fields.
    void newProfileAfterDeleteHasNoFields()
    {
        TCont cont = Vault();
        QVERIFY(DeleteAccount(TVaultOf(cont), 7));
        const int32_t id = GetAccountId(cont);
        // The largest live id is now 6, so counting live ids alone would hand out 7 again. The
        // deleted -7 must count by its magnitude: 7 + 1 = 8.
        QCOMPARE(id, 8);
        for (const TAccountData &data : cont.AccountData)
            QVERIFY(data.AccountId != id);
    }

    void deleteTakesFirstOfRepeatedIds()
    {
        // Id 1 now stands at the first and the last index; a delete negates the first and leaves
        // the later one alive.
        TCont cont = Vault();
        cont.Account.append(TAccount{1, 4, "Alpha again", ""});
        QVERIFY(DeleteAccount(TVaultOf(cont), 1));
        QCOMPARE(cont.Account[0].Id, -1);
        QCOMPARE(cont.Account.last().Id, 1);
    }

    void deleteRefused_data()
    {
        QTest::addColumn<int>("accountId");
        QTest::newRow("none") << 0;
        // A record with exactly this id is in the fixture, so a plain search for equal ids would
        // find it; the call must refuse it all the same.
        QTest::newRow("negative") << -4;
        QTest::newRow("already deleted") << 4;
        QTest::newRow("missing") << 42;
    }
    void deleteRefused()
    {
        QFETCH(int, accountId);
        TCont cont = Vault();
        cont.AccountData.append(TAccountData{6, 4, "Stale", "x"}); // never freed, as files from elsewhere have
        // Includes the extra field owned by 4, so refusing id 4 must also leave that field's
        // content alone.
        const TCont before = cont;
        QVERIFY(!DeleteAccount(TVaultOf(cont), accountId));
        QCOMPARE(cont, before);
    }

    // Both bounds are zero-based and inclusive, and the result keeps the order of the rows.
    void moveList_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<QList<int32_t>>("expected");
        // Rows 0..3 show profiles; the rest of the row ids are 0.
        QTest::newRow("rows 2 to 4") << 1 << 3 << QList<int32_t>{25, 23, 21};
        QTest::newRow("single row") << 2 << 2 << QList<int32_t>{23};
        QTest::newRow("bounds reversed") << 3 << 1 << QList<int32_t>{25, 23, 21};
        QTest::newRow("whole list") << 0 << 3 << QList<int32_t>{24, 25, 23, 21};
        // Rows 4 and 5 hold 0, and 6 to 9 lie beyond the six entries; both kinds are skipped.
        QTest::newRow("rows without profile") << 2 << 9 << QList<int32_t>{23, 21};
        QTest::newRow("above the first row") << -2 << 0 << QList<int32_t>{24};
    }
    void moveList()
    {
        QFETCH(int, top);
        QFETCH(int, bottom);
        QFETCH(QList<int32_t>, expected);
        QCOMPARE(BuildMoveList({24, 25, 23, 21, 0, 0}, top, bottom), expected);
    }

    // The expected count covers profiles whose group really changes, not the length of the move
    // list.
    void moveProfiles_data()
    {
        QTest::addColumn<QList<int32_t>>("moveList");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("moved");
        QTest::addColumn<QList<int32_t>>("expectedGroups");

        // Profiles in order: 1, 2, 3, -4, 5, 6, 7 in groups 2, 3, 2, 2, 0, 4, 1.
        QTest::newRow("into a group") << QList<int32_t>{1, 2, 5} << 4 << 3 << QList<int32_t>{4, 4, 2, 2, 4, 4, 1};
        QTest::newRow("into the root") << QList<int32_t>{2, 6} << 1 << 2 << QList<int32_t>{2, 1, 2, 2, 0, 1, 1};
        // Group 0 is accepted as a target although no group record has that id.
        QTest::newRow("out of every group") << QList<int32_t>{1, 7} << 0 << 2 << QList<int32_t>{0, 3, 2, 2, 0, 4, 0};
        QTest::newRow("already there") << QList<int32_t>{1, 3} << 2 << 0 << QList<int32_t>{2, 3, 2, 2, 0, 4, 1};
        // Profile 4 exists only as -4, and neither form may move it; of the five ids just 6
        // changes group, from 4 to 3.
        QTest::newRow("deleted and missing ids skipped")
            << QList<int32_t>{4, -4, 0, 42, 6} << 3 << 1 << QList<int32_t>{2, 3, 2, 2, 0, 3, 1};
        // The second 5 finds the profile already in group 2 and adds nothing to the count.
        QTest::newRow("repeated id once") << QList<int32_t>{5, 5} << 2 << 1 << QList<int32_t>{2, 3, 2, 2, 2, 4, 1};
        QTest::newRow("empty list") << QList<int32_t>{} << 2 << 0 << QList<int32_t>{2, 3, 2, 2, 0, 4, 1};
        QTest::newRow("deleted target") << QList<int32_t>{1} << 5 << 0 << QList<int32_t>{2, 3, 2, 2, 0, 4, 1};
        QTest::newRow("negated target") << QList<int32_t>{1} << -5 << 0 << QList<int32_t>{2, 3, 2, 2, 0, 4, 1};
        QTest::newRow("missing target") << QList<int32_t>{1} << 9 << 0 << QList<int32_t>{2, 3, 2, 2, 0, 4, 1};
    }
    void moveProfiles()
    {
        QFETCH(QList<int32_t>, moveList);
        QFETCH(int, target);
        QFETCH(int, moved);
        QFETCH(QList<int32_t>, expectedGroups);
        TCont cont = Vault();
        // Only the group ids are overwritten in this copy, so the last comparison fails if a move
        // touches anything else.
        TCont expected = cont;
        for (qsizetype i = 0; i < expected.Account.size(); ++i)
            expected.Account[i].GroupId = expectedGroups[i];
        QCOMPARE(MoveProfileList(TVaultOf(cont), moveList, target), moved);
        QCOMPARE(GroupsOf(cont), expectedGroups);
        QCOMPARE(cont, expected);
    }

    // Unlike DeleteAccount, which stops at the first match, a move takes both records with id 6
    // and counts 2.
    void moveAppliesToEveryProfileWithTheId()
    {
        TCont cont = Vault();
        cont.Account.append(TAccount{6, 2, "Echo again", ""});
        QCOMPARE(MoveProfileList(TVaultOf(cont), {6}, 3), 2);
        QCOMPARE(cont.Account[5].GroupId, 3);
        QCOMPARE(cont.Account.last().GroupId, 3);
    }

    // Rows 2 to 4 of the root's list go into Home: exactly those profiles are
    // listed under Home afterwards, with Home as their path.
    void moveSelectedRowsIntoGroup()
    {
        TCont cont = Vault();
        QList<int32_t> gridRow = RowIds(cont, 1);
        QCOMPARE(gridRow, (QList<int32_t>{1, 2, 3, 5, 6, 7}));
        // Six rows are shown for seven records, so resize adds one 0 at the end.
        gridRow.resize(cont.Account.size()); // the list keeps one zeroed entry per profile record
        const QList<int32_t> moveList = BuildMoveList(gridRow, 1, 3);
        QCOMPARE(moveList, (QList<int32_t>{2, 3, 5}));
        QCOMPARE(MoveProfileList(TVaultOf(cont), moveList, 4), 3);

        // Echo was in Home before the move, so four profiles are listed although three were moved.
        QCOMPARE(RowIds(cont, 4), (QList<int32_t>{2, 3, 5, 6}));
        QCOMPARE(RowIds(cont, 2), (QList<int32_t>{1}));
        QStringList texts;
        for (const TAccountRow &row : BuildAccountRows(cont, 4))
            texts << row.Text;
        QCOMPARE(texts, (QStringList{"Bravo|Home", "Charlie|Home", "Delta|Home", "Echo|Home"}));
        QCOMPARE(cont.Account[3].GroupId, 2); // the deleted profile stays where it was
    }
};

// No application object is created. The .moc include below is needed because the Q_OBJECT class is
// defined in a source file.
QTEST_APPLESS_MAIN(TstProfileOps)
#include "tst_profileops.moc"
