// SPDX-License-Identifier: GPL-3.0-or-later
#include "GroupLookup.h"

#include <QSet>
#include <QStringList>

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

    QStringList path{cont.Group[index].Name};
    QSet<int32_t> onPath{groupId};
    for (;;) {
        const int32_t parentId = cont.Group[index].ParentId;
        if (parentId == 0 || parentId == RootGroupId || onPath.contains(parentId))
            break;
        if (parentId < 0) {
            // A negative parent has no path of its own: the path opens with an empty name.
            path.prepend(QString());
            break;
        }
        index = find(parentId);
        if (index < 0) {
            path.prepend(QString::number(parentId));
            break;
        }
        onPath.insert(parentId);
        path.prepend(cont.Group[index].Name);
    }
    return path.join(QStringLiteral(" / "));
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
    m_index.reserve(cont.Group.size());
    for (qsizetype i = 0; i < cont.Group.size(); ++i) {
        if (!m_index.contains(cont.Group[i].Id))
            m_index.insert(cont.Group[i].Id, i);
    }
}

QString TGroupIndex::FullName(int32_t groupId) const
{
    return ::FullName(m_cont, groupId, [this](int32_t id) { return Find(id); });
}

QString GetSubGroup(const TCont &cont, int32_t groupId)
{
    // The entries under each parent id, deleted ones too, in array order: each
    // group's children are then found without a scan of the whole array.
    QHash<int32_t, QList<qsizetype>> children;
    for (qsizetype i = 0; i < cont.Group.size(); ++i)
        children[cont.Group[i].ParentId].append(i);

    QString result = QString::number(groupId);
    QSet<int32_t> listed{groupId};
    // Depth-first walk with an explicit stack of (children, next position),
    // so that a deep chain of groups from a file cannot exhaust the call stack.
    const QList<qsizetype> none;
    const auto childrenOf = [&](int32_t parentId) -> const QList<qsizetype> * {
        const auto found = children.constFind(parentId);
        return found == children.cend() ? &none : &*found;
    };
    QList<QPair<const QList<qsizetype> *, qsizetype>> stack{{childrenOf(groupId), 0}};
    while (!stack.isEmpty()) {
        auto &[list, next] = stack.last();
        bool descended = false;
        while (next < list->size()) {
            const TGroup &g = cont.Group[(*list)[next++]];
            if (listed.contains(g.Id))
                continue;
            listed.insert(g.Id);
            result += u'|';
            result += QString::number(g.Id);
            stack.append({childrenOf(g.Id), 0});
            descended = true;
            break;
        }
        if (!descended)
            stack.removeLast();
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
