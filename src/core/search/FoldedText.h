// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

// Case-folded text kept for searching many texts with one query.
//
// Qt compares two texts case-insensitively by folding each code point with
// Unicode's simple case folding (QChar::toCaseFolded). That folding keeps the
// number of UTF-16 units and the high surrogate of every pair, and folding a
// folded text changes nothing. So a text holds a query case-insensitively
// exactly when its folded form holds the folded query unit for unit, as long
// as the query does not start with the low half of a surrogate pair (Qt folds
// such a half alone, without its partner in front of it). The folded form of
// many texts can then be searched as plain code units, many at a time.

// Writes the folded form of text to out, which has room for text.size()
// units, and returns the end of what was written. The same units as
// QString::toCaseFolded(), without a string per text.
char16_t *WriteCaseFolded(QStringView text, char16_t *out);

// Whether folded text is searched with plain code units for this folded
// query, or must be compared through Qt (see above). separator is a unit the
// caller puts between texts: a query holding it could match across two texts.
bool IsPlainSearchQuery(QStringView foldedQuery, char16_t separator);

// The first position at or after from where needle stands in text, as plain
// code units; -1 if there is none. An empty needle stands at from.
qsizetype FindUnits(QStringView text, QStringView needle, qsizetype from = 0);
