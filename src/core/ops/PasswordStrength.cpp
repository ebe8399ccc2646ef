// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordStrength.h"

#include <sodium.h>
#include <zxcvbn.h>

#include <array>

namespace {

// The guesses at which zxcvbn's score steps up: 10^3, 10^6, 10^8 and 10^10,
// as bits.
constexpr std::array<double, TopScore> ScoreSteps = {9.965784284662087, 19.931568569324174, 26.575424759098897,
                                                     33.219280948873624};

// A code point as UTF-8 into out; the bytes written. A lone surrogate becomes
// U+FFFD, as TSecret writes it.
int PutUtf8(char32_t c, char *out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

uint32_t WeaknessOfMatch(int type)
{
    // MULTIPLE_MATCH is a flag added to the type of a match, so it is turned into the repeat bit
    // here and masked off before the switch compares types.
    uint32_t bits = (type & MULTIPLE_MATCH) ? WeaknessRepeat : WeaknessNone;
    switch (type & ~MULTIPLE_MATCH) {
    case DICTIONARY_MATCH:
    case USER_MATCH:
        return bits | WeaknessWord;
    case DICT_LEET_MATCH:
    case USER_LEET_MATCH:
        return bits | WeaknessLeet;
    case REPEATS_MATCH:
        return bits | WeaknessRepeat;
    case SEQUENCE_MATCH:
    case LONG_PWD_MATCH:
        return bits | WeaknessSequence;
    case SPATIAL_MATCH:
        return bits | WeaknessKeyboard;
    case DATE_MATCH:
    case YEAR_MATCH:
        return bits | WeaknessDate;
    // Other types, brute force among them, name no pattern of their own.
    default:
        return bits;
    }
}

} // namespace

int ScoreOfEntropy(double bits)
{
    int score = 0;
    // The bound is tested first, so the index stays inside ScoreSteps. 20 bits pass the steps at
    // 9.97 and 19.93 but not the one at 26.58, which gives 2.
    while (score < TopScore && bits >= ScoreSteps[static_cast<size_t>(score)])
        ++score;
    return score;
}

TStrength RatePassword(QStringView password)
{
    TStrength strength;
    if (password.isEmpty())
        return strength;

    // Four bytes at most for each code point, and the closing zero.
    std::array<char, MaxScoredLength * 4 + 1> text{};
    int bytes = 0;
    int length = 0;
    // i counts UTF-16 units and length counts code points. A surrogate pair moves i twice and
    // length once, so the buffer's four bytes for each code point suffice.
    for (qsizetype i = 0; i < password.size() && length < MaxScoredLength; ++i, ++length) {
        char32_t c = password[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < password.size() && password[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(password[i], password[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c))
            c = 0xFFFD;
        // A zero would end the text early: the estimator takes it as any other character.
        bytes += PutUtf8(c == 0 ? 0xFFFD : c, text.data() + bytes);
    }
    text[static_cast<size_t>(bytes)] = 0;

    ZxcMatch_t *info = nullptr;
    const double bits = ZxcvbnMatch(text.data(), nullptr, &info);
    // The loop below reads only the types of the matches, so the text can be wiped as soon as the
    // estimator returns.
    sodium_memzero(text.data(), text.size());
    strength.Entropy = bits;
    strength.Score = ScoreOfEntropy(bits);
    strength.ScoredLength = length;
    // The patterns are named only for a weak score. A strong password that contains a word keeps
    // Weaknesses at none.
    if (strength.IsWeak()) {
        for (const ZxcMatch_t *m = info; m; m = m->Next)
            strength.Weaknesses |= WeaknessOfMatch(m->Type);
        if (length < ShortBelow)
            strength.Weaknesses |= WeaknessShort;
    }
    // The estimator allocated the list, so it is freed for weak and strong passwords alike.
    ZxcvbnFreeInfo(info);
    return strength;
}
