// SPDX-License-Identifier: GPL-3.0-or-later
#include "StrongFormat.h"

#include "core/base/Errors.h"

#include <QThread>
#include <QtEndian>

#include <argon2.h>
#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Builds, checks, seals and opens strong files: a readable header followed by a body encrypted
// with XChaCha20-Poly1305, which also authenticates the header. Writing takes a header with salt,
// nonce and cost, derives the key from the password with Argon2id and seals the plaintext. Reading
// splits the file into head and body, checks the header and the size, and only then derives the
// key and decrypts the body in place. Version 1 bodies hold UTF-16LE text, version 2 bodies a
// packed payload. Damaged structure throws, while a failed tag check gives std::nullopt.
constexpr char Magic[8] = {'K', 'E', 'S', 'T', 'R', 'O', 'V', 'A'};
// Bytes 0 to 23 have the same layout in both versions. Version 1 goes on with the salt at 24 and
// the nonce at 40, and ends at 64.
constexpr qsizetype VersionOffset = 8;
constexpr qsizetype KdfOffset = 10;
constexpr qsizetype OpsOffset = 12;
constexpr qsizetype MemOffset = 16;
constexpr qsizetype SaltOffset = 24;
constexpr qsizetype NonceOffset = 40;
// Version 2.
constexpr qsizetype LanesOffset = 24;
// The u32 lanes field at 24 pushes the salt and the nonce 4 bytes further than in version 1. The
// nonce ends at 68, the UUID at 84, and the u32 slot length at 88, where the slots begin.
constexpr qsizetype SaltOffset2 = 28;
constexpr qsizetype NonceOffset2 = 44;
constexpr qsizetype VaultUuidOffset = 68;
constexpr qsizetype KeySlotsLengthOffset = 84;

// These checks tie the offsets and the format's constants to each other and to libsodium's sizes.
// A mismatch stops the build instead of shifting fields in files.
static_assert(NonceOffset + 24 == StrongHeaderSize);
static_assert(KeySlotsLengthOffset + 4 == StrongHeaderV2FixedSize);
static_assert(crypto_pwhash_ALG_ARGON2ID13 == StrongKdfArgon2id);
static_assert(crypto_pwhash_SALTBYTES == 16);
static_assert(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES == 24);
static_assert(crypto_aead_xchacha20poly1305_ietf_ABYTES == StrongTagSize);
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == StrongKeySize);
static_assert(MinKdfParams.OpsLimit >= crypto_pwhash_argon2id_OPSLIMIT_MIN);
static_assert(MinKdfParams.MemLimit >= crypto_pwhash_argon2id_MEMLIMIT_MIN);

// The overall size limit must leave room for the longest version 1 text, at two bytes a unit.
static_assert(MaxStrongFileSize >= StrongHeaderSize + 2 * MaxStrongTextUnits + StrongTagSize);

// Throws the general damage error with the specific reason nested inside it. As it never returns,
// callers can use it as a guard and go on below with the condition settled.
[[noreturn]] void FailDamaged(TText why, const QStringList &args = {})
{
    throw TKestrovaError(TText::StrongDamaged, {}, TKestrovaError(why, args));
}

const unsigned char *Bytes(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

void CheckFileSize(const TStrongHeader &header, int64_t fileSize)
{
    // The limit depends on the version and the header's size, so this can run only after the
    // header has been read.
    if (fileSize > StrongFileSizeLimit(header)) {
        FailDamaged(TText::StrongTooLong, {QString::number(fileSize), QString::number(MaxStrongTextUnits)});
    }
}

// The header of a file read as head and a body of bodySize bytes. Throws when
// the header cannot be read, head holds more than the header, or the file is
// larger than any strong file of its version.
TStrongHeader CheckedHeader(const QByteArray &head, std::size_t bodySize)
{
    const TStrongHeader header = ReadStrongHeader(head);
    // ReadStrongHeader accepts bytes after the header and has already thrown for a head that is
    // too short, so this catches one that is too long.
    if (head.size() != header.Size())
        FailDamaged(TText::StrongEndsInHeader, {QString::number(head.size()), QString::number(header.Size())});
    CheckFileSize(header, head.size() + static_cast<int64_t>(bodySize));
    return header;
}

// Checks the entries of a key slot area: each a u16 type, a u16 flags, a u32
// length and that many bytes, filling the area exactly. This version knows
// no type: an entry marked critical is refused, any other is skipped.
void CheckKeySlots(QByteArrayView area)
{
    const auto *in = reinterpret_cast<const unsigned char *>(area.data());
    qsizetype at = 0;
    while (at < area.size()) {
        // Fewer bytes left than an entry head, so the fields below could not be read inside the
        // area.
        if (area.size() - at < StrongKeySlotEntryHead)
            FailDamaged(TText::StrongKeySlotsDamaged, {QString::number(at)});
        const auto type = qFromLittleEndian<uint16_t>(in + at);
        const auto flags = qFromLittleEndian<uint16_t>(in + at + 2);
        const auto length = qFromLittleEndian<uint32_t>(in + at + 4);
        at += StrongKeySlotEntryHead;
        // The comparison is made in 64 bits against what is left, so a huge length cannot wrap. In
        // a 20-byte area an entry at 0 may have a length of up to 12; 13 throws. The message
        // subtracts the head again to name where the entry starts.
        if (length > static_cast<uint64_t>(area.size() - at))
            FailDamaged(TText::StrongKeySlotsDamaged, {QString::number(at - StrongKeySlotEntryHead)});
        // Tested after the length, so an entry that overruns the area is reported as damage,
        // whatever its flags say.
        if (flags & StrongCriticalFlag)
            throw TKestrovaError(TText::StrongNeedsNewerKeySlot, {QString::number(type)});
        at += static_cast<qsizetype>(length);
    }
}

} // namespace

int64_t StrongFileSizeLimit(const TStrongHeader &header)
{
    // Version 1 has a fixed limit. The version 2 limit below grows with the header, so key slots
    // take nothing from the payload's allowance.
    if (header.Version == StrongFormatVersion1)
        return StrongHeaderSize + 2 * int64_t(MaxStrongTextUnits) + StrongTagSize;
    return header.Size() + MaxStrongPackedSize + StrongTagSize;
}

TKdfParams NewVaultKdfParams()
{
    TKdfParams params = DefaultKdfParams;
    // Each lane runs on a thread of its own, so a machine with fewer threads than the default has
    // lanes gets as many lanes as threads, and at least one.
    params.Lanes = static_cast<uint32_t>(std::clamp(QThread::idealThreadCount(), 1, int(DefaultKdfParams.Lanes)));
    return params;
}

qsizetype TStrongHeader::Size() const
{
    // KeySlots does not count for version 1, and WriteStrongHeader leaves it out there too, so the
    // size matches the bytes written.
    return Version == StrongFormatVersion1 ? StrongHeaderSize : StrongHeaderV2FixedSize + KeySlots.size();
}

// Tells how many bytes the head takes, as far as the prefix can show. For version 2 a prefix under
// 88 bytes gives 88, and from 88 bytes on the slot area is added, so a caller with a short prefix
// can read more and ask again. It never throws: anything unrecognized gets the version 1 size and
// is left for ReadStrongHeader to refuse.
qsizetype StrongHeadLength(QByteArrayView prefix)
{
    if (prefix.size() < VersionOffset + 2 || std::memcmp(prefix.data(), Magic, sizeof Magic) != 0)
        return StrongHeaderSize;
    const auto *in = reinterpret_cast<const unsigned char *>(prefix.data());
    if (qFromLittleEndian<uint16_t>(in + VersionOffset) != StrongFormatVersion)
        return StrongHeaderSize;
    if (prefix.size() < StrongHeaderV2FixedSize)
        return StrongHeaderV2FixedSize;
    const auto slotBytes = qFromLittleEndian<uint32_t>(in + KeySlotsLengthOffset);
    // The length is still unchecked here, so it is capped. ReadStrongHeader sees the original
    // value in the field and throws when it is over the limit.
    return StrongHeaderV2FixedSize + static_cast<qsizetype>(std::min<uint32_t>(slotBytes, MaxStrongKeySlotArea));
}

void CheckStrongTextSize(QStringView text)
{
    // A text of exactly the maximum passes.
    if (text.size() > MaxStrongTextUnits)
        throw TKestrovaError(TText::TooLargeToSave,
                             {QString::number(text.size()), QString::number(MaxStrongTextUnits)});
}

bool IsStrongFile(const QByteArray &file)
{
    // The size comes first, so the comparison stays inside a file shorter than the signature.
    return file.size() >= qsizetype(sizeof Magic) && std::memcmp(file.constData(), Magic, sizeof Magic) == 0;
}

void CheckKdfParams(const TKdfParams &params)
{
    // The conditions stop at the first failure, so the product is computed only when both factors
    // are within their own bounds. The memory must be whole KiB because the Argon2 library counts
    // in that unit, and the division in DeriveStrongKey must lose nothing.
    const bool inBounds = params.OpsLimit >= MinKdfParams.OpsLimit && params.OpsLimit <= MaxKdfParams.OpsLimit &&
                          params.MemLimit >= MinKdfParams.MemLimit && params.MemLimit <= MaxKdfParams.MemLimit &&
                          params.MemLimit % KiB == 0 && params.OpsLimit * params.MemLimit <= MaxKdfWork;
    // The lanes are judged only when the other values hold, so each error names the values that
    // caused it. Argon2 needs 8 KiB for each lane: 4 lanes need at least 32 KiB.
    if (inBounds &&
        (params.Lanes < 1 || params.Lanes > MaxKdfParams.Lanes || params.MemLimit < 8 * KiB * params.Lanes)) {
        throw TKestrovaError(TText::StrongLanesBounds,
                             {QString::number(params.Lanes), QString::number(MaxKdfParams.Lanes),
                              QString::number(params.MemLimit / KiB)});
    }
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
    // Ten bytes are enough to read the version; how much more is needed depends on it.
    if (file.size() < VersionOffset + 2)
        FailDamaged(TText::StrongEndsInHeader, {QString::number(file.size()), QString::number(StrongHeaderSize)});
    const unsigned char *in = Bytes(file);
    TStrongHeader header;
    header.Version = qFromLittleEndian<uint16_t>(in + VersionOffset);
    // Refused before any further size check, since the header length of an unknown version is not
    // known here.
    if (header.Version != StrongFormatVersion && header.Version != StrongFormatVersion1) {
        throw TKestrovaError(TText::StrongNewerVersion,
                             {QString::number(header.Version), QString::number(StrongFormatVersion)});
    }
    const qsizetype fixedSize = header.Version == StrongFormatVersion1 ? StrongHeaderSize : StrongHeaderV2FixedSize;
    if (file.size() < fixedSize)
        FailDamaged(TText::StrongEndsInHeader, {QString::number(file.size()), QString::number(fixedSize)});
    header.Kdf = qFromLittleEndian<uint16_t>(in + KdfOffset);
    if (header.Kdf != StrongKdfArgon2id)
        FailDamaged(TText::StrongUnknownKdfIn, {QString::number(header.Kdf)});
    header.Params.OpsLimit = qFromLittleEndian<uint32_t>(in + OpsOffset);
    header.Params.MemLimit = qFromLittleEndian<uint64_t>(in + MemOffset);
    if (header.Version == StrongFormatVersion1) {
        // Version 1 has no lanes field. Its keys come from libsodium's crypto_pwhash, which works
        // with one lane.
        header.Params.Lanes = 1;
        // The cost comes from the file, so it is checked here before a key derivation can spend
        // that much memory or time on it.
        CheckKdfParams(header.Params);
        std::memcpy(header.Salt.data(), in + SaltOffset, header.Salt.size());
        std::memcpy(header.Nonce.data(), in + NonceOffset, header.Nonce.size());
        return header;
    }
    header.Params.Lanes = qFromLittleEndian<uint32_t>(in + LanesOffset);
    CheckKdfParams(header.Params);
    std::memcpy(header.Salt.data(), in + SaltOffset2, header.Salt.size());
    std::memcpy(header.Nonce.data(), in + NonceOffset2, header.Nonce.size());
    std::memcpy(header.VaultUuid.data(), in + VaultUuidOffset, header.VaultUuid.size());
    const auto slotBytes = qFromLittleEndian<uint32_t>(in + KeySlotsLengthOffset);
    // Checked before the length is used, so the size computed below stays small. With 20 slot
    // bytes the file must hold at least 108.
    if (slotBytes > MaxStrongKeySlotArea)
        FailDamaged(TText::StrongKeySlotsTooLong, {QString::number(slotBytes), QString::number(MaxStrongKeySlotArea)});
    const qsizetype size = StrongHeaderV2FixedSize + static_cast<qsizetype>(slotBytes);
    if (file.size() < size)
        FailDamaged(TText::StrongEndsInHeader, {QString::number(file.size()), QString::number(size)});
    // Bytes after the slot area are left alone, so a whole file can be passed as well as just its
    // head.
    header.KeySlots = file.sliced(StrongHeaderV2FixedSize, slotBytes);
    CheckKeySlots(header.KeySlots);
    return header;
}

QByteArray WriteStrongHeader(const TStrongHeader &header)
{
    // The buffer starts uninitialized, and the fields below cover it without a gap in both
    // versions. A new field has to keep it so, or stray memory would end up in the file.
    QByteArray bytes(header.Size(), Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(bytes.data());
    std::memcpy(out, Magic, sizeof Magic);
    qToLittleEndian<uint16_t>(header.Version, out + VersionOffset);
    qToLittleEndian<uint16_t>(header.Kdf, out + KdfOffset);
    qToLittleEndian<uint32_t>(header.Params.OpsLimit, out + OpsOffset);
    qToLittleEndian<uint64_t>(header.Params.MemLimit, out + MemOffset);
    if (header.Version == StrongFormatVersion1) {
        std::memcpy(out + SaltOffset, header.Salt.data(), header.Salt.size());
        std::memcpy(out + NonceOffset, header.Nonce.data(), header.Nonce.size());
        return bytes;
    }
    qToLittleEndian<uint32_t>(header.Params.Lanes, out + LanesOffset);
    std::memcpy(out + SaltOffset2, header.Salt.data(), header.Salt.size());
    std::memcpy(out + NonceOffset2, header.Nonce.data(), header.Nonce.size());
    std::memcpy(out + VaultUuidOffset, header.VaultUuid.data(), header.VaultUuid.size());
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(header.KeySlots.size()), out + KeySlotsLengthOffset);
    if (!header.KeySlots.isEmpty())
        std::memcpy(out + StrongHeaderV2FixedSize, header.KeySlots.constData(), header.KeySlots.size());
    return bytes;
}

TStrongHeader NewStrongHeader(const TKdfParams &params)
{
    // libsodium must be initialized before its random source is used.
    EnsureSodium();
    TStrongHeader header;
    header.Params = params;
    randombytes_buf(header.Salt.data(), header.Salt.size());
    // A nonce must not serve two different plaintexts under one key, as that would reveal how they
    // relate. Sealing again with the same key therefore needs a new nonce.
    randombytes_buf(header.Nonce.data(), header.Nonce.size());
    return header;
}

TLockedBytes DeriveStrongKey(const TSecret &password, const TStrongHeader &header)
{
    if (header.Kdf != StrongKdfArgon2id)
        throw TKestrovaError(TText::StrongUnknownKdf, {QString::number(header.Kdf)});
    // Checked again because a header can also be built in memory without passing through
    // ReadStrongHeader.
    CheckKdfParams(header.Params);
    TLockedBytes key(StrongKeySize);
    // The password is handed over whole: every byte of its UTF-8 form counts.
    const char *passwordBytes = password.IsEmpty() ? "" : reinterpret_cast<const char *>(password.Data());
    // libsodium takes the memory in bytes, the Argon2 library in KiB: 256 MiB is 268435456 in the
    // first call and 262144 in the second.
    if (header.Version == StrongFormatVersion1) {
        if (crypto_pwhash(key.Data(), key.Size(), passwordBytes, password.Size(), header.Salt.data(),
                          header.Params.OpsLimit, static_cast<size_t>(header.Params.MemLimit),
                          crypto_pwhash_ALG_ARGON2ID13) != 0) {
            throw TKestrovaError(TText::StrongNoMemory, {QString::number(header.Params.MemLimit / KiB)});
        }
        return key;
    }
    // Argon2id version 1.3 with the header's lanes, each on a thread of its
    // own. With one lane it gives the key libsodium gives.
    const int result = argon2id_hash_raw(header.Params.OpsLimit, static_cast<uint32_t>(header.Params.MemLimit / KiB),
                                         header.Params.Lanes, passwordBytes, password.Size(), header.Salt.data(),
                                         header.Salt.size(), key.Data(), key.Size());
    // Threads that cannot be started are reported like memory that cannot be had: in both cases
    // the machine lacks the resources for this cost.
    if (result == ARGON2_MEMORY_ALLOCATION_ERROR || result == ARGON2_THREAD_FAIL)
        throw TKestrovaError(TText::StrongNoMemory, {QString::number(header.Params.MemLimit / KiB)});
    if (result != ARGON2_OK)
        throw TKestrovaError(TText::StrongKdfFailed, {QString::fromLatin1(argon2_error_message(result))});
    return key;
}

QByteArray EncryptStrongText(QStringView text, const TSecret &password, const TStrongHeader &header)
{
    // The size is checked before the costly key derivation.
    CheckStrongTextSize(text);
    // Goes on to the overload that takes a ready key, which checks the size again because it can
    // be called directly.
    return EncryptStrongText(text, DeriveStrongKey(password, header), header);
}

namespace {

// The whole file: the header, then plain (size bytes) sealed under key with
// the header as associated data.
QByteArray SealStrong(const unsigned char *plain, std::size_t plainSize, const TLockedBytes &key,
                      const TStrongHeader &header)
{
    // The same bytes go into the file and into the tag as associated data, so a later change to
    // any header byte makes decryption fail.
    const QByteArray head = WriteStrongHeader(header);
    QByteArray file(head.size() + static_cast<qsizetype>(plainSize) + StrongTagSize, Qt::Uninitialized);
    std::memcpy(file.data(), head.constData(), static_cast<std::size_t>(head.size()));
    // The ciphertext and its tag fill exactly the space after the header. In version 1 a text of
    // 10 units gives 64 + 20 + 16 = 100 bytes.
    auto *out = reinterpret_cast<unsigned char *>(file.data()) + head.size();
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out, &written, plain, plainSize, Bytes(head),
                                               static_cast<unsigned long long>(head.size()), nullptr,
                                               header.Nonce.data(), key.Data());
    return file;
}

} // namespace

QByteArray EncryptStrongText(QStringView text, const TLockedBytes &key, const TStrongHeader &header)
{
    CheckStrongTextSize(text);
    // Decryption tells text from packed payload by the version alone, so text must go out as
    // version 1. The key size matters because the cipher gets a bare pointer and reads a fixed
    // number of bytes.
    if (header.Version != StrongFormatVersion1 || key.Size() != StrongKeySize)
        throw TKestrovaError(TText::StrongWriteParams,
                             {QString::number(StrongFormatVersion1), QString::number(StrongKeySize)});
    const auto plainSize = static_cast<size_t>(text.size()) * 2;

    // The plaintext is the text in UTF-16LE: on a little-endian host the
    // string's own memory, elsewhere a locked copy in that order.
    TLockedBytes swapped;
    const unsigned char *plain = reinterpret_cast<const unsigned char *>(text.utf16());
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
        // The buffer is declared outside this branch, so it is still alive when SealStrong reads
        // through plain.
        swapped = TLockedBytes(plainSize);
        qToLittleEndian<char16_t>(text.utf16(), text.size(), swapped.Data());
        plain = swapped.Data();
    }
    return SealStrong(plain, plainSize, key, header);
}

QByteArray EncryptStrongPayload(const TLockedBytes &packed, const TLockedBytes &key, const TStrongHeader &header)
{
    // The counterpart for packed payloads, bound to the newer version. The bytes are sealed as
    // they come, with no byte order step.
    if (header.Version != StrongFormatVersion || key.Size() != StrongKeySize)
        throw TKestrovaError(TText::StrongWriteParams,
                             {QString::number(StrongFormatVersion), QString::number(StrongKeySize)});
    return SealStrong(packed.Data(), packed.Size(), key, header);
}

QByteArray StrongFileHead(const QByteArray &file)
{
    // A file that ends inside its header gives what there is, and CheckedHeader then throws for
    // it.
    return file.first(std::min(file.size(), StrongHeadLength(file)));
}

TLockedBytes StrongFileBody(const QByteArray &file)
{
    // Computed just as in StrongFileHead, so the head and the body together make up the whole file
    // without overlap.
    const qsizetype headSize = std::min(file.size(), StrongHeadLength(file));
    const qsizetype size = file.size() - headSize;
    // The memory needs no clearing first, as the copy below fills all of it.
    TLockedBytes body = TLockedBytes::Unfilled(static_cast<std::size_t>(size));
    if (size > 0)
        std::memcpy(body.Data(), file.constData() + headSize, static_cast<std::size_t>(size));
    return body;
}

std::optional<TLockedBytes> DecryptStrongText(const QByteArray &file, const TSecret &password)
{
    const QByteArray head = StrongFileHead(file);
    // The header and the size are checked before anything is copied.
    CheckedHeader(head, static_cast<std::size_t>(file.size() - head.size()));
    // The overload for a separate head and body repeats the header check, because callers can
    // enter there directly.
    return DecryptStrongText(head, StrongFileBody(file), password);
}

// For a caller that already holds the derived key, so the costly derivation is skipped.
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
    // The body is handed on without a copy, and its buffer becomes the plaintext. The derived key
    // is a temporary that lives until the call returns.
    return DecryptStrongText(head, std::move(body), DeriveStrongKey(password, header));
}

std::optional<TLockedBytes> DecryptStrongText(const QByteArray &head, TLockedBytes body, const TLockedBytes &key)
{
    const TStrongHeader header = CheckedHeader(head, body.Size());
    // A key of the wrong size is answered like a wrong key, before the cipher can read past its
    // end.
    if (body.Size() < StrongTagSize || key.Size() != StrongKeySize)
        return std::nullopt;

    unsigned long long plainSize = 0;
    // In place (libsodium allows the text and the ciphertext to be the same
    // bytes). The tag is checked before anything is decrypted; a failed check
    // leaves zeros and no plaintext behind.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(body.Data(), &plainSize, nullptr, body.Data(), body.Size(),
                                                   Bytes(head), static_cast<unsigned long long>(head.size()),
                                                   header.Nonce.data(), key.Data()) != 0) {
        // A wrong password, a changed header and a changed body all end here and cannot be told
        // apart, since one tag covers them all.
        return std::nullopt;
    }
    // The tag is no part of the text.
    body.Truncate(static_cast<std::size_t>(plainSize));
    // A packed payload goes back as raw bytes; the checks below concern text alone. For version 1,
    // a body of 36 bytes leaves 20, which are 10 units.
    if (header.Version != StrongFormatVersion1)
        return body;
    // Only a writer that had the key can have sealed an odd number of bytes.
    if (plainSize % 2 != 0)
        FailDamaged(TText::StrongOddText);
    // Brings the units into the host's order, so that TextOf can view the same bytes as char16_t
    // without a copy.
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        qFromLittleEndian<char16_t>(body.Data(), static_cast<qsizetype>(plainSize / 2), body.Data());
    return body;
}

QStringView TextOf(const TLockedBytes &text)
{
    if (text.IsEmpty())
        return QStringView();
    // The view owns nothing and is valid only as long as the buffer is alive and unchanged. Two
    // bytes make one unit, so 20 bytes give a view of 10.
    return QStringView(reinterpret_cast<const char16_t *>(text.Data()), static_cast<qsizetype>(text.Size() / 2));
}
