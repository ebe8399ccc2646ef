// SPDX-License-Identifier: GPL-3.0-or-later
#include "Secret.h"

#include "Errors.h"

#include <sodium.h>

#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr char32_t ReplacementChar = 0xFFFD;

// The code point that starts at units[i], and how many units it takes: a
// surrogate pair is one point in two units, a lone surrogate reads as U+FFFD.
char32_t PointAt(QStringView text, qsizetype i, qsizetype &units)
{
    const char16_t unit = text[i].unicode();
    units = 1;
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
        units = 2;
        return QChar::surrogateToUcs4(unit, text[i + 1].unicode());
    }
    if (QChar::isSurrogate(unit))
        return ReplacementChar;
    return unit;
}

std::size_t Utf8Size(char32_t point)
{
    return point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
}

unsigned char *PutUtf8(char32_t point, unsigned char *out)
{
    if (point < 0x80) {
        *out++ = static_cast<unsigned char>(point);
    } else if (point < 0x800) {
        *out++ = static_cast<unsigned char>(0xC0 | point >> 6);
        *out++ = static_cast<unsigned char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        *out++ = static_cast<unsigned char>(0xE0 | point >> 12);
        *out++ = static_cast<unsigned char>(0x80 | (point >> 6 & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (point & 0x3F));
    } else {
        *out++ = static_cast<unsigned char>(0xF0 | point >> 18);
        *out++ = static_cast<unsigned char>(0x80 | (point >> 12 & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (point >> 6 & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (point & 0x3F));
    }
    return out;
}

} // namespace

void EnsureSodium()
{
    // sodium_init is idempotent and thread-safe; 1 means it ran before.
    if (sodium_init() < 0)
        throw TKestrovaError(TText::CryptoInitFailed);
}

TLockedBytes::TLockedBytes(std::size_t size)
{
    Allocate(size);
    // sodium_malloc fills the region with a marker byte, not zeros.
    if (m_data)
        std::memset(m_data, 0, size);
}

TLockedBytes TLockedBytes::Unfilled(std::size_t size)
{
    TLockedBytes bytes;
    bytes.Allocate(size);
    return bytes;
}

void TLockedBytes::Allocate(std::size_t size)
{
    if (size == 0)
        return;
    EnsureSodium();
    m_data = static_cast<unsigned char *>(sodium_malloc(size));
    if (!m_data)
        throw std::bad_alloc();
    m_size = size;
}

TLockedBytes::TLockedBytes(TLockedBytes &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

TLockedBytes &TLockedBytes::operator=(TLockedBytes &&other) noexcept
{
    if (this != &other) {
        Free();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

TLockedBytes::~TLockedBytes()
{
    Free();
}

void TLockedBytes::Truncate(std::size_t size)
{
    if (size >= m_size)
        return;
    sodium_memzero(m_data + size, m_size - size);
    m_size = size;
}

void TLockedBytes::Free() noexcept
{
    // sodium_free zeroes the whole region (sodium_memzero) and unlocks it
    // before the pages go back to the system.
    if (m_data)
        sodium_free(m_data);
    m_data = nullptr;
    m_size = 0;
}

TSecret::TSecret(QStringView text)
{
    std::size_t size = 0;
    qsizetype units = 0;
    for (qsizetype i = 0; i < text.size(); i += units)
        size += Utf8Size(PointAt(text, i, units));
    if (size == 0)
        return;
    m_bytes = TLockedBytes(size);
    unsigned char *out = m_bytes.Data();
    for (qsizetype i = 0; i < text.size(); i += units)
        out = PutUtf8(PointAt(text, i, units), out);
}

qsizetype TSecret::Length() const
{
    // Every byte that starts a sequence is one unit; a four-byte sequence (a
    // point outside the BMP) is a surrogate pair, two units.
    qsizetype units = 0;
    for (std::size_t i = 0; i < Size(); ++i) {
        const unsigned char byte = Data()[i];
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

QString TSecret::ToString() const
{
    return QString::fromUtf8(reinterpret_cast<const char *>(Data()), static_cast<qsizetype>(Size()));
}

TSecret TSecret::Clone() const
{
    TSecret copy;
    copy.m_bytes = TLockedBytes(Size());
    if (!IsEmpty())
        std::memcpy(copy.m_bytes.Data(), Data(), Size());
    return copy;
}

bool operator==(const TSecret &a, const TSecret &b)
{
    return a.Size() == b.Size() && (a.IsEmpty() || sodium_memcmp(a.Data(), b.Data(), a.Size()) == 0);
}
