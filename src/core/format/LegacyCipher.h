// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The container file: a 16-byte header ("KVF01000" in UTF-16LE) followed by
// RC2-CBC (zero IV, PKCS#5 padding) over marker "KESTROVA18" (UTF-16LE), the
// text length as u16 little-endian and the text in UTF-16LE. The RC2 key comes
// from SHA-1 over the first n bytes of the UTF-16LE password, n being its
// length in code units, as the Windows CryptoAPI derived it.

enum class TKeyVariant {
    Default,  // SHA-1[0..15], effective 128 bits (written by every save)
    Base40,   // SHA-1[0..4] + 11 zero bytes, effective 40 bits
    Legacy40, // SHA-1[0..15], effective 40 bits
};

constexpr qsizetype ContainerHeaderSize = 16;
constexpr qsizetype MaxContainerTextUnits = 65535;

// The bytes that are hashed: the first n bytes of the UTF-16LE password.
QByteArray PasswordHashInput(const QString &password);

// The 16 RC2 key bytes and the effective key bits of a variant.
struct TRc2Key
{
    QByteArray Key;
    unsigned EffectiveBits = 128;
};
TRc2Key DeriveRc2Key(const QString &password, TKeyVariant variant);

// The whole file for a container text, under the default key. Throws
// TKestrovaError when the text is longer than 65535 code units.
QByteArray EncryptContainerText(const QString &text, const QString &password);

// The container text of a whole file. Tries the default key, then the two
// older variants. std::nullopt: no key gives valid padding and the marker (a
// wrong password, or no container). Throws TKestrovaError for a file shorter
// than the header, or a payload that holds the marker but is too short for its
// length field or its text.
std::optional<QString> DecryptContainerText(const QByteArray &file, const QString &password);

// Raw RC2-CBC (zero IV, no padding) over whole 8-byte blocks: the decryption
// is the benchmark's baseline, the encryption lets tests build payloads that
// no save would write. Throw TKestrovaError for a length that is not a whole
// number of blocks or a key outside 1..128 bytes / 1..1024 effective bits.
QByteArray Rc2CbcDecrypt(const QByteArray &cipherText, const TRc2Key &key);
QByteArray Rc2CbcEncrypt(const QByteArray &plainText, const TRc2Key &key);

// Overwrite a buffer that held key material or plaintext with zeros, in place;
// the size stays. A buffer shared with other copies is detached first, so the
// copies keep their content (they still own it) and only this one is cleared.
void WipeBytes(QByteArray &bytes);
void WipeString(QString &text);
