// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContainerFile.h"

#include "ContCodec.h"
#include "LegacyCipher.h"
#include "StrongFormat.h"
#include "model/Errors.h"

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

bool LoadFile(TCont &cont, const TSecret &password, const QString &fileName, TFileFormat *format)
{
    return LoadContainerBytes(cont, password, ReadContainerFile(fileName), fileName, format);
}

bool LoadContainerBytes(TCont &cont, const TSecret &password, const QByteArray &bytes, const QString &fileName,
                        TFileFormat *format)
{
    TCont fresh;
    if (IsStrongFile(bytes)) {
        std::optional<TLockedBytes> text;
        try {
            if (format)
                *format = TFileFormat::Strong(ReadStrongHeader(bytes).Params);
            text = DecryptStrongText(bytes, password);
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
            text = DecryptContainerText(bytes, utf16.Text);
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
