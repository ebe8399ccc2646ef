// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContCodec.h"

#include "model/Errors.h"
#include "model/TextHelpers.h"

#include <charconv>
#include <limits>

namespace {

void AppendText(QString &out, const QString &text)
{
    if (HasSeparatorChars(text))
        out += StripSeparatorChars(text);
    else
        out += text;
}

// The decimal digits of n, as QString::number writes them, without a
// temporary string.
void AppendNumber(QString &out, int32_t n)
{
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n);
    out += QLatin1StringView(digits, end.ptr - digits);
}

// The stamp ends at the first record separator, and the section at the next
// section separator; a field separator is plain text there and is kept, so a
// stamp reads back as it was read.
void AppendStamp(QString &out, const QString &stamp)
{
    if (!stamp.contains(RecordSep) && !stamp.contains(SectionSep)) {
        out += stamp;
        return;
    }
    for (const QChar c : stamp) {
        if (c != RecordSep && c != SectionSep)
            out += c;
    }
}

void AppendRecord(QString &out, int32_t id, int32_t link, const QString &first, const QString &second)
{
    out += RecordSep;
    AppendNumber(out, id);
    out += FieldSep;
    AppendNumber(out, link);
    out += FieldSep;
    AppendText(out, first);
    out += FieldSep;
    AppendText(out, second);
}

// Pieces longer than this are cut in error messages.
constexpr qsizetype MaxQuotedPiece = 40;

QString Quote(QStringView piece)
{
    QString shown = piece.left(MaxQuotedPiece).toString();
    if (piece.size() > MaxQuotedPiece)
        shown += QStringLiteral("…");
    return QStringLiteral("'%1'").arg(shown);
}

// Decimal with an optional sign, within the 32-bit range; nothing else (no
// blanks, no other bases).
int32_t ToInt(QStringView piece)
{
    qsizetype i = 0;
    const bool negative = !piece.isEmpty() && piece.front() == u'-';
    if (!piece.isEmpty() && (piece.front() == u'-' || piece.front() == u'+'))
        i = 1;
    int64_t value = 0;
    const int64_t limit = negative ? -int64_t(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
    bool ok = i < piece.size();
    for (; ok && i < piece.size(); ++i) {
        const char16_t c = piece[i].unicode();
        ok = c >= u'0' && c <= u'9';
        value = value * 10 + (c - u'0');
        ok = ok && value <= limit;
    }
    if (!ok)
        throw TKestrovaError(QStringLiteral("%1 is not a valid integer value.").arg(Quote(piece)));
    return static_cast<int32_t>(negative ? -value : value);
}

// Cuts text at every sep, calling piece(view) for each piece from left to
// right, empty ones included, until piece returns false.
template <typename Piece> void SplitAt(QStringView text, QChar sep, Piece piece)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(sep, from);
        if (at < 0) {
            piece(text.mid(from));
            return;
        }
        if (!piece(text.mid(from, at - from)))
            return;
        from = at + 1;
    }
}

struct TRecordFields
{
    int32_t Id;
    int32_t Link;
    QString First;
    QString Second;
};

// Splits one record into its four fields; pieces after the fourth are ignored.
TRecordFields ReadRecord(QStringView record)
{
    // The first three fields are short: a plain scan for their ends costs less
    // than a library search per field.
    QStringView pieces[4];
    const char16_t *data = record.utf16();
    qsizetype count = 0;
    qsizetype from = 0;
    for (qsizetype at = 0; at < record.size() && count < 3; ++at) {
        if (data[at] == FieldSep.unicode()) {
            pieces[count++] = QStringView(data + from, at - from);
            from = at + 1;
        }
    }
    // A record without any separator is one empty piece, so it has too few fields.
    if (count < 3)
        throw TKestrovaError(QStringLiteral("The container text is unreadable: record %1 has fewer than four fields.")
                                 .arg(Quote(record)));
    const QStringView rest = record.mid(from);
    const qsizetype end = rest.indexOf(FieldSep);
    pieces[3] = end < 0 ? rest : rest.left(end);
    return {ToInt(pieces[0]), ToInt(pieces[1]), pieces[2].toString(), pieces[3].toString()};
}

// The records of one section, in order, after its first piece (the stamp or a
// counter). A section without any record separator has no records.
template <typename T, typename Append> void ReadRecords(QStringView section, QList<T> &into, Append append)
{
    const qsizetype first = section.indexOf(RecordSep);
    if (first < 0)
        return;
    // One allocation for the array instead of a copy at every growth.
    into.reserve(into.size() + section.count(RecordSep));
    SplitAt(section.mid(first + 1), RecordSep, [&](QStringView record) {
        append(ReadRecord(record));
        return true;
    });
}

} // namespace

namespace {

// The length of the records ContToString writes, or a little more: ids are
// counted at their longest.
template <typename T, typename TextsLength> qsizetype RecordsLength(const QList<T> &records, TextsLength textsLength)
{
    constexpr qsizetype MaxIdLength = 11; // "-2147483648"
    qsizetype length = 0;
    for (const T &record : records)
        length += 4 + 2 * MaxIdLength + textsLength(record);
    return length;
}

} // namespace

QString ContToString(const TCont &cont)
{
    QString out;
    // One allocation for the whole text instead of a copy at every growth.
    out.reserve(
        cont.DateTime.size() + 2 * (1 + 11) +
        RecordsLength(cont.Group, [](const TGroup &g) { return g.Name.size() + g.Template.size(); }) +
        RecordsLength(cont.Account, [](const TAccount &a) { return a.Caption.size() + a.Note.size(); }) +
        RecordsLength(cont.AccountData, [](const TAccountData &d) { return d.Caption.size() + d.Text.size(); }));
    AppendStamp(out, cont.DateTime);
    for (const TGroup &g : cont.Group)
        AppendRecord(out, g.Id, g.ParentId, g.Name, g.Template);
    out += SectionSep;
    out += QString::number(cont.AccountId);
    for (const TAccount &a : cont.Account)
        AppendRecord(out, a.Id, a.GroupId, a.Caption, a.Note);
    out += SectionSep;
    out += QString::number(cont.AccountDataId);
    for (const TAccountData &d : cont.AccountData)
        AppendRecord(out, d.Id, d.AccountId, d.Caption, d.Text);
    return out;
}

void StringToCont(QStringView text, TCont &cont)
{
    ClearCont(cont);
    QStringView sections[3];
    qsizetype count = 0;
    SplitAt(text, SectionSep, [&](QStringView section) {
        sections[count++] = section;
        return count < 3; // anything after a third section separator is ignored
    });
    if (count < 3)
        throw TKestrovaError(QStringLiteral("The container text is unreadable: it has fewer than three sections."));

    // The stamp is the first piece of the group section; without any record it
    // reads as empty, and so does the group array.
    cont.Group.clear();
    const qsizetype stampEnd = sections[0].indexOf(RecordSep);
    if (stampEnd >= 0)
        cont.DateTime = sections[0].left(stampEnd).toString();
    ReadRecords(sections[0], cont.Group, [&](TRecordFields &&r) {
        cont.Group.append(TGroup{r.Id, r.Link, std::move(r.First), std::move(r.Second), false});
    });

    // The first piece of the profile and field sections is a counter that is
    // written but never read.
    ReadRecords(sections[1], cont.Account, [&](TRecordFields &&r) {
        cont.Account.append(TAccount{r.Id, r.Link, std::move(r.First), std::move(r.Second)});
    });
    ReadRecords(sections[2], cont.AccountData, [&](TRecordFields &&r) {
        cont.AccountData.append(TAccountData{r.Id, r.Link, std::move(r.First), std::move(r.Second)});
    });
}
