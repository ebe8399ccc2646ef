// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Searches over raw UTF-16 code units for the container text codec: the
// separators, eight units at a time where the processor has SSE2 (every
// x86-64), one at a time elsewhere. They only read units in [at, end).

#include "core/model/TextHelpers.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ContScan {

inline constexpr char16_t SectionUnit = SectionSep.unicode();
inline constexpr char16_t FieldUnit = FieldSep.unicode();
inline constexpr char16_t RecordUnit = RecordSep.unicode();
static_assert(SectionUnit + 1 == FieldUnit && FieldUnit + 1 == RecordUnit,
              "the separators are three consecutive code units"); // untranslated: for the compiler

// One comparison for the three separators.
inline bool IsSeparator(char16_t c)
{
    return char16_t(c - SectionUnit) <= char16_t(RecordUnit - SectionUnit);
}

#if defined(__SSE2__)
inline constexpr qsizetype Block = 8;

inline __m128i Load(const char16_t *at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
}

// All ones in the lanes that hold a separator: c - U+0019 below 3 as an
// unsigned compare, which SSE2 only has signed, hence the flip of the top bit.
inline __m128i SeparatorLanes(__m128i units)
{
    const __m128i offset = _mm_sub_epi16(units, _mm_set1_epi16(static_cast<short>(SectionUnit)));
    const __m128i flipped = _mm_xor_si128(offset, _mm_set1_epi16(static_cast<short>(0x8000)));
    return _mm_cmplt_epi16(flipped, _mm_set1_epi16(static_cast<short>(0x8003)));
}

// Two bits per unit, so the index of a unit is half the index of its bit.
inline unsigned LaneBits(__m128i lanes)
{
    return static_cast<unsigned>(_mm_movemask_epi8(lanes));
}
#endif

// The first separator in [at, end), or end.
inline const char16_t *NextSeparator(const char16_t *at, const char16_t *end)
{
#if defined(__SSE2__)
    for (; end - at >= Block; at += Block) {
        if (const unsigned bits = LaneBits(SeparatorLanes(Load(at))))
            return at + __builtin_ctz(bits) / 2;
    }
#endif
    while (at != end && !IsSeparator(*at))
        ++at;
    return at;
}

// Whether [at, end) holds a separator.
inline bool HasSeparator(const char16_t *at, const char16_t *end)
{
#if defined(__SSE2__)
    if (end - at >= Block) {
        __m128i any = _mm_setzero_si128();
        for (; end - at > Block; at += Block)
            any = _mm_or_si128(any, SeparatorLanes(Load(at)));
        // The last block ends at end and may overlap the one before it.
        any = _mm_or_si128(any, SeparatorLanes(Load(end - Block)));
        return LaneBits(any) != 0;
    }
#endif
    for (; at != end; ++at) {
        if (IsSeparator(*at))
            return true;
    }
    return false;
}

// How many units of [at, end) are c.
inline qsizetype Count(const char16_t *at, const char16_t *end, char16_t c)
{
    qsizetype count = 0;
#if defined(__SSE2__)
    // Each lane counts its hits (a hit compares as -1), and the lanes are
    // added up before a 16-bit lane could overflow.
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
    while (end - at >= Block) {
        const qsizetype blocks = std::min<qsizetype>((end - at) / Block, 0x7fff);
        __m128i lanes = _mm_setzero_si128();
        for (qsizetype i = 0; i < blocks; ++i, at += Block)
            lanes = _mm_sub_epi16(lanes, _mm_cmpeq_epi16(Load(at), wanted));
        alignas(16) int32_t sums[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(sums), _mm_madd_epi16(lanes, _mm_set1_epi16(1)));
        count += sums[0] + sums[1] + sums[2] + sums[3];
    }
#endif
    for (; at != end; ++at)
        count += *at == c;
    return count;
}

} // namespace ContScan
