// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated values as RFC 4180 describes them: fields holding the
// separator, a quote or a line break are quoted, quotes inside are doubled,
// records end in CR LF.

// The records of a CSV text. Quoted fields may hold separators, doubled
// quotes and line breaks (kept as they are); records end in CR LF, LF or CR;
// a byte-order mark at the start is skipped and a last empty line is no
// record. The separator is the one of ",", ";" and a tab that the first line
// holds most often outside quotes (a comma when it holds none). Text after
// the closing quote of a field is kept, as spreadsheet programs do.
QList<QStringList> ReadCsv(const QString &text);

// One record: every field quoted when it holds a comma, a quote, a line break
// or leading or trailing blanks; the fields joined by commas, ended by CR LF.
QString CsvRecord(const QStringList &fields);
