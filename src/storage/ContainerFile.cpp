// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContainerFile.h"

#include "ContCodec.h"
#include "LegacyCipher.h"
#include "StrongFormat.h"
#include "model/Errors.h"
#include "model/SafeFileIo.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// "KVF01000" in UTF-16LE.
constexpr char CompatibleHeader[ContainerHeaderSize] = {'K', 0, 'V', 0, 'F', 0, '0', 0, '1', 0, '0', 0, '0', 0, '0', 0};

// A copy of a secret text as a plain QString, overwritten when it goes. Only
// for a string that no one else shares: the wipe writes through data().
struct TWipedString
{
    explicit TWipedString(QString text) : Text(std::move(text)) {}
    ~TWipedString() { WipeString(Text); }
    TWipedString(const TWipedString &) = delete;
    TWipedString &operator=(const TWipedString &) = delete;
    QString Text;
};

[[noreturn]] void FailRead(const QString &fileName, const TKestrovaError &error)
{
    throw TKestrovaError(QStringLiteral("Cannot read the file %1: %2").arg(fileName, error.Text()));
}

void ParseContainerText(QStringView text, TCont &cont, const QString &fileName)
{
    try {
        StringToCont(text, cont);
    } catch (const TKestrovaError &e) {
        throw TKestrovaError(QStringLiteral("The file %1 is damaged. %2").arg(fileName, e.Text()));
    }
}

} // namespace

int64_t MaxContainerFileSize(TFormatKind kind)
{
    if (kind == TFormatKind::Strong)
        return StrongHeaderSize + 2 * int64_t(MaxStrongTextUnits) + StrongTagSize;
    // The marker, the length and the text, padded to whole 8-byte blocks.
    constexpr int64_t plain = 20 + 2 + 2 * int64_t(MaxContainerTextUnits);
    return ContainerHeaderSize + (plain / 8 + 1) * 8;
}

QByteArray ContainerFileBytes(TCont &cont, const TSecret &password, const QString &curDateTime,
                              const TFileFormat &format)
{
    // The stamp is part of the text, so it is set before the text is built; a
    // refused save keeps it, as a later save would set the same value anyway.
    if (cont.DateTime.isEmpty())
        cont.DateTime = curDateTime;
    QString text = ContToString(cont);
    QByteArray bytes;
    try {
        if (format.IsStrong()) {
            bytes = EncryptStrongText(text, password, NewStrongHeader(format.Kdf));
        } else {
            const TWipedString utf16(password.ToString());
            bytes = EncryptContainerText(text, utf16.Text);
        }
    } catch (...) {
        WipeString(text);
        throw;
    }
    WipeString(text);
    return bytes;
}

void SaveFile(TCont &cont, const TSecret &password, const QString &fileName, const QString &curDateTime,
              const TFileFormat &format, const TWriteOptions &options, TWriteResult *result)
{
    WriteFileSafely(fileName, ContainerFileBytes(cont, password, curDateTime, format), options, result);
}

QByteArray ReadContainerFile(const QString &fileName, TFileIdentity *identity)
{
    TFileReader reader(fileName);
    const TFormatKind kind =
        IsStrongFile(reader.Head(StrongHeaderSize)) ? TFormatKind::Strong : TFormatKind::Compatible;
    QByteArray bytes = reader.ReadAll(MaxContainerFileSize(kind));
    if (identity)
        *identity = reader.Identity();
    return bytes;
}

TFormatKind FileFormatKind(const QString &fileName)
{
    TFileReader reader(fileName);
    return IsStrongFile(reader.Head(StrongHeaderSize)) ? TFormatKind::Strong : TFormatKind::Compatible;
}

TContainerBytes::TContainerBytes(const QByteArray &file)
{
    if (!IsStrongFile(file)) {
        m_head = file;
        return;
    }
    m_head = StrongFileHead(file);
    m_body = StrongFileBody(file);
}

TContainerBytes::TContainerBytes(QByteArray head, TLockedBytes body) : m_head(std::move(head)), m_body(std::move(body))
{
}

QByteArray TContainerBytes::Sha256() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(m_head);
    hash.addData(QByteArrayView(m_body.Data(), static_cast<qsizetype>(m_body.Size())));
    return hash.result();
}

namespace {

// What follows the header of a strong file, read straight into locked memory
// of the size the file has. A file that changes while it is read is taken as
// it is then, and one that grows beyond the format's limit is refused.
TLockedBytes ReadStrongBody(TFileReader &reader, const QString &fileName)
{
    const int64_t maxSize = MaxContainerFileSize(TFormatKind::Strong);
    if (reader.Size() > maxSize)
        SafeFileIo::FailTooLarge(fileName, reader.Size(), maxSize);
    const auto size = static_cast<qsizetype>(std::max<int64_t>(reader.Size() - StrongHeaderSize, 0));
    TLockedBytes body = TLockedBytes::Unfilled(static_cast<std::size_t>(size));
    const qsizetype done = reader.ReadAt(StrongHeaderSize, body.Data(), size);
    if (done < size) {
        body.Truncate(static_cast<std::size_t>(done));
        return body;
    }
    // More than the size said: the rest is gathered on the side (it is
    // ciphertext, no secret), and the body is made anew at its full size.
    QByteArray more;
    char chunk[64 * 1024];
    for (;;) {
        const int64_t at = StrongHeaderSize + done + more.size();
        const qsizetype n = reader.ReadAt(at, chunk, sizeof chunk);
        if (n == 0)
            break;
        if (at + n > maxSize)
            SafeFileIo::FailTooLarge(fileName, at + n, maxSize);
        more.append(chunk, n);
    }
    if (more.isEmpty())
        return body;
    TLockedBytes grown = TLockedBytes::Unfilled(static_cast<std::size_t>(done + more.size()));
    if (done > 0)
        std::memcpy(grown.Data(), body.Data(), static_cast<std::size_t>(done));
    std::memcpy(grown.Data() + done, more.constData(), static_cast<std::size_t>(more.size()));
    return grown;
}

} // namespace

TContainerBytes ReadContainerBytes(const QString &fileName, TFileIdentity *identity)
{
    TFileReader reader(fileName);
    QByteArray head = reader.Head(StrongHeaderSize);
    TContainerBytes bytes = IsStrongFile(head)
                                ? TContainerBytes(std::move(head), ReadStrongBody(reader, fileName))
                                : TContainerBytes(reader.ReadAll(MaxContainerFileSize(TFormatKind::Compatible)));
    if (identity)
        *identity = reader.Identity();
    return bytes;
}

bool LoadFile(TCont &cont, const TSecret &password, const QString &fileName, TFileFormat *format)
{
    return LoadContainerBytes(cont, password, ReadContainerBytes(fileName), fileName, format);
}

bool LoadContainerBytes(TCont &cont, const TSecret &password, const QByteArray &bytes, const QString &fileName,
                        TFileFormat *format)
{
    return LoadContainerBytes(cont, password, TContainerBytes(bytes), fileName, format);
}

bool LoadContainerBytes(TCont &cont, const TSecret &password, TContainerBytes bytes, const QString &fileName,
                        TFileFormat *format)
{
    TCont fresh;
    if (bytes.IsStrong()) {
        std::optional<TLockedBytes> text;
        try {
            if (format)
                *format = TFileFormat::Strong(ReadStrongHeader(bytes.Head()).Params);
            text = DecryptStrongText(bytes.Head(), bytes.TakeBody(), password);
        } catch (const TKestrovaError &e) {
            FailRead(fileName, e);
        }
        if (!text)
            return false;
        ParseContainerText(TextOf(*text), fresh, fileName);
    } else {
        if (format)
            *format = TFileFormat::Compatible();
        std::optional<QString> text;
        try {
            const TWipedString utf16(password.ToString());
            text = DecryptContainerText(bytes.Head(), utf16.Text);
        } catch (const TKestrovaError &e) {
            FailRead(fileName, e);
        }
        if (!text)
            return false;
        const TWipedString wiped(std::move(*text));
        ParseContainerText(wiped.Text, fresh, fileName);
    }
    cont = std::move(fresh);
    return true;
}

std::optional<TFileFormat> DetectFileFormat(const QByteArray &bytes)
{
    if (IsStrongFile(bytes))
        return TFileFormat::Strong(ReadStrongHeader(bytes).Params);
    if (bytes.startsWith(QByteArrayView(CompatibleHeader, sizeof CompatibleHeader)))
        return TFileFormat::Compatible();
    return std::nullopt;
}
