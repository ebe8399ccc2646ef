// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/format/LegacyCipher.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// One sample file of tests/vectors, as manifest.json describes it.
struct TVector
{
    QString Name;
    QString Variant;
    QString Password;
    // The exact bytes fed to SHA-1, one for each UTF-16 unit of the password; initTestCase fills
    // it and vectorKey compares it.
    QString HashedHex;
    QString Sha1Hex;
    QString Rc2KeyHex;
    // 128 for the default key, 40 for both 40-bit variants. RC2 takes this as a setting of its own
    // beside the key bytes, so equal bytes with different bits still encrypt differently.
    unsigned EffectiveBits = 0;
    QString Text;
    // The sample's whole content, 16-byte header included; FileSize and FileSha256 cover the same
    // bytes.
    QByteArray File;
    qsizetype FileSize = 0;
    QString FileSha256;
    // File bytes 16 to 23 as hex, the first 8 bytes after the header.
    QString FirstBlockHex;
    // Different passwords that must still open the file, because only half of a password's UTF-16
    // bytes reach the hash.
    QStringList AlsoOpensWith;
    QString WrongPassword;
};

// Typed as an optional QString so that QCOMPARE gets the same type on both sides. It differs from
// an optional that holds an empty text, which is a file that opened.
const std::optional<QString> NoText;

// The three results a reader call can have: a text, an empty optional, or a thrown TKestrovaError.
// Damage is reported by the exception only once the marker has shown that the password fits.
enum class TOutcome {
    Opens,
    WrongPassword,
    Throws,
};

// 16 bytes that stand unencrypted at the start of a file. The payload begins at offset 16, which
// is where the tests' mid(16) comes from.
const QByteArray HeaderBytes = QByteArray::fromHex("4b005600460030003100300030003000");
// 20 bytes at the start of the decrypted payload, spanning two and a half cipher blocks. The
// 2-byte length follows at offset 20 and the text at offset 22.
const QByteArray MarkerBytes = QByteArray::fromHex("4b0045005300540052004f005600410031003800");

QByteArray ReadVectorFile(const QString &name)
{
    QFile file(QStringLiteral(KESTROVA_VECTORS_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file looks the same as an empty one here, so callers must check the
        // content; initTestCase does it by comparing the size with the manifest.
        return {};
    }
    return file.readAll();
}

TKeyVariant VariantOf(const QString &manifestVariant)
{
    // Any name but base40 becomes Default, so initTestCase rejects unknown variant names before
    // they can get here.
    return manifestVariant == QLatin1String("base40") ? TKeyVariant::Base40 : TKeyVariant::Default;
}

QByteArray Utf16Le(const QString &text)
{
    QByteArray bytes;
    // Splitting each unit by mask and shift gives the low byte first on any host byte order. A
    // character outside the BMP is two units and so gives four bytes.
    for (const QChar unit : text) {
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
    return bytes;
}

QByteArray U16Le(unsigned value)
{
    // Only the low 16 bits survive, so callers must stay within 0xFFFF. For example, 3 gives 03
    // 00.
    return QByteArray(1, static_cast<char>(value & 0xFF)) + QByteArray(1, static_cast<char>(value >> 8));
}

QByteArray Pkcs5(const QByteArray &plain)
{
    // The result is 1 to 8, never 0: 22 bytes get two bytes of 02, while 24 bytes, already whole
    // blocks, get eight bytes of 08.
    const int padding = 8 - static_cast<int>(plain.size() % 8);
    return plain + QByteArray(padding, static_cast<char>(padding));
}

// A file whose payload is exactly `plain` (already padded) under the variant's
// key: payloads no save writes, to reach the reader's error paths.
QByteArray CraftFile(const QByteArray &plain, const QString &password, TKeyVariant variant)
{
    // No padding is added on the way, so plain must be a multiple of 8 bytes long. The header is
    // put in front unencrypted, as in a written file.
    return HeaderBytes + Rc2CbcEncrypt(plain, DeriveRc2Key(password, variant));
}

// The text of `units` code units that runs through every value of both bytes.
QString EveryUnitText(qsizetype units)
{
    QString text(units, Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i) {
        // Counts down from 0xFFFF, so 65535 units end at 0x0001. Going down, a high surrogate is
        // never followed by a low one, so all surrogates are unpaired and a round trip passes only
        // if units are kept as they are.
        text[i] = QChar(static_cast<char16_t>(0xFFFF - i % 0x10000));
    }
    return text;
}

} // namespace

namespace QTest {
// Lets a failed QCOMPARE print both sides and tell no text from an empty one. QTest frees the
// result with delete[], hence qstrdup rather than a plain literal.
template <> char *toString(const std::optional<QString> &value)
{
    return value ? QTest::toString(*value) : qstrdup("std::nullopt");
}
} // namespace QTest

// QTest stores column values by metatype, so addColumn and QFETCH need these types to be known to
// it.
Q_DECLARE_METATYPE(TVector)
Q_DECLARE_METATYPE(TOutcome)
Q_DECLARE_METATYPE(TKeyVariant)

class TestLegacyCipher : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before every data function. The vector rows are made from the list it fills,
    // and if it fails, QTest skips the other tests.
    void initTestCase();

    void vectorKey_data() { AddVectorRows(false); }
    void vectorKey();
    // Only default-key samples can be compared with the writer's output, since
    // EncryptContainerText takes no variant and writes with the default key.
    void vectorWrite_data() { AddVectorRows(true); }
    void vectorWrite();
    void vectorRead_data() { AddVectorRows(false); }
    void vectorRead();

    void hashInput_data();
    void hashInput();
    void lookAlikePasswords_data();
    void lookAlikePasswords();

    void read_data();
    void read();

    void textLength_data();
    void textLength();
    void textTooLong();

    void wipe();

private:
    // Kept out of the private slots section, because QTest would treat a slot as a test function.
    void AddVectorRows(bool modernOnly);

    QList<TVector> m_vectors;
};

void TestLegacyCipher::initTestCase()
{
    QFile manifestFile(QStringLiteral(KESTROVA_VECTORS_DIR "/manifest.json"));
    QVERIFY2(manifestFile.open(QIODevice::ReadOnly), qPrintable(manifestFile.fileName()));
    QJsonParseError error;
    const QJsonDocument manifest = QJsonDocument::fromJson(manifestFile.readAll(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));

    bool hasModern = false;
    bool hasOlder = false;
    // A missing or misnamed list gives an empty array and no error; the check after the loop then
    // fails because neither kind of sample was seen.
    for (const QJsonValue &value : manifest.object().value(QLatin1String("cases")).toArray()) {
        const QJsonObject c = value.toObject();
        TVector v;
        // Absent keys give empty strings or 0 here rather than an error, so a misspelt key shows
        // up only in a later comparison.
        v.Name = c.value(QLatin1String("name")).toString();
        v.Variant = c.value(QLatin1String("variant")).toString();
        v.Password = c.value(QLatin1String("password")).toString();
        v.HashedHex = c.value(QLatin1String("hashed_bytes_hex")).toString();
        v.Sha1Hex = c.value(QLatin1String("sha1_hex")).toString();
        v.Rc2KeyHex = c.value(QLatin1String("rc2_key_hex")).toString();
        v.EffectiveBits = static_cast<unsigned>(c.value(QLatin1String("effective_key_bits")).toInt());
        v.Text = c.value(QLatin1String("text")).toString();
        v.File = ReadVectorFile(c.value(QLatin1String("file")).toString());
        v.FileSize = c.value(QLatin1String("file_size")).toInteger();
        v.FileSha256 = c.value(QLatin1String("file_sha256")).toString();
        v.FirstBlockHex = c.value(QLatin1String("first_cipher_block_hex")).toString();
        for (const QJsonValue &other : c.value(QLatin1String("also_opens_with")).toArray()) {
            v.AlsoOpensWith.append(other.toString());
        }
        v.WrongPassword = c.value(QLatin1String("wrong_password")).toString();

        // The text in the manifest must be the one its hex spells, and the file must be there.
        QCOMPARE(Utf16Le(v.Text).toHex(), c.value(QLatin1String("text_utf16le_hex")).toString().toLatin1());
        // Also catches a sample that could not be read, since ReadVectorFile returns no bytes for
        // it.
        QVERIFY2(v.File.size() == v.FileSize, qPrintable(v.Name));
        QVERIFY2(v.Variant == QLatin1String("modern") || v.Variant == QLatin1String("base40"), qPrintable(v.Variant));
        (v.Variant == QLatin1String("modern") ? hasModern : hasOlder) = true;
        m_vectors.append(v);
    }
    // Without a modern sample vectorWrite would have no rows, and without a base40 one vectorRead
    // would never exercise the fallback to an older key.
    QVERIFY2(hasModern && hasOlder, "the vectors must hold default-key files and an older-variant file");
}

void TestLegacyCipher::AddVectorRows(bool modernOnly)
{
    QTest::addColumn<TVector>("vector");
    for (const TVector &v : std::as_const(m_vectors)) {
        // The rows are named after the samples, so a failure report points to the sample file's
        // entry in the manifest.
        if (!modernOnly || v.Variant == QLatin1String("modern")) {
            QTest::newRow(qPrintable(v.Name)) << v;
        }
    }
}

void TestLegacyCipher::vectorKey()
{
    QFETCH(TVector, vector);

    // toHex writes lowercase without separators, so the manifest must spell its hex the same way.
    // This step comes first because a wrong hash input makes every later key comparison fail too.
    QCOMPARE(PasswordHashInput(vector.Password).toHex(), vector.HashedHex.toLatin1());

    const TRc2Key key = DeriveRc2Key(vector.Password, VariantOf(vector.Variant));
    QCOMPARE(key.Key.toHex(), vector.Rc2KeyHex.toLatin1());
    QCOMPARE(key.EffectiveBits, vector.EffectiveBits);

    // Every variant takes its key bytes from the same SHA-1.
    const QByteArray sha1 = QByteArray::fromHex(vector.Sha1Hex.toLatin1());
    // All three variants are checked for each password, whatever variant the sample itself has.
    // Base40 keeps 5 digest bytes and fills up to 16 with zeros; Legacy40 keeps 16 digest bytes
    // and limits only the effective bits, so the two 40-bit keys are not interchangeable.
    const struct
    {
        TKeyVariant Variant;
        QByteArray Key;
        unsigned Bits;
    } variants[] = {
        {TKeyVariant::Default, sha1.left(16), 128},
        {TKeyVariant::Base40, sha1.left(5) + QByteArray(11, '\0'), 40},
        {TKeyVariant::Legacy40, sha1.left(16), 40},
    };
    for (const auto &expected : variants) {
        const TRc2Key derived = DeriveRc2Key(vector.Password, expected.Variant);
        QCOMPARE(derived.Key.toHex(), expected.Key.toHex());
        QCOMPARE(derived.EffectiveBits, expected.Bits);
    }
}

void TestLegacyCipher::vectorWrite()
{
    QFETCH(TVector, vector);

    // The comparisons go from coarse to exact, so the first one to fail narrows down the cause.
    // They hold only while the same text and password always give the same bytes, with nothing
    // random in the file.
    const QByteArray file = EncryptContainerText(vector.Text, vector.Password);
    QCOMPARE(file.size(), vector.FileSize);
    QCOMPARE(file.left(16), HeaderBytes);
    // In CBC the first block depends on the key, the IV and the first 8 plaintext bytes, which
    // belong to the marker. A mismatch here therefore has nothing to do with the text.
    QCOMPARE(file.mid(16, 8).toHex(), vector.FirstBlockHex.toLatin1());
    QCOMPARE(QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex(), vector.FileSha256.toLatin1());
    QCOMPARE(file, vector.File);
}

void TestLegacyCipher::vectorRead()
{
    QFETCH(TVector, vector);

    // The reader is not told the variant; for a base40 sample it has to find the fitting key by
    // itself.
    QCOMPARE(DecryptContainerText(vector.File, vector.Password), std::optional<QString>(vector.Text));
    for (const QString &other : std::as_const(vector.AlsoOpensWith)) {
        QCOMPARE(DecryptContainerText(vector.File, other), std::optional<QString>(vector.Text));
    }
    QCOMPARE(DecryptContainerText(vector.File, vector.WrongPassword), NoText);

    // An older-variant file must really need the fallback: the default key does not show the marker.
    const QByteArray payload = vector.File.mid(16);
    // Decrypts with the default key alone, bypassing the reader's choice of key. If a base40
    // sample showed the marker here, its successful read above would prove nothing about the
    // fallback.
    const bool defaultShowsMarker =
        Rc2CbcDecrypt(payload, DeriveRc2Key(vector.Password, TKeyVariant::Default)).startsWith(MarkerBytes);
    QCOMPARE(defaultShowsMarker, vector.Variant == QLatin1String("modern"));
}

void TestLegacyCipher::hashInput_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("expectedHex");

    // A password of n units contributes the first n bytes of its UTF-16LE form, which has 2n
    // bytes. So "abc", 61 00 62 00 63 00, is cut to 61 00 62, and the last character has no
    // influence.
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("one unit") << QStringLiteral("a") << QByteArray("61");
    QTest::newRow("odd length") << QStringLiteral("abc") << QByteArray("610062");
    QTest::newRow("low byte of a unit above 0xFF") << QStringLiteral(u"\u0174") << QByteArray("74");
    QTest::newRow("high byte of a unit") << QStringLiteral(u"a\u0174") << QByteArray("6100");
    QTest::newRow("surrogate pair is two units") << QStringLiteral(u"a\U0001F600") << QByteArray("61003d");
    // Four units give four bytes, and the first pair alone fills them; the second pair is not
    // hashed at all.
    QTest::newRow("two surrogate pairs") << QStringLiteral(u"\U0001F600\U0001F600") << QByteArray("3dd800de");
}

void TestLegacyCipher::hashInput()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, expectedHex);

    QCOMPARE(PasswordHashInput(password).toHex(), expectedHex);
}

void TestLegacyCipher::lookAlikePasswords_data()
{
    QTest::addColumn<QString>("writePassword");
    QTest::addColumn<QString>("readPassword");
    QTest::addColumn<bool>("opens");

    const QString twoEmoji = QStringLiteral(u"\U0001F600\U0001F600"); // 4 units: 3d d8 00 de hashed
    QTest::newRow("same pair password") << twoEmoji << twoEmoji << true;
    // Still four units, and the first four bytes are unchanged, so the key is the same.
    QTest::newRow("second pair replaced") << twoEmoji << QStringLiteral(u"\U0001F600xy") << true;
    // Two units hash only 3d d8, and the three units of the next row hash 3d d8 00. The number of
    // units changes the key even when the beginning is the same.
    QTest::newRow("one pair only") << twoEmoji << QStringLiteral(u"\U0001F600") << false;
    QTest::newRow("three units") << twoEmoji << QStringLiteral(u"\U0001F600x") << false;
    // "a" + U+1F600 hashes 61 00 3d, and 3d is "=".
    QTest::newRow("low surrogate byte as ASCII") << QStringLiteral(u"a\U0001F600") << QStringLiteral("a=b") << true;
    // Dropping the low surrogate leaves two units, which hash 61 00 without the 3d.
    QTest::newRow("pair against its high surrogate")
        << QStringLiteral(u"a\U0001F600") << QStringLiteral(u"a\xD83D") << false;
}

void TestLegacyCipher::lookAlikePasswords()
{
    QFETCH(QString, writePassword);
    QFETCH(QString, readPassword);
    QFETCH(bool, opens);

    const QString text = QStringLiteral(u"text \U0001F511 key");
    const QByteArray file = EncryptContainerText(text, writePassword);
    QCOMPARE(DecryptContainerText(file, readPassword), opens ? std::optional<QString>(text) : NoText);
}

void TestLegacyCipher::read_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("password");
    QTest::addColumn<TOutcome>("outcome");
    QTest::addColumn<QString>("text");

    const QString password = QStringLiteral("Secret2024!");
    const QByteArray sample = ReadVectorFile(QStringLiteral("ascii_example.kvf"));
    // Must be the password the sample was written with. The text is taken from the reader itself,
    // so it serves only as the reference for the changed-header row; vectorRead checks texts
    // against the manifest.
    const QString sampleText = DecryptContainerText(sample, password).value_or(QString());
    QVERIFY(!sampleText.isEmpty());

    // The shape of the file.
    QTest::newRow("empty file") << QByteArray() << password << TOutcome::Throws << QString();
    QTest::newRow("15 bytes") << HeaderBytes.left(15) << password << TOutcome::Throws << QString();
    // At 16 bytes the file is long enough not to throw, but an empty payload has no marker to
    // show, so it counts as a wrong password.
    QTest::newRow("header only") << HeaderBytes << password << TOutcome::WrongPassword << QString();
    // 16 header bytes plus 7, one short of a cipher block.
    QTest::newRow("payload of 7 bytes") << sample.left(23) << password << TOutcome::WrongPassword << QString();
    QTest::newRow("payload not whole blocks")
        << sample.left(sample.size() - 3) << password << TOutcome::WrongPassword << QString();
    // The payload is still whole blocks, but the block with the padding is gone, so decryption
    // works and the padding check has to refuse it.
    QTest::newRow("last block cut off") << sample.left(sample.size() - 8) << password << TOutcome::WrongPassword
                                        << QString();
    QByteArray otherHeader = sample;
    // The reader must not depend on the header's content, only on its 16 bytes being there.
    otherHeader.replace(0, 16, QByteArray(16, '\xA5'));
    QTest::newRow("header changed") << otherHeader << password << TOutcome::Opens << sampleText;

    // Payloads built by hand: the key variants, the padding, the marker and the length field.
    const QByteArray marker = MarkerBytes;
    // With the marker this makes 20 + 2 + 6 = 28 bytes, which Pkcs5 fills up to 32.
    const QByteArray abc = U16Le(3) + Utf16Le(QStringLiteral("abc"));
    QTest::newRow("default key") << CraftFile(Pkcs5(marker + abc), password, TKeyVariant::Default) << password
                                 << TOutcome::Opens << QStringLiteral("abc");
    QTest::newRow("base40 key") << CraftFile(Pkcs5(marker + abc), password, TKeyVariant::Base40) << password
                                << TOutcome::Opens << QStringLiteral("abc");
    QTest::newRow("legacy40 key") << CraftFile(Pkcs5(marker + abc), password, TKeyVariant::Legacy40) << password
                                  << TOutcome::Opens << QStringLiteral("abc");
    // The length field says 2 units while 4 are present, so the field and not the payload's end
    // decides where the text stops.
    QTest::newRow("bytes after the text ignored")
        << CraftFile(Pkcs5(marker + U16Le(2) + Utf16Le(QStringLiteral("hi!!"))), password, TKeyVariant::Default)
        << password << TOutcome::Opens << QStringLiteral("hi");
    // 20 + 2 + 2 bytes make exactly three blocks, so the padding can be written by hand. The
    // expected result is an opened file with an empty text, not a missing text.
    QTest::newRow("padding 02 02") << CraftFile(marker + U16Le(0) + QByteArray::fromHex("0202"), password,
                                                TKeyVariant::Default)
                                   << password << TOutcome::Opens << QString();
    // The last byte, 3, is a possible count, but the two bytes before it are 00 and 02. This row
    // fails unless every padding byte is compared, not just the last.
    QTest::newRow("padding 02 03") << CraftFile(marker + U16Le(0) + QByteArray::fromHex("0203"), password,
                                                TKeyVariant::Default)
                                   << password << TOutcome::WrongPassword << QString();
    QTest::newRow("padding byte 0") << CraftFile(marker + U16Le(0) + QByteArray::fromHex("0000"), password,
                                                 TKeyVariant::Default)
                                    << password << TOutcome::WrongPassword << QString();
    // Two zero bytes bring the payload to 24, so the eight 09 bytes form a block of their own.
    // Nine is more than a block and cannot be a padding count.
    QTest::newRow("padding byte 9") << CraftFile(marker + U16Le(0) + QByteArray::fromHex("0000") +
                                                     QByteArray(8, '\x09'),
                                                 password, TKeyVariant::Default)
                                    << password << TOutcome::WrongPassword << QString();
    QByteArray lateMarkerMismatch = marker;
    // Offset 18 lies in the third cipher block, so comparing only the first block or two of the
    // marker would let this payload through.
    lateMarkerMismatch[18] = '9';
    QTest::newRow("marker differs after the first block")
        << CraftFile(Pkcs5(lateMarkerMismatch + abc), password, TKeyVariant::Default) << password
        << TOutcome::WrongPassword << QString();
    QTest::newRow("marker cut short") << CraftFile(Pkcs5(marker.left(18)), password, TKeyVariant::Default) << password
                                      << TOutcome::WrongPassword << QString();
    // From here on the whole marker is present, which proves the password; what is wrong after it
    // is damage and must throw instead of asking for another password.
    QTest::newRow("marker without length")
        << CraftFile(Pkcs5(marker), password, TKeyVariant::Default) << password << TOutcome::Throws << QString();
    QTest::newRow("one length byte") << CraftFile(Pkcs5(marker + QByteArray(1, '\x01')), password, TKeyVariant::Default)
                                     << password << TOutcome::Throws << QString();
    // Five units need 10 bytes and only 8 follow. The padding must not be counted as text, or its
    // two bytes would make up the difference.
    QTest::newRow("length beyond the text")
        << CraftFile(Pkcs5(marker + U16Le(5) + Utf16Le(QStringLiteral("abcd"))), password, TKeyVariant::Default)
        << password << TOutcome::Throws << QString();
    // Two units need 4 bytes and 3 are there, so the check has to count bytes. The explicit size 3
    // keeps the zero byte inside the literal from ending the array early.
    QTest::newRow("odd byte short of the text")
        << CraftFile(Pkcs5(marker + U16Le(2) + QByteArray("a\0b", 3)), password, TKeyVariant::Default) << password
        << TOutcome::Throws << QString();
    QTest::newRow("length 0xFFFF, short text")
        << CraftFile(Pkcs5(marker + U16Le(0xFFFF) + Utf16Le(QStringLiteral("abc"))), password, TKeyVariant::Default)
        << password << TOutcome::Throws << QString();
    // Under the wrong password the marker does not appear, so the bad length is never reached and
    // the result is a wrong password, not an exception.
    QTest::newRow("damaged file, wrong password") << CraftFile(Pkcs5(marker + U16Le(5)), password, TKeyVariant::Default)
                                                  << QStringLiteral("other") << TOutcome::WrongPassword << QString();
}

void TestLegacyCipher::read()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, password);
    QFETCH(TOutcome, outcome);
    QFETCH(QString, text);

    if (outcome == TOutcome::Throws) {
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, DecryptContainerText(file, password));
        return;
    }
    // An exception where a result was expected is turned into a failure that carries the error's
    // own text.
    try {
        QCOMPARE(DecryptContainerText(file, password), outcome == TOutcome::Opens ? std::optional(text) : NoText);
    } catch (const TKestrovaError &error) {
        QFAIL(qPrintable(QStringLiteral("unexpected error: ") + error.Text()));
    }
}

void TestLegacyCipher::textLength_data()
{
    QTest::addColumn<qsizetype>("units");
    QTest::addColumn<qsizetype>("fileSize");
    QTest::addColumn<int>("padding");

    // The size is 16 + 20 + 2 + 2 * units + padding. For 0 units the payload is 22 bytes plus 2 of
    // padding, 24 in all, and the file has 40.
    QTest::newRow("empty text") << qsizetype(0) << qsizetype(40) << 2;
    QTest::newRow("aligned: a whole padding block") << qsizetype(1) << qsizetype(48) << 8;
    QTest::newRow("3 units") << qsizetype(3) << qsizetype(48) << 4;
    // 22 + 131070 = 131092 bytes leave 4 over a multiple of 8, so 4 bytes of padding give 131096,
    // and the header makes 131112.
    QTest::newRow("limit, L = 0xFFFF") << qsizetype(65535) << qsizetype(131112) << 4;
}

void TestLegacyCipher::textLength()
{
    QFETCH(qsizetype, units);
    QFETCH(qsizetype, fileSize);
    QFETCH(int, padding);

    const QString password = QStringLiteral("length");
    const QString text = EveryUnitText(units);
    const QByteArray file = EncryptContainerText(text, password);
    QCOMPARE(file.size(), fileSize);

    // Rc2CbcDecrypt leaves the padding in place, so each part of the layout can be checked at its
    // offset without the reader, which could otherwise hide an error that the writer shares.
    const QByteArray plain = Rc2CbcDecrypt(file.mid(16), DeriveRc2Key(password, TKeyVariant::Default));
    QCOMPARE(plain.left(20), MarkerBytes);
    QCOMPARE(plain.mid(20, 2), U16Le(static_cast<unsigned>(units)));
    QCOMPARE(plain.mid(22, 2 * units), Utf16Le(text));
    QCOMPARE(plain.right(padding), QByteArray(padding, static_cast<char>(padding)));
    QCOMPARE(plain.size(), 22 + 2 * units + padding);

    QCOMPARE(DecryptContainerText(file, password), std::optional<QString>(text));
}

void TestLegacyCipher::textTooLong()
{
    try {
        // One unit more than the 2-byte length field can express; cut to 16 bits, 65536 would be
        // stored as 0. The writer must refuse it rather than shorten the text.
        EncryptContainerText(EveryUnitText(65536), QStringLiteral("length"));
        QFAIL("a text of 65536 units was written");
    } catch (const TKestrovaError &error) {
        // The message has to give both the actual length and the limit.
        QVERIFY2(error.Text().contains(QLatin1String("65536")) && error.Text().contains(QLatin1String("65535")),
                 qPrintable(error.Text()));
    }
}

void TestLegacyCipher::wipe()
{
    QByteArray bytes("secret");
    // The copy shares its data with bytes until one of them changes. Wiping must clear only the
    // object it is given and keep its length, so copies made earlier still hold their content.
    const QByteArray sharedBytes = bytes;
    WipeBytes(bytes);
    QCOMPARE(bytes, QByteArray(6, '\0'));
    QCOMPARE(sharedBytes, QByteArray("secret"));

    // A QStringLiteral lives in static data that must not be written to, so WipeString has to work
    // on memory the string owns.
    QString text = QStringLiteral("geheim");
    const QString sharedText = text;
    WipeString(text);
    QCOMPARE(text, QString(6, QChar(0)));
    QCOMPARE(sharedText, QStringLiteral("geheim"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLegacyCipher)
#include "tst_legacycipher.moc"
