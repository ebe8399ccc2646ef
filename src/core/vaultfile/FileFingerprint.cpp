// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileFingerprint.h"

#include "core/base/SafeFile.h"

#include <QtEndian>

#include <nettle/sha2.h>

#include <algorithm>

namespace {

// 'S', the header, the tag (what the file has of it) and the size as a u64:
// never as long as a SHA-256, so the two kinds never compare equal.
QByteArray StrongFingerprint(const QByteArray &head, QByteArrayView tag, int64_t size)
{
    QByteArray out;
    out.reserve(1 + head.size() + tag.size() + 8);
    out.append('S');
    out.append(head);
    out.append(tag);
    char sizeBytes[8];
    // A fixed byte order and width keep the result the same on any host: a size of 258 becomes 02
    // 01 and six zero bytes.
    qToLittleEndian<quint64>(static_cast<quint64>(size), sizeBytes);
    out.append(sizeBytes, sizeof sizeBytes);
    return out;
}

} // namespace

QByteArray Sha256Of(QByteArrayView first, QByteArrayView second)
{
    sha256_ctx ctx;
    sha256_init(&ctx);
    // Two updates hash the parts as one run of bytes, so where first ends leaves no trace: "ab"
    // with "c" gives the digest of "a" with "bc".
    sha256_update(&ctx, static_cast<size_t>(first.size()), reinterpret_cast<const uint8_t *>(first.data()));
    sha256_update(&ctx, static_cast<size_t>(second.size()), reinterpret_cast<const uint8_t *>(second.data()));
    QByteArray digest(SHA256_DIGEST_SIZE, Qt::Uninitialized);
    sha256_digest(&ctx, SHA256_DIGEST_SIZE, reinterpret_cast<uint8_t *>(digest.data()));
    return digest;
}

QByteArray FileFingerprint(const TContainerBytes &bytes)
{
    // Only Head() is hashed here, so it must hold the whole file for the result to equal that of
    // the other two functions.
    if (!bytes.IsStrong())
        return Sha256Of(bytes.Head());
    const TLockedBytes &body = bytes.Body();
    // A body shorter than a tag counts whole: tagSize is then its size and the offset below 0, so
    // the subtraction can't wrap.
    const std::size_t tagSize = std::min<std::size_t>(body.Size(), StrongTagSize);
    const QByteArrayView tag(body.Data() + (body.Size() - tagSize), static_cast<qsizetype>(tagSize));
    return StrongFingerprint(bytes.Head(), tag, bytes.Head().size() + static_cast<int64_t>(body.Size()));
}

QByteArray FileFingerprint(const QByteArray &file)
{
    if (!IsStrongFile(file))
        return Sha256Of(file);
    const QByteArray head = StrongFileHead(file);
    // Capped by what follows the header, so that header bytes are never taken for the tag of a
    // cut-off file.
    const qsizetype tagSize = std::min(file.size() - head.size(), StrongTagSize);
    return StrongFingerprint(head, QByteArrayView(file).last(tagSize), file.size());
}

QByteArray FileFingerprintOnDisk(const QString &fileName)
{
    TFileReader reader(fileName);
    const QByteArray head = ReadFileHead(reader);
    if (!IsStrongFile(head))
        return Sha256Of(reader.ReadAll(MaxContainerFileSize(TFormatKind::Compatible)));
    const int64_t size = reader.Size();
    const qsizetype tagSize = static_cast<qsizetype>(std::min<int64_t>(size - head.size(), StrongTagSize));
    QByteArray tag(tagSize, Qt::Uninitialized);
    // Cut to the count ReadAt returns, as the rest of the buffer was never initialized and would
    // make the fingerprint random.
    tag.truncate(reader.ReadAt(size - tagSize, tag.data(), tagSize));
    return StrongFingerprint(head, tag, size);
}
