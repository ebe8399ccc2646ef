// SPDX-License-Identifier: GPL-3.0-or-later
#include "StrongFormat.h"

#include "core/base/Errors.h"

#include <QtEndian>

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr char Magic[8] = {'K', 'E', 'S', 'T', 'R', 'O', 'V', 'A'};
constexpr qsizetype VersionOffset = 8;
constexpr qsizetype KdfOffset = 10;
constexpr qsizetype OpsOffset = 12;
constexpr qsizetype MemOffset = 16;
constexpr qsizetype SaltOffset = 24;
constexpr qsizetype NonceOffset = 40;

static_assert(NonceOffset + 24 == StrongHeaderSize);
static_assert(crypto_pwhash_ALG_ARGON2ID13 == StrongKdfArgon2id);
static_assert(crypto_pwhash_SALTBYTES == 16);
static_assert(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES == 24);
static_assert(crypto_aead_xchacha20poly1305_ietf_ABYTES == StrongTagSize);
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == StrongKeySize);
static_assert(MinKdfParams.OpsLimit >= crypto_pwhash_argon2id_OPSLIMIT_MIN);
static_assert(MinKdfParams.MemLimit >= crypto_pwhash_argon2id_MEMLIMIT_MIN);

constexpr qsizetype MaxStrongFileSize = StrongHeaderSize + 2 * MaxStrongTextUnits + StrongTagSize;

[[noreturn]] void FailDamaged(TText why, const QStringList &args = {})
{
    throw TKestrovaError(TText::StrongDamaged, {}, TKestrovaError(why, args));
}

const unsigned char *Bytes(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

void CheckFileSize(int64_t fileSize)
{
    if (fileSize > MaxStrongFileSize) {
        FailDamaged(TText::StrongTooLong, {QString::number(fileSize), QString::number(MaxStrongTextUnits)});
    }
}

// The header of a file read as head and a body of bodySize bytes. Throws when
// the header cannot be read or the file is larger than any strong file.
TStrongHeader CheckedHeader(const QByteArray &head, std::size_t bodySize)
{
    const TStrongHeader header = ReadStrongHeader(head);
    CheckFileSize(head.size() + static_cast<int64_t>(bodySize));
    return header;
}

} // namespace

void CheckStrongTextSize(QStringView text)
{
    if (text.size() > MaxStrongTextUnits)
        throw TKestrovaError(TText::TooLargeToSave,
                             {QString::number(text.size()), QString::number(MaxStrongTextUnits)});
}

bool IsStrongFile(const QByteArray &file)
{
    return file.size() >= qsizetype(sizeof Magic) && std::memcmp(file.constData(), Magic, sizeof Magic) == 0;
}

void CheckKdfParams(const TKdfParams &params)
{
    const bool inBounds = params.OpsLimit >= MinKdfParams.OpsLimit && params.OpsLimit <= MaxKdfParams.OpsLimit &&
                          params.MemLimit >= MinKdfParams.MemLimit && params.MemLimit <= MaxKdfParams.MemLimit &&
                          params.MemLimit % KiB == 0 && params.OpsLimit * params.MemLimit <= MaxKdfWork;
    if (!inBounds) {
        throw TKestrovaError(TText::StrongKdfBounds,
                             {QString::number(params.OpsLimit), QString::number(params.MemLimit / KiB),
                              QString::number(MaxKdfParams.OpsLimit), QString::number(MaxKdfParams.MemLimit / GiB),
                              QString::number(MaxKdfWork / GiB)});
    }
}

TStrongHeader ReadStrongHeader(const QByteArray &file)
{
    if (!IsStrongFile(file))
        FailDamaged(TText::StrongNoSignature);
    if (file.size() < StrongHeaderSize)
        FailDamaged(TText::StrongEndsInHeader, {QString::number(file.size()), QString::number(StrongHeaderSize)});
    const unsigned char *in = Bytes(file);
    TStrongHeader header;
    header.Version = qFromLittleEndian<uint16_t>(in + VersionOffset);
    if (header.Version != StrongFormatVersion) {
        throw TKestrovaError(TText::StrongNewerVersion,
                             {QString::number(header.Version), QString::number(StrongFormatVersion)});
    }
    header.Kdf = qFromLittleEndian<uint16_t>(in + KdfOffset);
    if (header.Kdf != StrongKdfArgon2id)
        FailDamaged(TText::StrongUnknownKdfIn, {QString::number(header.Kdf)});
    header.Params.OpsLimit = qFromLittleEndian<uint32_t>(in + OpsOffset);
    header.Params.MemLimit = qFromLittleEndian<uint64_t>(in + MemOffset);
    CheckKdfParams(header.Params);
    std::memcpy(header.Salt.data(), in + SaltOffset, header.Salt.size());
    std::memcpy(header.Nonce.data(), in + NonceOffset, header.Nonce.size());
    return header;
}

QByteArray WriteStrongHeader(const TStrongHeader &header)
{
    QByteArray bytes(StrongHeaderSize, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(bytes.data());
    std::memcpy(out, Magic, sizeof Magic);
    qToLittleEndian<uint16_t>(header.Version, out + VersionOffset);
    qToLittleEndian<uint16_t>(header.Kdf, out + KdfOffset);
    qToLittleEndian<uint32_t>(header.Params.OpsLimit, out + OpsOffset);
    qToLittleEndian<uint64_t>(header.Params.MemLimit, out + MemOffset);
    std::memcpy(out + SaltOffset, header.Salt.data(), header.Salt.size());
    std::memcpy(out + NonceOffset, header.Nonce.data(), header.Nonce.size());
    return bytes;
}

TStrongHeader NewStrongHeader(const TKdfParams &params)
{
    EnsureSodium();
    TStrongHeader header;
    header.Params = params;
    randombytes_buf(header.Salt.data(), header.Salt.size());
    randombytes_buf(header.Nonce.data(), header.Nonce.size());
    return header;
}

TLockedBytes DeriveStrongKey(const TSecret &password, const TStrongHeader &header)
{
    if (header.Kdf != StrongKdfArgon2id)
        throw TKestrovaError(TText::StrongUnknownKdf, {QString::number(header.Kdf)});
    CheckKdfParams(header.Params);
    TLockedBytes key(StrongKeySize);
    // The password is handed over whole: every byte of its UTF-8 form counts.
    const char *passwordBytes = password.IsEmpty() ? "" : reinterpret_cast<const char *>(password.Data());
    if (crypto_pwhash(key.Data(), key.Size(), passwordBytes, password.Size(), header.Salt.data(),
                      header.Params.OpsLimit, static_cast<size_t>(header.Params.MemLimit),
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw TKestrovaError(TText::StrongNoMemory, {QString::number(header.Params.MemLimit / KiB)});
    }
    return key;
}

QByteArray EncryptStrongText(QStringView text, const TSecret &password, const TStrongHeader &header)
{
    // The size is checked before the costly key derivation.
    CheckStrongTextSize(text);
    return EncryptStrongText(text, DeriveStrongKey(password, header), header);
}

QByteArray EncryptStrongText(QStringView text, const TLockedBytes &key, const TStrongHeader &header)
{
    CheckStrongTextSize(text);
    if (header.Version != StrongFormatVersion || key.Size() != StrongKeySize)
        throw TKestrovaError(TText::StrongWriteParams,
                             {QString::number(StrongFormatVersion), QString::number(StrongKeySize)});
    const QByteArray head = WriteStrongHeader(header);
    const auto plainSize = static_cast<size_t>(text.size()) * 2;

    // The plaintext is the text in UTF-16LE: on a little-endian host the
    // string's own memory, elsewhere a locked copy in that order.
    TLockedBytes swapped;
    const unsigned char *plain = reinterpret_cast<const unsigned char *>(text.utf16());
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
        swapped = TLockedBytes(plainSize);
        qToLittleEndian<char16_t>(text.utf16(), text.size(), swapped.Data());
        plain = swapped.Data();
    }

    QByteArray file(StrongHeaderSize + static_cast<qsizetype>(plainSize) + StrongTagSize, Qt::Uninitialized);
    std::memcpy(file.data(), head.constData(), StrongHeaderSize);
    auto *out = reinterpret_cast<unsigned char *>(file.data()) + StrongHeaderSize;
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out, &written, plain, plainSize, Bytes(head), StrongHeaderSize, nullptr,
                                               header.Nonce.data(), key.Data());
    return file;
}

QByteArray StrongFileHead(const QByteArray &file)
{
    return file.first(std::min(file.size(), StrongHeaderSize));
}

TLockedBytes StrongFileBody(const QByteArray &file)
{
    const qsizetype size = std::max<qsizetype>(file.size() - StrongHeaderSize, 0);
    TLockedBytes body = TLockedBytes::Unfilled(static_cast<std::size_t>(size));
    if (size > 0)
        std::memcpy(body.Data(), file.constData() + StrongHeaderSize, static_cast<std::size_t>(size));
    return body;
}

std::optional<TLockedBytes> DecryptStrongText(const QByteArray &file, const TSecret &password)
{
    const QByteArray head = StrongFileHead(file);
    // The header and the size are checked before anything is copied.
    CheckedHeader(head, static_cast<std::size_t>(file.size() - head.size()));
    return DecryptStrongText(head, StrongFileBody(file), password);
}

std::optional<TLockedBytes> DecryptStrongText(const QByteArray &file, const TLockedBytes &key)
{
    const QByteArray head = StrongFileHead(file);
    CheckedHeader(head, static_cast<std::size_t>(file.size() - head.size()));
    return DecryptStrongText(head, StrongFileBody(file), key);
}

std::optional<TLockedBytes> DecryptStrongText(const QByteArray &head, TLockedBytes body, const TSecret &password)
{
    const TStrongHeader header = CheckedHeader(head, body.Size());
    // A file too short for the tag fails without the costly key derivation.
    if (body.Size() < StrongTagSize)
        return std::nullopt;
    return DecryptStrongText(head, std::move(body), DeriveStrongKey(password, header));
}

std::optional<TLockedBytes> DecryptStrongText(const QByteArray &head, TLockedBytes body, const TLockedBytes &key)
{
    const TStrongHeader header = CheckedHeader(head, body.Size());
    if (body.Size() < StrongTagSize || key.Size() != StrongKeySize)
        return std::nullopt;

    unsigned long long plainSize = 0;
    // In place (libsodium allows the text and the ciphertext to be the same
    // bytes). The tag is checked before anything is decrypted; a failed check
    // leaves zeros and no plaintext behind.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(body.Data(), &plainSize, nullptr, body.Data(), body.Size(),
                                                   Bytes(head), StrongHeaderSize, header.Nonce.data(),
                                                   key.Data()) != 0) {
        return std::nullopt;
    }
    // The tag is no part of the text.
    body.Truncate(static_cast<std::size_t>(plainSize));
    // Only a writer that had the key can have sealed an odd number of bytes.
    if (plainSize % 2 != 0)
        FailDamaged(TText::StrongOddText);
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        qFromLittleEndian<char16_t>(body.Data(), static_cast<qsizetype>(plainSize / 2), body.Data());
    return body;
}

QStringView TextOf(const TLockedBytes &text)
{
    if (text.IsEmpty())
        return QStringView();
    return QStringView(reinterpret_cast<const char16_t *>(text.Data()), static_cast<qsizetype>(text.Size() / 2));
}
