// SPDX-License-Identifier: GPL-3.0-or-later
#include "GroupLookup.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <vector>

qsizetype FindGroupIndex(const TCont &cont, int32_t groupId)
{
    for (qsizetype i = 0; i < cont.Group.size(); ++i) {
        if (cont.Group[i].Id == groupId)
            return i;
    }
    return -1;
}

namespace {

template <typename Find> QString FullName(const TCont &cont, int32_t groupId, Find find)
{
    if (groupId <= 0)
        return QString();
    qsizetype index = find(groupId);
    if (index < 0)
        return QString::number(groupId);

    // One walk up, marking each entry on the path (the first entry of each
    // id, so an id once), then the names joined from the top down: linear in
    // the depth, however deep the chain.
    std::vector<qsizetype> path{index};
    std::vector<bool> onPath(static_cast<size_t>(cont.Group.size()));
    onPath[static_cast<size_t>(index)] = true;
    QString top; // what opens the path above the topmost group reached
    bool opened = false;
    for (;;) {
        const int32_t parentId = cont.Group[index].ParentId;
        if (parentId == 0 || parentId == RootGroupId)
            break;
        if (parentId < 0) {
            // A negative parent has no path of its own: the path opens with an empty name.
            opened = true;
            break;
        }
        const qsizetype parent = find(parentId);
        if (parent < 0) {
            top = QString::number(parentId);
            opened = true;
            break;
        }
        if (onPath[static_cast<size_t>(parent)])
            break;
        onPath[static_cast<size_t>(parent)] = true;
        path.push_back(parent);
        index = parent;
    }
    const QLatin1StringView separator(" / ");
    qsizetype size = opened ? top.size() + separator.size() : 0;
    for (const qsizetype at : path)
        size += cont.Group[at].Name.size() + separator.size();
    QString out;
    out.reserve(size);
    if (opened)
        out += top + separator;
    for (auto at = path.rbegin(); at != path.rend(); ++at) {
        if (at != path.rbegin())
            out += separator;
        out += cont.Group[*at].Name;
    }
    return out;
}

} // namespace

QString GetGroupFullName(const TCont &cont, int32_t groupId)
{
    // A deep chain would cost its depth times the number of groups with a
    // scan per level: the index makes it one pass.
    return TGroupIndex(cont).FullName(groupId);
}

TGroupIndex::TGroupIndex(const TCont &cont) : m_cont(cont)
{
    const QList<TGroup> &groups = cont.Group;
    int64_t lowest = 0;
    int64_t highest = -1;
    for (const TGroup &g : groups) {
        lowest = std::min<int64_t>(lowest, g.Id);
        highest = std::max<int64_t>(highest, g.Id);
    }
    // Ids mostly run from 1 up: a table by id then, a hash otherwise.
    const bool dense = highest - lowest < 4 * int64_t(groups.size()) + 4096;
    if (dense) {
        m_low = lowest;
        m_table.assign(static_cast<size_t>(highest - lowest + 1), -1);
    } else {
        m_index.reserve(groups.size());
    }
    // From the back, so that the first entry of a repeated id is written last.
    for (qsizetype i = groups.size() - 1; i >= 0; --i) {
        if (dense)
            m_table[static_cast<size_t>(groups[i].Id - m_low)] = i;
        else
            m_index.insert(groups[i].Id, i);
    }
}

qsizetype TGroupIndex::Find(int32_t groupId) const
{
    if (m_table.empty())
        return m_index.value(groupId, -1);
    const int64_t at = int64_t(groupId) - m_low;
    return at >= 0 && at < int64_t(m_table.size()) ? m_table[static_cast<size_t>(at)] : -1;
}

QString TGroupIndex::FullName(int32_t groupId) const
{
    return ::FullName(m_cont, groupId, [this](int32_t id) { return Find(id); });
}

QList<int32_t> GetSubGroupIds(const TCont &cont, int32_t groupId)
{
    const QList<TGroup> &groups = cont.Group;
    // The children of each parent id as a chain through the array, deleted
    // ones too, in array order: firstChild holds the first entry under a
    // parent id, nextSibling the entry after each one. Built from the back,
    // so that each entry goes to the front of its parent's chain.
    QHash<int32_t, qsizetype> firstChild;
    firstChild.reserve(groups.size());
    std::vector<qsizetype> nextSibling(static_cast<size_t>(groups.size()), -1);
    for (qsizetype i = groups.size() - 1; i >= 0; --i) {
        qsizetype &first = firstChild[groups[i].ParentId];
        nextSibling[static_cast<size_t>(i)] = first ? first - 1 : -1;
        first = i + 1; // stored one higher: a new entry reads as 0, "none"
    }
    const auto childrenOf = [&](int32_t parentId) { return firstChild.value(parentId) - 1; };

    QList<int32_t> result{groupId};
    QSet<int32_t> listed;
    listed.reserve(groups.size() + 1);
    listed.insert(groupId);
    // Depth first with an explicit stack of the next entry to look at on
    // each level, so that a deep chain of groups from a file cannot exhaust
    // the call stack.
    std::vector<qsizetype> stack{childrenOf(groupId)};
    while (!stack.empty()) {
        const qsizetype at = stack.back();
        if (at < 0) {
            stack.pop_back();
            continue;
        }
        stack.back() = nextSibling[static_cast<size_t>(at)];
        const int32_t id = groups[at].Id;
        if (listed.contains(id))
            continue;
        listed.insert(id);
        result.append(id);
        stack.push_back(childrenOf(id));
    }
    return result;
}

int32_t GetGroupIdFromAccount(const TCont &cont, int32_t accountId)
{
    for (const TAccount &a : cont.Account) {
        if (a.Id == accountId)
            return a.GroupId;
    }
    return 0;
}

TGroup GetRecGroup(int32_t groupId, const TCont &cont)
{
    const qsizetype index = FindGroupIndex(cont, groupId);
    return index < 0 ? TGroup{} : cont.Group[index];
}
