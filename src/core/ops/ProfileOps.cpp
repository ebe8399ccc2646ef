// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileOps.h"

#include "core/ops/GroupLookup.h"

#include <QSet>

#include <algorithm>
#include <utility>

// Turns list rows into profile ids and deletes or regroups the profiles they name. The list from
// BuildMoveList has the form MoveProfileList takes, and both changes go through the vault's own
// methods.
int32_t GetCurAccountId(const QList<int32_t> &gridRow, qsizetype row)
{
    return row >= 0 && row < gridRow.size() ? gridRow[row] : 0;
}

bool DeleteAccount(TVault &vault, int32_t accountId)
{
    if (!vault.IsLiveProfile(accountId))
        return false;
    vault.DeleteProfile(vault.ProfileIndex(accountId));
    return true;
}

QList<int32_t> BuildMoveList(const QList<int32_t> &gridRow, qsizetype top, qsizetype bottom)
{
    if (top > bottom)
        std::swap(top, bottom);
    QList<int32_t> moveList;
    // Clamped to the list at both ends: bounds of 1 and -2 are swapped, then give rows 0 and 1.
    for (qsizetype row = std::max<qsizetype>(top, 0); row <= bottom && row < gridRow.size(); ++row) {
        if (gridRow[row] > 0)
            moveList.append(gridRow[row]);
    }
    return moveList;
}

int MoveProfileList(TVault &vault, const QList<int32_t> &moveList, int32_t newGroupId)
{
    if (newGroupId < 0 || (newGroupId > 0 && !vault.IsLiveGroup(newGroupId)))
        return 0;
    // As a set, an id listed twice counts once, and the accounts are walked a single time in
    // container order.
    QSet<int32_t> ids;
    for (int32_t id : moveList) {
        if (id > 0)
            ids.insert(id);
    }
    int moved = 0;
    const QList<TAccount> &accounts = vault.Cont().Account;
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        if (ids.contains(accounts[i].Id) && vault.SetProfileGroup(i, newGroupId))
            ++moved;
    }
    return moved;
}
