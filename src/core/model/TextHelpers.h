// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

using TStrArr = QStringList;

// Splits str at delim, empty pieces included: k delimiters give k + 1 pieces.
// A text without the delimiter (the empty text too) gives one EMPTY piece, not
// the text itself; callers that want the whole text back handle that case.
TStrArr ExplodeStr(const QString &str, QChar delim);

// Joins at most maxCount elements, each cut to maxLen characters (0 or less: no
// limit), with delim between them.
QString ImplodeStr(const TStrArr &strArr, QChar delim, int maxCount, int maxLen);

// Shrinks every run of s to a single s.
void DeleteDupChar(QString &str, QChar s);

// Removes at most one s at the start and then at most one s at the end.
void DeleteOutChar(QString &str, QChar s);

// Squeezes runs of blanks (U+0020 only) and trims one blank at each end.
QString ClearStr(const QString &str);

// Normalises a field template: captions separated by ";", no blanks around the
// separators, no empty captions, at most 15 captions of at most 64 characters.
QString PrepareGroupTemplate(const QString &str);

// The captions of a ";"-list (a field template, the default captions, the
// names a kind of field goes by): the parts between the ";" characters, empty
// parts skipped and blanks kept, at most maxCount of them (all when maxCount
// is negative). A text without ";" is one caption.
QStringList CaptionList(const QString &text, qsizetype maxCount = -1);

// The container text separates sections, records and fields with these
// characters; no stored text may hold them.
inline constexpr QChar SectionSep{0x19};
inline constexpr QChar FieldSep{0x1A};
inline constexpr QChar RecordSep{0x1B};

bool HasSeparatorChars(const QString &str);
// Removes U+0019, U+001A and U+001B from str.
QString StripSeparatorChars(const QString &str);
