// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// The password generator: a password of distinct characters drawn uniformly
// from one of two alphabets.

// Letters and digits, 62 characters.
inline constexpr char16_t Sym1[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890abcdefghijklmnopqrstuvwxyz";
// The same 62, then 28 special characters: 90 characters.
inline constexpr char16_t Sym2[] =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890abcdefghijklmnopqrstuvwxyz!@#$%^&*()-_+=;:,./?\\|`~[]{}";

// A source of uniformly distributed 32-bit values.
using TRandomSource = std::function<uint32_t()>;

// 32 bits from libsodium's random source (randombytes_random), the one every
// salt, nonce and key of the program comes from. Throws TKestrovaError when
// libsodium cannot start.
uint32_t SystemRandom();

// An index from 0 to n - 1, every one equally likely: values of the source at
// or above the largest multiple of n that 2^32 holds are drawn again, so no
// index is favoured as a plain "value % n" would. n must be at least 1.
int UniformIndex(int n, const TRandomSource &source);

// The length a password gets from the text of the length setting and the size
// of the alphabet: a text that is not a whole number (a damaged settings file)
// counts as 8; a length above the alphabet's size becomes one less than that
// size; 0 or less gives 0.
int PasswordLength(const QString &lengthText, int alphabetSize);

// A new password: lengthText is the length setting as it stands (Set7Edit1),
// special whether special characters are used (Set7Check1, alphabet Sym2
// instead of Sym1). Characters are drawn one at a time with UniformIndex; a
// character already in the password is drawn again, so no character repeats
// and every arrangement of distinct characters is equally likely.
QString GetPassword(const QString &lengthText, bool special, const TRandomSource &source = SystemRandom);
