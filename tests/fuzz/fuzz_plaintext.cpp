// SPDX-License-Identifier: GPL-3.0-or-later
// The reader behind the decryption: the fuzzer writes the plaintext that a
// file carries under a known key, so the marker, the length field and the text
// are reached in every key variant of the compatible format and in the strong
// format without guessing a key. Byte 0 picks the format (0 default key, 1 the
// 40-bit provider's, 2 the old 40-bit one, 3 strong); for a compatible file
// bit 0 of byte 1 has the harness put the marker first, and bit 1 leaves the
// padding to the fuzzer (the plaintext is cut to whole blocks). The rest is the
// plaintext. A failed load leaves the caller's container untouched, and a
// container read is written and read back unchanged.

#include "FuzzCommon.h"

#include "core/format/LegacyCipher.h"
#include "core/format/StrongFormat.h"

#include <sodium.h>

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

QByteArray StrongFile(const QByteArray &plain)
{
    // One header and one key for the whole run: Argon2id is the slow part.
    static const TStrongHeader header = [] {
        TStrongHeader h;
        h.Params = MinKdfParams;
        return h;
    }();
    static const TLockedBytes key = DeriveStrongKey(Password(), header);
    const QByteArray head = WriteStrongHeader(header);
    QByteArray file = head + QByteArray(plain.size() + StrongTagSize, Qt::Uninitialized);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char *>(file.data()) + StrongHeaderSize,
                                               &written, reinterpret_cast<const unsigned char *>(plain.constData()),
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
    const int kind = data[0] % 4;
    const bool marker = data[1] & 1;
    const bool ownPadding = data[1] & 2;
    const QByteArray plain(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const QByteArray file =
        kind == 3 ? StrongFile(plain) : CompatibleFile(TKeyVariant(kind), plain, ownPadding, marker);
    TCont cont;
    TFileFormat format;
    if (Fuzz::Load(file, Password(), cont, format))
        Fuzz::CheckFileRoundTrip(cont, Password(), format);
    return 0;
}
