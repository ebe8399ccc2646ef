// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

// A text made of up to three pieces one after another, so that a text such as
// "name|path" can be ordered without being put together first.
struct TTextPieces
{
    std::array<QStringView, 3> Piece;
};

// The numbers 0 .. texts.size() - 1 in the order of their texts: an ordinal
// comparison of the UTF-16 code units (as QStringView::compare with
// Qt::CaseSensitive), equal texts by their number. The same order as a stable
// sort of the texts, at the cost of a few passes over the texts instead of
// a comparison of whole texts at every step: texts are compared eight units at
// a time, and only texts that agree so far are looked at again further on.
std::vector<uint32_t> OrdinalOrder(const std::vector<TTextPieces> &texts);
