// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/Secret.h"

#include <QByteArray>

#include <optional>

// The transfer secret of a Secret Service session of the algorithm
// "dh-ietf1024-sha256-aes128-cbc-pkcs7": a Diffie-Hellman exchange in the
// 1024-bit MODP group of RFC 2409 (generator 2), whose shared value, as 128
// big-endian bytes, gives the AES-128 key through HKDF-SHA256 with an empty
// salt and an empty info; each secret then travels as AES-128-CBC with PKCS#7
// padding under a fresh 16-byte IV. GMP does the arithmetic, nettle the
// hash, the key derivation and the cipher, libsodium the random numbers.

inline constexpr int DhKeyBytes = 128;
inline constexpr int SessionKeyBytes = 16;
inline constexpr int SessionIvBytes = 16;

// A fresh key pair of the group: a random private exponent and the public
// value 2^x mod p, the latter as DhKeyBytes big-endian bytes.
class TDhKeyPair
{
public:
    TDhKeyPair();
    const QByteArray &Public() const { return m_public; }
    // The session key for the peer's public value (big-endian, leading zeros
    // allowed, at most DhKeyBytes significant bytes); std::nullopt when the
    // value is not one of the group: empty, longer, 0, 1, p-1 or p and above.
    std::optional<TLockedBytes> SessionKey(const QByteArray &peerPublic) const;

private:
    TLockedBytes m_private;
    QByteArray m_public;
};

// The shared value of a private exponent and a peer's public value as
// DhKeyBytes big-endian bytes, and its session key: for the known answers.
std::optional<TLockedBytes> DhSharedValue(const TLockedBytes &privateExponent, const QByteArray &peerPublic);
TLockedBytes SessionKeyOfShared(const TLockedBytes &shared);
// 2^x mod p as DhKeyBytes big-endian bytes.
QByteArray DhPublicOf(const TLockedBytes &privateExponent);

// plain encrypted under key (SessionKeyBytes) with iv (SessionIvBytes).
QByteArray EncryptSessionSecret(const TLockedBytes &key, const QByteArray &iv, const unsigned char *plain,
                                std::size_t size);
// The plain text of cipher, or std::nullopt when the IV is not SessionIvBytes
// long, the cipher text is no whole number of blocks, or its padding is wrong.
std::optional<TLockedBytes> DecryptSessionSecret(const TLockedBytes &key, const QByteArray &iv,
                                                 const QByteArray &cipher);
// A fresh random IV.
QByteArray NewSessionIv();
