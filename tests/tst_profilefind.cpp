// The profile filter and the lookups by name and by group path.

#include "groups/GroupPath.h"
#include "profiles/ProfileFind.h"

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
    // A negative id marks a deleted group. Group -5 has the same name and parent as group 2, so
    // only the sign of the id tells them apart.
    cont.Group = {G(1, 0, "All groups"), G(2, 1, "Work"), G(3, 2, "Почта"), G(4, 1, "Дом"), G(-5, 1, "Work")};
    cont.Account = {TAccount{1, 2, "GitHub", "token in the NOTE"},
                    TAccount{2, 3, "Яндекс", ""},
                    TAccount{3, 4, "Ёлка", "ключ от ЁЛКИ"},
                    TAccount{4, 4, "Елена", ""},
                    TAccount{5, 0, "Loose", ""},
                    TAccount{6, 1, "Straße", ""},
                    TAccount{-7, 2, "GitHub old", "token"},
                    TAccount{8, 3, "GitHub", ""}};
    // The field with the value "hidden" refers to profile 7, while the deleted profile carries the
    // id -7: a lookup that ignores the sign would bring it back. The record of zeros belongs to no
    // profile and must not disturb the search.
    cont.AccountData = {TAccountData{1, 1, "Login", "octocat"}, TAccountData{2, 2, "Логин", "ivan"},
                        TAccountData{3, 4, "PIN", "4711"},      TAccountData{0, 0, "", ""},
                        TAccountData{4, 7, "Secret", "hidden"}, TAccountData{5, 6, "Пароль", "Sesam"}};
    return cont;
}

// Keeps the order of the rows, so comparing the ids checks the sorting as well as the selection.
QList<int32_t> Ids(const QList<TAccountRow> &rows)
{
    QList<int32_t> ids;
    for (const TAccountRow &row : rows)
        ids << row.Id;
    return ids;
}

} // namespace

// Each case works on a container freshly built by Vault(), so the groups added in the later tests
// cannot reach the other rows.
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
        // Profiles 1 and 8 are both "GitHub", so the path decides: "Work" comes before "Work /
        // Почта". Profile 5 has no group and is still listed under the root.
        QTest::newRow("empty query: every row") << 1 << "" << false << all;
        // A group stands for everything below it: profile 1 is in Work itself, 8 and 2 are in its
        // subgroup Почта.
        QTest::newRow("empty query in a group") << 2 << "" << false << QList<int32_t>{1, 8, 2};
        QTest::newRow("latin, other case") << 1 << "GITHUB" << false << QList<int32_t>{1, 8};
        QTest::newRow("cyrillic, other case") << 1 << "ЯНДЕКС" << false << QList<int32_t>{2};
        QTest::newRow("cyrillic lower to upper") << 1 << "елена" << false << QList<int32_t>{4};
        QTest::newRow("ё does not find е") << 1 << "ёл" << false << QList<int32_t>{3};
        QTest::newRow("е does not find ё") << 1 << "ел" << false << QList<int32_t>{4};
        QTest::newRow("Ё found by ё") << 1 << "ёлка" << false << QList<int32_t>{3};
        // The query holds the capital ẞ, which matches the small ß of "Straße" as a single letter,
        // without turning either into "ss".
        QTest::newRow("latin beyond ASCII") << 1 << "STRAẞE" << false << QList<int32_t>{6};
        // Neither profile has this text in its name; both are found through the group they are in.
        QTest::newRow("group path") << 1 << "почта" << false << QList<int32_t>{8, 2};
        // The query runs across the " / " between two levels, so the path has to be searched as
        // one joined text and not level by level.
        QTest::newRow("path across levels") << 1 << "work / п" << false << QList<int32_t>{8, 2};
        // Captions are searched even without the flag: "логин" finds the field "Логин" of profile
        // 2. Only values and notes need it.
        QTest::newRow("caption") << 1 << "логин" << false << QList<int32_t>{2};
        QTest::newRow("value needs the flag") << 1 << "octocat" << false << QList<int32_t>{};
        QTest::newRow("value with the flag") << 1 << "OCTOCAT" << true << QList<int32_t>{1};
        QTest::newRow("note needs the flag") << 1 << "ёлки" << false << QList<int32_t>{};
        QTest::newRow("note with the flag") << 1 << "ёлки" << true << QList<int32_t>{3};
        QTest::newRow("deleted profile's fields and note") << 1 << "hidden" << true << QList<int32_t>{};
        QTest::newRow("scoped to a group and below") << 2 << "github" << false << QList<int32_t>{1, 8};
        // Profile 1 has the name too but is in Work, above the chosen group, and the scope reaches
        // only downwards.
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

    // Unlike the filter, this lookup compares the whole name and its case. It gives a list because
    // a name need not be unique.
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
        // The root is named by an empty path, by a lone slash or by its own name, although the
        // paths of other groups leave it out.
        QTest::newRow("empty is the root") << "" << QList<int32_t>{1};
        QTest::newRow("slash is the root") << "/" << QList<int32_t>{1};
        QTest::newRow("the root's name") << "All groups" << QList<int32_t>{1};
        QTest::newRow("case counts") << "work" << QList<int32_t>{};
        // Paths are followed from the top level. Почта exists, but only below Work, so its bare
        // name finds nothing.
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
        // Group 9 gets the same parent and name as group 2, and both are live, so the path is
        // ambiguous and the caller gets both ids.
        cont.Group.append(G(9, 1, "Work"));
        // Splitting at each slash would look for a group "b" inside a group "a", and neither
        // exists. The name must also be tried whole.
        cont.Group.append(G(10, 4, "a/b"));
        // The extra parentheses keep the macro from taking the comma inside the braces as the
        // start of another argument.
        QCOMPARE(FindGroupsByPath(cont, "Work"), (QList<int32_t>{2, 9}));
        QCOMPARE(FindGroupsByPath(cont, "Дом / a/b"), QList<int32_t>{10});
    }

    void ensurePath()
    {
        TCont cont = Vault();
        const TCont before = cont;
        int created = 0;
        // Existing levels are reused, missing ones made in order below them.
        const int32_t id = EnsureGroupPath(cont, {"Work", "Почта", "Архив", "2024"}, created);
        // Work and Почта exist already, so only "Архив" and "2024" count. The id returned is that
        // of the innermost level, as the next check shows.
        QCOMPARE(created, 2);
        QCOMPARE(FindGroupsByPath(cont, "Work / Почта / Архив / 2024"), QList<int32_t>{id});
        // New groups go after the old ones, and the old ones stay equal to the copy taken before
        // the call.
        QCOMPARE(cont.Group.mid(0, before.Group.size()), before.Group);
        // The deleted "Work" is not revived; a level of separator characters only is skipped.
        created = 0;
        // The live group 2 is reused, not its deleted twin -5. With the second level skipped, the
        // result is the last level that counted, Work itself.
        QCOMPARE(EnsureGroupPath(cont, {"Work", QString(QChar(0x19))}, created), 2);
        QCOMPARE(created, 0);
        // With no levels to follow the search ends where it starts, at the root.
        QCOMPARE(EnsureGroupPath(cont, {}, created), RootGroupId);
    }
};

QTEST_GUILESS_MAIN(TstProfileFind)
#include "tst_profilefind.moc"
