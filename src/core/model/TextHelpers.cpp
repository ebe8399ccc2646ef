// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextHelpers.h"

#include <algorithm>

namespace {

// Normalises and splits the separator-delimited texts that records hold. The template path
// squeezes and trims a copy of the text, splits it into captions and joins them again under the
// two limits below, while the in-place helpers it runs on handle one character at a time. No state
// is kept between calls.
constexpr QChar Blank{u' '};
constexpr QChar TemplateSep{u';'};
constexpr int MaxTemplateCaptions = 15;
constexpr int MaxCaptionLength = 64;

bool IsSeparatorChar(QChar c)
{
    return c == SectionSep || c == FieldSep || c == RecordSep;
}

// One left-to-right pass each: " ;" -> ";", then "; " -> ";".
QString TightenSeparators(QString str)
{
    str.replace(QStringLiteral(" ;"), QStringLiteral(";"));
    str.replace(QStringLiteral("; "), QStringLiteral(";"));
    return str;
}

} // namespace

TStrArr ExplodeStr(const QString &str, QChar delim)
{
    TStrArr result = str.split(delim, Qt::KeepEmptyParts);
    // split returns the whole text when delim is absent; clearing it makes "abc" give one empty
    // piece, while "a;b" still gives "a" and "b".
    if (result.size() == 1)
        result.first().clear();
    return result;
}

QString ImplodeStr(const TStrArr &strArr, QChar delim, int maxCount, int maxLen)
{
    const qsizetype count = maxCount > 0 ? std::min<qsizetype>(maxCount, strArr.size()) : strArr.size();
    QString result;
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            result += delim;
        result += maxLen > 0 ? strArr[i].left(maxLen) : strArr[i];
    }
    return result;
}

void DeleteDupChar(QString &str, QChar s)
{
    QString out;
    out.reserve(str.size());
    for (QChar c : std::as_const(str)) {
        // Compares with the last character kept, so "a;;;b" becomes "a;b".
        if (c == s && !out.isEmpty() && out.back() == s)
            continue;
        out += c;
    }
    str = out;
}

void DeleteOutChar(QString &str, QChar s)
{
    if (!str.isEmpty() && str.front() == s)
        str.remove(0, 1);
    // Emptiness is tested again because a text of just one s is already empty here.
    if (!str.isEmpty() && str.back() == s)
        str.chop(1);
}

QString ClearStr(const QString &str)
{
    QString result = str;
    // Squeezing first leaves at most one blank at each end, which is all the trim removes.
    DeleteDupChar(result, Blank);
    DeleteOutChar(result, Blank);
    return result;
}

QString PrepareGroupTemplate(const QString &str)
{
    QString text = TightenSeparators(str);
    DeleteDupChar(text, TemplateSep);
    DeleteDupChar(text, Blank);
    DeleteDupChar(text, TemplateSep);
    DeleteOutChar(text, TemplateSep);
    DeleteOutChar(text, Blank);
    DeleteOutChar(text, TemplateSep);
    // One pass takes a single blank off a run: "a   ;b" is "a  ;b" after the first call, "a ;b"
    // once squeezed, and "a;b" only here.
    text = TightenSeparators(text);

    TStrArr pieces = ExplodeStr(text, TemplateSep);
    // Puts back a lone caption, which ExplodeStr has cleared.
    if (pieces.size() == 1)
        pieces.first() = text;
    return ImplodeStr(pieces, TemplateSep, MaxTemplateCaptions, MaxCaptionLength);
}

QStringList CaptionList(const QString &text, qsizetype maxCount)
{
    QStringList captions = text.split(TemplateSep, Qt::SkipEmptyParts);
    // The size test matters: resize on a shorter list would pad it with empty captions.
    if (maxCount >= 0 && captions.size() > maxCount)
        captions.resize(maxCount);
    return captions;
}

bool HasSeparatorChars(const QString &str)
{
    return std::any_of(str.cbegin(), str.cend(), IsSeparatorChar);
}

QString StripSeparatorChars(const QString &str)
{
    if (!HasSeparatorChars(str))
        return str;
    QString result;
    result.reserve(str.size());
    for (QChar c : str) {
        if (!IsSeparatorChar(c))
            result += c;
    }
    return result;
}
