// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Vault.h"
#include "core/ops/AccountSave.h"

#include <QList>
#include <QString>
#include <QTimeZone>

#include <cstdint>

// A profile's earlier versions and the recycle bin as the window lists them:
// what each row says and which record it stands for. The window words the
// rows; restoring and purging are the vault's.

// The time of a stamp in zone (the local time unless a caller says), with
// the month named in the language lang: "5 March 2024, 07:08:09", "5 марта
// 2024, 07:08:09". A null stamp gives "".
QString StampText(const TStamp &stamp, const QString &lang, const QTimeZone &zone = QTimeZone::systemTimeZone());

// One earlier version of a profile.
struct THistoryRow
{
    qsizetype Version = 0; // its place in the profile's history, 0 the oldest (TVault::RestoreVersion)
    TStamp Modified;       // when the profile came to hold it
    QString Caption;       // the name the profile had then
    bool Conflict = false; // the losing side of a merge conflict

    friend bool operator==(const THistoryRow &, const THistoryRow &) = default;
};

// The earlier versions of the live profile accountId, the newest first;
// none for an id that names no live profile.
QList<THistoryRow> ProfileHistoryRows(const TVault &vault, int32_t accountId);

// Version n (0 the oldest) of the history of the live profile accountId;
// null when there is no such profile or version.
const TProfileVersion *ProfileVersionAt(const TVault &vault, int32_t accountId, qsizetype n);

// A version as the editor shows a profile: its name, its fields in their
// order (at most MaxFieldRows, as the editor has rows) and the lines of its
// note. AccountId and GroupId stay 0: the form stands for no record.
TAccountForm VersionForm(const TProfileVersion &version);

// Where a profile in the bin came from.
enum class TBinGroup {
    None, // it was in no group (listed under the root)
    Live, // its group is still there: a restore puts it back there
    Gone, // its group was deleted since: a restore puts it in no group
};

// One profile in the recycle bin.
struct TBinRow
{
    TUuid Uuid; // what TVault::Restore and Purge take
    QString Caption;
    TStamp Deleted;
    TBinGroup Group = TBinGroup::None;
    // The group's path for a live group (GetGroupFullName), the name it had
    // for a deleted one (empty when even that is gone), empty for none.
    QString GroupName;

    friend bool operator==(const TBinRow &, const TBinRow &) = default;
};

// The profiles in the recycle bin, the latest deleted first (of two deleted
// at one stamp, the later entry of the bin first).
QList<TBinRow> BinRows(const TVault &vault);
