// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/Secret.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

// The strong container file: a 64-byte header, then the container text in
// UTF-16LE encrypted with XChaCha20-Poly1305 (IETF) under a key that Argon2id
// derives from the whole password in UTF-8. The header is the associated data,
// so no byte of the file can change unnoticed. docs/format.md has the layout.
//
//   0  8  "KESTROVA"             24 16  salt
//   8  2  version (1)            40 24  nonce
//  10  2  KDF algorithm (2)      64  n  ciphertext of the text
//  12  4  Argon2id ops limit    64+n 16 authentication tag
//  16  8  Argon2id memory limit, bytes
// Numbers are little-endian.

// The cost of Argon2id: passes over the memory, and the memory in bytes.
struct TKdfParams
{
    uint32_t OpsLimit = 0;
    uint64_t MemLimit = 0;

    friend bool operator==(const TKdfParams &, const TKdfParams &) = default;
};

inline constexpr uint64_t KiB = 1024;
inline constexpr uint64_t MiB = 1024 * KiB;
inline constexpr uint64_t GiB = 1024 * MiB;

// What a new vault gets: about half a second on the machine it was tuned on,
// with 256 MiB (bench/bench_kdf measures it).
inline constexpr TKdfParams DefaultKdfParams{3, 256 * MiB};
// The cheapest parameters libsodium accepts; tests make their files with them.
inline constexpr TKdfParams MinKdfParams{1, 8 * KiB};
// Upper bounds of a readable file. A header asking for more is refused before
// anything is allocated: no more than 4 GiB, 16 passes, and at most 16 GiB of
// memory passes in all (some ten seconds on a desktop of 2025).
inline constexpr TKdfParams MaxKdfParams{16, 4 * GiB};
inline constexpr uint64_t MaxKdfWork = 16 * GiB;

inline constexpr uint16_t StrongFormatVersion = 1;
inline constexpr uint16_t StrongKdfArgon2id = 2; // libsodium's crypto_pwhash_ALG_ARGON2ID13
inline constexpr qsizetype StrongHeaderSize = 64;
inline constexpr qsizetype StrongTagSize = 16;
inline constexpr qsizetype StrongKeySize = 32;
// The longest container text a strong file holds, in UTF-16 code units (64 MiB
// of ciphertext).
inline constexpr qsizetype MaxStrongTextUnits = qsizetype{32} * 1024 * 1024;

struct TStrongHeader
{
    uint16_t Version = StrongFormatVersion;
    uint16_t Kdf = StrongKdfArgon2id;
    TKdfParams Params = DefaultKdfParams;
    std::array<uint8_t, 16> Salt{};
    std::array<uint8_t, 24> Nonce{};
};

// True when the file starts with the 8 bytes "KESTROVA". The compatible format
// starts with "KVF" in UTF-16LE, so its second byte is 0.
bool IsStrongFile(const QByteArray &file);

// Throws TKestrovaError when the parameters are outside the bounds above.
void CheckKdfParams(const TKdfParams &params);

// The header of a strong file. Throws TKestrovaError for a file that ends
// inside the header, an unknown version or algorithm, or parameters outside the
// bounds; the texts say the file is damaged or made by a newer program.
TStrongHeader ReadStrongHeader(const QByteArray &file);
QByteArray WriteStrongHeader(const TStrongHeader &header);

// A header with the given parameters and a fresh random salt and nonce.
TStrongHeader NewStrongHeader(const TKdfParams &params);

// Throws TKestrovaError for a text longer than MaxStrongTextUnits: the check
// of EncryptStrongText, for a caller to make before a costly key derivation.
void CheckStrongTextSize(QStringView text);

// The 32-byte key of Argon2id over the whole password, with the header's salt
// and parameters. Throws TKestrovaError for parameters outside the bounds or
// when the memory for Argon2id cannot be had.
TLockedBytes DeriveStrongKey(const TSecret &password, const TStrongHeader &header);

// The whole file for a container text, under this header (its salt and nonce
// are used as they are). Throws TKestrovaError for a text longer than
// MaxStrongTextUnits.
QByteArray EncryptStrongText(QStringView text, const TSecret &password, const TStrongHeader &header);
QByteArray EncryptStrongText(QStringView text, const TLockedBytes &key, const TStrongHeader &header);

// The container text of a whole strong file, as UTF-16 in host order in locked
// memory (read it with TextOf). std::nullopt: the password is wrong or a byte
// of the file changed; the two cannot be told apart. Throws TKestrovaError for
// a header that cannot be read (see ReadStrongHeader) or a file larger than any
// strong file can be.
std::optional<TLockedBytes> DecryptStrongText(const QByteArray &file, const TSecret &password);
// The same with a key derived already for this file's header.
std::optional<TLockedBytes> DecryptStrongText(const QByteArray &file, const TLockedBytes &key);

// A whole strong file split in the two parts below: its first StrongHeaderSize
// bytes (all of it when it is shorter), and the bytes after them, copied into
// locked memory.
QByteArray StrongFileHead(const QByteArray &file);
TLockedBytes StrongFileBody(const QByteArray &file);

// The same for a file read in two parts: head, its first StrongHeaderSize
// bytes (all of it when it is shorter), and body, everything after them, which
// is decrypted in place: the text takes over the body's memory, so it never
// exists twice. The body is used up either way.
std::optional<TLockedBytes> DecryptStrongText(const QByteArray &head, TLockedBytes body, const TSecret &password);
std::optional<TLockedBytes> DecryptStrongText(const QByteArray &head, TLockedBytes body, const TLockedBytes &key);

// The text held by the result of DecryptStrongText; valid while it lives.
QStringView TextOf(const TLockedBytes &text);
