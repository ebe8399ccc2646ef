// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordGenerator.h"

#include "core/base/Secret.h"

#include <QStringView>

#include <sodium.h>

#include <iterator>
#include <stdexcept>

// Draws passwords of distinct characters from one of two alphabets, whose sizes are checked at
// compile time. GetPassword turns the setting's text into a length with PasswordLength, then asks
// UniformIndex for one index at a time. The random values come from the source the caller passes
// in.
static_assert(std::size(Sym1) - 1 == 62, "Sym1 holds 62 characters");
static_assert(std::size(Sym2) - 1 == 90, "Sym2 holds 90 characters");

namespace {

constexpr int FallbackLength = 8;

} // namespace

uint32_t SystemRandom()
{
    EnsureSodium();
    return randombytes_random();
}

int UniformIndex(int n, const TRandomSource &source)
{
    if (n < 1)
        throw std::invalid_argument("UniformIndex needs at least one choice");  // untranslated: a fault of the caller
    // 2^32 values split into n equal classes below the limit; the rest would favour the low indices.
    const uint64_t range = uint64_t(1) << 32;
    // For n = 62 the remainder is 4, so the limit is 4294967292 and the top four values are drawn
    // again.
    const uint64_t limit = range - range % static_cast<uint64_t>(n);
    for (;;) {
        const uint64_t value = source();
        if (value < limit)
            return static_cast<int>(value % static_cast<uint64_t>(n));
    }
}

int PasswordLength(const QString &lengthText, int alphabetSize)
{
    bool ok = false;
    qlonglong length = lengthText.toLongLong(&ok, 10);
    // A number too large for 64 bits fails to parse as well and also counts as 8.
    if (!ok)
        length = FallbackLength;
    // With 62 characters, 62 stays 62 but 63 becomes 61. A length above the alphabet would keep
    // GetPassword drawing without end, since it refuses repeats.
    if (length > alphabetSize)
        return alphabetSize - 1;
    return length > 0 ? static_cast<int>(length) : 0;
}

QString GetPassword(const QString &lengthText, bool special, const TRandomSource &source)
{
    const QStringView alphabet = special ? QStringView(Sym2) : QStringView(Sym1);
    const int size = static_cast<int>(alphabet.size());
    const int length = PasswordLength(lengthText, size);

    QString password;
    password.reserve(length);
    while (password.size() < length) {
        const QChar c = alphabet[UniformIndex(size, source)];
        if (!password.contains(c))
            password.append(c);
    }
    return password;
}
