// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/Records.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

// One row of the profile list: the profile's id and the row text
// "Caption|group path", which is both the sort key and what is drawn.
struct TAccountRow
{
    int32_t Id = 0;
    QString Text;

    friend bool operator==(const TAccountRow &, const TAccountRow &) = default;
};

// The rows of the profile list for group selId (0 and 1: every live profile;
// otherwise the profiles of that group and of all groups below it), sorted by
// an ordinal comparison of the whole row text. Rows with equal text keep their
// array order.
QList<TAccountRow> BuildAccountRows(const TCont &cont, int32_t selId);

// The same list without its row texts: the records whose rows it lists, in
// the order of the rows, and the display path of each group they are in.
struct TAccountListing
{
    std::vector<qsizetype> Records; // indexes into cont.Account
    QHash<int32_t, QString> Paths;  // by group id
};
TAccountListing ListAccountRecords(const TCont &cont, int32_t selId);

// Sorts rows by ordinal comparison of their text, keeping the order of equal rows.
void SortAccountRows(QList<TAccountRow> &rows);
