// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccountList.h"

#include "groups/GroupLookup.h"
#include "model/TextHelpers.h"

#include <QHash>
#include <QSet>

#include <algorithm>

QList<TAccountRow> BuildAccountRows(const TCont &cont, int32_t selId)
{
    if (selId == 0)
        selId = RootGroupId;
    const bool all = selId == RootGroupId;
    QSet<int32_t> groupIds;
    if (!all) {
        const TStrArr ids = GetSubGroup(cont, selId).split(u'|');
        for (const QString &id : ids)
            groupIds.insert(id.toInt());
    }

    // Many profiles share a group: build each path once.
    const TGroupIndex groupIndex(cont);
    QHash<int32_t, QString> paths;
    QList<TAccountRow> rows;
    rows.reserve(cont.Account.size());
    for (const TAccount &a : cont.Account) {
        if (a.Id <= 0 || (!all && !groupIds.contains(a.GroupId)))
            continue;
        auto path = paths.constFind(a.GroupId);
        if (path == paths.cend())
            path = paths.insert(a.GroupId, groupIndex.FullName(a.GroupId));
        rows.append({a.Id, a.Caption + u'|' + *path});
    }
    SortAccountRows(rows);
    return rows;
}

void SortAccountRows(QList<TAccountRow> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const TAccountRow &a, const TAccountRow &b) {
        return QStringView(a.Text).compare(QStringView(b.Text), Qt::CaseSensitive) < 0;
    });
}
