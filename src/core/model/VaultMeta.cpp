// SPDX-License-Identifier: GPL-3.0-or-later
#include "VaultMeta.h"

#include <QHash>

#include <algorithm>

#include <sodium.h>

namespace {

// Version 4 (random), variant 10 (RFC 9562).
void MarkVersion4(TUuid &uuid)
{
    // Keeps the low four random bits and sets the high four to the version: 0xAB becomes 0x4B.
    uuid.Bytes[6] = static_cast<uint8_t>((uuid.Bytes[6] & 0x0F) | 0x40);
    // Fixes only the top two bits to binary 10, so 0xFF becomes 0xBF.
    uuid.Bytes[8] = static_cast<uint8_t>((uuid.Bytes[8] & 0x3F) | 0x80);
}

} // namespace

TUuid TUuid::Generate()
{
    TUuid uuid;
    randombytes_buf(uuid.Bytes.data(), uuid.Bytes.size());
    MarkVersion4(uuid);
    return uuid;
}

QList<TUuid> TUuid::Generate(qsizetype count)
{
    // A negative count is taken as 0 and gives an empty list.
    QList<TUuid> uuids(std::max<qsizetype>(count, 0));
    // The single draw fills the list's storage as one run of bytes, so an element must be exactly
    // its 16 bytes, without padding.
    static_assert(sizeof(TUuid) == 16);
    if (!uuids.isEmpty())
        randombytes_buf(uuids.data(), static_cast<size_t>(uuids.size()) * sizeof(TUuid));
    for (TUuid &uuid : uuids)
        MarkVersion4(uuid);
    return uuids;
}

namespace {

// Upper-case digits give -1 too, so FromString accepts only the spelling that ToString writes.
int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

bool IsDashPlace(qsizetype at)
{
    return at == 8 || at == 13 || at == 18 || at == 23;
}

} // namespace

std::optional<TUuid> TUuid::FromString(QStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    TUuid uuid;
    size_t byte = 0;
    for (qsizetype at = 0; at < text.size();) {
        if (IsDashPlace(at)) {
            if (text[at] != u'-')
                return std::nullopt;
            ++at;
            continue;
        }
        const int high = HexValue(text[at]);
        // Never reads past the end: with 36 characters and the dashes in place, the last pair
        // starts at 34.
        const int low = HexValue(text[at + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        uuid.Bytes[byte++] = static_cast<uint8_t>(high * 16 + low);
        at += 2;
    }
    return uuid;
}

QString TUuid::ToString() const
{
    static constexpr char16_t Digits[] = u"0123456789abcdef";
    QString text;
    text.reserve(36);
    for (size_t byte = 0; byte < Bytes.size(); ++byte) {
        // Byte 6 follows twelve digits and one dash, so its dash lands at 13, where IsDashPlace
        // expects it.
        if (byte == 4 || byte == 6 || byte == 8 || byte == 10)
            text += u'-';
        text += QChar(Digits[Bytes[byte] >> 4]);
        text += QChar(Digits[Bytes[byte] & 0x0F]);
    }
    return text;
}

size_t qHash(const TUuid &uuid, size_t seed) noexcept
{
    return qHashBits(uuid.Bytes.data(), uuid.Bytes.size(), seed);
}
