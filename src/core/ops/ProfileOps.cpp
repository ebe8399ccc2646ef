// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileOps.h"

#include "core/ops/GroupLookup.h"

#include <QSet>

#include <algorithm>
#include <utility>

int32_t GetCurAccountId(const QList<int32_t> &gridRow, qsizetype row)
{
    return row >= 0 && row < gridRow.size() ? gridRow[row] : 0;
}

bool DeleteAccount(TCont &cont, int32_t accountId)
{
    if (accountId <= 0)
        return false;
    for (TAccount &account : cont.Account) {
        if (account.Id != accountId)
            continue;
        account.Id = -accountId;
        for (TAccountData &data : cont.AccountData) {
            if (IsFieldOf(data, accountId))
                FreeAccountData(data);
        }
        return true;
    }
    return false;
}

QList<int32_t> BuildMoveList(const QList<int32_t> &gridRow, qsizetype top, qsizetype bottom)
{
    if (top > bottom)
        std::swap(top, bottom);
    QList<int32_t> moveList;
    for (qsizetype row = std::max<qsizetype>(top, 0); row <= bottom && row < gridRow.size(); ++row) {
        if (gridRow[row] > 0)
            moveList.append(gridRow[row]);
    }
    return moveList;
}

int MoveProfileList(TCont &cont, const QList<int32_t> &moveList, int32_t newGroupId)
{
    if (newGroupId < 0 || (newGroupId > 0 && FindGroupIndex(cont, newGroupId) < 0))
        return 0;
    QSet<int32_t> ids;
    for (int32_t id : moveList) {
        if (id > 0)
            ids.insert(id);
    }
    int moved = 0;
    for (TAccount &account : cont.Account) {
        if (ids.contains(account.Id) && account.GroupId != newGroupId) {
            account.GroupId = newGroupId;
            ++moved;
        }
    }
    return moved;
}
