// SPDX-License-Identifier: GPL-3.0-or-later
#include "GroupPath.h"

#include "GroupLookup.h"
#include "GroupOps.h"
#include "model/TextHelpers.h"

#include <QSet>

#include <algorithm>

QStringList SplitGroupPath(const QString &path)
{
    QStringList names;
    for (const QString &part : path.split(u'/')) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

bool GroupPathMatches(const QString &fullName, const QString &typed)
{
    return fullName == typed || SplitGroupPath(fullName) == SplitGroupPath(typed);
}

QList<int32_t> FindGroupsByPath(const TCont &cont, const QString &typed)
{
    const TGroup root = GetRecGroup(RootGroupId, cont);
    const QStringList typedNames = SplitGroupPath(typed);
    const bool rootNamed = typedNames.isEmpty() || (root.Id == RootGroupId && typed == root.Name);
    const TGroupIndex index(cont);
    // A path ends with the group's own name, so a group whose name does not
    // end the typed path is passed over without building its path: a deep
    // tree then costs one look per group, not one walk up per group.
    const auto mayMatch = [&](int32_t groupId) {
        const QString &name = cont.Group[index.Find(groupId)].Name;
        if (typed.endsWith(name))
            return true;
        const QStringList names = SplitGroupPath(name);
        return names.isEmpty() || (names.size() <= typedNames.size() &&
                                   std::equal(names.cbegin(), names.cend(), typedNames.cend() - names.size()));
    };
    QList<int32_t> found;
    QSet<int32_t> seen;
    for (const TGroupNode &node : BuildGroupTree(cont)) {
        if (seen.contains(node.Id))
            continue;
        const bool matches =
            node.Id == RootGroupId ? rootNamed : mayMatch(node.Id) && GroupPathMatches(index.FullName(node.Id), typed);
        if (matches) {
            found.append(node.Id);
            seen.insert(node.Id);
        }
    }
    return found;
}

int32_t FindChildGroup(const TCont &cont, int32_t parentId, const QString &name)
{
    for (const TGroup &g : cont.Group) {
        if (g.Id > 0 && g.ParentId == parentId && g.Name == name)
            return g.Id;
    }
    return 0;
}

int32_t EnsureGroupPath(TCont &cont, const QStringList &names, int &created)
{
    int32_t groupId = RootGroupId;
    for (const QString &typed : names) {
        // Names are stored without the separator characters; one made of
        // nothing else names no level.
        const QString name = StripSeparatorChars(typed);
        if (name.isEmpty())
            continue;
        const int32_t child = FindChildGroup(cont, groupId, name);
        if (child > 0) {
            groupId = child;
            continue;
        }
        groupId = InsertGroup(cont, groupId, name);
        ++created;
    }
    return groupId;
}
