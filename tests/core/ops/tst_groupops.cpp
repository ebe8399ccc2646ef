// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ops/GroupLookup.h"
#include "core/ops/GroupOps.h"
#include "core/search/AccountList.h"
#include "support/VaultOf.h"

#include <QRandomGenerator>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// Checks how groups nest, are looked up, validated, added, changed, deleted and moved, each case
// on a small container built in memory. Groups and Vault make the containers; Tree turns the built
// tree into dotted lines and Order lists the raw array, so a case can compare what is shown with
// what is stored. Edits go through TVaultOf(cont), and the same cont is then examined, which is
// why cases that expect a refusal copy it first. A slot ending in _data fills the rows that its
// namesake fetches by column name. No container is shared between slots, so their order does not
// matter.
TGroup G(int32_t id, int32_t parent, const QString &name, const QString &templ = QString())
{
    return TGroup{id, parent, name, templ, false};
}

// Sets the groups alone; a case that needs profiles assigns cont.Account afterwards.
TCont Groups(const QList<TGroup> &groups)
{
    TCont cont;
    cont.Group = groups;
    return cont;
}

// The tree as one line per node, indented by a dot per level, after checking
// that every node's Parent and Depth describe the same nesting as the order.
QStringList Render(const QList<TGroupNode> &nodes)
{
    QStringList lines;
    QList<qsizetype> open; // the node at each depth on the current path
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const TGroupNode &n = nodes[i];
        // After node i-1, open holds one entry more than that node's depth, so a node may go at
        // most one level deeper than the one before it, and the first must have depth 0. The error
        // comes back as a single line, which then fails the caller's comparison and shows the
        // index.
        if (n.Depth < 0 || n.Depth > open.size())
            return {QStringLiteral("bad depth at %1").arg(i)};
        // Cutting the path to Depth leaves just the ancestors. With R, .Work, ..Mail placed, open
        // is [0, 1, 2]; a following .Home of depth 1 cuts it to [0], so its Parent must be 0.
        open.resize(n.Depth);
        // The depth test comes first because open is empty at depth 0 and last() needs an element.
        if (n.Parent != (n.Depth == 0 ? -1 : open.last()))
            return {QStringLiteral("bad parent at %1").arg(i)};
        open.append(i);
        lines << QString(n.Depth, u'.') + n.Name;
    }
    return lines;
}

QStringList Tree(const TCont &cont)
{
    return Render(BuildGroupTree(cont));
}

// The tree walk exactly as first written: one scratch flag per entry and a
// recursive step over the whole array per placed group. Small inputs only.
QStringList LiteralTree(const TCont &cont)
{
    // True means not yet placed. The flags belong to array positions, not ids, so two entries with
    // the same id are placed separately.
    QList<bool> flag(cont.Group.size(), true);
    QStringList lines;
    // A std::function, so that the lambda can call itself by name. It captures by reference: every
    // level of the recursion sees the same flags and appends to the same lines.
    std::function<void(int32_t, int)> nextLevel = [&](int32_t pid, int depth) {
        // Each level scans from the start of the array, so a child stored before its parent is
        // still found.
        for (qsizetype i = 0; i < cont.Group.size(); ++i) {
            const TGroup &g = cont.Group[i];
            // Deleted groups have negative ids and are passed over. Their subgroups then drop out
            // too, since nothing calls nextLevel with the positive id they name as parent.
            if (g.Id > 0 && g.ParentId == pid && flag[i]) {
                // Must be cleared before the recursive step. An entry that is its own parent, or
                // part of a loop, would otherwise be placed again without end.
                flag[i] = false;
                lines << QString(depth, u'.') + g.Name;
                nextLevel(g.Id, depth + 1);
            }
        }
    };
    nextLevel(0, 0);
    return lines;
}

// Shows array positions and signed ids, deleted entries included, which Tree leaves out.
QStringList Order(const TCont &cont)
{
    QStringList order;
    for (const TGroup &g : cont.Group)
        order << QStringLiteral("%1:%2").arg(g.Name).arg(g.Id);
    return order;
}

// Root; Work (2) > Mail (3) > Old (4); Home (5); profiles on every level.
TCont Vault()
{
    // Later cases index into these lists: Group[2] is Mail, Group[4] is Home, and Account[2] is
    // the profile in Old. Inserting an entry earlier would shift them.
    TCont cont = Groups({G(1, 0, "All groups"), G(2, 1, "Work"), G(3, 2, "Mail"), G(4, 3, "Old"), G(5, 1, "Home")});
    // Profile 5 has no group, and -6 is a deleted profile that still names group 4.
    cont.Account = {TAccount{1, 2, "Intranet", ""}, TAccount{2, 3, "Webmail", ""}, TAccount{3, 4, "Archive", ""},
                    TAccount{4, 5, "Router", ""},   TAccount{5, 0, "Loose", ""},   TAccount{-6, 4, "Gone", ""}};
    return cont;
}

} // namespace

class TstGroupOps : public QObject
{
    Q_OBJECT

private slots:
    void tree_data()
    {
        QTest::addColumn<TCont>("cont");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("root only") << Groups({G(1, 0, "All groups")}) << QStringList{"All groups"};
        QTest::newRow("B then A shows B above A")
            << Groups({G(1, 0, "R"), G(2, 1, "B"), G(3, 1, "A")}) << QStringList{"R", ".B", ".A"};
        QTest::newRow("depth first, siblings in array order")
            << Groups({G(1, 0, "R"), G(2, 1, "Work"), G(3, 1, "Home"), G(4, 2, "Mail"), G(5, 4, "Old"), G(6, 3, "Car"),
                       G(7, 2, "Docs")})
            << QStringList{"R", ".Work", "..Mail", "...Old", "..Docs", ".Home", "..Car"};
        // A single forward pass would meet Mail before Work is placed and lose it.
        QTest::newRow("child before its parent in the array")
            << Groups({G(3, 2, "Mail"), G(1, 0, "R"), G(2, 1, "Work")}) << QStringList{"R", ".Work", "..Mail"};
        // Parent 0 marks the top level, which may hold several groups; each is followed by its own
        // subtree before the next one.
        QTest::newRow("second group with parent 0")
            << Groups({G(1, 0, "R"), G(2, 0, "Other"), G(3, 1, "A"), G(4, 2, "B")})
            << QStringList{"R", ".A", "Other", ".B"};
        QTest::newRow("parent-0 group first in the array comes first")
            << Groups({G(2, 0, "Other"), G(1, 0, "R")}) << QStringList{"Other", "R"};
        // The entry now has id -2, so Mail's parent 2 matches nothing, and Old goes with Mail
        // although neither is marked deleted.
        QTest::newRow("deleted group hidden with its subtree")
            << Groups({G(1, 0, "R"), G(-2, 1, "Work"), G(3, 2, "Mail"), G(4, 3, "Old"), G(5, 1, "Home")})
            << QStringList{"R", ".Home"};
        QTest::newRow("id 0 hidden") << Groups({G(1, 0, "R"), G(0, 1, "Zero")}) << QStringList{"R"};
        QTest::newRow("parent names no group")
            << Groups({G(1, 0, "R"), G(7, 99, "Lost"), G(8, 7, "Below lost")}) << QStringList{"R"};
        // The walk descends from First before it reaches Second, so Child is already placed when
        // Second looks for entries with parent 2.
        QTest::newRow("repeated id: children under the first")
            << Groups({G(1, 0, "R"), G(2, 1, "First"), G(2, 1, "Second"), G(3, 2, "Child")})
            << QStringList{"R", ".First", "..Child", ".Second"};
        // The first one placed is the one met first in the walk, not in the array.
        QTest::newRow("repeated id: first placed, not first in array")
            << Groups({G(1, 0, "R"), G(3, 1, "P"), G(2, 1, "Early"), G(4, 2, "Child"), G(2, 3, "Late")})
            << QStringList{"R", ".P", "..Late", "...Child", ".Early"};
        // Self has id 2 and parent 2, so it lands under A. The walk then looks for parent 2 again
        // from Self and takes C before A's own scan gets that far.
        QTest::newRow("own parent under a namesake")
            << Groups({G(1, 0, "R"), G(2, 1, "A"), G(2, 2, "Self"), G(3, 2, "C")})
            << QStringList{"R", ".A", "..Self", "...C"};
        // The walk starts from parent 0, and no entry of these loops has that parent, so they are
        // not reached at all.
        QTest::newRow("loop not reaching the top")
            << Groups({G(1, 0, "R"), G(2, 3, "A"), G(3, 2, "B"), G(4, 4, "Self")}) << QStringList{"R"};
        // R and A name each other and stay out. Top leads to B and B to Again, where the walk
        // ends: Again shares id 3 with Top, but B is already placed.
        QTest::newRow("loop through the root")
            << Groups({G(1, 2, "R"), G(2, 1, "A"), G(3, 0, "Top"), G(4, 3, "B"), G(3, 4, "Again")})
            << QStringList{"Top", ".B", "..Again"};
        QTest::newRow("empty array") << Groups({}) << QStringList{};
    }
    void tree()
    {
        QFETCH(TCont, cont);
        QFETCH(QStringList, expected);
        QCOMPARE(Tree(cont), expected);
        // The same hand-written rows also hold the literal walk to account, which
        // treeMatchesLiteralWalk then uses as its reference.
        QCOMPARE(LiteralTree(cont), expected);
    }

    // Random small arrays full of repeated ids, loops and deleted entries give
    // the same tree as the literal walk.
    void treeMatchesLiteralWalk()
    {
        // The fixed seed gives the same arrays on every run, so a failure can be repeated.
        QRandomGenerator random(20250601);
        for (int round = 0; round < 2000; ++round) {
            TCont cont;
            // The upper bound of bounded is exclusive: 1 to 15 entries, with ids from -2 to 7 and
            // parents from 0 to 7. So narrow a range makes repeats and loops frequent, while
            // parent 0 lets some entries reach the top.
            const int count = random.bounded(1, 16);
            for (int i = 0; i < count; ++i) {
                const int32_t id = random.bounded(-2, 8);
                const int32_t parent = random.bounded(0, 8);
                // The position in the name keeps entries apart even when id and parent agree, as
                // in "3:2>1" and "5:2>1", so a swap of the two shows in the comparison.
                cont.Group.append(G(id, parent, QStringLiteral("%1:%2>%3").arg(i).arg(id).arg(parent)));
            }
            const QStringList tree = Tree(cont);
            if (tree != LiteralTree(cont))
                QFAIL(qPrintable(Order(cont).join(u' ') + " gives " + tree.join(u' ')));
        }
    }

    void deepChain_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("1,000") << 1000;
        QTest::newRow("20,000") << 20000;
        QTest::newRow("30,000") << 30000;
        QTest::newRow("10^6") << 1000000;
    }
    // Deep chains do not exhaust the call stack, and the shown tree stops at
    // the bound.
    void deepChain()
    {
        QFETCH(int, depth);
        TCont cont = Groups({G(1, 0, "R")});
        // Room for the root and depth groups below it.
        cont.Group.reserve(depth + 1);
        // Each id hangs under the one before, so id n has depth n - 1 and stands at index n - 1.
        // For depth 1000 the last node has id 1001, depth 1000 and parent index 999.
        for (int32_t id = 2; id <= depth + 1; ++id)
            cont.Group.append(G(id, id - 1, "g"));
        const QList<TGroupNode> nodes = BuildGroupTree(cont);
        QCOMPARE(nodes.size(), depth + 1);
        QCOMPARE(nodes.last().Id, depth + 1);
        QCOMPARE(nodes.last().Depth, depth);
        QCOMPARE(nodes.last().Parent, depth - 1);

        // Starts at a value no row expects, so a call that leaves it unset fails.
        qsizetype hidden = -1;
        const QList<TGroupNode> shown = BuildShownGroupTree(cont, MaxGroupDepth, hidden);
        // Levels 0 to MaxGroupDepth hold one node each, hence the plus 1. first() needs that many
        // nodes, so a row's depth must not be below MaxGroupDepth.
        QCOMPARE(shown, nodes.first(MaxGroupDepth + 1));
        QCOMPARE(hidden, depth - MaxGroupDepth);
    }

    void shownTree_data()
    {
        QTest::addColumn<TCont>("cont");
        QTest::addColumn<int>("maxDepth");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("hidden");
        // Depths: R and Top 0; A, D and F 1; B, E and H 2; C 3. The hidden counts follow from
        // these: a bound of 2 drops C alone, a bound of 1 drops B, C, E and H.
        const TCont branches = Groups({G(1, 0, "R"), G(2, 1, "A"), G(3, 2, "B"), G(4, 3, "C"), G(5, 1, "D"),
                                       G(6, 5, "E"), G(7, 0, "Top"), G(8, 7, "F"), G(9, 8, "H")});
        QTest::newRow("everything") << branches << 3
                                    << QStringList{"R", ".A", "..B", "...C", ".D", "..E", "Top", ".F", "..H"} << 0;
        QTest::newRow("two levels") << branches << 2 << QStringList{"R", ".A", "..B", ".D", "..E", "Top", ".F", "..H"}
                                    << 1;
        QTest::newRow("one level") << branches << 1 << QStringList{"R", ".A", ".D", "Top", ".F"} << 4;
        QTest::newRow("top level only") << branches << 0 << QStringList{"R", "Top"} << 7;
        // What is left out is left out as placed: the children of a repeated
        // id stay under its first node, also when that one is too deep.
        QTest::newRow("repeated id placed deep first")
            << Groups({G(1, 0, "R"), G(2, 1, "A"), G(3, 2, "Deep"), G(4, 3, "Child"), G(3, 1, "Shallow")}) << 2
            << QStringList{"R", ".A", "..Deep", ".Shallow"} << 1;
    }
    void shownTree()
    {
        QFETCH(TCont, cont);
        QFETCH(int, maxDepth);
        QFETCH(QStringList, expected);
        QFETCH(int, hidden);
        qsizetype left = -1;
        QCOMPARE(Render(BuildShownGroupTree(cont, maxDepth, left)), expected);
        QCOMPARE(left, hidden);
    }

    void findNode_data()
    {
        QTest::addColumn<int>("groupId");
        QTest::addColumn<int>("expected");
        // Nodes: R(0), First 2 (1), Child 3 (2), Second 2 (3).
        QTest::newRow("root") << 1 << 0;
        // The opposite choice to UpdateGroup, which changes the first entry of a repeated id.
        QTest::newRow("repeated id gives the last node") << 2 << 3;
        QTest::newRow("child") << 3 << 2;
        QTest::newRow("not shown") << 9 << -1;
    }
    void findNode()
    {
        QFETCH(int, groupId);
        QFETCH(int, expected);
        // Child is stored last but shown third, because it goes under First. The expected values
        // are places in the tree, not in this array.
        const TCont cont = Groups({G(1, 0, "R"), G(2, 1, "First"), G(2, 1, "Second"), G(3, 2, "Child")});
        QCOMPARE(FindGroupNode(BuildGroupTree(cont), groupId), expected);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("groupId");
        // The caption of the selected node for editMode, the typed name for add and edit, and
        // unused for delete.
        QTest::addColumn<QString>("text");
        QTest::addColumn<TGroupCheck>("expected");

        QTest::newRow("edit form: group") << "editMode" << 5 << "Mail" << TGroupCheck::Ok;
        QTest::newRow("edit form: root") << "editMode" << 1 << "All groups" << TGroupCheck::RootNotEditable;
        QTest::newRow("edit form: no caption") << "editMode" << 5 << "" << TGroupCheck::Stop;
        QTest::newRow("edit form: no node") << "editMode" << 0 << "" << TGroupCheck::Stop;
        QTest::newRow("add: under root") << "add" << 1 << "Work" << TGroupCheck::Ok;
        QTest::newRow("add: blanks are a name") << "add" << 1 << "  " << TGroupCheck::Ok;
        QTest::newRow("add: empty name") << "add" << 1 << "" << TGroupCheck::EmptyName;
        // These control characters are dropped from names, so nothing remains and the name counts
        // as empty, unlike the blanks in the row above.
        QTest::newRow("add: separators only") << "add" << 1 << "\x19\x1b" << TGroupCheck::EmptyName;
        // Both faults are present here, and the name is the one reported; with the checks swapped
        // the result would be Stop.
        QTest::newRow("add: name checked before parent") << "add" << 0 << "" << TGroupCheck::EmptyName;
        QTest::newRow("add: no parent") << "add" << 0 << "Work" << TGroupCheck::Stop;
        QTest::newRow("save: group") << "edit" << 5 << "Mail" << TGroupCheck::Ok;
        QTest::newRow("save: empty name") << "edit" << 5 << "" << TGroupCheck::EmptyName;
        QTest::newRow("save: root") << "edit" << 1 << "Mine" << TGroupCheck::RootNotEditable;
        QTest::newRow("save: no group") << "edit" << 0 << "Mail" << TGroupCheck::Stop;
        QTest::newRow("delete: group") << "delete" << 5 << "" << TGroupCheck::Ok;
        QTest::newRow("delete: root") << "delete" << 1 << "" << TGroupCheck::NotDeletable;
        QTest::newRow("delete: nothing selected") << "delete" << 0 << "" << TGroupCheck::NotDeletable;
    }
    void checks()
    {
        QFETCH(QString, command);
        QFETCH(int, groupId);
        QFETCH(QString, text);
        QFETCH(TGroupCheck, expected);
        TGroupCheck check = TGroupCheck::Ok;
        // The last branch takes whatever is not matched above, so a misspelt command in a row
        // would silently run the delete check.
        if (command == "editMode")
            check = CheckEditGroupMode(groupId, text);
        else if (command == "add")
            check = CheckAddGroup(groupId, text);
        else if (command == "edit")
            check = CheckEditGroup(groupId, text);
        else
            check = CheckDeleteGroup(groupId);
        QCOMPARE(check, expected);
    }

    void insert_data()
    {
        QTest::addColumn<TCont>("cont");
        QTest::addColumn<int>("parentId");
        QTest::addColumn<QString>("name");
        // The id given to the new group; 0 stands for a refusal.
        QTest::addColumn<int>("expectedId");
        QTest::addColumn<QStringList>("expectedTree");

        const TCont vault = Vault();
        QTest::newRow("under root, last child")
            << vault << 1 << "Bank" << 6 << QStringList{"All groups", ".Work", "..Mail", "...Old", ".Home", ".Bank"};
        QTest::newRow("under a group, after its children")
            << vault << 2 << "Docs" << 6 << QStringList{"All groups", ".Work", "..Mail", "...Old", "..Docs", ".Home"};
        // The separator goes but the blanks around the name stay, so after the two dots of depth 2
        // the line still shows a leading and a trailing blank.
        QTest::newRow("blanks kept, separators dropped")
            << vault << 5 << " My\x1a box " << 6
            << QStringList{"All groups", ".Work", "..Mail", "...Old", ".Home", ".. My box "};

        // The largest id stands in the middle and 3 is free. The new id is 5: neither the free one
        // nor one past the last entry's.
        TCont gaps = Groups({G(1, 0, "R"), G(4, 1, "D"), G(2, 1, "B")});
        QTest::newRow("largest id plus one") << gaps << 1 << "E" << 5 << QStringList{"R", ".D", ".B", ".E"};

        const QStringList unchanged{"All groups", ".Work", "..Mail", "...Old", ".Home"};
        QTest::newRow("empty name") << vault << 1 << "" << 0 << unchanged;
        QTest::newRow("separators only") << vault << 1 << "\x1b" << 0 << unchanged;
        QTest::newRow("parent 0") << vault << 0 << "X" << 0 << unchanged;
        QTest::newRow("parent missing") << vault << 42 << "X" << 0 << unchanged;
        TCont deleted = vault;
        // A negated id is how a group is marked deleted, so 5 no longer names a possible parent.
        deleted.Group[4].Id = -5;
        QTest::newRow("parent deleted") << deleted << 5 << "X" << 0
                                        << QStringList{"All groups", ".Work", "..Mail", "...Old"};
    }
    void insert()
    {
        QFETCH(TCont, cont);
        QFETCH(int, parentId);
        QFETCH(QString, name);
        QFETCH(int, expectedId);
        QFETCH(QStringList, expectedTree);
        const TCont before = cont;
        QCOMPARE(InsertGroup(TVaultOf(cont), parentId, name), expectedId);
        QCOMPARE(Tree(cont), expectedTree);
        if (expectedId == 0) {
            // Compares the whole container, so a refusal may not touch even what the tree does not
            // show.
            QCOMPARE(cont, before);
        } else {
            // The new entry goes to the end of the array, which makes it the last child of its
            // parent without moving others.
            QCOMPARE(cont.Group.size(), before.Group.size() + 1);
            QCOMPARE(cont.Group.last().Template, QString());
            QCOMPARE(cont.Group.last().ParentId, parentId);
        }
    }

    // Deleting the group with the largest id does not give that id again: a
    // new group never takes over the old one's subgroups and profiles.
    void deletedIdNotGivenAgain()
    {
        TCont cont = Vault();
        // Wifi and Guest hang below Home, so deleting 5 also turns 6 and 7 into -6 and -7.
        cont.Group.append({G(6, 5, "Wifi"), G(7, 6, "Guest")});
        cont.Account.append({TAccount{7, 6, "Hotspot", ""}, TAccount{8, 7, "Visitor", ""}});
        QVERIFY(DeleteGroup(TVaultOf(cont), 5));
        // The largest live id is now 4, yet the next one is 8: the deleted entry -7 still counts
        // by its absolute value.
        QCOMPARE(GetGroupId(cont), 8);

        QCOMPARE(InsertGroup(TVaultOf(cont), 1, "New"), 8);
        QCOMPARE(InsertGroup(TVaultOf(cont), 1, "Newer"), 9);
        QCOMPARE(InsertGroup(TVaultOf(cont), 9, "Newest"), 10);
        QCOMPARE(Tree(cont), (QStringList{"All groups", ".Work", "..Mail", "...Old", ".New", ".Newer", "..Newest"}));
        for (int32_t id : {8, 9, 10})
            QVERIFY(BuildAccountRows(cont, id).isEmpty());
        // Vault's five live profiles and the two added here. The root lists them even though three
        // have no group now; the deleted one is left out.
        QCOMPARE(BuildAccountRows(cont, 1).size(), 7);
    }

    // Links that a file written elsewhere left pointing at a missing group are
    // not adopted by a new group.
    void danglingLinksNotAdopted()
    {
        TCont cont = Groups({G(1, 0, "R"), G(2, 1, "A"), G(3, 7, "Hidden")});
        // Group 4 is held back by the live Stray. The deleted profile's link to 5 holds nothing
        // back, so 5 is the first id given.
        cont.Account = {TAccount{1, 4, "Stray", ""}, TAccount{-2, 5, "Deleted", ""}};
        const int32_t first = InsertGroup(TVaultOf(cont), 1, "B");
        const int32_t second = InsertGroup(TVaultOf(cont), 1, "C");
        const int32_t third = InsertGroup(TVaultOf(cont), 1, "D");
        QCOMPARE(first, 5); // 4 is the group of a live profile
        QCOMPARE(second, 6);
        QCOMPARE(third, 8); // 7 is the parent of a live group
        // Hidden must stay out of the tree; it would turn up under a new group if id 7 were given.
        QCOMPARE(Tree(cont), (QStringList{"R", ".A", ".B", ".C", ".D"}));
        for (int32_t id : {first, second, third})
            QVERIFY(BuildAccountRows(cont, id).isEmpty());
    }

    // A template is a list split at semicolons. Each part is trimmed and empty parts are dropped,
    // so " Login ; ;Password;;URL; " is stored as "Login;Password;URL".
    void update_data()
    {
        QTest::addColumn<int>("groupId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("templ");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<QString>("expectedTemplate");

        // clang-format off
        QTest::newRow("rename, template normalised")
            << 3 << "Post" << " Login ; ;Password;;URL; " << true << "Post" << "Login;Password;URL";
        QTest::newRow("empty template stays empty") << 3 << "Mail" << "" << true << "Mail" << "";
        // A \x escape takes in every hex digit that follows. Here the letter i ends it; a letter
        // from a to f in that place would become part of the character.
        QTest::newRow("separators dropped") << 3 << "Ma\x19il" << "Log\x1ain;PIN" << true << "Mail" << "Login;PIN";
        QTest::newRow("root refused") << 1 << "Mine" << "A" << false << "All groups" << "";
        // The name decides for the whole change: the valid template "A" is not stored either.
        QTest::newRow("empty name refused") << 3 << "" << "A" << false << "Mail" << "Old;Template";
        // Both expected texts are empty because GetRecGroup gives an empty record for an id it
        // does not find.
        QTest::newRow("missing group") << 42 << "X" << "A" << false << "" << "";
        // clang-format on
    }
    void update()
    {
        QFETCH(int, groupId);
        QFETCH(QString, name);
        QFETCH(QString, templ);
        QFETCH(bool, changed);
        QFETCH(QString, expectedName);
        QFETCH(QString, expectedTemplate);
        TCont cont = Vault();
        // Gives Mail a template to lose, so that a refused change and a cleared template can be
        // told apart.
        cont.Group[2].Template = "Old;Template";
        const TCont before = cont;
        QCOMPARE(UpdateGroup(TVaultOf(cont), groupId, name, templ), changed);
        const TGroup group = GetRecGroup(groupId, cont);
        QCOMPARE(group.Name, expectedName);
        QCOMPARE(group.Template, expectedTemplate);
        if (!changed)
            QCOMPARE(cont, before);
        else
            QCOMPARE(cont.Group.size(), before.Group.size());
    }

    void updateTakesFirstOfRepeatedIds()
    {
        TCont cont = Groups({G(1, 0, "R"), G(2, 1, "A"), G(2, 1, "B")});
        QVERIFY(UpdateGroup(TVaultOf(cont), 2, "First", ""));
        QCOMPARE(Order(cont), (QStringList{"R:1", "First:2", "B:2"}));
    }

    void renameChangesListedPaths()
    {
        TCont cont = Vault();
        QVERIFY(UpdateGroup(TVaultOf(cont), 2, "Office", ""));
        QStringList rows;
        for (const TAccountRow &row : BuildAccountRows(cont, 3))
            rows << row.Text;
        // Renaming Work changes the paths of profiles further down. The path leaves out the root,
        // and the rows come by profile name: Archive stands before Webmail although it is stored
        // after it.
        QCOMPARE(rows, (QStringList{"Archive|Office / Mail / Old", "Webmail|Office / Mail"}));
    }

    void deleteWithTwoLevelsBelow()
    {
        TCont cont = Vault();
        cont.Group.append(G(6, 2, "Docs"));
        cont.Account.append(TAccount{7, 6, "Wiki", ""});
        QVERIFY(DeleteGroup(TVaultOf(cont), 2));

        // Deleting negates ids in place: nothing is removed or moved, and Docs is reached although
        // it lies apart from the rest of the branch.
        QCOMPARE(Order(cont), (QStringList{"All groups:1", "Work:-2", "Mail:-3", "Old:-4", "Home:5", "Docs:-6"}));
        QCOMPARE(Tree(cont), (QStringList{"All groups", ".Home"}));
        // Profiles of every level stay live without a group; others keep theirs.
        QList<int32_t> groupOf;
        for (const TAccount &a : cont.Account)
            groupOf << a.GroupId;
        // The deleted profile -6 loses its link to group 4 as well; Router keeps group 5.
        QCOMPARE(groupOf, (QList<int32_t>{0, 0, 0, 5, 0, 0, 0}));
        QCOMPARE(cont.Account[2].Id, 3);
        QCOMPARE(cont.Account[5].Id, -6);
        QStringList rows;
        for (const TAccountRow &row : BuildAccountRows(cont, 1))
            rows << row.Text;
        // A profile without a group is still listed under the root, with nothing after the bar.
        QCOMPARE(rows, (QStringList{"Archive|", "Intranet|", "Loose|", "Router|Home", "Webmail|", "Wiki|"}));
    }

    void deleteLeafKeepsParent()
    {
        TCont cont = Vault();
        QVERIFY(DeleteGroup(TVaultOf(cont), 4));
        QCOMPARE(Tree(cont), (QStringList{"All groups", ".Work", "..Mail", ".Home"}));
        QCOMPARE(cont.Account[1].GroupId, 3);
        // The profile of the deleted group goes to no group rather than up to the parent, Mail.
        QCOMPARE(cont.Account[2].GroupId, 0);
    }

    void deleteRepeatedIdAndLoop()
    {
        // Group 2 leads to 3, and 3 leads back to a second entry with id 2. The deletion must end
        // all the same, and negate both entries of that id exactly once.
        TCont cont = Groups({G(1, 0, "R"), G(2, 1, "A"), G(3, 2, "B"), G(2, 3, "A again"), G(4, 1, "C")});
        cont.Account = {TAccount{1, 2, "x", ""}, TAccount{2, 3, "y", ""}, TAccount{3, 4, "z", ""}};
        QVERIFY(DeleteGroup(TVaultOf(cont), 2));
        QCOMPARE(Order(cont), (QStringList{"R:1", "A:-2", "B:-3", "A again:-2", "C:4"}));
        QCOMPARE(cont.Account[0].GroupId, 0);
        QCOMPARE(cont.Account[1].GroupId, 0);
        QCOMPARE(cont.Account[2].GroupId, 4);
    }

    void deleteRefused_data()
    {
        QTest::addColumn<int>("groupId");
        QTest::newRow("root") << 1;
        QTest::newRow("nothing") << 0;
        QTest::newRow("already deleted") << -6;
        QTest::newRow("missing") << 42;
    }
    void deleteRefused()
    {
        QFETCH(int, groupId);
        TCont cont = Vault();
        // Gives the "already deleted" row an entry that really has id -6, so the refusal is not
        // merely for a missing id.
        cont.Group.append(G(-6, 2, "Gone"));
        // Has the missing id 42 as parent. Deleting 42 must not run on to this group.
        cont.Group.append(G(8, 42, "Under missing"));
        const TCont before = cont;
        QVERIFY(!DeleteGroup(TVaultOf(cont), groupId));
        QCOMPARE(cont, before);
    }

    void move_data()
    {
        QTest::addColumn<TCont>("cont");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("groupId");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QStringList>("expectedOrder");

        const TCont ba = Groups({G(1, 0, "R"), G(2, 1, "Work"), G(3, 2, "B"), G(4, 2, "A")});
        QTest::newRow("A up") << ba << true << 4 << true << QStringList{"R:1", "Work:2", "A:4", "B:3"};
        QTest::newRow("first sibling up") << ba << true << 3 << false << QStringList{"R:1", "Work:2", "B:3", "A:4"};
        QTest::newRow("B down") << ba << false << 3 << true << QStringList{"R:1", "Work:2", "A:4", "B:3"};
        QTest::newRow("last sibling down") << ba << false << 4 << false << QStringList{"R:1", "Work:2", "B:3", "A:4"};
        QTest::newRow("root") << ba << true << 1 << false << QStringList{"R:1", "Work:2", "B:3", "A:4"};
        QTest::newRow("only child") << ba << false << 2 << false << QStringList{"R:1", "Work:2", "B:3", "A:4"};
        QTest::newRow("missing") << ba << true << 9 << false << QStringList{"R:1", "Work:2", "B:3", "A:4"};

        // Moving swaps two entries of the array, and the ones between keep their places. X and Z
        // trade positions 1 and 4; Sub now stands before X but still belongs to it, as the link
        // goes by id.
        const TCont xyz = Groups({G(1, 0, "R"), G(2, 1, "X"), G(-3, 1, "Y"), G(5, 2, "Sub"), G(4, 1, "Z")});
        QTest::newRow("up skips deleted and other parents")
            << xyz << true << 4 << true << QStringList{"R:1", "Z:4", "Y:-3", "Sub:5", "X:2"};
        QTest::newRow("down skips deleted and other parents")
            << xyz << false << 2 << true << QStringList{"R:1", "Z:4", "Y:-3", "Sub:5", "X:2"};
        QTest::newRow("deleted id not moved")
            << xyz << true << -3 << false << QStringList{"R:1", "X:2", "Y:-3", "Sub:5", "Z:4"};

        // Up takes Q2, the last entry with id 3, and swaps it with S. Down takes Q1, the first,
        // and swaps it with S too.
        const TCont twice = Groups({G(1, 0, "R"), G(2, 1, "P"), G(3, 1, "Q1"), G(4, 1, "S"), G(3, 1, "Q2")});
        QTest::newRow("up moves the last of a repeated id")
            << twice << true << 3 << true << QStringList{"R:1", "P:2", "Q1:3", "Q2:3", "S:4"};
        QTest::newRow("down moves the first of a repeated id")
            << twice << false << 3 << true << QStringList{"R:1", "P:2", "S:4", "Q1:3", "Q2:3"};
    }
    void move()
    {
        QFETCH(TCont, cont);
        QFETCH(bool, up);
        QFETCH(int, groupId);
        QFETCH(bool, changed);
        QFETCH(QStringList, expectedOrder);
        QCOMPARE(up ? UpGroup(TVaultOf(cont), groupId) : DownGroup(TVaultOf(cont), groupId), changed);
        QCOMPARE(Order(cont), expectedOrder);
    }

    // Adding B then A under Work, moving A up twice, and a middle sibling
    // deleted on the way, as a user does it.
    void addMoveDeleteSequence()
    {
        TCont cont = Groups({G(1, 0, "All groups")});
        const int32_t work = InsertGroup(TVaultOf(cont), 1, "Work");
        const int32_t b = InsertGroup(TVaultOf(cont), work, "B");
        const int32_t a = InsertGroup(TVaultOf(cont), work, "A");
        QCOMPARE(Tree(cont), (QStringList{"All groups", ".Work", "..B", "..A"}));
        QVERIFY(UpGroup(TVaultOf(cont), a));
        QCOMPARE(Tree(cont), (QStringList{"All groups", ".Work", "..A", "..B"}));
        // A is already the first child, so nothing moves and the result is false.
        QVERIFY(!UpGroup(TVaultOf(cont), a));

        const int32_t c = InsertGroup(TVaultOf(cont), work, "C");
        QVERIFY(DeleteGroup(TVaultOf(cont), b));
        // One step carries C past the deleted B, which still lies between them in the array, to
        // the place of A.
        QVERIFY(UpGroup(TVaultOf(cont), c));
        QCOMPARE(Tree(cont), (QStringList{"All groups", ".Work", "..C", "..A"}));
        QVERIFY(!DownGroup(TVaultOf(cont), a));
    }
};

// Runs the slots without creating an application object. The .moc include below is needed because
// a class with Q_OBJECT is defined in a .cpp file.
QTEST_APPLESS_MAIN(TstGroupOps)
#include "tst_groupops.moc"
