// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/format/ContCodec.h"
#include "core/ops/GroupLookup.h"
#include "core/ops/GroupOps.h"
#include "core/ops/GroupPath.h"
#include "core/search/AccountList.h"
#include "core/transfer/ExportData.h"
#include "core/transfer/ExportText.h"
#include "support/VaultOf.h"

#include <QTest>

namespace {

// Fills only what the lookups depend on; the remaining text stays empty and the flag false, so two
// groups built from the same arguments compare equal.
TGroup G(int32_t id, int32_t parent, const QString &name)
{
    return TGroup{id, parent, name, QString(), false};
}

// Root, Work (2) > Mail (3) > Old (4), Home (5), a deleted group (-6) under Work.
TCont Tree()
{
    TCont cont;
    // A deleted group stays in the array under its negated Id and keeps its parent, so walks over
    // the array still meet it.
    cont.Group = {G(1, 0, "All groups"), G(2, 1, "Work"), G(3, 2, "Mail"), G(4, 3, "Old"), G(5, 1, "Home"),
                  G(-6, 2, "Gone")};
    return cont;
}

} // namespace

// Small hand-built containers pin down the paths and subgroup lists, including broken input such
// as loops, missing parents and repeated Ids. The same operations then run on very deep chains,
// and the later tests cover what builds on them: the sorted profile rows and the text export.
class TstGroupLookup : public QObject
{
    Q_OBJECT

private slots:
    void fullName_data()
    {
        QTest::addColumn<TCont>("cont");
        QTest::addColumn<int>("groupId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no group") << Tree() << 0 << "";
        // Group -6 is in the array, but a deleted group has no path.
        QTest::newRow("negative") << Tree() << -6 << "";
        QTest::newRow("root") << Tree() << 1 << "All groups";
        QTest::newRow("top level") << Tree() << 2 << "Work";
        // The root's name is left out of the paths below it and appears only when the root itself
        // is asked for.
        QTest::newRow("three levels") << Tree() << 4 << "Work / Mail / Old";
        QTest::newRow("unknown id") << Tree() << 42 << "42";

        TCont orphan = Tree();
        // Parent 99 does not exist, so its number stands in for the name and the path ends there,
        // just as the unknown Id 42 above shows as "42".
        orphan.Group.append(G(7, 99, "Lost"));
        QTest::newRow("missing parent") << orphan << 7 << "99 / Lost";

        TCont loop;
        // Going up from 2 gives A, then B (3), then C (4), whose parent is 2 again. The walk must
        // stop at the first Id already seen; names are collected from the bottom up, so the path
        // reads "C / B / A".
        loop.Group = {G(1, 0, "R"), G(2, 3, "A"), G(3, 4, "B"), G(4, 2, "C")};
        QTest::newRow("loop") << loop << 2 << "C / B / A";

        TCont self;
        self.Group = {G(1, 0, "R"), G(2, 2, "Self")};
        QTest::newRow("own parent") << self << 2 << "Self";

        TCont dup = Tree();
        // Id 3 now occurs twice. Taking the later entry would turn the path of group 4 into "Home
        // / Second Mail / Old".
        dup.Group.append(G(3, 5, "Second Mail"));
        QTest::newRow("repeated id takes the first") << dup << 4 << "Work / Mail / Old";
    }
    void fullName()
    {
        QFETCH(TCont, cont);
        QFETCH(int, groupId);
        QFETCH(QString, expected);
        QCOMPARE(GetGroupFullName(cont, groupId), expected);
        // The index must agree with the direct lookup on every row, broken trees included.
        QCOMPARE(TGroupIndex(cont).FullName(groupId), expected);
    }

    void subGroup_data()
    {
        QTest::addColumn<TCont>("cont");
        QTest::addColumn<int>("groupId");
        QTest::addColumn<QString>("expected");

        TCont example;
        // Group 7 is followed by its own child 12 before its sibling 8. Going level by level would
        // give 5, 7, 8, 12 instead.
        example.Group = {G(1, 0, "R"), G(5, 1, "A"), G(7, 5, "B"), G(8, 5, "C"), G(12, 7, "D")};
        QTest::newRow("depth first, siblings in order") << example << 5 << "5|7|12|8";
        TCont rootOnly;
        rootOnly.Group = {G(1, 0, "R")};
        QTest::newRow("root alone") << rootOnly << 1 << "1";
        QTest::newRow("deleted child listed") << Tree() << 2 << "2|3|4|-6";
        // The starting Id is listed first even though no group has Id 0.
        QTest::newRow("from 0, the root's parent") << Tree() << 0 << "0|1|2|3|4|-6|5";
        TCont underDeleted = Tree();
        underDeleted.Group.append(G(7, -6, "Under gone"));
        // Group 8 stands in the array before its parent 4 and is still listed after it, so
        // children must be found wherever they are stored.
        underDeleted.Group.insert(1, G(8, 4, "First in the array"));
        QTest::newRow("below a deleted group") << underDeleted << 2 << "2|3|4|8|-6|7";

        TCont loop;
        // Groups 2 and 3 are each other's parent. The walk from 2 reaches 3, finds 2 again and
        // must not list or enter it a second time.
        loop.Group = {G(1, 0, "R"), G(2, 3, "A"), G(3, 2, "B")};
        QTest::newRow("loop") << loop << 2 << "2|3";

        // The second entry of id 2 and of id 3 is not listed again; the
        // children of id 2 are those of both entries, in array order.
        TCont repeated;
        repeated.Group = {G(1, 0, "R"), G(2, 1, "A"), G(3, 2, "B"), G(2, 1, "A again"), G(4, 2, "C"),
                          G(3, 1, "B again")};
        QTest::newRow("repeated ids listed once") << repeated << 1 << "1|2|3|4";
    }
    void subGroup()
    {
        QFETCH(TCont, cont);
        QFETCH(int, groupId);
        QFETCH(QString, expected);
        // The table joins the ids with "|", in the order they are listed.
        QList<int32_t> ids;
        for (const QString &id : expected.split(u'|', Qt::SkipEmptyParts))
            ids.append(id.toInt());
        QCOMPARE(GetSubGroupIds(cont, groupId), ids);
    }

    void deepChain_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("1,000") << 1000;
        QTest::newRow("20,000") << 20000;
        QTest::newRow("30,000") << 30000;
        QTest::newRow("10^6") << 1000000;
    }
    // Walks and paths through a deep chain neither exhaust the call stack
    // nor cost more than the chain's size: the subgroup list, the path, the
    // group a typed path names, the container text there and back, deleting
    // the chain with everything below it.
    void deepChain()
    {
        QFETCH(int, depth);
        TCont cont;
        ClearCont(cont, QStringLiteral("R"));
        cont.Group.reserve(depth + 1);
        // Ids 2 to depth + 1 each hang under the Id before, which makes a chain of depth groups
        // with the deepest at depth + 1.
        for (int32_t id = 2; id <= depth + 1; ++id)
            cont.Group.append(G(id, id - 1, "g"));
        cont.Account = {TAccount{1, depth + 1, "Bottom", ""}};
        QString typed = QStringLiteral("g");
        typed.reserve(depth * 2);
        for (int i = 1; i < depth; ++i)
            typed += QStringLiteral("/g");

        QCOMPARE(GetSubGroupIds(cont, 1).constLast(), depth + 1);
        QCOMPARE(GetSubGroupIds(cont, 2).size(), depth);
        const QString path = GetGroupFullName(cont, depth + 1);
        // There are depth names of one letter and depth - 1 separators of three characters: depth
        // + 3 * (depth - 1) = 4 * depth - 3, or 3997 for a depth of 1000.
        QCOMPARE(path.size(), 4 * depth - 3);
        QCOMPARE(path.count(u'/'), depth - 1);
        QCOMPARE(GroupPathNames(cont, depth + 1).size(), depth);
        // All groups of the chain have the same name, so only the number of levels in the typed
        // path tells which one is meant. The typed form has no blanks around the slashes, unlike
        // the full name.
        QCOMPARE(FindGroupsByPath(cont, typed), QList<int32_t>{depth + 1});

        TCont read;
        StringToCont(ContToString(cont), read);
        QCOMPARE(read.Group, cont.Group);

        // Deletion changes the container, so it has to come after the checks above. It must reach
        // the far end of the chain: the deepest group gets its Id negated and the profile in it
        // drops to group 0.
        QVERIFY(DeleteGroup(TVaultOf(cont), 2));
        QCOMPARE(cont.Group.last().Id, -(depth + 1));
        QCOMPARE(cont.Account.first().GroupId, 0);
    }

    void recordLookups()
    {
        TCont cont = Tree();
        // Profile Id 1 occurs twice and the first entry counts, giving group 4 and not 5. A
        // deleted profile can still be looked up by its negative Id; an unknown one gives 0.
        cont.Account = {TAccount{-1, 3, "Deleted", ""}, TAccount{1, 4, "A", ""}, TAccount{1, 5, "Dup", ""}};
        QCOMPARE(GetGroupIdFromAccount(cont, 1), 4);
        QCOMPARE(GetGroupIdFromAccount(cont, -1), 3);
        QCOMPARE(GetGroupIdFromAccount(cont, 9), 0);
        QCOMPARE(GetRecGroup(3, cont), G(3, 2, "Mail"));
        // An unknown group comes back as a default-built one, not as an error.
        QCOMPARE(GetRecGroup(77, cont), TGroup{});
    }

    void accountRows_data()
    {
        QTest::addColumn<int>("selId");
        QTest::addColumn<QStringList>("expected");
        // The whole text is compared, not just the name: "Mail2|" precedes "Mail|" because the
        // digit 2 sorts before the bar, and "alice" comes last because small letters follow
        // capitals. The profile in group 0 is listed under the root with an empty path.
        QTest::newRow("root lists every live profile") << 1 << QStringList{"Alice|Work / Mail", "Bob|Home", "Mail2|",
                                                                          "Mail|All groups", "alice|Work"};
        QTest::newRow("0 is the root") << 0 << QStringList{"Alice|Work / Mail", "Bob|Home", "Mail2|",
                                                           "Mail|All groups", "alice|Work"};
        // Profile -4 also belongs to group 2 but is deleted, so it gets no row.
        QTest::newRow("group and below") << 2 << QStringList{"Alice|Work / Mail", "alice|Work"};
        QTest::newRow("leaf") << 3 << QStringList{"Alice|Work / Mail"};
        QTest::newRow("empty group") << 4 << QStringList{};
    }
    void accountRows()
    {
        QFETCH(int, selId);
        QFETCH(QStringList, expected);
        TCont cont = Tree();
        cont.Account = {TAccount{1, 2, "alice", ""}, TAccount{2, 5, "Bob", ""},  TAccount{3, 3, "Alice", ""},
                        TAccount{-4, 2, "Deleted", ""}, TAccount{5, 0, "Mail2", ""}, TAccount{6, 1, "Mail", ""}};
        QStringList texts;
        for (const TAccountRow &row : BuildAccountRows(cont, selId))
            texts << row.Text;
        QCOMPARE(texts, expected);
    }

    void equalRowsKeepArrayOrder()
    {
        TCont cont = Tree();
        // All fifty texts are equal, so the sort has nothing to order them by and must leave them
        // as they were stored; an unstable sort could mix them.
        for (int id = 1; id <= 50; ++id)
            cont.Account.append(TAccount{id, 5, "Same", ""});
        const QList<TAccountRow> rows = BuildAccountRows(cont, 1);
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i].Id, i + 1);
    }

    void sortComparesCodeUnits()
    {
        // Latin before Cyrillic; a character beyond U+FFFF (stored as a
        // surrogate pair, D83D DE00) before U+FF01, as the UTF-16 units compare.
        QList<TAccountRow> rows;
        int32_t id = 0;
        // The texts are given in exactly the reverse of the expected order, so Ids 1 to 5 must
        // come out as 5 to 1. Comparing by code point would put U+1F600 after U+FF01 and swap Ids
        // 1 and 2.
        for (const QString &text : {QStringLiteral("\uFF01|"), QString::fromUcs4(U"\U0001F600|"),
                                    QStringLiteral("Почта|"), QStringLiteral("post|"), QStringLiteral("Post|")})
            rows.append(TAccountRow{++id, text});
        SortAccountRows(rows);
        QList<int32_t> ids;
        for (const TAccountRow &row : rows)
            ids << row.Id;
        QCOMPARE(ids, (QList<int32_t>{5, 4, 3, 2, 1}));
    }

    void exportText_data()
    {
        QTest::addColumn<TCont>("cont");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty container") << Tree() << "";

        TCont cont = Tree();
        cont.Account = {TAccount{1, 3, "Bank", "not exported"}, TAccount{-2, 3, "Old", ""},
                        TAccount{3, 0, "Loose", ""}};
        // The fields of profile 1 are not adjacent, and between them lie a freed entry and a field
        // of the deleted profile -2. Only the fields whose profile Id matches may follow a
        // profile, in array order.
        cont.AccountData = {TAccountData{1, 1, "Login", "anna"}, TAccountData{2, 3, "PIN", "1234"},
                            TAccountData{0, 0, "", ""}, TAccountData{3, -2, "Orphan", "x"},
                            TAccountData{4, 1, "PIN", "0000"}};
        // The profile's second text, "not exported", must not appear. "Loose" is in no group, so
        // its group line keeps the label and the tab with nothing after them.
        QTest::newRow("fields in order, group path, no group, deleted skipped")
            << cont
            << "Group\tWork / Mail\nAccount\tBank\nLogin\tanna\nPIN\t0000\n\n"
               "Group\t\nAccount\tLoose\nPIN\t1234\n\n";
    }
    void exportText()
    {
        QFETCH(TCont, cont);
        QFETCH(QString, expected);
        // The two labels at the start of the lines are passed in by the caller, while the field
        // captions come from the data.
        QCOMPARE(ExportContText(cont, "Group", "Account"), expected);
    }
};

QTEST_APPLESS_MAIN(TstGroupLookup)
#include "tst_grouplookup.moc"
