// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <compare>
#include <cstdint>
#include <optional>

// What a vault knows of its records beyond what the container text holds:
// who each record is (a random 128-bit UUID) and when it was made and last
// changed, what was deleted and when, the earlier versions of each profile,
// the recycle bin, and the saves and devices a vault went through. The strong
// format (version 2) stores all of it; a compatible file stores none of it,
// and the vault makes it up afresh while such a file is open.

// A random 128-bit identity (the 16 bytes of an RFC 9562 version 4 UUID).
struct TUuid
{
    std::array<uint8_t, 16> Bytes{};

    // A fresh random one, from libsodium's generator.
    static TUuid Generate();
    // count fresh ones at once (one draw from the generator for all).
    static QList<TUuid> Generate(qsizetype count);
    // The 36-character lower-case form 8-4-4-4-12; std::nullopt for anything else.
    static std::optional<TUuid> FromString(QStringView text);
    QString ToString() const;
    bool IsNull() const { return Bytes == std::array<uint8_t, 16>{}; }

    friend auto operator<=>(const TUuid &, const TUuid &) = default;
    friend bool operator==(const TUuid &, const TUuid &) = default;
};
size_t qHash(const TUuid &uuid, size_t seed = 0) noexcept;

// A stamp of a hybrid logical clock: the wall time in milliseconds since
// 1970 UTC in the upper 48 bits of Time and a counter in the lower 16, then the
// id of the device that made it. Stamps order first by Time, then by Device,
// so two devices that stamp in the same millisecond still agree on which came
// first. A null stamp (Time 0) is older than any other.
struct TStamp
{
    uint64_t Time = 0;
    uint64_t Device = 0;

    static constexpr int CounterBits = 16;
    int64_t Millis() const { return static_cast<int64_t>(Time >> CounterBits); }
    uint16_t Counter() const { return static_cast<uint16_t>(Time & 0xFFFF); }
    bool IsNull() const { return Time == 0; }

    friend auto operator<=>(const TStamp &, const TStamp &) = default;
    friend bool operator==(const TStamp &, const TStamp &) = default;
};

// When each part of a record last changed, so that a merge takes a change
// of one part from one copy and of another part from the other: a group's
// name, template and parent; a profile's caption, note and group. A null
// stamp is not known apart from the record's Modified, which stands for it.
struct TPartStamps
{
    TStamp Name;  // a group's name, a profile's caption
    TStamp Text;  // a group's template, a profile's note
    TStamp Place; // a group's parent, a profile's group

    friend bool operator==(const TPartStamps &, const TPartStamps &) = default;
};

// The identity and times of a group or a profile.
struct TRecordMeta
{
    TUuid Uuid;
    TStamp Created;
    TStamp Modified;
    TPartStamps Parts{};

    friend bool operator==(const TRecordMeta &, const TRecordMeta &) = default;
};

// One field as a version of a profile held it.
struct TFieldVersion
{
    QString Caption;
    QString Text;
    TStamp Modified;

    friend bool operator==(const TFieldVersion &, const TFieldVersion &) = default;
};

// An earlier version of a profile: what it held until it was changed.
struct TProfileVersion
{
    TStamp Modified; // the profile's Modified while it held this version
    TUuid Group;     // its group then (null: none)
    QString Caption;
    QString Note;
    QList<TFieldVersion> Fields;
    // The losing side of a conflict that a merge kept.
    bool Conflict = false;

    friend bool operator==(const TProfileVersion &, const TProfileVersion &) = default;
};

// What a vault keeps of a profile besides its record: its identity and
// times, and its earlier versions, oldest first.
struct TProfileMeta
{
    TRecordMeta Record;
    QList<TProfileVersion> History;

    friend bool operator==(const TProfileMeta &, const TProfileMeta &) = default;
};

// A deleted profile in the recycle bin: all it held when it was deleted, so
// that it can be restored.
struct TBinEntry
{
    TRecordMeta Record; // Modified is its last change before the delete
    TStamp Deleted;
    TUuid Group; // the group it was in (null: none)
    QString Caption;
    QString Note;
    QList<TFieldVersion> Fields;
    QList<TProfileVersion> History;

    friend bool operator==(const TBinEntry &, const TBinEntry &) = default;
};

enum class TRecordKind : uint8_t {
    Group = 1,
    Profile = 2,
};

// What is left of a record deleted for good: who it was and when it went.
struct TTombstone
{
    TUuid Uuid;
    TRecordKind Kind = TRecordKind::Profile;
    TStamp Deleted;

    friend bool operator==(const TTombstone &, const TTombstone &) = default;
};

// A device that saved the vault, and when it last did.
struct TDevice
{
    uint64_t Id = 0;
    TStamp LastSaved;
    QString Name;

    friend bool operator==(const TDevice &, const TDevice &) = default;
};

// A save: its own random id and the ids of the saves it was made from (one
// for a plain save, two or more for a merge, none for the first).
struct TRevision
{
    TUuid Id;
    QList<TUuid> Parents;

    friend bool operator==(const TRevision &, const TRevision &) = default;
};

// A block of a strong file's payload that this program does not know, kept
// as it stands and written back by every save.
struct TUnknownBlock
{
    uint16_t Type = 0;
    uint16_t Flags = 0;
    QByteArray Data;

    friend bool operator==(const TUnknownBlock &, const TUnknownBlock &) = default;
};

// All of it for one container. Groups, Profiles and Fields run beside the
// container's own arrays: entry i belongs to Cont.Group[i] (Cont.Account[i],
// Cont.AccountData[i]), so the three lists are always as long as those. A
// freed field entry has a null stamp.
struct TVaultMeta
{
    TUuid VaultUuid;
    QList<TRecordMeta> Groups;
    QList<TProfileMeta> Profiles;
    QList<TStamp> Fields;
    QList<TBinEntry> Bin;
    QList<TTombstone> Tombstones;
    TRevision Revision; // the save this vault was read from or last written as
    QList<TDevice> Devices;
    QList<TUnknownBlock> Unknown; // in the order the file held them

    friend bool operator==(const TVaultMeta &, const TVaultMeta &) = default;
};
