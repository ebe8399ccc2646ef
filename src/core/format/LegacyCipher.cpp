// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/format/LegacyCipher.h"

#include "core/base/Errors.h"
#include "core/base/Secret.h"

#include <QtEndian>

#include <nettle/arctwo.h>
#include <nettle/cbc.h>
#include <nettle/sha1.h>

#include <string.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Turns a password and a text into a legacy container file and back, with RC2-CBC over a marker, a
// length, the text and padding. The password is hashed once, the digest yields a key for one of
// three variants, and that key sets up the cipher object. Saving uses the default variant, while
// reading tries the variants in turn until the padding and the marker come out right. The digest,
// key and cipher objects wipe themselves on destruction. Raw CBC calls and wiping helpers for
// callers' own buffers stand beside this path.
constexpr size_t BlockSize = ARCTWO_BLOCK_SIZE;
constexpr size_t KeySize = 16;
constexpr size_t Base40KeyBytes = 5;

// "KVF01000" and "KESTROVA18" in UTF-16LE.
constexpr std::array<uint8_t, ContainerHeaderSize> Header = {'K', 0, 'V', 0, 'F', 0, '0', 0,
                                                             '1', 0, '0', 0, '0', 0, '0', 0};
constexpr std::array<uint8_t, 20> Marker = {'K', 0, 'E', 0, 'S', 0, 'T', 0, 'R', 0,
                                            'O', 0, 'V', 0, 'A', 0, '1', 0, '8', 0};
// The length field starts at byte 20, right after the marker, so the text starts at byte 22.
constexpr size_t LengthOffset = Marker.size();
constexpr size_t TextOffset = LengthOffset + 2;

// Read order of the key variants: the one every save writes first.
constexpr std::array<TKeyVariant, 3> ReadVariants = {TKeyVariant::Default, TKeyVariant::Base40, TKeyVariant::Legacy40};

void WipeMemory(void *data, size_t size)
{
    if (size > 0) {
        // explicit_bzero, because a compiler may drop a plain memset on memory that is about to go
        // out of use.
        explicit_bzero(data, size);
    }
}

// The password's UTF-16LE form, two bytes for each of its n code units (a
// character outside the BMP counts as two units), into out[0..2n). The hash
// input is the first n of these bytes.
void WriteUtf16Le(const QString &password, uint8_t *out)
{
    qToLittleEndian<char16_t>(password.utf16(), password.size(), out);
}

// SHA-1 of the password's hash input.
class TPasswordDigest
{
public:
    explicit TPasswordDigest(const QString &password)
    {
        const auto units = static_cast<size_t>(password.size());
        // Room for the full 2n bytes: WriteUtf16Le fills both bytes of each unit, although the
        // hash takes just n of them.
        TLockedBytes input(2 * units);
        WriteUtf16Le(password, input.Data());
        sha1_ctx ctx;
        sha1_init(&ctx);
        // For the password "abcd" n is 4, and the hashed bytes are 61 00 62 00. Hashing all 2n
        // bytes would give other keys, and existing files would no longer open.
        sha1_update(&ctx, units, input.Data());
        sha1_digest(&ctx, m_digest.size(), m_digest.data());
        // The context buffers input bytes while hashing, so it is cleared as well as the input.
        WipeMemory(&ctx, sizeof ctx);
    }
    ~TPasswordDigest() { WipeMemory(m_digest.data(), m_digest.size()); }
    TPasswordDigest(const TPasswordDigest &) = delete;
    TPasswordDigest &operator=(const TPasswordDigest &) = delete;

    const uint8_t *Data() const { return m_digest.data(); }

private:
    std::array<uint8_t, SHA1_DIGEST_SIZE> m_digest{};
};

// The RC2 key bytes of a variant, taken from the digest.
class TVariantKey
{
public:
    TVariantKey(const TPasswordDigest &digest, TKeyVariant variant)
    {
        // Base40 overwrites 5 bytes and leaves the other 11 at the zeros m_key starts with. The
        // other two variants take 16 of the digest's 20 bytes.
        const size_t taken = variant == TKeyVariant::Base40 ? Base40KeyBytes : KeySize;
        std::memcpy(m_key.data(), digest.Data(), taken);
        // Default and Legacy40 share the same key bytes; the effective bits alone tell them apart,
        // and they lead to a different key schedule.
        m_bits = variant == TKeyVariant::Default ? 128 : 40;
    }
    ~TVariantKey() { WipeMemory(m_key.data(), m_key.size()); }
    TVariantKey(const TVariantKey &) = delete;
    TVariantKey &operator=(const TVariantKey &) = delete;

    const uint8_t *Data() const { return m_key.data(); }
    size_t Size() const { return m_key.size(); }
    unsigned Bits() const { return m_bits; }

private:
    std::array<uint8_t, KeySize> m_key{};
    unsigned m_bits = 128;
};

// Adapter for nettle's CBC helpers, which hand the context over as const void. The cast removes
// const to suit arctwo_encrypt's parameter; the key schedule is read, not changed.
void EncryptBlocks(const void *ctx, size_t length, uint8_t *dst, const uint8_t *src)
{
    arctwo_encrypt(static_cast<arctwo_ctx *>(const_cast<void *>(ctx)), length, dst, src);
}

void DecryptBlocks(const void *ctx, size_t length, uint8_t *dst, const uint8_t *src)
{
    arctwo_decrypt(static_cast<arctwo_ctx *>(const_cast<void *>(ctx)), length, dst, src);
}

// An RC2 key schedule for CBC with a zero IV; wiped when it goes.
class TRc2Cbc
{
public:
    TRc2Cbc(const uint8_t *key, size_t keySize, unsigned effectiveBits)
    {
        // The key length and the effective bits are separate inputs: a 40-bit variant still passes
        // all 16 bytes.
        arctwo_set_key_ekb(&m_ctx, keySize, key, effectiveBits);
    }
    explicit TRc2Cbc(const TVariantKey &key) : TRc2Cbc(key.Data(), key.Size(), key.Bits()) {}
    ~TRc2Cbc() { WipeMemory(&m_ctx, sizeof m_ctx); }
    TRc2Cbc(const TRc2Cbc &) = delete;
    TRc2Cbc &operator=(const TRc2Cbc &) = delete;

    // length: a multiple of the block size. dst and src do not overlap.
    void Encrypt(uint8_t *dst, const uint8_t *src, size_t length) const
    {
        // cbc_encrypt leaves the last ciphertext block in the IV, so each call needs a fresh zero
        // array. A shared one would chain the second call to the first.
        std::array<uint8_t, BlockSize> iv{};
        cbc_encrypt(&m_ctx, EncryptBlocks, BlockSize, iv.data(), length, dst, src);
    }
    void Decrypt(uint8_t *dst, const uint8_t *src, size_t length) const
    {
        // Fresh for each call here too: TryKey decrypts the first block twice with one cipher and
        // relies on both calls starting from the zero IV.
        std::array<uint8_t, BlockSize> iv{};
        cbc_decrypt(&m_ctx, DecryptBlocks, BlockSize, iv.data(), length, dst, src);
    }

private:
    arctwo_ctx m_ctx;
};

// The container text when this key opens the payload; std::nullopt when it
// does not (padding or marker wrong). Throws when the marker matches but the
// plaintext is too short for the length field or the text.
std::optional<QString> TryKey(const TRc2Cbc &cipher, const uint8_t *payload, size_t payloadSize)
{
    // The first block alone tells a wrong key: it must be the start of the
    // marker. This spares decrypting the whole payload three times.
    {
        TLockedBytes first(BlockSize);
        // In CBC the first plaintext block depends on nothing but the IV and the first ciphertext
        // block. The caller has made sure that the payload holds at least one whole block.
        cipher.Decrypt(first.Data(), payload, BlockSize);
        if (std::memcmp(first.Data(), Marker.data(), BlockSize) != 0) {
            return std::nullopt;
        }
    }

    TLockedBytes plain(payloadSize);
    cipher.Decrypt(plain.Data(), payload, payloadSize);

    // The last byte states the padding length, 1 to 8, and each padding byte must repeat it. The
    // range check also keeps payloadSize - padding from wrapping below zero.
    const uint8_t padding = plain.Data()[payloadSize - 1];
    if (padding < 1 || padding > BlockSize) {
        return std::nullopt;
    }
    for (size_t i = payloadSize - padding; i < payloadSize; ++i) {
        if (plain.Data()[i] != padding) {
            return std::nullopt;
        }
    }
    const size_t size = payloadSize - padding;
    // The size is tested first, so the comparison covers 20 bytes of content and never runs into
    // the padding.
    if (size < Marker.size() || std::memcmp(plain.Data(), Marker.data(), Marker.size()) != 0) {
        return std::nullopt;
    }

    // The whole marker has matched by now, so the key counts as right, and a short plaintext is an
    // error instead of a failed key.
    if (size < TextOffset) {
        throw TKestrovaError(TText::LegacyNoLength);
    }
    const size_t units = qFromLittleEndian<uint16_t>(plain.Data() + LengthOffset);
    // With size 30 there are 8 bytes of text: 4 units fit, while a stated 5 would need 32 bytes
    // and throws, reporting 5 and 4. Bytes beyond the stated length are ignored.
    if (size < TextOffset + 2 * units) {
        throw TKestrovaError(TText::LegacyTruncated,
                             {QString::number(units), QString::number((size - TextOffset) / 2)});
    }

    QString text(static_cast<qsizetype>(units), Qt::Uninitialized);
    qFromLittleEndian<char16_t>(plain.Data() + TextOffset, static_cast<qsizetype>(units), text.data());
    return text;
}

void CheckRawArguments(const QByteArray &data, const TRc2Key &key)
{
    // Empty data passes, as 0 is a multiple of 8.
    if (data.size() % static_cast<qsizetype>(BlockSize) != 0) {
        throw TKestrovaError(TText::Rc2BadBlocks, {QString::number(data.size())});
    }
    if (key.Key.isEmpty() || key.Key.size() > 128 || key.EffectiveBits < 1 || key.EffectiveBits > 1024) {
        throw TKestrovaError(TText::Rc2BadKey, {QString::number(key.Key.size()), QString::number(key.EffectiveBits)});
    }
}

} // namespace

QByteArray PasswordHashInput(const QString &password)
{
    QByteArray bytes(2 * password.size(), Qt::Uninitialized);
    WriteUtf16Le(password, reinterpret_cast<uint8_t *>(bytes.data()));
    bytes.truncate(password.size());
    return bytes;
}

TRc2Key DeriveRc2Key(const QString &password, TKeyVariant variant)
{
    const TPasswordDigest digest(password);
    const TVariantKey key(digest, variant);
    TRc2Key result;
    // The copy is a plain QByteArray that outlives the self-wiping key; WipeBytes clears it once
    // the caller is done.
    result.Key = QByteArray(reinterpret_cast<const char *>(key.Data()), static_cast<qsizetype>(key.Size()));
    result.EffectiveBits = key.Bits();
    return result;
}

QByteArray EncryptContainerText(const QString &text, const QString &password)
{
    const qsizetype units = text.size();
    // The length field is a u16, so a longer text could not be recorded. The check also makes the
    // narrowing cast below exact.
    if (units > MaxContainerTextUnits) {
        throw TKestrovaError(TText::TooLargeToSave, {QString::number(units), QString::number(MaxContainerTextUnits)});
    }

    const size_t size = TextOffset + 2 * static_cast<size_t>(units);
    // One unit gives size 24 and padding 8, two units give size 26 and padding 6; both payloads
    // are 32 bytes. Padding is never zero, because the reader takes the last byte as its length.
    const size_t padding = BlockSize - size % BlockSize; // a whole block when already aligned
    TLockedBytes plain(size + padding);
    std::memcpy(plain.Data(), Marker.data(), Marker.size());
    qToLittleEndian<uint16_t>(static_cast<uint16_t>(units), plain.Data() + LengthOffset);
    qToLittleEndian<char16_t>(text.utf16(), units, plain.Data() + TextOffset);
    std::memset(plain.Data() + size, static_cast<int>(padding), padding);

    const TPasswordDigest digest(password);
    const TVariantKey key(digest, TKeyVariant::Default);
    const TRc2Cbc cipher(key);

    QByteArray file(ContainerHeaderSize + static_cast<qsizetype>(plain.Size()), Qt::Uninitialized);
    auto *out = reinterpret_cast<uint8_t *>(file.data());
    std::memcpy(out, Header.data(), Header.size());
    cipher.Encrypt(out + ContainerHeaderSize, plain.Data(), plain.Size());
    return file;
}

std::optional<QString> DecryptContainerText(const QByteArray &file, const QString &password)
{
    // The header is skipped by its length and not compared; the marker inside the payload decides
    // whether a key fits.
    if (file.size() < ContainerHeaderSize) {
        throw TKestrovaError(TText::LegacyTooShort,
                             {QString::number(file.size()), QString::number(ContainerHeaderSize)});
    }
    const auto *payload = reinterpret_cast<const uint8_t *>(file.constData()) + ContainerHeaderSize;
    const size_t payloadSize = static_cast<size_t>(file.size() - ContainerHeaderSize);
    // Saving never gives such a payload: even an empty text makes 24 bytes. Past this check TryKey
    // can count on whole blocks.
    if (payloadSize == 0 || payloadSize % BlockSize != 0) {
        return std::nullopt;
    }

    // One digest serves all three variants.
    const TPasswordDigest digest(password);
    for (const TKeyVariant variant : ReadVariants) {
        const TVariantKey key(digest, variant);
        const TRc2Cbc cipher(key);
        // An exception from TryKey ends the search, since it means that this variant matched the
        // marker.
        if (std::optional<QString> text = TryKey(cipher, payload, payloadSize)) {
            return text;
        }
    }
    return std::nullopt;
}

QByteArray Rc2CbcDecrypt(const QByteArray &cipherText, const TRc2Key &key)
{
    CheckRawArguments(cipherText, key);
    const TRc2Cbc cipher(reinterpret_cast<const uint8_t *>(key.Key.constData()), static_cast<size_t>(key.Key.size()),
                         key.EffectiveBits);
    // No padding is removed, so the output is as long as the input.
    QByteArray plain(cipherText.size(), Qt::Uninitialized);
    cipher.Decrypt(reinterpret_cast<uint8_t *>(plain.data()), reinterpret_cast<const uint8_t *>(cipherText.constData()),
                   static_cast<size_t>(plain.size()));
    return plain;
}

QByteArray Rc2CbcEncrypt(const QByteArray &plainText, const TRc2Key &key)
{
    CheckRawArguments(plainText, key);
    const TRc2Cbc cipher(reinterpret_cast<const uint8_t *>(key.Key.constData()), static_cast<size_t>(key.Key.size()),
                         key.EffectiveBits);
    QByteArray encrypted(plainText.size(), Qt::Uninitialized);
    cipher.Encrypt(reinterpret_cast<uint8_t *>(encrypted.data()),
                   reinterpret_cast<const uint8_t *>(plainText.constData()), static_cast<size_t>(encrypted.size()));
    return encrypted;
}

void WipeBytes(QByteArray &bytes)
{
    if (!bytes.isEmpty()) {
        // The non-const data() is what detaches a shared buffer; writing through constData() would
        // clear the other copies too.
        WipeMemory(bytes.data(), static_cast<size_t>(bytes.size()));
    }
}

void WipeString(QString &text)
{
    if (!text.isEmpty()) {
        WipeMemory(text.data(), static_cast<size_t>(text.size()) * sizeof(QChar));
    }
}
