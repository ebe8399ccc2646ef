// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <cstdint>

// How hard a password is to guess, by the zxcvbn estimate (the C library of
// Debian's libzxcvbn): the bits of entropy the estimator finds, the score 0
// to 4 that zxcvbn derives from the number of guesses (2 to the power of the
// bits), and the kinds of pattern it found in the password.

// At most this many characters (code points) of a password are scored. The
// estimator's search grows steeply with the length (up to its own detail
// length of 100 bytes, and linearly beyond), so a value pasted into a
// password field by mistake (a key file, a whole document) could hold the
// report up; 64 characters are far past the length at which every password
// that is not one long pattern reaches the top score, and a guesser has to
// get the first 64 characters right before the rest matters, so the score of
// the cut text is never higher than that of the whole.
inline constexpr int MaxScoredLength = 64;

// Below this score a password is weak: it falls to an offline guesser with
// fewer than 10^8 guesses.
inline constexpr int WeakScoreBelow = 3;
inline constexpr int TopScore = 4;

// The patterns that make a password easy to guess, as a set of bits.
enum TWeakness : uint32_t {
    WeaknessNone = 0,
    WeaknessWord = 1u << 0,     // a common word, name or password of the estimator's lists
    WeaknessLeet = 1u << 1,     // such a word with letters swapped for look-alikes (p@ssw0rd)
    WeaknessRepeat = 1u << 2,   // a character or a part repeated (aaaa, abcabc)
    WeaknessSequence = 1u << 3, // a run of letters or digits (abcd, 6543)
    WeaknessKeyboard = 1u << 4, // a path on the keyboard (qwerty, zxcvbn)
    WeaknessDate = 1u << 5,     // a date or a year
    WeaknessShort = 1u << 6,    // fewer than ShortBelow characters
};
inline constexpr int ShortBelow = 8;
// Every bit, in the order texts and reports list them.
inline constexpr TWeakness AllWeaknesses[] = {WeaknessShort,    WeaknessWord,     WeaknessLeet, WeaknessRepeat,
                                              WeaknessSequence, WeaknessKeyboard, WeaknessDate};

struct TStrength
{
    int Score = 0;                      // 0 (guessed at once) to TopScore
    double Entropy = 0;                 // bits
    int ScoredLength = 0;               // characters (code points) given to the estimator
    uint32_t Weaknesses = WeaknessNone; // TWeakness bits; none for a password that is not weak

    bool IsWeak() const { return Score < WeakScoreBelow; }
};

// The zxcvbn score of entropy bits: 0 below 10^3 guesses, 1 below 10^6,
// 2 below 10^8, 3 below 10^10, TopScore from there on.
int ScoreOfEntropy(double bits);

// The estimate of password, of its first MaxScoredLength characters. The
// text is handed to the estimator as UTF-8 from a buffer on the stack that is
// wiped afterwards. An empty password scores 0 with no weakness named.
TStrength RatePassword(QStringView password);
