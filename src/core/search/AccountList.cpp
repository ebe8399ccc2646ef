// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccountList.h"
#include "core/model/Vault.h"

#include "TextOrder.h"
#include "core/ops/GroupLookup.h"

#include <QHash>
#include <QSet>

#include <vector>

TAccountListing ListAccountRecords(const TCont &cont, int32_t selId)
{
    // Only the rows shown are sorted: for a single answer this is cheaper
    // than TProfileIndex, which is made for many.
    if (selId == 0)
        selId = RootGroupId;
    const bool all = selId == RootGroupId;
    QSet<int32_t> groupIds;
    if (!all) {
        const QList<int32_t> ids = GetSubGroupIds(cont, selId);
        groupIds = QSet<int32_t>(ids.cbegin(), ids.cend());
    }

    // Many profiles share a group: build each path once. The texts
    // "name|path" are ordered as their pieces, not put together.
    const TGroupIndex groupIndex(cont);
    TAccountListing listing;
    std::vector<TTextPieces> texts;
    std::vector<qsizetype> records;
    texts.reserve(all ? static_cast<size_t>(cont.Account.size()) : 0);
    records.reserve(texts.capacity());
    static const char16_t bar = u'|';
    for (qsizetype i = 0; i < cont.Account.size(); ++i) {
        const TAccount &a = cont.Account[i];
        if (!TVault::IsLive(a) || (!all && !groupIds.contains(a.GroupId)))
            continue;
        auto path = listing.Paths.constFind(a.GroupId);
        if (path == listing.Paths.cend())
            path = listing.Paths.insert(a.GroupId, groupIndex.FullName(a.GroupId));
        // The view is of the path's units, which stay where they are when
        // the hash grows and moves its strings.
        texts.push_back(TTextPieces{{a.Caption, QStringView(&bar, 1), *path}});
        records.push_back(i);
    }
    const std::vector<uint32_t> order = OrdinalOrder(texts);
    listing.Records.reserve(order.size());
    for (const uint32_t k : order)
        listing.Records.push_back(records[k]);
    return listing;
}

QList<TAccountRow> BuildAccountRows(const TCont &cont, int32_t selId)
{
    // Only the rows shown are made and sorted: for a single answer this is
    // cheaper than TProfileIndex, which is made for many.
    if (selId == 0)
        selId = RootGroupId;
    const bool all = selId == RootGroupId;
    QSet<int32_t> groupIds;
    if (!all) {
        const QList<int32_t> ids = GetSubGroupIds(cont, selId);
        groupIds = QSet<int32_t>(ids.cbegin(), ids.cend());
    }

    // Many profiles share a group: build each path once.
    const TGroupIndex groupIndex(cont);
    QHash<int32_t, QString> paths;
    QList<TAccountRow> rows;
    rows.reserve(all ? cont.Account.size() : 0);
    for (const TAccount &a : cont.Account) {
        if (!TVault::IsLive(a) || (!all && !groupIds.contains(a.GroupId)))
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
    std::vector<TTextPieces> texts(static_cast<size_t>(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        texts[static_cast<size_t>(i)].Piece[0] = rows[i].Text;
    const std::vector<uint32_t> order = OrdinalOrder(texts);
    QList<TAccountRow> sorted;
    sorted.reserve(rows.size());
    for (const uint32_t i : order)
        sorted.append(std::move(rows[qsizetype(i)]));
    rows = std::move(sorted);
}
