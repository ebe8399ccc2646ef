// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/Secret.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

// The strong container file: a header, then what it seals, encrypted with
// XChaCha20-Poly1305 (IETF) under a key that Argon2id derives from the whole
// password in UTF-8. The whole header is the associated data, so no byte of
// the file can change unnoticed. docs/format.md has the layout.
//
// Version 1 (read only): a 64-byte header, then the container text in UTF-16LE.
//   0  8  "KESTROVA"             24 16  salt
//   8  2  version (1)            40 24  nonce
//  10  2  KDF algorithm (2)      64  n  ciphertext of the text
//  12  4  Argon2id ops limit    64+n 16 authentication tag
//  16  8  Argon2id memory limit, bytes
//
// Version 2 (written): an 88-byte fixed part and the key slot area, then the
// packed payload (StrongPayload.h): the container text and the vault's
// metadata, compressed with zstd.
//   0  8  "KESTROVA"             44 24  nonce
//   8  2  version (2)            68 16  vault UUID
//  10  2  KDF algorithm (2)      84  4  key slot area length K
//  12  4  Argon2id ops limit     88  K  key slot area (typed entries)
//  16  8  Argon2id memory limit  88+K n ciphertext of the packed payload
//  24  4  Argon2id lanes         ...16  authentication tag
//  28 16  salt
// Numbers are little-endian.

// The cost of Argon2id: passes over the memory, the memory in bytes, and the
// lanes (parallelism) it is split into, each computed on a thread of its own.
// A version 1 file always has one lane.
struct TKdfParams
{
    uint32_t OpsLimit = 0;
    uint64_t MemLimit = 0;
    uint32_t Lanes = 1;

    friend bool operator==(const TKdfParams &, const TKdfParams &) = default;
};

inline constexpr uint64_t KiB = 1024;
inline constexpr uint64_t MiB = 1024 * KiB;
inline constexpr uint64_t GiB = 1024 * MiB;

// The cost of a new vault: 3 passes over 256 MiB in 4 lanes, about a quarter
// of a second on a desktop of 2025 with four cores or more (bench/bench_kdf
// measures it). NewVaultKdfParams gives a machine with fewer cores fewer lanes.
inline constexpr TKdfParams DefaultKdfParams{3, 256 * MiB, 4};
// The cheapest parameters libsodium accepts; tests make their files with them.
inline constexpr TKdfParams MinKdfParams{1, 8 * KiB};
// Upper bounds of a readable file. A header asking for more is refused before
// anything is allocated: no more than 4 GiB, 16 passes, and at most 16 GiB of
// memory passes in all (some ten seconds on a desktop of 2025).
// Lanes: 1 to 16, and at least 8 KiB of memory for each (Argon2's own rule).
inline constexpr TKdfParams MaxKdfParams{16, 4 * GiB, 16};
inline constexpr uint64_t MaxKdfWork = 16 * GiB;

// DefaultKdfParams with lanes = min(4, the machine's cores).
TKdfParams NewVaultKdfParams();

// The version every save writes, and the older one that is still read.
inline constexpr uint16_t StrongFormatVersion = 2;
inline constexpr uint16_t StrongFormatVersion1 = 1;
inline constexpr uint16_t StrongKdfArgon2id = 2; // libsodium's crypto_pwhash_ALG_ARGON2ID13
// The header of version 1; the fixed part of version 2's, and the longest key
// slot area a reader takes.
inline constexpr qsizetype StrongHeaderSize = 64;
inline constexpr qsizetype StrongHeaderV2FixedSize = 88;
inline constexpr qsizetype MaxStrongKeySlotArea = qsizetype{64} * 1024;
// A key slot entry: u16 type, u16 flags, u32 length, then that many bytes.
inline constexpr qsizetype StrongKeySlotEntryHead = 8;
// The flag of a key slot entry (or a payload block) that a reader must know:
// a file with one it does not know is refused as written by a newer program.
inline constexpr uint16_t StrongCriticalFlag = 0x0001;
inline constexpr qsizetype StrongTagSize = 16;
inline constexpr qsizetype StrongKeySize = 32;
// The longest container text a strong file holds, in UTF-16 code units (64 MiB
// of ciphertext).
inline constexpr qsizetype MaxStrongTextUnits = qsizetype{32} * 1024 * 1024;
// Version 2: the longest payload unpacked (the text and the metadata), and
// packed (its 8-byte declared size and a zstd frame, which can be a little
// longer than what it holds when nothing compresses).
inline constexpr qsizetype MaxStrongPayloadSize = qsizetype{256} * 1024 * 1024;
inline constexpr qsizetype MaxStrongPackedSize =
    8 + MaxStrongPayloadSize + MaxStrongPayloadSize / 128 + qsizetype{1024} * 1024;
// The largest strong file of either version.
inline constexpr int64_t MaxStrongFileSize =
    StrongHeaderV2FixedSize + MaxStrongKeySlotArea + MaxStrongPackedSize + StrongTagSize;

struct TStrongHeader
{
    uint16_t Version = StrongFormatVersion;
    uint16_t Kdf = StrongKdfArgon2id;
    TKdfParams Params = DefaultKdfParams;
    std::array<uint8_t, 16> Salt{};
    std::array<uint8_t, 24> Nonce{};
    // Version 2 only.
    std::array<uint8_t, 16> VaultUuid{};
    // The key slot area as it stands: typed entries that this version writes
    // none of and skips on reading (see ReadStrongHeader).
    QByteArray KeySlots;

    // The bytes of the header: 64 for version 1, 88 + the key slot area for 2.
    qsizetype Size() const;
};

// How long the header of a strong file is, from its first bytes: the fixed
// part of its version and, for version 2 with the fixed part present, the key
// slot area its length names (MaxStrongKeySlotArea at most). A prefix that
// shows no version 2 header gives StrongHeaderSize; ReadStrongHeader tells
// what is wrong with it.
qsizetype StrongHeadLength(QByteArrayView prefix);

// True when the file starts with the 8 bytes "KESTROVA". The compatible format
// starts with "KVF" in UTF-16LE, so its second byte is 0.
bool IsStrongFile(const QByteArray &file);

// The largest file of the header's version: one with a text of
// MaxStrongTextUnits for version 1, one with a packed payload of
// MaxStrongPackedSize for version 2.
int64_t StrongFileSizeLimit(const TStrongHeader &header);

// Throws TKestrovaError when the parameters are outside the bounds above.
void CheckKdfParams(const TKdfParams &params);

// The header of a strong file. Throws TKestrovaError for a file that ends
// inside the header, an unknown version or algorithm, parameters outside the
// bounds, a key slot area longer than MaxStrongKeySlotArea or not filled
// exactly by its entries, or a key slot entry marked critical (all are, to
// this version, unknown); the texts say the file is damaged or made by a newer
// program. An entry that is not critical is skipped: the password alone opens
// the file, and the area is kept in KeySlots.
TStrongHeader ReadStrongHeader(const QByteArray &file);
QByteArray WriteStrongHeader(const TStrongHeader &header);

// A header with the given parameters and a fresh random salt and nonce.
TStrongHeader NewStrongHeader(const TKdfParams &params);

// Throws TKestrovaError for a text longer than MaxStrongTextUnits: the check
// of EncryptStrongText, for a caller to make before a costly key derivation.
void CheckStrongTextSize(QStringView text);

// The 32-byte key of Argon2id over the whole password, with the header's salt
// and parameters: libsodium's for version 1 (one lane), libargon2's with the
// header's lanes (on as many threads) for version 2. Throws TKestrovaError for parameters outside the bounds or
// when the memory for Argon2id cannot be had.
TLockedBytes DeriveStrongKey(const TSecret &password, const TStrongHeader &header);

// The whole version 1 file for a container text, under this header (its salt
// and nonce are used as they are; its version must be 1). Throws
// TKestrovaError for a text longer than MaxStrongTextUnits.
QByteArray EncryptStrongText(QStringView text, const TSecret &password, const TStrongHeader &header);
QByteArray EncryptStrongText(QStringView text, const TLockedBytes &key, const TStrongHeader &header);

// The whole version 2 file for a packed payload (PackStrongPayload), under
// this header (its version must be 2).
QByteArray EncryptStrongPayload(const TLockedBytes &packed, const TLockedBytes &key, const TStrongHeader &header);

// What a whole strong file seals, in locked memory: for version 1 the
// container text, as UTF-16 in host order (read it with TextOf); for version 2
// the packed payload (UnpackStrongPayload). std::nullopt: the password is wrong or a byte
// of the file changed; the two cannot be told apart. Throws TKestrovaError for
// a header that cannot be read (see ReadStrongHeader) or a file larger than any
// strong file can be.
std::optional<TLockedBytes> DecryptStrongText(const QByteArray &file, const TSecret &password);
// The same with a key derived already for this file's header.
std::optional<TLockedBytes> DecryptStrongText(const QByteArray &file, const TLockedBytes &key);

// A whole strong file split in the two parts below: its header
// (StrongHeadLength bytes, all of it when it is shorter), and the bytes after
// it, copied into locked memory.
QByteArray StrongFileHead(const QByteArray &file);
TLockedBytes StrongFileBody(const QByteArray &file);

// The same for a file read in two parts: head, its header (all of it when it
// is shorter), and body, everything after it, which
// is decrypted in place: the text takes over the body's memory, so it never
// exists twice. The body is used up either way.
std::optional<TLockedBytes> DecryptStrongText(const QByteArray &head, TLockedBytes body, const TSecret &password);
std::optional<TLockedBytes> DecryptStrongText(const QByteArray &head, TLockedBytes body, const TLockedBytes &key);

// The text held by the result of DecryptStrongText; valid while it lives.
QStringView TextOf(const TLockedBytes &text);
