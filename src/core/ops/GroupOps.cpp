// SPDX-License-Identifier: GPL-3.0-or-later
#include "GroupOps.h"
#include "core/model/Vault.h"

#include "core/base/Errors.h"
#include "core/model/TextHelpers.h"
#include "core/ops/GroupLookup.h"

#include <QHash>
#include <QSet>

#include <limits>
#include <vector>

namespace {

TGroupCheck CheckName(int32_t groupId, const QString &name)
{
    if (StripSeparatorChars(name).isEmpty())
        return TGroupCheck::EmptyName;
    if (groupId <= 0)
        return TGroupCheck::Stop;
    return TGroupCheck::Ok;
}

// Swaps the last (up) or first (down) entry with Id groupId with the nearest
// live entry of the same parent in that direction.
bool MoveGroup(TVault &vault, int32_t groupId, bool up)
{
    if (groupId <= 0)
        return false;
    const QList<TGroup> &groups = vault.Cont().Group;
    const qsizetype step = up ? -1 : 1;
    const qsizetype end = up ? -1 : groups.size();
    qsizetype current = up ? groups.size() - 1 : 0;
    while (current != end && groups[current].Id != groupId)
        current += step;
    if (current == end)
        return false;
    const int32_t parentId = groups[current].ParentId;
    for (qsizetype i = current + step; i != end; i += step) {
        if (TVault::IsLive(groups[i]) && groups[i].ParentId == parentId) {
            vault.SwapGroups(current, i);
            return true;
        }
    }
    return false;
}

} // namespace

QList<TGroupNode> BuildGroupTree(const TCont &cont)
{
    const QList<TGroup> &groups = cont.Group;

    // The live entries under each parent id as a chain through the array in
    // array order: head holds the first entry not yet placed under a parent
    // id (stored one higher, so that a new entry reads as 0, "none"),
    // nextSibling the entry after each one. Built from the back.
    QHash<int32_t, qsizetype> head;
    head.reserve(groups.size());
    std::vector<qsizetype> nextSibling(static_cast<size_t>(groups.size()), -1);
    for (qsizetype i = groups.size() - 1; i >= 0; --i) {
        if (!TVault::IsLive(groups[i]))
            continue;
        qsizetype &first = head[groups[i].ParentId];
        nextSibling[static_cast<size_t>(i)] = first - 1;
        first = i + 1;
    }

    // Each parent id's chain is taken from its head, which moves on past
    // every entry placed: everything before it is placed, everything from it
    // on is not. A group whose id comes round again further down (a loop, a
    // repeated id) thus finds the entries left for that id, and each entry
    // is placed once.
    struct TFrame
    {
        int32_t ParentId;
        qsizetype Node;
    };
    QList<TFrame> stack{{0, -1}};
    QList<TGroupNode> nodes;
    nodes.reserve(groups.size());
    while (!stack.isEmpty()) {
        const TFrame frame = stack.last();
        const auto first = head.find(frame.ParentId);
        if (first == head.end() || *first == 0) {
            stack.removeLast();
            continue;
        }
        const qsizetype at = *first - 1;
        *first = nextSibling[static_cast<size_t>(at)] + 1;
        const TGroup &group = groups[at];
        const int depth = frame.Node < 0 ? 0 : nodes[frame.Node].Depth + 1;
        nodes.append(TGroupNode{group.Id, group.Name, frame.Node, depth});
        stack.append({group.Id, nodes.size() - 1});
    }
    return nodes;
}

QList<TGroupNode> BuildShownGroupTree(const TCont &cont, int maxDepth, qsizetype &hidden)
{
    QList<TGroupNode> nodes = BuildGroupTree(cont);
    // Everything below a node stands right after it and deeper, so leaving
    // out the deep nodes keeps every kept node's parent; only the indexes
    // move up.
    std::vector<qsizetype> kept(static_cast<size_t>(nodes.size()), -1);
    qsizetype out = 0;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (nodes[i].Depth > maxDepth)
            continue;
        TGroupNode &node = nodes[i];
        if (node.Parent >= 0)
            node.Parent = kept[static_cast<size_t>(node.Parent)];
        kept[static_cast<size_t>(i)] = out;
        if (out != i)
            nodes[out] = std::move(node);
        ++out;
    }
    hidden = nodes.size() - out;
    nodes.resize(out);
    return nodes;
}

qsizetype FindGroupNode(const QList<TGroupNode> &nodes, int32_t groupId)
{
    for (qsizetype i = nodes.size() - 1; i >= 0; --i) {
        if (nodes[i].Id == groupId)
            return i;
    }
    return -1;
}

TGroupCheck CheckEditGroupMode(int32_t groupId, const QString &nodeCaption)
{
    if (groupId == RootGroupId)
        return TGroupCheck::RootNotEditable;
    if (nodeCaption.isEmpty() || groupId <= 0)
        return TGroupCheck::Stop;
    return TGroupCheck::Ok;
}

TGroupCheck CheckAddGroup(int32_t parentId, const QString &name)
{
    return CheckName(parentId, name);
}

TGroupCheck CheckEditGroup(int32_t groupId, const QString &name)
{
    const TGroupCheck check = CheckName(groupId, name);
    if (check == TGroupCheck::Ok && groupId == RootGroupId)
        return TGroupCheck::RootNotEditable;
    return check;
}

TGroupCheck CheckDeleteGroup(int32_t groupId)
{
    return groupId <= RootGroupId ? TGroupCheck::NotDeletable : TGroupCheck::Ok;
}

int32_t NewGroupId(const TCont &cont)
{
    int32_t id = GetGroupId(cont);
    // Ids from here on belong to no live group, so any link to them is dangling.
    QSet<int32_t> named;
    for (const TGroup &g : cont.Group) {
        if (TVault::IsLive(g) && g.ParentId >= id)
            named.insert(g.ParentId);
    }
    for (const TAccount &a : cont.Account) {
        if (TVault::IsLive(a) && a.GroupId >= id)
            named.insert(a.GroupId);
    }
    while (named.contains(id)) {
        if (id == std::numeric_limits<int32_t>::max())
            throw TKestrovaError(TText::NoFreeGroupId);
        ++id;
    }
    return id;
}

int32_t InsertGroup(TVault &vault, int32_t parentId, const QString &name)
{
    const QString cleanName = StripSeparatorChars(name);
    if (cleanName.isEmpty() || !vault.IsLiveGroup(parentId))
        return 0;
    const int32_t id = NewGroupId(vault.Cont());
    vault.AppendGroup(TGroup{id, parentId, cleanName, QString(), false});
    return id;
}

bool UpdateGroup(TVault &vault, int32_t groupId, const QString &name, const QString &templ)
{
    return UpdateGroupAt(vault, vault.GroupIndex(groupId), groupId, name, templ);
}

bool UpdateGroupAt(TVault &vault, qsizetype index, int32_t groupId, const QString &name, const QString &templ)
{
    const QString cleanName = StripSeparatorChars(name);
    if (groupId <= 0 || groupId == RootGroupId || cleanName.isEmpty() || index < 0)
        return false;
    vault.SetGroupText(index, cleanName, PrepareGroupTemplate(StripSeparatorChars(templ)));
    return true;
}

bool DeleteGroup(TVault &vault, int32_t groupId)
{
    if (groupId <= RootGroupId || !vault.IsLiveGroup(groupId))
        return false;
    const TCont &cont = vault.Cont();
    const QList<int32_t> subGroups = GetSubGroupIds(cont, groupId);
    const QSet<int32_t> listed(subGroups.cbegin(), subGroups.cend());

    // The profiles go first, so that the version each one leaves in its
    // history still names its group.
    QSet<int32_t> deleted;
    for (const TGroup &group : cont.Group) {
        if (TVault::IsLive(group) && listed.contains(group.Id))
            deleted.insert(group.Id);
    }
    for (qsizetype i = 0; i < cont.Account.size(); ++i) {
        if (deleted.contains(cont.Account[i].GroupId))
            vault.SetProfileGroup(i, 0);
    }
    for (qsizetype i = 0; i < cont.Group.size(); ++i) {
        if (TVault::IsLive(cont.Group[i]) && deleted.contains(cont.Group[i].Id))
            vault.DeleteGroupAt(i);
    }
    return true;
}

bool UpGroup(TVault &vault, int32_t groupId)
{
    return MoveGroup(vault, groupId, true);
}

bool DownGroup(TVault &vault, int32_t groupId)
{
    return MoveGroup(vault, groupId, false);
}
