// SPDX-License-Identifier: GPL-3.0-or-later
// The strong container file: known answers made by an independent script,
// every way a file can be changed or cut, hostile key derivation parameters,
// and texts beyond the compatible format's ceiling.

#include "core/base/Errors.h"
#include "core/format/ContCodec.h"
#include "core/format/LegacyCipher.h"
#include "core/format/StrongFormat.h"
#include "core/model/Records.h"
#include "core/vaultfile/ContainerFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#include <sodium.h>

#include "support/ContainerFiles.h"
#include "support/TestFiles.h"

namespace {

const QString StrongVectorsDir = QStringLiteral(KESTROVA_VECTORS_DIR "/strong");
const QString Stamp = QStringLiteral("15.12.2026 08:00:00");
const QString Password = QStringLiteral("Secret2024!");
const TFileFormat Cheap = TFileFormat::Strong(MinKdfParams);

// One file of tests/vectors/strong, as its manifest.json describes it.
struct TStrongVector
{
    QString Name;
    QString Password;
    QByteArray PasswordUtf8;
    QString WrongPassword;
    TKdfParams Params;
    QByteArray Salt;
    QByteArray Nonce;
    QByteArray Key;
    QString Text;
    QString FileName;
    QByteArray File;
};

TCont SampleCont()
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    cont.DateTime = Stamp;
    cont.Group.append(TGroup{2, 1, QStringLiteral("Mail"), QStringLiteral("Login;Password"), false});
    cont.Account.append(TAccount{1, 2, QStringLiteral("Bank"), QStringLiteral("note\r\n")});
    cont.AccountData.append(TAccountData{1, 1, QStringLiteral("Login"), QStringLiteral("anna")});
    return cont;
}

TStrongHeader HeaderOf(const TStrongVector &v)
{
    TStrongHeader header;
    header.Version = StrongFormatVersion1;
    header.Params = v.Params;
    std::copy(v.Salt.begin(), v.Salt.end(), header.Salt.begin());
    std::copy(v.Nonce.begin(), v.Nonce.end(), header.Nonce.begin());
    return header;
}

QByteArray KeyBytes(const TLockedBytes &key)
{
    return QByteArray(reinterpret_cast<const char *>(key.Data()), static_cast<qsizetype>(key.Size()));
}

// A header with these parameters in front of a few bytes that stand for the
// ciphertext and the tag.
QByteArray FileWithParams(TKdfParams params, uint16_t version = StrongFormatVersion, uint16_t kdf = StrongKdfArgon2id)
{
    TStrongHeader header;
    header.Version = version;
    header.Kdf = kdf;
    header.Params = params;
    return WriteStrongHeader(header) + QByteArray(48, 'c');
}

enum class TOutcome {
    WrongPassword, // LoadFile returns false
    Error,         // LoadFile throws TKestrovaError
};

} // namespace

Q_DECLARE_METATYPE(TStrongVector)
Q_DECLARE_METATYPE(TOutcome)

class TestStrongFormat : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QList<TStrongVector> m_vectors;

    QString Path(const QString &name) const { return m_dir.filePath(name); }

    // LoadFile over these bytes into a filled container: the outcome, and the
    // container must come out exactly as it went in.
    void CheckRefused(const QByteArray &bytes, TOutcome expected, const QString &password = Password)
    {
        const QString path = Path(QStringLiteral("refused.kvf"));
        WriteBytes(path, bytes);
        TCont cont = SampleCont();
        bool loaded = false;
        bool threw = false;
        try {
            loaded = LoadFile(cont, TSecret(password), path);
        } catch (const TKestrovaError &e) {
            threw = true;
            QVERIFY2(e.Text().contains(path), qPrintable(e.Text()));
        }
        QCOMPARE(threw, expected == TOutcome::Error);
        QVERIFY(!loaded);
        QCOMPARE(cont, SampleCont());
    }

private slots:
    void initTestCase()
    {
        QFile manifestFile(StrongVectorsDir + QStringLiteral("/manifest.json"));
        QVERIFY2(manifestFile.open(QIODevice::ReadOnly), qPrintable(manifestFile.fileName()));
        const QJsonArray cases = QJsonDocument::fromJson(manifestFile.readAll()).object().value(u"cases").toArray();
        QVERIFY(!cases.isEmpty());
        for (const QJsonValue &value : cases) {
            const QJsonObject c = value.toObject();
            TStrongVector v;
            v.Name = c.value(u"name").toString();
            v.Password = c.value(u"password").toString();
            v.PasswordUtf8 = QByteArray::fromHex(c.value(u"password_utf8_hex").toString().toLatin1());
            v.WrongPassword = c.value(u"wrong_password").toString();
            v.Params.OpsLimit = static_cast<uint32_t>(c.value(u"ops_limit").toInteger());
            v.Params.MemLimit = static_cast<uint64_t>(c.value(u"mem_limit").toInteger());
            v.Salt = QByteArray::fromHex(c.value(u"salt_hex").toString().toLatin1());
            v.Nonce = QByteArray::fromHex(c.value(u"nonce_hex").toString().toLatin1());
            v.Key = QByteArray::fromHex(c.value(u"key_hex").toString().toLatin1());
            v.Text = c.value(u"text").toString();
            v.FileName = StrongVectorsDir + u'/' + c.value(u"file").toString();
            v.File = ReadBytes(v.FileName);
            QCOMPARE(v.Salt.size(), 16);
            QCOMPARE(v.Nonce.size(), 24);
            QCOMPARE(v.File.size(), c.value(u"file_size").toInteger());
            QCOMPARE(QCryptographicHash::hash(v.File, QCryptographicHash::Sha256).toHex(),
                     c.value(u"file_sha256").toString().toLatin1());
            m_vectors.append(v);
        }
    }

    void vectors_data()
    {
        QTest::addColumn<TStrongVector>("vector");
        for (const TStrongVector &v : std::as_const(m_vectors))
            QTest::newRow(qPrintable(v.Name)) << v;
    }
    void vectors()
    {
        QFETCH(TStrongVector, vector);
        const TSecret password(vector.Password);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(password.Data()), qsizetype(password.Size())),
                 vector.PasswordUtf8);

        // Writing: the key and every byte of the file.
        const TStrongHeader header = HeaderOf(vector);
        QCOMPARE(KeyBytes(DeriveStrongKey(password, header)).toHex(), vector.Key.toHex());
        QCOMPARE(EncryptStrongText(vector.Text, password, header).toHex(), vector.File.toHex());

        // Reading: the header, the text, and through LoadFile the container and its format.
        const TStrongHeader read = ReadStrongHeader(vector.File);
        QCOMPARE(read.Params, vector.Params);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(read.Salt.data()), 16), vector.Salt);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(read.Nonce.data()), 24), vector.Nonce);
        const std::optional<TLockedBytes> text = DecryptStrongText(vector.File, password);
        QVERIFY(text);
        QCOMPARE(TextOf(*text).toString(), vector.Text);
        // Split as an open reads it, the text takes the place of the ciphertext.
        TContainerBytes split(vector.File);
        const unsigned char *const body = split.Body().Data();
        const std::optional<TLockedBytes> inPlace = DecryptStrongText(split.Head(), split.TakeBody(), password);
        QVERIFY(inPlace);
        QCOMPARE(inPlace->Data(), body);
        QCOMPARE(TextOf(*inPlace).toString(), vector.Text);

        TCont expected;
        StringToCont(vector.Text, expected);
        TCont cont;
        TFileFormat format = TFileFormat::Compatible();
        QVERIFY(LoadFile(cont, password, vector.FileName, &format));
        QCOMPARE(cont, expected);
        QCOMPARE(format, TFileFormat::Strong(vector.Params));

        // The whole password counts: a look-alike that differs in one place fails.
        TCont untouched = SampleCont();
        format = TFileFormat::Compatible();
        QVERIFY(!LoadFile(untouched, TSecret(vector.WrongPassword), vector.FileName, &format));
        QCOMPARE(untouched, SampleCont());
        QCOMPARE(format, TFileFormat::Strong(vector.Params));
    }

    // Round trips in both formats through the file, each read back in the
    // format it was written in; a later save keeps the stamp.
    void roundTrip_data()
    {
        QTest::addColumn<TFileFormat>("format");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("strong") << Cheap << QByteArray("KESTROVA");
        QTest::newRow("compatible") << TFileFormat::Compatible() << QByteArray("K\0V\0F\0", 6);
    }
    void roundTrip()
    {
        QFETCH(TFileFormat, format);
        QFETCH(QByteArray, start);
        const QString path = Path(QStringLiteral("round.kvf"));
        TCont cont = SampleCont();
        cont.DateTime.clear();
        SaveFile(cont, TSecret(Password), path, Stamp, format);
        QCOMPARE(cont.DateTime, Stamp);
        QVERIFY(ReadBytes(path).startsWith(start));
        QCOMPARE(DetectFileFormat(ReadBytes(path)), std::optional<TFileFormat>(format));

        TCont back;
        TFileFormat read = format.IsStrong() ? TFileFormat::Compatible() : Cheap;
        QVERIFY(LoadFile(back, TSecret(Password), path, &read));
        QCOMPARE(back, cont);
        QCOMPARE(read, format);
    }

    void detectFormat_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("known");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("text file") << QByteArray("KESTROV is no container") << false;
        QTest::newRow("compatible header alone") << QByteArray("K\0V\0F\0"
                                                               "0\0"
                                                               "1\0"
                                                               "0\0"
                                                               "0\0"
                                                               "0\0",
                                                               16)
                                                 << true;
        QTest::newRow("UTF-16 text that is not the header") << QByteArray("K\0V\0F\0"
                                                                          "0\0"
                                                                          "2\0",
                                                                          10)
                                                            << false;
    }
    void detectFormat()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, known);
        const std::optional<TFileFormat> format = DetectFileFormat(bytes);
        QCOMPARE(format.has_value(), known);
        if (known)
            QCOMPARE(*format, TFileFormat::Compatible());
    }

    // Every region of a strong file, changed or cut: nothing half-read, the
    // caller's container untouched. A header field the reader cannot follow is
    // an error that says so; anything else fails as a wrong password would.
    void tamper_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TOutcome>("outcome");
        QVERIFY(!m_vectors.isEmpty());
        const QByteArray good = m_vectors.constFirst().File;
        const qsizetype size = good.size();
        const auto flipped = [&](qsizetype at, int mask) {
            QByteArray bytes = good;
            bytes[at] = char(uchar(bytes[at]) ^ mask);
            return bytes;
        };
        // The signature no longer matches: the compatible reader, which never
        // checks its header, finds no marker under the password.
        QTest::newRow("signature") << flipped(0, 0x01) << TOutcome::WrongPassword;
        QTest::newRow("version") << flipped(8, 0x02) << TOutcome::Error;
        QTest::newRow("algorithm") << flipped(10, 0x01) << TOutcome::Error;
        QTest::newRow("ops limit, still in bounds") << flipped(12, 0x02) << TOutcome::WrongPassword;
        QTest::newRow("memory limit, still in bounds") << flipped(17, 0x04) << TOutcome::WrongPassword;
        QTest::newRow("memory limit, out of bounds") << flipped(23, 0x40) << TOutcome::Error;
        QTest::newRow("salt, first byte") << flipped(24, 0x01) << TOutcome::WrongPassword;
        QTest::newRow("salt, last byte") << flipped(39, 0x80) << TOutcome::WrongPassword;
        QTest::newRow("nonce, first byte") << flipped(40, 0x01) << TOutcome::WrongPassword;
        QTest::newRow("nonce, last byte") << flipped(63, 0x80) << TOutcome::WrongPassword;
        QTest::newRow("ciphertext, first byte") << flipped(64, 0x01) << TOutcome::WrongPassword;
        QTest::newRow("ciphertext, last byte") << flipped(size - 17, 0x01) << TOutcome::WrongPassword;
        QTest::newRow("tag, first byte") << flipped(size - 16, 0x01) << TOutcome::WrongPassword;
        QTest::newRow("tag, last byte") << flipped(size - 1, 0x80) << TOutcome::WrongPassword;
        QTest::newRow("cut by one byte") << good.left(size - 1) << TOutcome::WrongPassword;
        QTest::newRow("cut to header and part of the tag")
            << good.left(StrongHeaderSize + 15) << TOutcome::WrongPassword;
        QTest::newRow("cut to the header") << good.left(StrongHeaderSize) << TOutcome::WrongPassword;
        QTest::newRow("cut inside the header") << good.left(StrongHeaderSize - 1) << TOutcome::Error;
        QTest::newRow("cut after the signature") << good.left(8) << TOutcome::Error;
        QTest::newRow("one byte appended") << good + 'x' << TOutcome::WrongPassword;
        QTest::newRow("a second tag appended") << good + good.right(StrongTagSize) << TOutcome::WrongPassword;
    }
    void tamper()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TOutcome, outcome);
        CheckRefused(bytes, outcome, m_vectors.constFirst().Password);
    }

    void kdfBounds_data()
    {
        QTest::addColumn<TKdfParams>("params");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("minimum") << MinKdfParams << true;
        QTest::newRow("default") << DefaultKdfParams << true;
        QTest::newRow("most passes, 1 GiB") << TKdfParams{16, GiB} << true;
        QTest::newRow("most memory, 4 passes") << TKdfParams{4, 4 * GiB} << true;
        QTest::newRow("no pass") << TKdfParams{0, 8 * KiB} << false;
        QTest::newRow("17 passes") << TKdfParams{17, 8 * KiB} << false;
        QTest::newRow("all passes of 32 bits") << TKdfParams{std::numeric_limits<uint32_t>::max(), 8 * KiB} << false;
        QTest::newRow("4 KiB") << TKdfParams{1, 4 * KiB} << false;
        QTest::newRow("not whole KiB") << TKdfParams{1, 8 * KiB + 512} << false;
        QTest::newRow("4 GiB and 1 KiB") << TKdfParams{1, 4 * GiB + KiB} << false;
        QTest::newRow("2^63 bytes") << TKdfParams{1, uint64_t(1) << 63} << false;
        QTest::newRow("32 GiB of passes") << TKdfParams{16, 2 * GiB} << false;
    }
    void kdfBounds()
    {
        QFETCH(TKdfParams, params);
        QFETCH(bool, accepted);
        bool threw = false;
        try {
            CheckKdfParams(params);
        } catch (const TKestrovaError &) {
            threw = true;
        }
        QCOMPARE(threw, !accepted);
        if (accepted)
            return;
        // A header asking for them is refused while it is read, before any key
        // derivation: the parameters that would take hours or all memory fail
        // at once.
        const QByteArray bytes = FileWithParams(params);
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, ReadStrongHeader(bytes));
        CheckRefused(bytes, TOutcome::Error);
        // A save under them writes nothing either.
        TCont cont = SampleCont();
        const QString path = Path(QStringLiteral("never.kvf"));
        QVERIFY_THROWS_EXCEPTION(TKestrovaError,
                                 SaveFile(cont, TSecret(Password), path, Stamp, TFileFormat::Strong(params)));
        QVERIFY(!QFile::exists(path));
    }

    void unknownVersionOrAlgorithm_data()
    {
        QTest::addColumn<uint16_t>("version");
        QTest::addColumn<uint16_t>("kdf");
        QTest::newRow("version 0") << uint16_t(0) << StrongKdfArgon2id;
        QTest::newRow("version 3") << uint16_t(3) << StrongKdfArgon2id;
        QTest::newRow("Argon2i") << StrongFormatVersion << uint16_t(1);
        QTest::newRow("algorithm 0xFFFF") << StrongFormatVersion << uint16_t(0xFFFF);
    }
    void unknownVersionOrAlgorithm()
    {
        QFETCH(uint16_t, version);
        QFETCH(uint16_t, kdf);
        CheckRefused(FileWithParams(MinKdfParams, version, kdf), TOutcome::Error);
    }

    // Every save draws a new salt and nonce, so no two files share a key or a
    // nonce, and each opens with the password.
    void freshSaltAndNonceAtEverySave()
    {
        TCont cont = SampleCont();
        const QString first = Path(QStringLiteral("first.kvf"));
        const QString second = Path(QStringLiteral("second.kvf"));
        SaveFile(cont, TSecret(Password), first, Stamp, Cheap);
        SaveFile(cont, TSecret(Password), second, Stamp, Cheap);
        const TStrongHeader a = ReadStrongHeader(ReadBytes(first));
        const TStrongHeader b = ReadStrongHeader(ReadBytes(second));
        QVERIFY(a.Salt != b.Salt);
        QVERIFY(a.Nonce != b.Nonce);
        QCOMPARE(a.Params, MinKdfParams);
        for (const QString &path : {first, second}) {
            TCont back;
            QVERIFY(LoadFile(back, TSecret(Password), path));
            QCOMPARE(back, cont);
        }
    }

    // No ceiling of 65535 code units: a text far beyond it goes through the
    // file, and the format's own limit is exact.
    void largeTexts()
    {
        TCont cont = SampleCont();
        cont.Account[0].Note = QString(3 * MaxContainerTextUnits, u'n');
        const QString path = Path(QStringLiteral("large.kvf"));
        SaveFile(cont, TSecret(Password), path, Stamp, Cheap);
        TCont back;
        QVERIFY(LoadFile(back, TSecret(Password), path));
        QCOMPARE(back, cont);

        TLockedBytes key(StrongKeySize);
        TStrongHeader header = NewStrongHeader(MinKdfParams);
        header.Version = StrongFormatVersion1;
        const QString largest(MaxStrongTextUnits, u'\u0416');
        const QByteArray file = EncryptStrongText(largest, key, header);
        QCOMPARE(file.size(), StrongHeaderSize + 2 * MaxStrongTextUnits + StrongTagSize);
        const std::optional<TLockedBytes> text = DecryptStrongText(file, key);
        QVERIFY(text);
        QVERIFY(TextOf(*text) == largest);

        const QString tooLong(MaxStrongTextUnits + 1, u'x');
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, EncryptStrongText(tooLong, key, header));
        // A file longer than any text needs is refused before a key is derived.
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, DecryptStrongText(file + 'x', TSecret(Password)));
    }

    // A too large container is refused and the previous file stays whole.
    void tooLargeIsRefusedAndWritesNothing()
    {
        const QString path = Path(QStringLiteral("kept.kvf"));
        TCont cont = SampleCont();
        SaveFile(cont, TSecret(Password), path, Stamp, Cheap);
        const QByteArray before = ReadBytes(path);
        cont.Account[0].Note = QString(MaxStrongTextUnits, u'n');
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, SaveFile(cont, TSecret(Password), path, Stamp, Cheap));
        QCOMPARE(ReadBytes(path), before);
    }

    // Authenticated bytes that are no UTF-16 text (an odd count) can only come
    // from another writer with the key; they are reported, not half-read.
    void oddTextIsDamaged()
    {
        TStrongHeader header = NewStrongHeader(MinKdfParams);
        header.Version = StrongFormatVersion1;
        const TLockedBytes key = DeriveStrongKey(TSecret(Password), header);
        const QByteArray head = WriteStrongHeader(header);
        const QByteArray plain("abc");
        QByteArray sealed(plain.size() + StrongTagSize, '\0');
        crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char *>(sealed.data()), nullptr,
                                                   reinterpret_cast<const unsigned char *>(plain.constData()),
                                                   size_t(plain.size()),
                                                   reinterpret_cast<const unsigned char *>(head.constData()),
                                                   size_t(head.size()), nullptr, header.Nonce.data(), key.Data());
        CheckRefused(head + sealed, TOutcome::Error);
    }
};

QTEST_GUILESS_MAIN(TestStrongFormat)
#include "tst_strongformat.moc"
