// SPDX-License-Identifier: GPL-3.0-or-later
// The reader behind the decryption: the fuzzer writes the plaintext that a
// file carries under a known key, so the marker, the length field and the text
// are reached in every key variant of the compatible format and in the strong
// format without guessing a key. Byte 0 picks the format (0 default key, 1 the
// 40-bit provider's, 2 the old 40-bit one, 3 strong version 1, 4 strong
// version 2 with the rest as the blocks that the harness packs with zstd, 5
// strong version 2 with the rest as the packed payload); for a compatible file
// bit 0 of byte 1 has the harness put the marker first, and bit 1 leaves the
// padding to the fuzzer (the plaintext is cut to whole blocks). The rest is the
// plaintext. A failed load leaves the caller's container and metadata
// untouched, and a container read is written and read back unchanged, with
// its metadata.

#include "FuzzCommon.h"

#include "core/format/LegacyCipher.h"
#include "core/format/StrongFormat.h"

#include <QtEndian>

#include <sodium.h>
#include <zstd.h>

#include <cstring>

namespace {

const QString PasswordText = QStringLiteral("Secret2024!");

const TSecret &Password()
{
    static const TSecret password(PasswordText);
    return password;
}

QByteArray CompatibleFile(TKeyVariant variant, QByteArray plain, bool ownPadding, bool marker)
{
    if (marker)
        plain.prepend(QByteArray("K\0E\0S\0T\0R\0O\0V\0A\0"
                                 "1\0"
                                 "8\0",
                                 20));
    if (ownPadding) {
        plain.truncate(plain.size() / 8 * 8);
    } else {
        const int pad = 8 - int(plain.size() % 8);
        plain.append(QByteArray(pad, char(pad)));
    }
    QByteArray file("K\0V\0F\0"
                    "0\0"
                    "1\0"
                    "0\0"
                    "0\0"
                    "0\0",
                    ContainerHeaderSize);
    if (!plain.isEmpty())
        file += Rc2CbcEncrypt(plain, DeriveRc2Key(PasswordText, variant));
    return file;
}

// The blocks packed as a writer packs them: the declared size, one zstd frame.
QByteArray Packed(const QByteArray &blocks)
{
    QByteArray packed(8 + qsizetype(ZSTD_compressBound(size_t(blocks.size()))), Qt::Uninitialized);
    qToLittleEndian<uint64_t>(uint64_t(blocks.size()), packed.data());
    const size_t frame =
        ZSTD_compress(packed.data() + 8, size_t(packed.size() - 8), blocks.constData(), size_t(blocks.size()), 1);
    if (ZSTD_isError(frame))
        Fuzz::Fail("zstd cannot pack the blocks");
    packed.truncate(8 + qsizetype(frame));
    return packed;
}

QByteArray StrongFile(const QByteArray &plain, uint16_t version)
{
    // One key for the whole run: Argon2id is the slow part. With one lane
    // both versions derive the same key.
    static const TLockedBytes key = [] {
        TStrongHeader h;
        h.Params = MinKdfParams;
        return DeriveStrongKey(Password(), h);
    }();
    TStrongHeader header;
    header.Params = MinKdfParams;
    header.Version = version;
    const QByteArray head = WriteStrongHeader(header);
    QByteArray file = head + QByteArray(plain.size() + StrongTagSize, Qt::Uninitialized);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char *>(file.data()) + head.size(), &written,
                                               reinterpret_cast<const unsigned char *>(plain.constData()),
                                               size_t(plain.size()),
                                               reinterpret_cast<const unsigned char *>(head.constData()),
                                               size_t(head.size()), nullptr, header.Nonce.data(), key.Data());
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int kind = data[0] % 6;
    const bool marker = data[1] & 1;
    const bool ownPadding = data[1] & 2;
    const QByteArray plain(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    QByteArray file;
    if (kind == 3)
        file = StrongFile(plain, StrongFormatVersion1);
    else if (kind == 4)
        file = StrongFile(Packed(plain), StrongFormatVersion);
    else if (kind == 5)
        file = StrongFile(plain, StrongFormatVersion);
    else
        file = CompatibleFile(TKeyVariant(kind), plain, ownPadding, marker);
    TCont cont;
    TVaultMeta meta;
    TFileFormat format;
    if (Fuzz::Load(file, Password(), cont, format, &meta))
        Fuzz::CheckFileRoundTrip(cont, Password(), format, meta);
    return 0;
}
