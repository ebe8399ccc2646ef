// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Records.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

// Read-only lookups over the groups of a container. All of them scan the
// arrays in order and take the first match.

// The display path of a group: the names from the top-level group down to the
// group, joined by " / ". The root's name never opens a path. Empty for 0 or a
// negative id; the decimal id for an id no group has. Parent links that loop
// stop at the first group already on the path.
QString GetGroupFullName(const TCont &cont, int32_t groupId);

// The ids of the group and all groups below it, depth first, siblings in
// array order: 5, 7, 12, 8. Deleted children whose ParentId still names a
// listed group are included with their negative id. A group already listed is
// not listed or visited again.
QList<int32_t> GetSubGroupIds(const TCont &cont, int32_t groupId);

// GroupId of the first profile with that Id; 0 if there is none.
int32_t GetGroupIdFromAccount(const TCont &cont, int32_t accountId);

// A copy of the first group with that Id; an empty group if there is none.
TGroup GetRecGroup(int32_t groupId, const TCont &cont);

// Index of the first group with that Id in cont.Group, or -1.
qsizetype FindGroupIndex(const TCont &cont, int32_t groupId);

// The first index of every group id, for callers that look up many paths at
// once (the profile list, the export): a path then costs its depth, not its
// depth times the number of groups.
class TGroupIndex
{
public:
    explicit TGroupIndex(const TCont &cont);
    qsizetype Find(int32_t groupId) const;
    QString FullName(int32_t groupId) const;

private:
    const TCont &m_cont;
    int64_t m_low = 0;
    std::vector<qsizetype> m_table;    // by id from m_low, when the ids lie close together
    QHash<int32_t, qsizetype> m_index; // otherwise
};
