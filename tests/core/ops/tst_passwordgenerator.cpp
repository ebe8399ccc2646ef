// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ops/PasswordGenerator.h"

#include <QList>
#include <QSet>
#include <QTest>

#include <cmath>
#include <stdexcept>

namespace {

const QString Letters = QString::fromUtf16(Sym1);
const QString Specials = QString::fromUtf16(Sym2).mid(62);

// A source that hands out the given values in turn and counts them.
struct TScript
{
    QList<uint32_t> values;
    int used = 0;

    TRandomSource Source()
    {
        return [this]() -> uint32_t {
            if (used >= values.size())
                throw std::runtime_error("the scripted source ran out of values");
            return values[used++];
        };
    }
};

// The chi-square value above which a fair draw over df + 1 cells lands with a
// probability of about one in a million (Wilson-Hilferty approximation, a
// little above the exact quantile: 167.6 against 167.3 for 89 degrees of
// freedom, 128.9 against 128.5 for 61).
double ChiSquareLimit(int df)
{
    const double z = 4.7534; // one-sided normal quantile of 1e-6
    const double c = 2.0 / (9.0 * df);
    return df * std::pow(1.0 - c + z * std::sqrt(c), 3);
}

double ChiSquare(const QList<int> &counts)
{
    qint64 total = 0;
    for (int c : counts)
        total += c;
    const double expected = double(total) / double(counts.size());
    double chi = 0;
    for (int c : counts)
        chi += (c - expected) * (c - expected) / expected;
    return chi;
}

enum TDraw { IndexOf90, IndexOf62, PasswordCharacters };

} // namespace

class TstPasswordGenerator : public QObject
{
    Q_OBJECT

private slots:
    void alphabets()
    {
        QCOMPARE(Letters, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890abcdefghijklmnopqrstuvwxyz"));
        const QList<char16_t> specials{0x21, 0x40, 0x23, 0x24, 0x25, 0x5E, 0x26, 0x2A, 0x28, 0x29,
                                       0x2D, 0x5F, 0x2B, 0x3D, 0x3B, 0x3A, 0x2C, 0x2E, 0x2F, 0x3F,
                                       0x5C, 0x7C, 0x60, 0x7E, 0x5B, 0x5D, 0x7B, 0x7D};
        QCOMPARE(Specials.size(), specials.size());
        for (qsizetype i = 0; i < specials.size(); ++i)
            QCOMPARE(Specials[i].unicode(), specials[i]);
        const QString all = Letters + Specials;
        QCOMPARE(QString::fromUtf16(Sym2), all);
        QCOMPARE(QSet<QChar>(all.begin(), all.end()).size(), 90);
    }

    void passwordLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alphabet");
        QTest::addColumn<int>("expected");
        QTest::newRow("default 8") << "8" << 62 << 8;
        QTest::newRow("lower bound") << "6" << 62 << 6;
        QTest::newRow("upper bound") << "32" << 90 << 32;
        QTest::newRow("whole alphabet") << "62" << 62 << 62;
        QTest::newRow("one above the alphabet") << "63" << 62 << 61;
        QTest::newRow("100 without specials") << "100" << 62 << 61;
        QTest::newRow("100 with specials") << "100" << 90 << 89;
        QTest::newRow("huge") << "5000000000" << 90 << 89;
        QTest::newRow("zero") << "0" << 62 << 0;
        QTest::newRow("negative") << "-5" << 62 << 0;
        QTest::newRow("blanks around") << " 12 " << 62 << 12;
        QTest::newRow("empty falls back") << "" << 62 << 8;
        QTest::newRow("letters fall back") << "abc" << 62 << 8;
        QTest::newRow("trailing letters fall back") << "12x" << 62 << 8;
        QTest::newRow("fraction falls back") << "7.5" << 62 << 8;
        QTest::newRow("beyond 64 bits falls back") << "99999999999999999999" << 90 << 8;
    }
    void passwordLength()
    {
        QFETCH(QString, text);
        QFETCH(int, alphabet);
        QFETCH(int, expected);
        QCOMPARE(PasswordLength(text, alphabet), expected);
    }

    // Passwords from the system source: the length, only characters of the
    // chosen alphabet, none twice.
    void getPassword_data()
    {
        QTest::addColumn<QString>("lengthText");
        QTest::addColumn<bool>("special");
        QTest::addColumn<int>("length");
        QTest::newRow("8, letters and digits") << "8" << false << 8;
        QTest::newRow("32, with specials") << "32" << true << 32;
        QTest::newRow("100, letters and digits") << "100" << false << 61;
        QTest::newRow("100, with specials") << "100" << true << 89;
        QTest::newRow("whole alphabet") << "62" << false << 62;
        QTest::newRow("damaged setting") << "eight" << true << 8;
        QTest::newRow("zero") << "0" << false << 0;
    }
    void getPassword()
    {
        QFETCH(QString, lengthText);
        QFETCH(bool, special);
        QFETCH(int, length);
        const QString alphabet = special ? Letters + Specials : Letters;
        for (int i = 0; i < 200; ++i) {
            const QString password = GetPassword(lengthText, special);
            QCOMPARE(password.size(), length);
            QSet<QChar> seen;
            for (QChar c : password) {
                QVERIFY2(alphabet.contains(c), qPrintable(password));
                QVERIFY2(!seen.contains(c), qPrintable(password));
                seen.insert(c);
            }
        }
    }

    // Across many passwords every character of the alphabet turns up, the
    // first and the last included.
    void everyCharacterDrawn_data()
    {
        QTest::addColumn<bool>("special");
        QTest::newRow("letters and digits") << false;
        QTest::newRow("with specials") << true;
    }
    void everyCharacterDrawn()
    {
        QFETCH(bool, special);
        const QString alphabet = special ? Letters + Specials : Letters;
        QSet<QChar> seen;
        for (int i = 0; i < 500 && seen.size() < alphabet.size(); ++i) {
            const QString password = GetPassword("32", special);
            seen.unite(QSet<QChar>(password.begin(), password.end()));
        }
        QCOMPARE(seen.size(), alphabet.size());
    }

    // Values at or above the largest multiple of n below 2^32 are drawn again.
    void uniformIndexScripted_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<uint32_t>>("values");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("used");
        // 2^32 = 47721858 * 90 + 76: the limit is 4294967220.
        QTest::newRow("90: below the limit") << 90 << QList<uint32_t>{4294967219u} << 89 << 1;
        QTest::newRow("90: limit and above rejected") << 90 << QList<uint32_t>{4294967220u, 4294967295u, 7u} << 7 << 3;
        QTest::newRow("90: small value") << 90 << QList<uint32_t>{95u} << 5 << 1;
        // 2^32 = 69273666 * 62 + 4: the limit is 4294967292.
        QTest::newRow("62: limit and above rejected")
            << 62 << QList<uint32_t>{4294967292u, 4294967293u, 4294967294u, 4294967295u, 4294967291u} << 61 << 5;
        // 2^32 = 1431655765 * 3 + 1: only the very largest value is rejected.
        QTest::newRow("3: largest value rejected") << 3 << QList<uint32_t>{4294967295u, 4294967294u} << 2 << 2;
        QTest::newRow("1: nothing rejected") << 1 << QList<uint32_t>{4294967295u} << 0 << 1;
    }
    void uniformIndexScripted()
    {
        QFETCH(int, n);
        QFETCH(QList<uint32_t>, values);
        QFETCH(int, index);
        QFETCH(int, used);
        TScript script{values};
        QCOMPARE(UniformIndex(n, script.Source()), index);
        QCOMPARE(script.used, used);
    }

    // The password takes the character at each drawn index; an index out of
    // range is drawn again, and so is a character already in the password.
    void getPasswordScripted_data()
    {
        QTest::addColumn<QString>("lengthText");
        QTest::addColumn<bool>("special");
        QTest::addColumn<QList<uint32_t>>("values");
        QTest::addColumn<QString>("expected");
        QTest::newRow("letters and digits") << "3" << false << QList<uint32_t>{0u, 0u, 61u, 4294967295u, 36u} << "Aza";
        QTest::newRow("specials") << "4" << true << QList<uint32_t>{62u, 89u, 89u + 90u, 4294967220u, 35u, 25u}
                                  << "!}0Z";
        QTest::newRow("damaged length draws 8")
            << "x" << false << QList<uint32_t>{26u, 27u, 28u, 29u, 30u, 31u, 32u, 33u} << "12345678";
    }
    void getPasswordScripted()
    {
        QFETCH(QString, lengthText);
        QFETCH(bool, special);
        QFETCH(QList<uint32_t>, values);
        QFETCH(QString, expected);
        TScript script{values};
        QCOMPARE(GetPassword(lengthText, special, script.Source()), expected);
        QCOMPARE(script.used, values.size());
    }

    // Chi-square over 200 000 draws from the system source. A fair draw stays
    // below the limit except about once in a million runs. A biased index of
    // the kind that goes wrong in practice (a random byte taken modulo the
    // alphabet: 76 of 90 indices get 3/256, the other 14 get 2/256) gives a
    // value near 3 300 and fails by far. The bias of a 32-bit value taken
    // modulo 90 is about 2e-8 per index and no sample catches it: the scripted
    // tests above show that such values are drawn again. Password characters are counted over all places
    // of 25 000 passwords of 8; the characters within one password are
    // distinct, which only makes the counts more even than independent draws.
    void chiSquare_data()
    {
        QTest::addColumn<int>("draw");
        QTest::newRow("index of 90") << int(IndexOf90);
        QTest::newRow("index of 62") << int(IndexOf62);
        QTest::newRow("password characters") << int(PasswordCharacters);
    }
    void chiSquare()
    {
        QFETCH(int, draw);
        const int draws = 200000;
        const QString alphabet = Letters + Specials;
        const int cells = draw == IndexOf62 ? 62 : 90;
        QList<int> counts(cells, 0);

        switch (TDraw(draw)) {
        case IndexOf90:
        case IndexOf62:
            for (int i = 0; i < draws; ++i)
                ++counts[UniformIndex(cells, SystemRandom)];
            break;
        case PasswordCharacters:
            for (int i = 0; i < draws / 8; ++i) {
                for (QChar c : GetPassword("8", true))
                    ++counts[alphabet.indexOf(c)];
            }
            break;
        }

        const double chi = ChiSquare(counts);
        const double limit = ChiSquareLimit(cells - 1);
        QVERIFY2(chi < limit, qPrintable(QStringLiteral("chi-square %1, limit %2").arg(chi).arg(limit)));
    }
};

QTEST_APPLESS_MAIN(TstPasswordGenerator)
#include "tst_passwordgenerator.moc"
