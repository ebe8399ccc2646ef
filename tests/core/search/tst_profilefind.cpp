// SPDX-License-Identifier: GPL-3.0-or-later
// The profile filter and the lookups by name and by group path.

#include "core/ops/GroupLookup.h"
#include "core/ops/GroupOps.h"
#include "core/ops/GroupPath.h"
#include "core/search/ProfileFind.h"
#include "support/VaultOf.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

namespace {

TGroup G(int32_t id, int32_t parent, const QString &name)
{
    return TGroup{id, parent, name, QString(), false};
}

// Root; Work (2) > Почта (3); Дом (4); a deleted group (-5) named like Work.
// Profiles: Latin and Cyrillic names in both cases, one name twice, one
// profile without group, one in the root, a deleted one.
TCont Vault()
{
    TCont cont;
    cont.Group = {G(1, 0, "All groups"), G(2, 1, "Work"), G(3, 2, "Почта"), G(4, 1, "Дом"), G(-5, 1, "Work")};
    cont.Account = {TAccount{1, 2, "GitHub", "token in the NOTE"},
                    TAccount{2, 3, "Яндекс", ""},
                    TAccount{3, 4, "Ёлка", "ключ от ЁЛКИ"},
                    TAccount{4, 4, "Елена", ""},
                    TAccount{5, 0, "Loose", ""},
                    TAccount{6, 1, "Straße", ""},
                    TAccount{-7, 2, "GitHub old", "token"},
                    TAccount{8, 3, "GitHub", ""}};
    cont.AccountData = {TAccountData{1, 1, "Login", "octocat"}, TAccountData{2, 2, "Логин", "ivan"},
                        TAccountData{3, 4, "PIN", "4711"},      TAccountData{0, 0, "", ""},
                        TAccountData{4, 7, "Secret", "hidden"}, TAccountData{5, 6, "Пароль", "Sesam"}};
    return cont;
}

QList<int32_t> Ids(const QList<TAccountRow> &rows)
{
    QList<int32_t> ids;
    for (const TAccountRow &row : rows)
        ids << row.Id;
    return ids;
}

// Whether the display path of a group (GetGroupFullName) is the typed path:
// equal as written (so a name holding "/" can still be named), or equal name
// by name once both are split by SplitGroupPath.
bool GroupPathMatches(const QString &fullName, const QString &typed)
{
    return fullName == typed || SplitGroupPath(fullName) == SplitGroupPath(typed);
}

// What FindGroupsByPath promises, spelled out with the lookups it stands on:
// the groups of the tree, in tree order and each id once, whose display path
// is the typed path; the root for a path without names or its own name.
QList<int32_t> GroupsWithPath(const TCont &cont, const QString &typed)
{
    QList<int32_t> found;
    for (const TGroupNode &node : BuildGroupTree(cont)) {
        const bool matches = node.Id == RootGroupId
                                 ? SplitGroupPath(typed).isEmpty() || typed == GetRecGroup(RootGroupId, cont).Name
                                 : GroupPathMatches(GetGroupFullName(cont, node.Id), typed);
        if (matches && !found.contains(node.Id))
            found.append(node.Id);
    }
    return found;
}

} // namespace

class TstProfileFind : public QObject
{
    Q_OBJECT

private slots:
    void find_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("values");
        QTest::addColumn<QList<int32_t>>("expected"); // row ids, in the list's order

        // The list's order: ordinal over "name|path" (Ё, U+0401, before Е, U+0415).
        const QList<int32_t> all = {1, 8, 5, 6, 3, 4, 2};
        QTest::newRow("empty query: every row") << 1 << "" << false << all;
        QTest::newRow("empty query in a group") << 2 << "" << false << QList<int32_t>{1, 8, 2};
        QTest::newRow("latin, other case") << 1 << "GITHUB" << false << QList<int32_t>{1, 8};
        QTest::newRow("cyrillic, other case") << 1 << "ЯНДЕКС" << false << QList<int32_t>{2};
        QTest::newRow("cyrillic lower to upper") << 1 << "елена" << false << QList<int32_t>{4};
        QTest::newRow("ё does not find е") << 1 << "ёл" << false << QList<int32_t>{3};
        QTest::newRow("е does not find ё") << 1 << "ел" << false << QList<int32_t>{4};
        QTest::newRow("Ё found by ё") << 1 << "ёлка" << false << QList<int32_t>{3};
        QTest::newRow("latin beyond ASCII") << 1 << "STRAẞE" << false << QList<int32_t>{6};
        QTest::newRow("group path") << 1 << "почта" << false << QList<int32_t>{8, 2};
        QTest::newRow("path across levels") << 1 << "work / п" << false << QList<int32_t>{8, 2};
        QTest::newRow("caption") << 1 << "логин" << false << QList<int32_t>{2};
        QTest::newRow("value needs the flag") << 1 << "octocat" << false << QList<int32_t>{};
        QTest::newRow("value with the flag") << 1 << "OCTOCAT" << true << QList<int32_t>{1};
        QTest::newRow("note needs the flag") << 1 << "ёлки" << false << QList<int32_t>{};
        QTest::newRow("note with the flag") << 1 << "ёлки" << true << QList<int32_t>{3};
        QTest::newRow("deleted profile's fields and note") << 1 << "hidden" << true << QList<int32_t>{};
        QTest::newRow("scoped to a group and below") << 2 << "github" << false << QList<int32_t>{1, 8};
        QTest::newRow("scoped to a subgroup") << 3 << "github" << false << QList<int32_t>{8};
        QTest::newRow("scope excludes others") << 4 << "github" << false << QList<int32_t>{};
        QTest::newRow("nothing") << 1 << "zzz" << true << QList<int32_t>{};
    }
    void find()
    {
        QFETCH(int, group);
        QFETCH(QString, query);
        QFETCH(bool, values);
        QFETCH(QList<int32_t>, expected);

        const TCont cont = Vault();
        QCOMPARE(Ids(FindAccountRows(cont, group, query, values ? TFindScope::NamesAndValues : TFindScope::Names)),
                 expected);
    }

    void findReach_data()
    {
        QTest::addColumn<int>("group"); // selected in the tree
        QTest::addColumn<TFindReach>("reach");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int32_t>>("expected");

        const TFindReach here = TFindReach::ThisGroup;
        const TFindReach all = TFindReach::Everywhere;
        QTest::newRow("empty query: the group, everywhere") << 2 << all << "" << QList<int32_t>{1, 8, 2};
        QTest::newRow("empty query: the group, here") << 2 << here << "" << QList<int32_t>{1, 8, 2};
        QTest::newRow("everywhere from a subgroup") << 3 << all << "github" << QList<int32_t>{1, 8};
        QTest::newRow("here from a subgroup") << 3 << here << "github" << QList<int32_t>{8};
        QTest::newRow("everywhere from another group") << 4 << all << "github" << QList<int32_t>{1, 8};
        QTest::newRow("here from another group") << 4 << here << "github" << QList<int32_t>{};
        QTest::newRow("everywhere: a profile without group") << 4 << all << "loose" << QList<int32_t>{5};
        QTest::newRow("here: a profile without group") << 2 << here << "loose" << QList<int32_t>{};
        QTest::newRow("everywhere: never a deleted profile") << 2 << all << "old" << QList<int32_t>{};
    }
    void findReach()
    {
        QFETCH(int, group);
        QFETCH(TFindReach, reach);
        QFETCH(QString, query);
        QFETCH(QList<int32_t>, expected);

        const TCont cont = Vault();
        QCOMPARE(Ids(FindAccountRows(cont, FindGroupId(group, query, reach), query, TFindScope::Names)), expected);
    }

    void byName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int32_t>>("expected");

        QTest::newRow("twice") << "GitHub" << QList<int32_t>{1, 8};
        QTest::newRow("once") << "Яндекс" << QList<int32_t>{2};
        QTest::newRow("case counts") << "github" << QList<int32_t>{};
        QTest::newRow("deleted") << "GitHub old" << QList<int32_t>{};
    }
    void byName()
    {
        QFETCH(QString, name);
        QFETCH(QList<int32_t>, expected);
        QCOMPARE(FindProfilesByName(Vault(), name), expected);
    }

    void groupPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QList<int32_t>>("expected");

        QTest::newRow("display form") << "Work / Почта" << QList<int32_t>{3};
        QTest::newRow("slashes without blanks") << "Work/Почта" << QList<int32_t>{3};
        QTest::newRow("leading and trailing slash") << "/Work/Почта/" << QList<int32_t>{3};
        QTest::newRow("top level; the deleted twin is not found") << "Work" << QList<int32_t>{2};
        QTest::newRow("empty is the root") << "" << QList<int32_t>{1};
        QTest::newRow("slash is the root") << "/" << QList<int32_t>{1};
        QTest::newRow("the root's name") << "All groups" << QList<int32_t>{1};
        QTest::newRow("case counts") << "work" << QList<int32_t>{};
        QTest::newRow("missing level") << "Почта" << QList<int32_t>{};
    }
    void groupPath()
    {
        QFETCH(QString, path);
        QFETCH(QList<int32_t>, expected);
        QCOMPARE(FindGroupsByPath(Vault(), path), expected);
    }

    void groupPathTwice()
    {
        // Two live groups with the same path are both named, and a name
        // holding "/" is still found as written.
        TCont cont = Vault();
        cont.Group.append(G(9, 1, "Work"));
        cont.Group.append(G(10, 4, "a/b"));
        QCOMPARE(FindGroupsByPath(cont, "Work"), (QList<int32_t>{2, 9}));
        QCOMPARE(FindGroupsByPath(cont, "Дом / a/b"), QList<int32_t>{10});
    }

    void groupPathOddTrees_data()
    {
        QTest::addColumn<TCont>("cont");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QList<int32_t>>("expected");

        TCont chain;
        chain.Group = {G(1, 0, "R"), G(2, 1, "a"), G(3, 2, "a"), G(4, 3, "a"), G(5, 4, "a")};
        QTest::newRow("chain of one name, two levels") << chain << "a / a" << QList<int32_t>{3};
        QTest::newRow("chain of one name, to the end") << chain << "a/a/a/a" << QList<int32_t>{5};
        QTest::newRow("chain of one name, too deep") << chain << "a/a/a/a/a" << QList<int32_t>{};

        // Id 4 twice: the tree shows 3 below the second entry, while paths go
        // through the first, which closes a loop with 3.
        TCont loop;
        loop.Group = {G(1, 0, "R"), G(2, 1, "x"), G(3, 4, "y"), G(4, 3, "z"), G(4, 2, "z2")};
        QTest::newRow("loop, from 3") << loop << "z / y" << QList<int32_t>{3};
        QTest::newRow("loop, from 4") << loop << "y / z" << QList<int32_t>{4};
        QTest::newRow("loop, not the tree's path") << loop << "x / z2" << QList<int32_t>{};
        // A loop of three, 3 > 4 > 5 > 3, shown below the second entry of 5.
        TCont loop3;
        loop3.Group = {G(1, 0, "R"), G(2, 1, "x"), G(3, 5, "p"), G(4, 3, "q"), G(5, 4, "r"), G(5, 2, "r2")};
        QTest::newRow("loop of three, from 3") << loop3 << "q / r / p" << QList<int32_t>{3};
        QTest::newRow("loop of three, from 4") << loop3 << "r / p / q" << QList<int32_t>{4};
        QTest::newRow("loop of three, from 5") << loop3 << "p / q / r" << QList<int32_t>{5};
        loop3.Group[4].Name = QStringLiteral(" ");
        QTest::newRow("loop with a blank name") << loop3 << "p / q" << QList<int32_t>{5, 4};

        TCont odd;
        odd.Group = {G(1, 0, "R"), G(2, 1, " "), G(3, 2, "a/b"), G(4, 1, "a"), G(5, 4, "b"), G(6, 0, "")};
        QTest::newRow("blank level and a name holding a slash") << odd << "a / b" << QList<int32_t>{3, 5};
        QTest::newRow("no names: the root and the nameless") << odd << " / " << QList<int32_t>{1, 2, 6};
    }
    void groupPathOddTrees()
    {
        QFETCH(TCont, cont);
        QFETCH(QString, path);
        QFETCH(QList<int32_t>, expected);
        QCOMPARE(GroupsWithPath(cont, path), expected);
        QCOMPARE(FindGroupsByPath(cont, path), expected);
    }

    void groupPathAnyTree_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 200; ++seed)
            QTest::addRow("tree %u", seed) << seed;
    }
    void groupPathAnyTree()
    {
        // Small trees with what a file may hold: repeated ids, loops, parents
        // that are missing, negative or the group itself, names that are
        // empty, blank, hold a slash or look like an id.
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        const QStringList names{"a", "b", " a ", "a/b", "", " ", "/", "9", "R"};
        const QList<int32_t> otherParents{0, 1, -1, 9};
        TCont cont;
        if (random.bounded(4) != 0)
            cont.Group.append(G(1, 0, "R"));
        QList<int32_t> ids{1};
        const int count = 2 + random.bounded(12);
        for (int i = 0; i < count; ++i) {
            // Few ids, mostly under one of them: ids repeat and links loop.
            const int32_t id = random.bounded(4) == 0 ? -random.bounded(1, 4) : random.bounded(1, 7);
            const int kind = random.bounded(4);
            const int32_t parent = kind == 0   ? otherParents[random.bounded(otherParents.size())]
                                   : kind == 1 ? ids[random.bounded(ids.size())]
                                               : random.bounded(1, 7);
            cont.Group.append(G(id, parent, names[random.bounded(names.size())]));
            ids.append(id);
        }
        for (const QString path : {"", "a", "a / a", "a/b", "b / a / b", "9 / a", "a / a / a", "R", " / a",
                                   "a/a/a/a", "b / b", "9"}) {
            QCOMPARE(FindGroupsByPath(cont, path), GroupsWithPath(cont, path));
        }
    }

    void ensurePath()
    {
        TCont cont = Vault();
        const TCont before = cont;
        int created = 0;
        // Existing levels are reused, missing ones made in order below them.
        const int32_t id = EnsureGroupPath(TVaultOf(cont), {"Work", "Почта", "Архив", "2024"}, created);
        QCOMPARE(created, 2);
        QCOMPARE(FindGroupsByPath(cont, "Work / Почта / Архив / 2024"), QList<int32_t>{id});
        QCOMPARE(cont.Group.mid(0, before.Group.size()), before.Group);
        // The deleted "Work" is not revived; a level of separator characters only is skipped.
        created = 0;
        QCOMPARE(EnsureGroupPath(TVaultOf(cont), {"Work", QString(QChar(0x19))}, created), 2);
        QCOMPARE(created, 0);
        QCOMPARE(EnsureGroupPath(TVaultOf(cont), {}, created), RootGroupId);
    }
};

QTEST_GUILESS_MAIN(TstProfileFind)
#include "tst_profilefind.moc"
