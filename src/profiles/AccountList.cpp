// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccountList.h"

#include "ProfileIndex.h"
#include "TextOrder.h"

#include <vector>

// Makes the rows of the profile list from a container and puts them in text order. The index is
// built afresh on each call, so the rows reflect the container as it is then.
QList<TAccountRow> BuildAccountRows(const TCont &cont, int32_t selId)
{
    return TProfileIndex(cont).Rows(selId);
}

void SortAccountRows(QList<TAccountRow> &rows)
{
    std::vector<TTextPieces> texts(static_cast<size_t>(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        texts[static_cast<size_t>(i)].Piece[0] = rows[i].Text;
    const std::vector<uint32_t> order = OrdinalOrder(texts);
    QList<TAccountRow> sorted;
    sorted.reserve(rows.size());
    // An order of 2, 0, 1 puts the third row first. Rows are moved out, so an index may occur only
    // once.
    for (const uint32_t i : order)
        sorted.append(std::move(rows[qsizetype(i)]));
    rows = std::move(sorted);
}
