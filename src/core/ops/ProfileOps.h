// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Records.h"
#include "core/model/Vault.h"

#include <QList>

// Deleting a profile and moving a block of profiles to another group. The
// window asks for confirmation, calls these and saves the container.

// The profile id of list row `row` (gridRow holds one id per row); 0 for a row
// outside the list.
int32_t GetCurAccountId(const QList<int32_t> &gridRow, qsizetype row);

// Deletes the first profile with Id accountId: negates its Id (the record
// stays) and frees every field entry whose AccountId is accountId in place, so
// the length of AccountData does not change; what it held goes to the recycle
// bin (TVault::DeleteProfile). Returns false and changes nothing when
// accountId is not greater than 0 or no profile has it.
bool DeleteAccount(TVault &vault, int32_t accountId);

// The ids of the profiles to move: the ids of the list rows top to bottom
// (either bound may come first; both are included), in row order. Rows outside
// gridRow and rows without a profile (id 0) are left out.
QList<int32_t> BuildMoveList(const QList<int32_t> &gridRow, qsizetype top, qsizetype bottom);

// Puts the profiles of moveList into group newGroupId: for each id of the list,
// in order, every profile with that Id gets GroupId newGroupId. Ids that no
// profile has (deleted or gone) are skipped, and so are ids not greater than
// 0, which name no live profile. The root is a group like any other: profiles
// moved there get GroupId 1. newGroupId 0 takes the profiles out of their
// groups. A target that is negative or names no live group moves nothing.
// Returns the number of profiles whose group changed.
int MoveProfileList(TVault &vault, const QList<int32_t> &moveList, int32_t newGroupId);
