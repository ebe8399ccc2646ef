// SPDX-License-Identifier: GPL-3.0-or-later
// The secret type: its UTF-8 bytes, its length as an edit field counts it,
// comparisons, locked bytes cut shorter, and memory that stays out of core
// dumps.

#include "core/base/Secret.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTest>

#include <cstdint>
#include <utility>

namespace {

QByteArray BytesOf(const TSecret &secret)
{
    return QByteArray(reinterpret_cast<const char *>(secret.Data()), static_cast<qsizetype>(secret.Size()));
}

} // namespace

class TestSecret : public QObject
{
    Q_OBJECT

private slots:
    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<bool>("roundTrips");

        QTest::newRow("empty") << QString() << QByteArray() << qsizetype(0) << true;
        QTest::newRow("ASCII") << QStringLiteral("Secret2024!") << QByteArray("Secret2024!") << qsizetype(11) << true;
        QTest::newRow("Cyrillic") << QStringLiteral("Пароль")
                                  << QByteArray("\xD0\x9F\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C") << qsizetype(6)
                                  << true;
        QTest::newRow("three-byte") << QStringLiteral("a\u2713") << QByteArray("a\xE2\x9C\x93") << qsizetype(2) << true;
        // Outside the BMP: one point, four bytes, two units in an edit field.
        QTest::newRow("surrogate pair") << QStringLiteral("x\U0001D11E") << QByteArray("x\xF0\x9D\x84\x9E")
                                        << qsizetype(3) << true;
        // A lone surrogate has no UTF-8 form: it becomes U+FFFD.
        QTest::newRow("lone high surrogate") << (QStringLiteral("a") + QChar(0xD834) + QStringLiteral("b"))
                                             << QByteArray("a\xEF\xBF\xBD"
                                                           "b")
                                             << qsizetype(3) << false;
        QTest::newRow("lone low surrogate at the end")
            << (QStringLiteral("a") + QChar(0xDD1E)) << QByteArray("a\xEF\xBF\xBD") << qsizetype(2) << false;
    }
    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, utf8);
        QFETCH(qsizetype, length);
        QFETCH(bool, roundTrips);

        const TSecret secret(text);
        QCOMPARE(BytesOf(secret), utf8);
        QCOMPARE(secret.IsEmpty(), utf8.isEmpty());
        QCOMPARE(secret.Length(), length);
        if (roundTrips) {
            QCOMPARE(BytesOf(secret), text.toUtf8());
            QCOMPARE(secret.ToString(), text);
        }
    }

    void equality_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << QStringLiteral("Пароль-1") << QStringLiteral("Пароль-1") << true;
        QTest::newRow("both empty") << QString() << QString() << true;
        QTest::newRow("case") << QStringLiteral("secret") << QStringLiteral("Secret") << false;
        QTest::newRow("prefix") << QStringLiteral("secret") << QStringLiteral("secret1") << false;
        QTest::newRow("one empty") << QString() << QStringLiteral("x") << false;
        QTest::newRow("last byte") << QStringLiteral("Пароль") << QStringLiteral("Парolь") << false;
    }
    void equality()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, equal);
        QCOMPARE(TSecret(a) == TSecret(b), equal);
        QCOMPARE(TSecret(b) == TSecret(a), equal);
    }

    void cloneAndMove()
    {
        TSecret original(QStringLiteral("Пароль-1"));
        const TSecret copy = original.Clone();
        QVERIFY(copy == original);
        QVERIFY(copy.Data() != original.Data());

        const unsigned char *where = original.Data();
        TSecret moved(std::move(original));
        QCOMPARE(moved.Data(), where); // the locked bytes changed hands, no copy
        QVERIFY(original.IsEmpty());
        QVERIFY(moved == copy);

        moved = TSecret(QStringLiteral("other"));
        QCOMPARE(moved.ToString(), QStringLiteral("other"));
    }

    // Cut shorter in place: the first bytes stay where they were, a size that
    // is not shorter changes nothing.
    void truncate_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("kept");
        QTest::newRow("shorter") << 5 << 5;
        QTest::newRow("to nothing") << 0 << 0;
        QTest::newRow("same size") << 8 << 8;
        QTest::newRow("longer") << 100 << 8;
    }
    void truncate()
    {
        QFETCH(int, size);
        QFETCH(int, kept);
        TLockedBytes bytes(8);
        for (unsigned char i = 0; i < 8; ++i)
            bytes.Data()[i] = static_cast<unsigned char>('a' + i);
        const unsigned char *where = bytes.Data();
        bytes.Truncate(std::size_t(size));
        QCOMPARE(bytes.Size(), std::size_t(kept));
        QCOMPARE(bytes.IsEmpty(), kept == 0);
        QCOMPARE(bytes.Data(), where);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes.Data()), kept), QByteArray("abcdefgh").left(kept));
    }

    // The bytes live in a mapping of their own that the kernel leaves out of
    // core dumps; an ordinary heap block would not carry the flag.
    void memoryStaysOutOfCoreDumps()
    {
        const TSecret secret(QStringLiteral("Secret2024!"));
        const QByteArrayList flags = MappingFlags(secret.Data());
        if (flags.isEmpty())
            QSKIP("/proc/self/smaps shows no VmFlags here");
        QVERIFY2(flags.contains("dd"), flags.join(' ').constData());

        const TLockedBytes key(32);
        QVERIFY2(MappingFlags(key.Data()).contains("dd"), MappingFlags(key.Data()).join(' ').constData());
        for (std::size_t i = 0; i < key.Size(); ++i)
            QCOMPARE(key.Data()[i], 0);
    }
};

QTEST_GUILESS_MAIN(TestSecret)
#include "tst_secret.moc"
