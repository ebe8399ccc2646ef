// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContCodec.h"

#include "ContCodecScan.h"
#include "core/base/Errors.h"

#include <cstring>
#include <limits>
#include <tuple>

// Both directions work on raw UTF-16 code units: a vault of 100,000 profiles
// is a text of some 20 million units and half a million records, so every
// per-character and per-record step counts. Each text is copied once, into the
// output buffer or into its own string; nothing else is allocated per record.

namespace {

using ContScan::FieldUnit;
using ContScan::RecordUnit;
using ContScan::SectionUnit;

// ---- Writing ----------------------------------------------------------------

// The decimal digits of a magnitude.
int DigitCount(uint32_t n)
{
    int count = 1;
    for (; n >= 10000; n /= 10000)
        count += 4;
    return count + (n >= 10) + (n >= 100) + (n >= 1000);
}

uint32_t Magnitude(int32_t n)
{
    // As unsigned: -2147483648 has no positive int32_t.
    return n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
}

qsizetype DecimalLength(int32_t n)
{
    return (n < 0) + DigitCount(Magnitude(n));
}

// Appends into a buffer sized beforehand; the caller cuts it to At() at the end.
class TTextWriter
{
public:
    explicit TTextWriter(char16_t *at) : m_at(at) {}

    char16_t *At() const { return m_at; }

    void Unit(char16_t c) { *m_at++ = c; }

    // Decimal, "-" before a negative number, no leading zeros.
    void Number(int32_t n)
    {
        if (n < 0)
            *m_at++ = u'-';
        uint32_t magnitude = Magnitude(n);
        m_at += DigitCount(magnitude);
        char16_t *digit = m_at;
        do {
            *--digit = static_cast<char16_t>(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
    }

    // The text as it is, less any separator unit that reached it: the format
    // has no escapes, so a separator would cut the record.
    void Text(const QString &text)
    {
        const qsizetype size = text.size();
        const char16_t *const from = reinterpret_cast<const char16_t *>(text.constData());
        if (!ContScan::HasSeparator(from, from + size)) {
            std::memcpy(m_at, from, static_cast<size_t>(size) * sizeof(char16_t));
            m_at += size;
            return;
        }
        for (qsizetype i = 0; i < size; ++i) {
            if (!ContScan::IsSeparator(from[i]))
                *m_at++ = from[i];
        }
    }

    // The stamp, less the units that end it or its section: it ends at the
    // first record separator, so a field separator is plain text there and is
    // kept, and the stamp reads back as it was read.
    void Stamp(const QString &stamp)
    {
        for (const QChar c : stamp) {
            if (c.unicode() != RecordUnit && c.unicode() != SectionUnit)
                *m_at++ = c.unicode();
        }
    }

    // Units kept from a file, as they stood.
    void Raw(QStringView units)
    {
        if (units.isEmpty())
            return;
        std::memcpy(m_at, units.utf16(), static_cast<size_t>(units.size()) * sizeof(char16_t));
        m_at += units.size();
    }

    void Record(int32_t id, int32_t link, const QString &first, const QString &second, const TRecordRest &rest)
    {
        Unit(RecordUnit);
        Number(id);
        Unit(FieldUnit);
        Number(link);
        Unit(FieldUnit);
        Text(first);
        Unit(FieldUnit);
        Text(second);
        Raw(rest.Units());
    }

private:
    char16_t *m_at;
};

// The length of the records as written when no text holds a separator; with
// one, a little more.
template <typename T, typename Parts> qsizetype RecordsLength(const QList<T> &records, Parts parts)
{
    qsizetype length = 0;
    for (const T &record : records) {
        const auto [id, link, first, second, rest] = parts(record);
        length += 4 + DecimalLength(id) + DecimalLength(link) + first.size() + second.size() + rest.Units().size();
    }
    return length;
}

// ---- Reading ----------------------------------------------------------------

// Pieces longer than this are cut in error messages.
constexpr qsizetype MaxQuotedPiece = 40;

QString Quote(QStringView piece)
{
    QString shown = piece.left(MaxQuotedPiece).toString();
    if (piece.size() > MaxQuotedPiece)
        shown += QStringLiteral("…");
    return QStringLiteral("'%1'").arg(shown);
}

QString MakeString(const char16_t *from, const char16_t *to)
{
    return QString(reinterpret_cast<const QChar *>(from), to - from);
}

// Decimal with an optional sign, within the 32-bit range; nothing else (no
// blanks, no other bases). Leading zeros are allowed.
int32_t ToInt(const char16_t *from, const char16_t *to)
{
    const char16_t *at = from;
    const bool negative = at != to && *at == u'-';
    if (at != to && (*at == u'-' || *at == u'+'))
        ++at;
    const uint64_t limit =
        negative ? uint64_t(std::numeric_limits<int32_t>::max()) + 1 : uint64_t(std::numeric_limits<int32_t>::max());
    bool ok = at != to;
    uint64_t value = 0;
    for (; ok && at != to; ++at) {
        const unsigned digit = unsigned(*at) - u'0';
        value = value * 10 + digit;
        ok = digit <= 9 && value <= limit;
    }
    if (!ok)
        throw TKestrovaError(TText::CodecBadInteger, {Quote(QStringView(from, to - from))});
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
}

// Field captions repeat across a vault ("Login", "Password" in every
// profile). Equal captions share one string instead of holding a copy each,
// which spares an allocation per field and its memory. A small direct-mapped
// table: a caption that finds its slot taken by another just replaces it.
class TCaptionCache
{
public:
    QString Get(const char16_t *from, const char16_t *to)
    {
        const QStringView caption(from, to - from);
        if (caption.isEmpty() || caption.size() > MaxCachedLength)
            return MakeString(from, to);
        // A cheap spread over the slots: the captions of one vault are few.
        const size_t key =
            size_t(caption.size()) * 31 + caption.front().unicode() + size_t(caption.back().unicode()) * 7;
        QString &slot = m_slots[key % SlotCount];
        if (slot.size() != caption.size() ||
            std::memcmp(slot.constData(), from, size_t(caption.size()) * sizeof(char16_t)) != 0)
            slot = caption.toString();
        return slot;
    }

private:
    static constexpr qsizetype MaxCachedLength = 64;
    static constexpr size_t SlotCount = 256;
    QString m_slots[SlotCount];
};

// The first unit equal to c in [at, end), or end.
inline const char16_t *Next(const char16_t *at, const char16_t *end, char16_t c)
{
    const qsizetype found = QStringView(at, end - at).indexOf(QChar(c));
    return found < 0 ? end : at + found;
}

struct TRecordPieces
{
    int32_t Id;
    int32_t Link;
    const char16_t *First[2];
    const char16_t *Second[2];
    const char16_t *Rest[2]; // from the separator after the fourth field to the record's end
};

TRecordRest RestOf(const TRecordPieces &record)
{
    return TRecordRest(QStringView(record.Rest[0], record.Rest[1] - record.Rest[0]));
}

// Reads the record that starts at `at` (just after its record separator) and
// ends at the next record separator or at the section's end, which holds no
// section separator. Returns the end of the record. Fields after the fourth
// are kept whole as the record's rest.
const char16_t *ReadRecord(const char16_t *at, const char16_t *end, TRecordPieces &record)
{
    const char16_t *bounds[3];
    const char16_t *from = at;
    for (int field = 0; field < 3; ++field) {
        const char16_t *const stop = ContScan::NextSeparator(from, end);
        if (stop == end || *stop != FieldUnit) {
            // A record without any separator is one empty piece, so it has
            // too few fields.
            const char16_t *const recordEnd = Next(stop, end, RecordUnit);
            throw TKestrovaError(TText::CodecShortRecord, {Quote(QStringView(at, recordEnd - at))});
        }
        bounds[field] = stop;
        from = stop + 1;
    }
    const char16_t *const fourthEnd = ContScan::NextSeparator(from, end);
    record.Id = ToInt(at, bounds[0]);
    record.Link = ToInt(bounds[0] + 1, bounds[1]);
    record.First[0] = bounds[1] + 1;
    record.First[1] = bounds[2];
    record.Second[0] = bounds[2] + 1;
    record.Second[1] = fourthEnd;
    const char16_t *const recordEnd =
        fourthEnd == end || *fourthEnd == RecordUnit ? fourthEnd : Next(fourthEnd, end, RecordUnit);
    record.Rest[0] = fourthEnd;
    record.Rest[1] = recordEnd;
    return recordEnd;
}

// The records of one section, in order, after its first piece (the stamp or a
// counter), which ends at `firstEnd`. A section without any record separator
// has no records.
template <typename T, typename Append>
void ReadRecords(const char16_t *firstEnd, const char16_t *end, QList<T> &into, Append append)
{
    if (firstEnd == end)
        return;
    // Sized once instead of growing record by record.
    into.reserve(into.size() + ContScan::Count(firstEnd, end, RecordUnit));
    TRecordPieces record;
    for (const char16_t *at = firstEnd; at != end;) {
        at = ReadRecord(at + 1, end, record);
        append(record);
    }
}

} // namespace

QString ContToString(const TCont &cont)
{
    const auto groupParts = [](const TGroup &g) { return std::tie(g.Id, g.ParentId, g.Name, g.Template, g.Rest); };
    const auto accountParts = [](const TAccount &a) { return std::tie(a.Id, a.GroupId, a.Caption, a.Note, a.Rest); };
    const auto dataParts = [](const TAccountData &d) { return std::tie(d.Id, d.AccountId, d.Caption, d.Text, d.Rest); };
    const qsizetype length = cont.DateTime.size() + 2 + DecimalLength(cont.AccountId) +
                             DecimalLength(cont.AccountDataId) + RecordsLength(cont.Group, groupParts) +
                             RecordsLength(cont.Account, accountParts) + RecordsLength(cont.AccountData, dataParts) +
                             cont.Rest.size();

    // One allocation, written through a plain pointer; only stripped
    // separators leave it longer than the text, and it is cut to size below.
    QString out(length, Qt::Uninitialized);
    char16_t *const start = reinterpret_cast<char16_t *>(out.data());
    TTextWriter w(start);
    w.Stamp(cont.DateTime);
    for (const TGroup &g : cont.Group)
        w.Record(g.Id, g.ParentId, g.Name, g.Template, g.Rest);
    w.Unit(SectionUnit);
    w.Number(cont.AccountId);
    for (const TAccount &a : cont.Account)
        w.Record(a.Id, a.GroupId, a.Caption, a.Note, a.Rest);
    w.Unit(SectionUnit);
    w.Number(cont.AccountDataId);
    for (const TAccountData &d : cont.AccountData)
        w.Record(d.Id, d.AccountId, d.Caption, d.Text, d.Rest);
    // What a file held after the field section goes back after it.
    w.Raw(cont.Rest);
    out.truncate(w.At() - start);
    return out;
}

void StringToCont(QStringView text, TCont &cont)
{
    ClearCont(cont);
    const char16_t *const begin = text.utf16();
    const char16_t *const end = begin + text.size();
    // Anything from a third section separator on is kept as it stands.
    const char16_t *const firstEnd = Next(begin, end, SectionUnit);
    const char16_t *const secondEnd = firstEnd == end ? end : Next(firstEnd + 1, end, SectionUnit);
    if (secondEnd == end)
        throw TKestrovaError(TText::CodecFewSections);
    const char16_t *const thirdEnd = Next(secondEnd + 1, end, SectionUnit);

    // The stamp is the first piece of the group section; without any record it
    // reads as empty, and so does the group array.
    cont.Group.clear();
    const char16_t *const stampEnd = Next(begin, firstEnd, RecordUnit);
    if (stampEnd != firstEnd)
        cont.DateTime = MakeString(begin, stampEnd);
    ReadRecords(stampEnd, firstEnd, cont.Group, [&](const TRecordPieces &r) {
        cont.Group.append(TGroup{r.Id, r.Link, MakeString(r.First[0], r.First[1]), MakeString(r.Second[0], r.Second[1]),
                                 false, RestOf(r)});
    });

    // The first piece of the profile and field sections is a counter that is
    // written but never read.
    const char16_t *const profiles = Next(firstEnd + 1, secondEnd, RecordUnit);
    ReadRecords(profiles, secondEnd, cont.Account, [&](const TRecordPieces &r) {
        cont.Account.append(TAccount{r.Id, r.Link, MakeString(r.First[0], r.First[1]),
                                     MakeString(r.Second[0], r.Second[1]), RestOf(r)});
    });
    const char16_t *const fields = Next(secondEnd + 1, thirdEnd, RecordUnit);
    TCaptionCache captions;
    ReadRecords(fields, thirdEnd, cont.AccountData, [&](const TRecordPieces &r) {
        cont.AccountData.append(TAccountData{r.Id, r.Link, captions.Get(r.First[0], r.First[1]),
                                             MakeString(r.Second[0], r.Second[1]), RestOf(r)});
    });
    if (thirdEnd != end)
        cont.Rest = MakeString(thirdEnd, end);
}
