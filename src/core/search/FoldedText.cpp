// SPDX-License-Identifier: GPL-3.0-or-later
#include "FoldedText.h"

#include <QChar>

#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The folded form of every unit of the basic plane, surrogates (which fold to
// themselves alone) included: a lookup instead of a call per character.
const char16_t *BasicPlaneFolds()
{
    static const std::unique_ptr<char16_t[]> table = [] {
        auto folds = std::make_unique<char16_t[]>(0x10000);
        for (char32_t unit = 0; unit < 0x10000; ++unit)
            folds[unit] = static_cast<char16_t>(QChar::toCaseFolded(unit));
        return folds;
    }();
    return table.get();
}

} // namespace

char16_t *WriteCaseFolded(QStringView text, char16_t *out)
{
    const char16_t *const folds = BasicPlaneFolds();
    const char16_t *in = text.utf16();
    const char16_t *const end = in + text.size();
    while (in != end) {
        const char16_t unit = *in++;
        if (QChar::isHighSurrogate(unit) && in != end && QChar::isLowSurrogate(*in)) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(unit, *in++));
            *out++ = QChar::highSurrogate(folded);
            *out++ = QChar::lowSurrogate(folded);
        } else {
            *out++ = folds[unit];
        }
    }
    return out;
}

bool IsPlainSearchQuery(QStringView foldedQuery, char16_t separator)
{
    if (!foldedQuery.isEmpty() && QChar::isLowSurrogate(foldedQuery.front().unicode()))
        return false;
    return !foldedQuery.contains(QChar(separator));
}

namespace {

// Whether the units of needle between its first and its last stand at text.
bool MiddleMatches(const char16_t *text, const char16_t *needle, qsizetype size)
{
    return size <= 2 || std::memcmp(text + 1, needle + 1, static_cast<size_t>(size - 2) * sizeof(char16_t)) == 0;
}

} // namespace

qsizetype FindUnits(QStringView text, QStringView needle, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype m = needle.size();
    if (from < 0 || from > n)
        return -1;
    if (m == 0)
        return from;
    if (m > n - from)
        return -1;
    const char16_t *const h = text.utf16();
    const char16_t *const s = needle.utf16();
    const char16_t first = s[0];
    const char16_t last = s[m - 1];
    const qsizetype lastStart = n - m;
    qsizetype i = from;
#if defined(__SSE2__)
    // Eight starts at a time: the first unit of the needle where it would
    // start and its last unit where it would end, both compared at once; only
    // starts that pass both are compared in full.
    const __m128i firstUnits = _mm_set1_epi16(static_cast<short>(first));
    const __m128i lastUnits = _mm_set1_epi16(static_cast<short>(last));
    for (; i + 7 <= lastStart; i += 8) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + m - 1));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(starts, firstUnits), _mm_cmpeq_epi16(ends, lastUnits))));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            const qsizetype at = i + bit / 2;
            if (MiddleMatches(h + at, s, m))
                return at;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; i <= lastStart; ++i) {
        if (h[i] == first && h[i + m - 1] == last && MiddleMatches(h + i, s, m))
            return i;
    }
    return -1;
}
