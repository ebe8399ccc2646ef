// SPDX-License-Identifier: GPL-3.0-or-later
#include "StrongPayload.h"

#include "core/base/Errors.h"
#include "core/format/StrongFormat.h"

#include <QtEndian>

#define ZSTD_STATIC_LINKING_ONLY // ZSTD_customMem: the contexts' memory is locked and wiped
#include <sodium.h>
#include <zstd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Turns the container text and the vault's metadata into typed blocks compressed as one zstd
// frame, and back. PackStrongPayload plans the blocks and runs the same Put templates twice,
// through a TCounter to measure and a TWriter to fill one buffer of that size, so both passes must
// yield the same bytes. UnpackStrongPayload checks the sizes and the frame, then walks the blocks
// and gives each known one but the text to ReadBody through a TReader confined to it. Each Put
// function has a reading twin that must keep the same order and widths.
constexpr qsizetype BlockHead = 8;    // u16 type, u16 flags, u32 length
constexpr qsizetype DeclaredSize = 8; // u64 before the frame
constexpr qsizetype UuidSize = 16;
constexpr qsizetype StampSize = 16; // u64 clock, u64 device
// 16 + 2 * 16 = 48 bytes: the UUID, then the created and modified stamps. Part stamps are not in
// it; they have a block of their own.
constexpr qsizetype RecordSize = UuidSize + 2 * StampSize;
// zstd's fastest level, on up to four threads: a save at 100,000 profiles
// takes less time than version 1's, and the file is still a fifth of its size.
constexpr int CompressionLevel = 1;
constexpr int CompressionThreads = 4;
// From 4 MiB of unpacked blocks on, PackStrongPayload asks zstd for worker threads.
constexpr std::size_t ThreadedPayloadSize = std::size_t{4} * 1024 * 1024;

// Proves at compile time that the largest payload still fits when nothing compresses: zstd's bound
// for 256 MiB is 257 MiB, and with the 8-byte size that stays under the 259 MiB + 8 a reader
// takes.
static_assert(ZSTD_COMPRESSBOUND(MaxStrongPayloadSize) + DeclaredSize <= MaxStrongPackedSize);

// Throws the general damage error with the exact reason nested inside it as its cause.
[[noreturn]] void FailDamaged(TText why, const QStringList &args = {})
{
    throw TKestrovaError(TText::StrongDamaged, {}, TKestrovaError(why, args));
}

// The memory of zstd's contexts: the compressor copies literals of the text
// into it. Locked where the system allows, wiped before it goes.
constexpr std::size_t AllocHead = 16;

// zstd's free callback is given no size, so the size is kept in front of the block for LockedFree.
// The head is 16 bytes rather than 8 so that the address handed out keeps malloc's alignment.
// Neither function has shared state, so zstd's worker threads can call them at the same time.
void *LockedAlloc(void *, std::size_t size)
{
    auto *base = static_cast<unsigned char *>(std::malloc(size + AllocHead));
    if (!base)
        return nullptr;
    std::memcpy(base, &size, sizeof size);
    sodium_mlock(base, size + AllocHead);
    return base + AllocHead;
}

void LockedFree(void *, void *address)
{
    if (!address)
        return;
    // Steps back to the address malloc returned; only that one may be unlocked and freed.
    auto *base = static_cast<unsigned char *>(address) - AllocHead;
    std::size_t size = 0;
    std::memcpy(&size, base, sizeof size);
    // Zeroes the bytes, then unlocks them.
    sodium_munlock(base, size + AllocHead);
    std::free(base);
}

constexpr ZSTD_customMem LockedMem{LockedAlloc, LockedFree, nullptr};

// Counts the bytes a block takes.
struct TCounter
{
    std::size_t Size = 0;
    // Takes the same arguments as TWriter::Put but never looks at the bytes, which lets one
    // template both measure and write.
    void Put(const void *, std::size_t n) { Size += n; }
};

// Writes into a buffer that is long enough (a TCounter measured it).
struct TWriter
{
    unsigned char *At = nullptr;
    void Put(const void *bytes, std::size_t n)
    {
        // An empty string view may hold a null pointer, which memcpy must not get even for zero
        // bytes.
        if (n > 0)
            std::memcpy(At, bytes, n);
        At += n;
    }
};

// Callers name T outright, so the width in the file follows the format and not the type of the
// argument.
template <class Out, class T> void PutInt(Out &out, T value)
{
    unsigned char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    out.Put(bytes, sizeof bytes);
}

template <class Out> void PutUuid(Out &out, const TUuid &uuid)
{
    out.Put(uuid.Bytes.data(), uuid.Bytes.size());
}

template <class Out> void PutStamp(Out &out, const TStamp &stamp)
{
    PutInt<Out, uint64_t>(out, stamp.Time);
    PutInt<Out, uint64_t>(out, stamp.Device);
}

template <class Out> void PutCount(Out &out, qsizetype count)
{
    // The cast loses nothing in a saved file: entries take at least two bytes each, so a count
    // beyond 32 bits would push the measured total far over MaxStrongPayloadSize, and
    // PackStrongPayload throws before it writes.
    PutInt<Out, uint32_t>(out, static_cast<uint32_t>(count));
}

// A string: its length in UTF-16 code units (u32), then those units in UTF-16LE.
template <class Out> void PutString(Out &out, QStringView text)
{
    // "ab" takes 8 bytes: 4 for the count 2, then 2 for each unit.
    PutCount(out, text.size());
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        // The units already lie in memory as the file wants them, so they go out in one copy; a
        // big-endian host swaps them one by one.
        out.Put(text.utf16(), static_cast<std::size_t>(text.size()) * 2);
    } else {
        for (const QChar c : text)
            PutInt<Out, uint16_t>(out, c.unicode());
    }
}

template <class Out> void PutRecord(Out &out, const TRecordMeta &record)
{
    // TReader::Record reads these in the same order. The record's Parts are left out here and go
    // into the Parts block.
    PutUuid(out, record.Uuid);
    PutStamp(out, record.Created);
    PutStamp(out, record.Modified);
}

template <class Out> void PutFields(Out &out, const QList<TFieldVersion> &fields)
{
    // ReadFields is the twin; a change to an entry here also changes MinField.
    PutCount(out, fields.size());
    for (const TFieldVersion &field : fields) {
        PutString(out, field.Caption);
        PutString(out, field.Text);
        PutStamp(out, field.Modified);
    }
}

template <class Out> void PutHistory(Out &out, const QList<TProfileVersion> &history)
{
    PutCount(out, history.size());
    for (const TProfileVersion &version : history) {
        PutStamp(out, version.Modified);
        PutUuid(out, version.Group);
        // One byte, 0 or 1; ReadHistory refuses any other value.
        PutInt<Out, uint8_t>(out, version.Conflict ? 1 : 0);
        PutString(out, version.Caption);
        PutString(out, version.Note);
        PutFields(out, version.Fields);
    }
}

// One block's content, by its type.
template <class Out> void PutBody(Out &out, TPayloadBlock type, QStringView text, const TVaultMeta &meta)
{
    switch (type) {
    case TPayloadBlock::Text:
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            // Unlike PutString, no count goes before the units: the length in the block's head
            // already gives it.
            out.Put(text.utf16(), static_cast<std::size_t>(text.size()) * 2);
        } else {
            for (const QChar c : text)
                PutInt<Out, uint16_t>(out, c.unicode());
        }
        break;
    case TPayloadBlock::Groups:
        PutCount(out, meta.Groups.size());
        for (const TRecordMeta &group : meta.Groups)
            PutRecord(out, group);
        break;
    case TPayloadBlock::Profiles:
        PutCount(out, meta.Profiles.size());
        for (const TProfileMeta &profile : meta.Profiles) {
            PutRecord(out, profile.Record);
            // The history has a count of its own, so a profile without one still takes 48 + 4
            // bytes.
            PutHistory(out, profile.History);
        }
        break;
    case TPayloadBlock::Fields:
        PutCount(out, meta.Fields.size());
        for (const TStamp &stamp : meta.Fields)
            PutStamp(out, stamp);
        break;
    case TPayloadBlock::Bin:
        PutCount(out, meta.Bin.size());
        for (const TBinEntry &entry : meta.Bin) {
            PutRecord(out, entry.Record);
            PutStamp(out, entry.Deleted);
            PutUuid(out, entry.Group);
            PutString(out, entry.Caption);
            PutString(out, entry.Note);
            PutFields(out, entry.Fields);
            PutHistory(out, entry.History);
        }
        break;
    case TPayloadBlock::Tombstones:
        PutCount(out, meta.Tombstones.size());
        for (const TTombstone &tombstone : meta.Tombstones) {
            PutUuid(out, tombstone.Uuid);
            PutInt<Out, uint8_t>(out, static_cast<uint8_t>(tombstone.Kind));
            PutStamp(out, tombstone.Deleted);
        }
        break;
    case TPayloadBlock::Revision:
        // A vault has one revision, so there is no count in front of its id, only one before the
        // parents.
        PutUuid(out, meta.Revision.Id);
        PutCount(out, meta.Revision.Parents.size());
        for (const TUuid &parent : meta.Revision.Parents)
            PutUuid(out, parent);
        break;
    case TPayloadBlock::Devices:
        PutCount(out, meta.Devices.size());
        for (const TDevice &device : meta.Devices) {
            PutInt<Out, uint64_t>(out, device.Id);
            PutStamp(out, device.LastSaved);
            PutString(out, device.Name);
        }
        break;
    case TPayloadBlock::Parts: {
        const auto putParts = [&out](const TRecordMeta &record) {
            PutStamp(out, record.Parts.Name);
            PutStamp(out, record.Parts.Text);
            PutStamp(out, record.Parts.Place);
        };
        // Three lists in a fixed order, each with its count even when it is empty, because the
        // reader always expects all three. The stamps carry no UUID: position alone ties them to
        // the records, at 48 bytes apiece.
        PutCount(out, meta.Groups.size());
        for (const TRecordMeta &group : meta.Groups)
            putParts(group);
        PutCount(out, meta.Profiles.size());
        for (const TProfileMeta &profile : meta.Profiles)
            putParts(profile.Record);
        PutCount(out, meta.Bin.size());
        for (const TBinEntry &entry : meta.Bin)
            putParts(entry.Record);
        break;
    }
    case TPayloadBlock::Attachments:
        break;
    }
}

// A block of the payload to write: a known type, or an unknown one kept.
struct TBlockPlan
{
    TPayloadBlock Type;
    uint16_t Flags = 0;
    // Points into the caller's meta.Unknown, which must stay unchanged while the plan is in use.
    // Null for a block PutBody writes.
    const TUnknownBlock *Unknown = nullptr;
    // Set by the measuring pass and written into the block's head by the second one.
    std::size_t Length = 0;
};

// The three lists that run beside the container's arrays.
struct TParallel
{
    TPayloadBlock Type;
    qsizetype Entries;
    qsizetype Records;
};

// Pairs each metadata list with the container array whose order it follows, entry i describing
// record i.
std::vector<TParallel> ParallelLists(const TVaultMeta &meta, const TCont &cont)
{
    return {{TPayloadBlock::Groups, meta.Groups.size(), cont.Group.size()},
            {TPayloadBlock::Profiles, meta.Profiles.size(), cont.Account.size()},
            {TPayloadBlock::Fields, meta.Fields.size(), cont.AccountData.size()}};
}

void CheckParallel(const TVaultMeta &meta, const TCont &cont)
{
    for (const TParallel &list : ParallelLists(meta, cont)) {
        // An empty list passes, since a vault may have no metadata of that kind. Otherwise a
        // single entry too many or too few would leave entries without their record: 3 group
        // entries beside 4 groups are refused.
        if (list.Entries != 0 && list.Entries != list.Records) {
            FailDamaged(TText::StrongMetaMismatch, {QString::number(static_cast<int>(list.Type)),
                                                    QString::number(list.Entries), QString::number(list.Records)});
        }
    }
}

// Reads the bytes of one block; every read is checked against what is left.
class TReader
{
public:
    // The offset is where the block's head starts in the unpacked payload; it serves only the
    // error text.
    TReader(const unsigned char *at, std::size_t size, TPayloadBlock type, qsizetype offset)
        : m_at(at), m_left(size), m_type(type), m_offset(offset)
    {
    }

    [[noreturn]] void Fail() const
    {
        FailDamaged(TText::StrongBlockDamaged, {QString::number(static_cast<int>(m_type)), QString::number(m_offset)});
    }
    bool AtEnd() const { return m_left == 0; }

    const unsigned char *Take(std::size_t n)
    {
        // The check comes before the pointer moves, and compares with the bytes left instead of
        // adding to the address, so a huge n cannot wrap around. The result points into the block;
        // nothing is copied.
        if (n > m_left)
            Fail();
        const unsigned char *at = m_at;
        m_at += n;
        m_left -= n;
        return at;
    }
    // Works at odd addresses too, which occur after the single-byte flags and kinds.
    template <class T> T Int() { return qFromLittleEndian<T>(Take(sizeof(T))); }
    TUuid Uuid()
    {
        TUuid uuid;
        std::memcpy(uuid.Bytes.data(), Take(UuidSize), UuidSize);
        return uuid;
    }
    TStamp Stamp()
    {
        TStamp stamp;
        stamp.Time = Int<uint64_t>();
        stamp.Device = Int<uint64_t>();
        return stamp;
    }
    // Leaves Parts at its default; JoinParts fills it in later if the payload has the stamps.
    TRecordMeta Record()
    {
        TRecordMeta record;
        record.Uuid = Uuid();
        record.Created = Stamp();
        record.Modified = Stamp();
        return record;
    }
    // A count of entries, each at least minSize bytes: no more than the bytes
    // left can hold, so nothing is reserved for a count that lies.
    qsizetype Count(std::size_t minSize)
    {
        const auto count = Int<uint32_t>();
        // With 100 bytes left and entries of at least 24, a count of 4 passes and 5 fails. The
        // division also avoids the overflow that count * minSize could have.
        if (count > m_left / minSize)
            Fail();
        return static_cast<qsizetype>(count);
    }
    QString String()
    {
        // A unit is two bytes, so a count that passes here guarantees that the Take below
        // succeeds.
        const qsizetype units = Count(2);
        const unsigned char *bytes = Take(static_cast<std::size_t>(units) * 2);
        QString text(units, Qt::Uninitialized);
        qFromLittleEndian<char16_t>(bytes, units, text.data());
        return text;
    }

private:
    const unsigned char *m_at;
    std::size_t m_left;
    TPayloadBlock m_type;
    qsizetype m_offset;
};

// 24 bytes: two empty strings, which are just their counts, and a stamp.
constexpr std::size_t MinField = 4 + 4 + StampSize;
// 45 bytes: stamp, group UUID, flag byte, two empty strings and the count of an empty field list.
constexpr std::size_t MinVersion = StampSize + UuidSize + 1 + 4 + 4 + 4;

QList<TFieldVersion> ReadFields(TReader &in)
{
    QList<TFieldVersion> fields;
    // Checked against the bytes left before the reserve, so a false count cannot ask for a large
    // allocation.
    const qsizetype count = in.Count(MinField);
    fields.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        TFieldVersion field;
        field.Caption = in.String();
        field.Text = in.String();
        field.Modified = in.Stamp();
        fields.append(std::move(field));
    }
    return fields;
}

QList<TProfileVersion> ReadHistory(TReader &in)
{
    QList<TProfileVersion> history;
    const qsizetype count = in.Count(MinVersion);
    history.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        TProfileVersion version;
        version.Modified = in.Stamp();
        version.Group = in.Uuid();
        const auto flags = in.Int<uint8_t>();
        // Other bits have no meaning here, and dropping them silently would change the block on
        // the next save.
        if (flags > 1)
            in.Fail();
        version.Conflict = flags == 1;
        version.Caption = in.String();
        version.Note = in.String();
        version.Fields = ReadFields(in);
        history.append(std::move(version));
    }
    return history;
}

// The part stamps of the groups, the profiles and the bin, as the block
// holds them; they join their records once every block is read.
struct TPartLists
{
    // Set as soon as a Parts block is met, even when its three lists are empty.
    bool Seen = false;
    QList<TPartStamps> Groups;
    QList<TPartStamps> Profiles;
    QList<TPartStamps> Bin;
};

QList<TPartStamps> ReadParts(TReader &in)
{
    QList<TPartStamps> parts;
    const qsizetype count = in.Count(3 * StampSize);
    parts.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        TPartStamps stamps;
        stamps.Name = in.Stamp();
        stamps.Text = in.Stamp();
        stamps.Place = in.Stamp();
        parts.append(stamps);
    }
    return parts;
}

// Each list joins its records when it is exactly as long; otherwise the
// records keep null parts (their Modified stands for them): the block may
// have been carried unchanged through a save by a program that did not know it.
void JoinParts(const TPartLists &parts, TVaultMeta &meta)
{
    if (!parts.Seen)
        return;
    // Each list is judged by itself: if the block has 3 group stamps for 4 groups but as many
    // profile stamps as profiles, the groups stay null and the profiles are still joined.
    if (parts.Groups.size() == meta.Groups.size()) {
        for (qsizetype i = 0; i < parts.Groups.size(); ++i)
            meta.Groups[i].Parts = parts.Groups[i];
    }
    if (parts.Profiles.size() == meta.Profiles.size()) {
        for (qsizetype i = 0; i < parts.Profiles.size(); ++i)
            meta.Profiles[i].Record.Parts = parts.Profiles[i];
    }
    if (parts.Bin.size() == meta.Bin.size()) {
        for (qsizetype i = 0; i < parts.Bin.size(); ++i)
            meta.Bin[i].Record.Parts = parts.Bin[i];
    }
}

// Appends to the lists of meta without clearing them; this is sound because UnpackStrongPayload
// lets each known type through once.
void ReadBody(TReader &in, TPayloadBlock type, TVaultMeta &meta, TPartLists &parts)
{
    switch (type) {
    case TPayloadBlock::Parts:
        parts.Seen = true;
        // These three calls must run in the order PutBody writes the lists, as nothing in the
        // bytes says which list is which.
        parts.Groups = ReadParts(in);
        parts.Profiles = ReadParts(in);
        parts.Bin = ReadParts(in);
        break;
    case TPayloadBlock::Groups: {
        const qsizetype count = in.Count(RecordSize);
        meta.Groups.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            meta.Groups.append(in.Record());
        break;
    }
    case TPayloadBlock::Profiles: {
        // 52 bytes at least: the record and the count of its history.
        const qsizetype count = in.Count(RecordSize + 4);
        meta.Profiles.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            TProfileMeta profile;
            profile.Record = in.Record();
            profile.History = ReadHistory(in);
            meta.Profiles.append(std::move(profile));
        }
        break;
    }
    case TPayloadBlock::Fields: {
        const qsizetype count = in.Count(StampSize);
        meta.Fields.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            meta.Fields.append(in.Stamp());
        break;
    }
    case TPayloadBlock::Bin: {
        // 96 bytes at least: 48 for the record, 16 each for the deletion stamp and the group, and
        // four 4-byte counts for two strings and two lists.
        const qsizetype count = in.Count(RecordSize + StampSize + UuidSize + qsizetype{4} * 4);
        meta.Bin.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            TBinEntry entry;
            entry.Record = in.Record();
            entry.Deleted = in.Stamp();
            entry.Group = in.Uuid();
            entry.Caption = in.String();
            entry.Note = in.String();
            entry.Fields = ReadFields(in);
            entry.History = ReadHistory(in);
            meta.Bin.append(std::move(entry));
        }
        break;
    }
    case TPayloadBlock::Tombstones: {
        const qsizetype count = in.Count(UuidSize + 1 + StampSize);
        meta.Tombstones.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            TTombstone tombstone;
            tombstone.Uuid = in.Uuid();
            const auto kind = in.Int<uint8_t>();
            // Checked before the cast, so Kind only ever holds one of the two values named here.
            if (kind != static_cast<uint8_t>(TRecordKind::Group) && kind != static_cast<uint8_t>(TRecordKind::Profile))
                in.Fail();
            tombstone.Kind = static_cast<TRecordKind>(kind);
            tombstone.Deleted = in.Stamp();
            meta.Tombstones.append(tombstone);
        }
        break;
    }
    case TPayloadBlock::Revision: {
        meta.Revision.Id = in.Uuid();
        const qsizetype count = in.Count(UuidSize);
        meta.Revision.Parents.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            meta.Revision.Parents.append(in.Uuid());
        break;
    }
    case TPayloadBlock::Devices: {
        // 28 bytes at least: the id, the stamp and the count of an empty name.
        const qsizetype count = in.Count(8 + StampSize + 4);
        meta.Devices.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            TDevice device;
            device.Id = in.Int<uint64_t>();
            device.LastSaved = in.Stamp();
            device.Name = in.String();
            meta.Devices.append(std::move(device));
        }
        break;
    }
    case TPayloadBlock::Text:
    case TPayloadBlock::Attachments:
        // The text does not come this way: UnpackStrongPayload takes it itself, without a copy.
        // Either type ends the read as damage.
        in.Fail();
    }
    // A block holds what its entries take, no more.
    if (!in.AtEnd())
        in.Fail();
}

// Counts every value from Text to Parts as known. A type added beyond Parts must widen this range,
// or its blocks would be kept as unknown ones; the values must also stay below 32, the bits of the
// seen mask.
bool IsKnown(uint16_t type)
{
    return type >= static_cast<uint16_t>(TPayloadBlock::Text) && type <= static_cast<uint16_t>(TPayloadBlock::Parts);
}

} // namespace

QStringView TUnpackedPayload::Text() const
{
    if (TextUnits == 0)
        return QStringView();
    // A view into Blocks, not a copy: it is valid only while this payload keeps that memory.
    return QStringView(reinterpret_cast<const char16_t *>(Blocks.Data() + TextOffset), TextUnits);
}

// The check PackStrongPayload starts with, offered to callers on its own; it throws when a list
// does not match.
void CheckMetaFitsCont(const TVaultMeta &meta, const TCont &cont)
{
    CheckParallel(meta, cont);
}

TLockedBytes PackStrongPayload(QStringView text, const TCont &cont, const TVaultMeta &meta)
{
    // Comes first, so metadata that does not line up with the container is never written.
    CheckParallel(meta, cont);
    std::vector<TBlockPlan> plan;
    // Planned even for an empty text and always first, because the reader insists on a text block
    // at offset 0. The other known blocks are left out when they have nothing to say.
    plan.push_back({TPayloadBlock::Text});
    if (!meta.Groups.isEmpty())
        plan.push_back({TPayloadBlock::Groups});
    if (!meta.Profiles.isEmpty())
        plan.push_back({TPayloadBlock::Profiles});
    if (!meta.Fields.isEmpty())
        plan.push_back({TPayloadBlock::Fields});
    if (!meta.Bin.isEmpty())
        plan.push_back({TPayloadBlock::Bin});
    if (!meta.Tombstones.isEmpty())
        plan.push_back({TPayloadBlock::Tombstones});
    if (!meta.Revision.Id.IsNull() || !meta.Revision.Parents.isEmpty())
        plan.push_back({TPayloadBlock::Revision});
    if (!meta.Devices.isEmpty())
        plan.push_back({TPayloadBlock::Devices});
    const auto hasParts = [](const TRecordMeta &record) { return record.Parts != TPartStamps{}; };
    // One record with part stamps is enough for the block, which then covers all records. Without
    // the block the reader leaves the stamps null, which is what they all were, so nothing is
    // lost.
    if (std::any_of(meta.Groups.cbegin(), meta.Groups.cend(), hasParts) ||
        std::any_of(meta.Profiles.cbegin(), meta.Profiles.cend(),
                    [&](const TProfileMeta &profile) { return hasParts(profile.Record); }) ||
        std::any_of(meta.Bin.cbegin(), meta.Bin.cend(), [&](const TBinEntry &entry) { return hasParts(entry.Record); }))
        plan.push_back({TPayloadBlock::Parts});
    // Blocks kept from an earlier read go last, with their type and flags as they were.
    for (const TUnknownBlock &unknown : meta.Unknown)
        plan.push_back({static_cast<TPayloadBlock>(unknown.Type), unknown.Flags, &unknown});

    std::size_t total = 0;
    for (TBlockPlan &block : plan) {
        if (block.Unknown) {
            block.Length = static_cast<std::size_t>(block.Unknown->Data.size());
        } else {
            TCounter counter;
            PutBody(counter, block.Type, text, meta);
            block.Length = counter.Size;
        }
        total += BlockHead + block.Length;
        // Measuring stops at the block that crosses the limit. A length too long for its 32-bit
        // field is beyond the 256 MiB limit as well, so the check below throws for both cases, and
        // the cast in the writing pass is exact.
        if (block.Length > UINT32_MAX || total > static_cast<std::size_t>(MaxStrongPayloadSize))
            break;
    }
    if (total > static_cast<std::size_t>(MaxStrongPayloadSize)) {
        throw TKestrovaError(TText::StrongTooLargeToSave,
                             {QString::number(total), QString::number(MaxStrongPayloadSize)});
    }

    // Allocated once at the exact size; TWriter checks no bounds and relies on the measured total.
    TLockedBytes blocks = TLockedBytes::Unfilled(total);
    TWriter out{blocks.Data()};
    for (const TBlockPlan &block : plan) {
        PutInt<TWriter, uint16_t>(out, static_cast<uint16_t>(block.Type));
        PutInt<TWriter, uint16_t>(out, block.Flags);
        PutInt<TWriter, uint32_t>(out, static_cast<uint32_t>(block.Length));
        if (block.Unknown)
            out.Put(block.Unknown->Data.constData(), block.Length);
        else
            PutBody(out, block.Type, text, meta);
    }

    const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> cctx(ZSTD_createCCtx_advanced(LockedMem),
                                                                    &ZSTD_freeCCtx);
    if (!cctx)
        throw std::bad_alloc();
    ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_compressionLevel, CompressionLevel);
    // Makes the frame name its content size, which UnpackStrongPayload compares with the declared
    // one.
    ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_contentSizeFlag, 1);
    // No checksum from zstd: the authentication tag of the strong file already covers every byte.
    ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_checksumFlag, 0);
    // Threads only pay for themselves on a large payload. Refused by a zstd
    // built without them, which then compresses on this one.
    if (total >= ThreadedPayloadSize)
        ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_nbWorkers, CompressionThreads);
    // Room for the worst case, so compression cannot fail for want of space.
    TLockedBytes packed = TLockedBytes::Unfilled(DeclaredSize + ZSTD_compressBound(total));
    // The true size goes in front of the frame, so a reader can refuse it before allocating.
    qToLittleEndian<uint64_t>(total, packed.Data());
    const std::size_t frame =
        ZSTD_compress2(cctx.get(), packed.Data() + DeclaredSize, packed.Size() - DeclaredSize, blocks.Data(), total);
    // The output has room enough, so an error left at this point is reported as a lack of memory.
    if (ZSTD_isError(frame))
        throw std::bad_alloc();
    // Cuts the worst-case buffer down to the size field and the frame actually written.
    packed.Truncate(DeclaredSize + frame);
    return packed;
}

TUnpackedPayload UnpackStrongPayload(const TLockedBytes &packed)
{
    if (packed.Size() < static_cast<std::size_t>(DeclaredSize))
        FailDamaged(TText::StrongUnpackFailed);
    const auto declared = qFromLittleEndian<uint64_t>(packed.Data());
    // Must precede the allocation below, which trusts this number.
    if (declared > static_cast<uint64_t>(MaxStrongPayloadSize))
        FailDamaged(TText::StrongPayloadTooLarge, {QString::number(declared), QString::number(MaxStrongPayloadSize)});
    const unsigned char *frame = packed.Data() + DeclaredSize;
    const std::size_t frameSize = packed.Size() - DeclaredSize;
    // One frame and nothing after it; a size it names itself must be the
    // declared one.
    if (ZSTD_findFrameCompressedSize(frame, frameSize) != frameSize)
        FailDamaged(TText::StrongUnpackFailed);
    const unsigned long long named = ZSTD_getFrameContentSize(frame, frameSize);
    // A frame that names no size is accepted; the count of bytes unpacked then settles whether the
    // declared one is true.
    if (named == ZSTD_CONTENTSIZE_ERROR || (named != ZSTD_CONTENTSIZE_UNKNOWN && named != declared))
        FailDamaged(TText::StrongUnpackFailed);

    TUnpackedPayload payload;
    // An even size keeps the text, which starts at an even offset, aligned
    // for UTF-16.
    const auto size = static_cast<std::size_t>(declared);
    // A declared size of 5 gives 6 bytes; the loop below stops at 5 and never reads the spare one.
    payload.Blocks = TLockedBytes::Unfilled(size + (size & 1));
    const std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> dctx(ZSTD_createDCtx_advanced(LockedMem),
                                                                    &ZSTD_freeDCtx);
    if (!dctx)
        throw std::bad_alloc();
    // The capacity passed is the declared size, not the padded one: a frame holding more fails
    // inside zstd, and one holding less is caught by the comparison after it.
    const std::size_t unpacked = ZSTD_decompressDCtx(dctx.get(), payload.Blocks.Data(), size, frame, frameSize);
    if (ZSTD_isError(unpacked) || unpacked != size)
        FailDamaged(TText::StrongUnpackFailed);

    const unsigned char *at = payload.Blocks.Data();
    std::size_t offset = 0;
    uint32_t seen = 0; // a bit for each known type met
    TPartLists parts;
    // Offset always stands at a block's head. A declared size of 0 skips the loop and fails at the
    // check for the text after it.
    while (offset < size) {
        const auto blockFail = [&](uint16_t type) {
            FailDamaged(TText::StrongBlockDamaged, {QString::number(type), QString::number(offset)});
        };
        // Too few bytes for a head, so there is no type to report and 0 stands in.
        if (size - offset < static_cast<std::size_t>(BlockHead))
            blockFail(0);
        const auto type = qFromLittleEndian<uint16_t>(at + offset);
        const auto flags = qFromLittleEndian<uint16_t>(at + offset + 2);
        const auto length = qFromLittleEndian<uint32_t>(at + offset + 4);
        const std::size_t body = offset + BlockHead;
        // The check above ensures body is at most size, so the subtraction cannot wrap; adding
        // length to body instead could on a 32-bit system.
        if (length > size - body)
            blockFail(type);
        // The text comes first, and only there.
        if ((offset == 0) != (type == static_cast<uint16_t>(TPayloadBlock::Text)))
            blockFail(type);
        if (IsKnown(type)) {
            // A second block of a known type is refused; its entries would otherwise be appended
            // to those of the first.
            if (seen & (1u << type))
                blockFail(type);
            seen |= 1u << type;
            if (type == static_cast<uint16_t>(TPayloadBlock::Text)) {
                // UTF-16 units are two bytes each, so an odd length cannot be a text.
                if (length % 2 != 0)
                    blockFail(type);
                // The text stays where it was unpacked; only its place is noted, so no second copy
                // of it is made.
                payload.TextOffset = static_cast<qsizetype>(body);
                payload.TextUnits = static_cast<qsizetype>(length / 2);
                if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
                    qFromLittleEndian<char16_t>(at + body, payload.TextUnits, payload.Blocks.Data() + body);
            } else {
                // The reader sees this block's bytes alone, so a false count inside cannot reach
                // into the next block.
                TReader in(at + body, length, static_cast<TPayloadBlock>(type), static_cast<qsizetype>(offset));
                ReadBody(in, static_cast<TPayloadBlock>(type), payload.Meta, parts);
            }
        } else if (flags & StrongCriticalFlag) {
            // Not reported as damage: the block is marked as one a reader must understand, so the
            // user is told a newer program is needed.
            throw TKestrovaError(TText::StrongNeedsNewerBlock, {QString::number(type)});
        } else {
            // Copied out with its flags, so PackStrongPayload can write it back unchanged on the
            // next save.
            payload.Meta.Unknown.append(TUnknownBlock{
                type, flags, QByteArray(reinterpret_cast<const char *>(at + body), static_cast<qsizetype>(length))});
        }
        // A text of 3 units has its head at 0, its body at 8 and the next head at 14.
        offset = body + length;
    }
    if (!(seen & (1u << static_cast<uint16_t>(TPayloadBlock::Text))))
        FailDamaged(TText::StrongBlockDamaged,
                    {QString::number(static_cast<int>(TPayloadBlock::Text)), QStringLiteral("0")});
    // Waits until the loop is done, because after the text the blocks may come in any order and
    // the Parts block may precede the lists it belongs to.
    JoinParts(parts, payload.Meta);
    return payload;
}
