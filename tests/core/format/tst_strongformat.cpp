// SPDX-License-Identifier: GPL-3.0-or-later
// The strong container file: known answers made by an independent script,
// every way a file can be changed or cut, hostile key derivation parameters,
// and texts beyond the compatible format's ceiling.

#include "core/base/Errors.h"
#include "core/format/ContCodec.h"
#include "core/format/KdfCalibration.h"
#include "core/format/LegacyCipher.h"
#include "core/format/StrongFormat.h"
#include "core/format/StrongKey.h"
#include "core/format/StrongPayload.h"
#include "core/model/Records.h"
#include "core/model/VaultMeta.h"
#include "core/vaultfile/ContainerFile.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <QtEndian>

#include <cmath>
#include <limits>

#include <sodium.h>
#include <zstd.h>

#include "support/ContainerFiles.h"
#include "support/TestFiles.h"

namespace {

// KESTROVA_VECTORS_DIR comes from the build as a string literal and joins "/strong" at compile
// time, so the vectors are read from the directory named when the test was built, not from the
// working directory.
const QString StrongVectorsDir = QStringLiteral(KESTROVA_VECTORS_DIR "/strong");
const QString Stamp = QStringLiteral("15.12.2026 08:00:00");
const QString Password = QStringLiteral("Secret2024!");
// The lowest cost the bounds accept, used wherever a test saves through a file but does not care
// about cost. A higher cost here would slow every such test, since saves and loads that are given
// no ready key derive one each.
const TFileFormat Cheap = TFileFormat::Strong(MinKdfParams);

// One file of tests/vectors/strong, as its manifest.json describes it.
struct TStrongVector
{
    QString Name;
    QString Password;
    // The bytes TSecret must hold for Password. vectors() compares them before it derives
    // anything, so a difference in text encoding shows up as such and not as an unexplained wrong
    // key.
    QByteArray PasswordUtf8;
    QString WrongPassword;
    TKdfParams Params;
    QByteArray Salt;
    QByteArray Nonce;
    // The expected derived key, kept apart from the file bytes so that a failure tells a wrong
    // derivation from wrong sealing.
    QByteArray Key;
    QString Text;
    QString FileName;
    QByteArray File;
};

// One version 2 file of tests/vectors/strong, with the metadata it holds.
struct TStrongV2Vector
{
    QString Name;
    QString Password;
    QString WrongPassword;
    TKdfParams Params;
    QByteArray Salt;
    QByteArray Nonce;
    // The raw key slot area without its length field, so HeaderSize is the fixed part plus the
    // size of this array: 88 + 12 = 100 for the first vector.
    QByteArray KeySlots;
    QByteArray Key;
    qsizetype HeaderSize = 0;
    // Size of the unpacked blocks before any padding. It may be odd; the writer's own output is
    // then one byte longer, which vectorsV2() allows for.
    qsizetype BlocksSize = 0;
    // Stays lower-case hex text as the manifest gives it, because it is compared with the output
    // of toHex().
    QByteArray BlocksSha256;
    QString Text;
    // Includes the vault UUID, although the file carries that in its header and not in its blocks.
    // A comparison with unpacked blocks alone must therefore clear it first.
    TVaultMeta Meta;
    QString FileName;
    QByteArray File;
};

// The manifest's forms: UUIDs in hex, stamps as "clock:device" in decimal.
TUuid UuidFrom(const QJsonValue &value)
{
    TUuid uuid;
    const QByteArray bytes = QByteArray::fromHex(value.toString().toLatin1());
    // The copy runs only for exactly 16 bytes, which is what Bytes takes; a missing or wrongly
    // sized value leaves the default UUID instead of writing past the array. initTestCase() checks
    // the vault UUID for null, so a bad one does not go unnoticed there.
    if (bytes.size() == 16)
        std::copy(bytes.begin(), bytes.end(), uuid.Bytes.begin());
    return uuid;
}

TStamp StampFrom(const QJsonValue &value)
{
    // Both halves are 64-bit numbers, and they travel as text because a JSON number held as a
    // double is exact only up to 2^53. "5:7" gives TStamp{5, 7}; a missing value splits into one
    // part and gives an empty stamp.
    const QStringList parts = value.toString().split(u':');
    return parts.size() == 2 ? TStamp{parts[0].toULongLong(), parts[1].toULongLong()} : TStamp{};
}

TRecordMeta RecordFrom(const QJsonObject &o)
{
    // Filled by position: UUID, created, modified. The part stamps of the record are not in the
    // manifest's form and stay at their defaults, so they must also come out as defaults when a
    // vector's file is read.
    return {UuidFrom(o[u"uuid"]), StampFrom(o[u"created"]), StampFrom(o[u"modified"])};
}

QList<TFieldVersion> FieldsFrom(const QJsonValue &value)
{
    QList<TFieldVersion> fields;
    for (const QJsonValue &f : value.toArray()) {
        const QJsonObject o = f.toObject();
        fields.append({o[u"caption"].toString(), o[u"text"].toString(), StampFrom(o[u"modified"])});
    }
    return fields;
}

QList<TProfileVersion> HistoryFrom(const QJsonValue &value)
{
    QList<TProfileVersion> history;
    for (const QJsonValue &v : value.toArray()) {
        const QJsonObject o = v.toObject();
        // Aggregate initialisation by position, so the order here must follow the members of
        // TProfileVersion. The conflict mark is last in the structure, while in the file's bytes
        // the flags stand before the strings.
        history.append({StampFrom(o[u"modified"]), UuidFrom(o[u"group"]), o[u"caption"].toString(),
                        o[u"note"].toString(), FieldsFrom(o[u"fields"]), o[u"conflict"].toBool()});
    }
    return history;
}

TVaultMeta MetaFrom(const QJsonObject &m)
{
    // Builds the expected metadata straight from the manifest, without the format code under test.
    // The lists keep the manifest's order, because the later comparisons are element by element
    // and entries for groups, profiles and fields are matched to the container by position.
    TVaultMeta meta;
    meta.VaultUuid = UuidFrom(m[u"vault_uuid"]);
    for (const QJsonValue &g : m[u"groups"].toArray())
        meta.Groups.append(RecordFrom(g.toObject()));
    // The same JSON object supplies both the record and its history, since the manifest keeps
    // "history" beside "uuid", "created" and "modified".
    for (const QJsonValue &p : m[u"profiles"].toArray())
        meta.Profiles.append({RecordFrom(p.toObject()), HistoryFrom(p.toObject()[u"history"])});
    for (const QJsonValue &f : m[u"fields"].toArray())
        meta.Fields.append(StampFrom(f));
    for (const QJsonValue &b : m[u"bin"].toArray()) {
        const QJsonObject o = b.toObject();
        meta.Bin.append({RecordFrom(o), StampFrom(o[u"deleted"]), UuidFrom(o[u"group"]), o[u"caption"].toString(),
                         o[u"note"].toString(), FieldsFrom(o[u"fields"]), HistoryFrom(o[u"history"])});
    }
    for (const QJsonValue &t : m[u"tombstones"].toArray()) {
        const QJsonObject o = t.toObject();
        // The kind is cast without a range check, so a value the enumeration does not have would
        // pass through here and only show as a difference from what the reader returns.
        meta.Tombstones.append(
            {UuidFrom(o[u"uuid"]), static_cast<TRecordKind>(o[u"kind"].toInt()), StampFrom(o[u"deleted"])});
    }
    const QJsonObject revision = m[u"revision"].toObject();
    meta.Revision.Id = UuidFrom(revision[u"id"]);
    for (const QJsonValue &parent : revision[u"parents"].toArray())
        meta.Revision.Parents.append(UuidFrom(parent));
    for (const QJsonValue &d : m[u"devices"].toArray()) {
        const QJsonObject o = d.toObject();
        // The device id is read from a decimal string for the same reason as the stamps: it uses
        // all 64 bits.
        meta.Devices.append({o[u"id"].toString().toULongLong(), StampFrom(o[u"last_saved"]), o[u"name"].toString()});
    }
    for (const QJsonValue &u : m[u"unknown"].toArray()) {
        const QJsonObject o = u.toObject();
        meta.Unknown.append({static_cast<uint16_t>(o[u"type"].toInt()), static_cast<uint16_t>(o[u"flags"].toInt()),
                             QByteArray::fromHex(o[u"data_hex"].toString().toLatin1())});
    }
    return meta;
}

// Little-endian pieces of a payload, for the payloads no writer makes.
QByteArray Le16(uint16_t v)
{
    // The buffer is sized first because qToLittleEndian writes into existing storage and does not
    // grow the array. Going through it keeps the bytes the same on a host of either byte order.
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray Le32(uint32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray Le64(uint64_t v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray Block(uint16_t type, const QByteArray &content, uint16_t flags = 0)
{
    // A block is an 8 byte head (type, flags, content length) and then the content. Block(300,
    // "x", 1) gives 2C 01, 01 00, 01 00 00 00, 78, nine bytes in all. The length here is always
    // the true one; tests that need a false length write the head by hand.
    return Le16(type) + Le16(flags) + Le32(uint32_t(content.size())) + content;
}
QByteArray Utf16(const QString &text)
{
    // Two bytes for each UTF-16 code unit in the host's byte order, without a terminator. A
    // character outside the basic plane takes two units and so four bytes.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// The declared size, then one zstd frame of blocks (naming its own size when
// namesSize).
QByteArray PackedBlocks(const QByteArray &blocks, uint64_t declared, bool namesSize = true)
{
    // The declared size is the caller's and is never compared with the blocks here, so a test can
    // state a false one. The frame itself is always a true compression of blocks, which separates
    // "the prefix lies" from "the frame is damaged".
    ZSTD_CCtx *cctx = ZSTD_createCCtx();
    // With the flag on, the frame header also records the content size, giving the reader two
    // sizes to compare. With it off, the reader can find a mismatch only by unpacking, which is a
    // different path and needs its own rows.
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_contentSizeFlag, namesSize ? 1 : 0);
    // ZSTD_compressBound is the largest output a single pass can need, so one ZSTD_compress2 call
    // is enough and no loop is required.
    QByteArray frame(qsizetype(ZSTD_compressBound(size_t(blocks.size()))), '\0');
    const size_t size =
        ZSTD_compress2(cctx, frame.data(), size_t(frame.size()), blocks.constData(), size_t(blocks.size()));
    ZSTD_freeCCtx(cctx);
    // A compression error leaves an empty frame, so the result is the 8 byte size alone. The
    // return value must go through ZSTD_isError first, because zstd encodes errors as very large
    // sizes.
    frame.truncate(ZSTD_isError(size) ? 0 : qsizetype(size));
    return Le64(declared) + frame;
}

// A zip bomb: the text block, then an unknown block of size zero bytes, as
// one honest frame that names its size (about size / 32 Ki bytes of it).
QByteArray Bomb(const QByteArray &text, uint64_t size)
{
    // The head of the last block is written by hand because its content is never held in memory as
    // a whole. The length field has 32 bits, so size must stay below 4 GiB; the test passes 256
    // MiB.
    const QByteArray head = text + Le16(400) + Le16(0) + Le32(uint32_t(size));
    const uint64_t total = uint64_t(head.size()) + size;
    ZSTD_CCtx *cctx = ZSTD_createCCtx();
    // A streaming compressor does not know the total in advance, so the frame can name its size
    // only if it is pledged before the first byte. The total has to be exact: zstd reports an
    // error at the end of the frame if the bytes fed differ from it.
    ZSTD_CCtx_setPledgedSrcSize(cctx, total);
    QByteArray frame;
    QByteArray out(64 * 1024, '\0');
    const QByteArray zeros(1024 * 1024, '\0');
    // Feeds one chunk and drains the compressor through the 64 KiB buffer. With ZSTD_e_continue it
    // runs until the input is consumed; with ZSTD_e_end it must go on until zstd returns 0, since
    // compressed bytes may still be waiting inside after the input is used up. An error ends the
    // loop at once.
    const auto feed = [&](const QByteArray &chunk, ZSTD_EndDirective end) {
        ZSTD_inBuffer in{chunk.constData(), size_t(chunk.size()), 0};
        size_t left = 0;
        do {
            ZSTD_outBuffer o{out.data(), size_t(out.size()), 0};
            left = ZSTD_compressStream2(cctx, &o, &in, end);
            frame.append(out.constData(), qsizetype(o.pos));
        } while (!ZSTD_isError(left) && (in.pos < in.size || (end == ZSTD_e_end && left != 0)));
    };
    feed(head, ZSTD_e_continue);
    // Sends the zeros in pieces of at most 1 MiB, so a block of 256 MiB takes 256 rounds over the
    // same small array. The minimum shortens the last piece when size is not a whole number of
    // MiB, which keeps the pledged total true.
    for (uint64_t done = 0; done < size; done += uint64_t(zeros.size()))
        feed(zeros.first(qsizetype(std::min<uint64_t>(uint64_t(zeros.size()), size - done))), ZSTD_e_continue);
    feed(QByteArray(), ZSTD_e_end);
    ZSTD_freeCCtx(cctx);
    return Le64(total) + frame;
}

TLockedBytes Locked(const QByteArray &bytes)
{
    // Copies the bytes into the locked memory that the sealing functions take. The copy is skipped
    // for empty input because memcpy must not be given a null pointer, even for a length of zero.
    TLockedBytes locked(size_t(bytes.size()));
    if (!bytes.isEmpty())
        std::memcpy(locked.Data(), bytes.constData(), size_t(bytes.size()));
    return locked;
}

TCont SampleCont()
{
    // Ends up with two groups (the one ClearCont leaves and "Mail"), one account and one field.
    // The tests of damaged payloads name these counts in the errors they expect, and
    // unknownBlocksKept() supplies two group records, so adding a record here means changing those
    // as well.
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
    // Puts the vector's own salt and nonce into the header, which makes key and ciphertext
    // reproducible. The arrays have a fixed size and the copies have no bound of their own;
    // initTestCase() has already checked 16 and 24 bytes. The lanes are not in these vectors and
    // stay at the default of one.
    TStrongHeader header;
    header.Version = StrongFormatVersion1;
    header.Params = v.Params;
    std::copy(v.Salt.begin(), v.Salt.end(), header.Salt.begin());
    std::copy(v.Nonce.begin(), v.Nonce.end(), header.Nonce.begin());
    return header;
}

QByteArray KeyBytes(const TLockedBytes &key)
{
    // Copies the key out of locked memory into an ordinary array so that it can be compared and
    // printed as hex. That suits published test keys only.
    return QByteArray(reinterpret_cast<const char *>(key.Data()), static_cast<qsizetype>(key.Size()));
}

// A header with these parameters in front of a few bytes that stand for the
// ciphertext and the tag.
QByteArray FileWithParams(TKdfParams params, uint16_t version = StrongFormatVersion, uint16_t kdf = StrongKdfArgon2id)
{
    // WriteStrongHeader has to write whatever it is given, including parameters and versions the
    // reader refuses; the tests of bounds and versions depend on that. The 48 bytes after it are
    // longer than a tag, so a refusal cannot be blamed on a file that is too short.
    TStrongHeader header;
    header.Version = version;
    header.Kdf = kdf;
    header.Params = params;
    return WriteStrongHeader(header) + QByteArray(48, 'c');
}

// The two ways a load can refuse. The difference matters to a caller: false means the password may
// be wrong and can be asked for again, while an exception carries a text about the file itself.
enum class TOutcome {
    WrongPassword, // LoadFile returns false
    Error,         // LoadFile throws TKestrovaError
};

} // namespace

// QTest stores column values through the meta-type system, so each type used with addColumn and
// QFETCH is declared to it. The macro specialises a Qt template and therefore has to stand at
// global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(TStrongVector)
Q_DECLARE_METATYPE(TStrongV2Vector)
Q_DECLARE_METATYPE(TOutcome)

class TestStrongFormat : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled once in initTestCase(), which QTest runs before any data function, and only read
    // afterwards. The tests of changed files take the first entry, so the order of the manifest
    // decides which file they cut.
    QList<TStrongVector> m_vectors;
    QList<TStrongV2Vector> m_v2;

    // One temporary directory serves all tests and is removed with the object. Tests that expect a
    // file to be absent need a name no other test writes.
    QString Path(const QString &name) const { return m_dir.filePath(name); }

    // LoadFile over these bytes into a filled container: the outcome, and the
    // container must come out exactly as it went in.
    void CheckRefused(const QByteArray &bytes, TOutcome expected, const QString &password = Password)
    {
        const QString path = Path(QStringLiteral("refused.kvf"));
        WriteBytes(path, bytes);
        // The container starts filled, so both a partial load and a mere clearing before the
        // failure would show in the comparison at the end.
        TCont cont = SampleCont();
        bool loaded = false;
        bool threw = false;
        try {
            loaded = LoadFile(cont, TSecret(password), path);
        } catch (const TKestrovaError &e) {
            threw = true;
            QVERIFY2(e.Text().contains(path), qPrintable(e.Text()));
        }
        // The exception and the return value are checked separately: a wrong password must neither
        // throw nor load, and an error must throw. A failing QVERIFY or QCOMPARE returns from this
        // helper only; the calling test then goes on, already marked as failed.
        QCOMPARE(threw, expected == TOutcome::Error);
        QVERIFY(!loaded);
        QCOMPARE(cont, SampleCont());
    }

    // LoadFile with the metadata over bytes that are refused: an error that
    // names the file and says cause (empty: a wrong password instead), and the
    // caller's container and metadata exactly as they went in.
    void CheckRefusedWithMeta(const QByteArray &bytes, const QString &cause, const QString &password)
    {
        const QString path = Path(QStringLiteral("refused-meta.kvf"));
        WriteBytes(path, bytes);
        TCont cont = SampleCont();
        TVaultMeta meta;
        // Recognisable values rather than defaults, for the same reason as the filled container:
        // if the reader reset the metadata before it failed, default values would hide it.
        meta.VaultUuid.Bytes.fill(0x77);
        meta.Devices.append(TDevice{5, {}, QStringLiteral("kept")});
        const TVaultMeta before = meta;
        bool loaded = false;
        QString error;
        try {
            loaded = LoadFile(cont, meta, TSecret(password), path);
        } catch (const TKestrovaError &e) {
            error = e.Text();
            QVERIFY2(error.contains(path), qPrintable(error));
        }
        QVERIFY(!loaded);
        // An empty cause turns the check round: no error text at all may have appeared, so a
        // damaged file that throws some message does not pass for a wrong password.
        if (cause.isEmpty())
            QVERIFY2(error.isEmpty(), qPrintable(error));
        else
            QVERIFY2(error.contains(cause), qPrintable(error));
        QCOMPARE(cont, SampleCont());
        QVERIFY(meta == before);
    }

    // A version 2 file sealing packed under the password: the cheapest cost,
    // one key for every case.
    QByteArray SealedV2(const QByteArray &packed)
    {
        // Header and key are static and made on the first call, so the rows do not pay for a
        // derivation each. All files sealed here therefore share salt, nonce and key, which is
        // acceptable for test data only: with this cipher a nonce must not repeat under one key.
        static const TStrongHeader header = NewStrongHeader(MinKdfParams);
        static const TLockedBytes key = DeriveStrongKey(TSecret(Password), header);
        return EncryptStrongPayload(Locked(packed), key, header);
    }

private slots:
    // Loads every vector before the tests run. If a check fails in here, QTest skips all the test
    // functions, so a missing or altered vector file gives one clear failure and not a long list
    // of wrong keys.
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
            // HeaderOf() copies these arrays into fixed-size fields without looking at their
            // length, so the sizes are settled here.
            QCOMPARE(v.Salt.size(), 16);
            QCOMPARE(v.Nonce.size(), 24);
            QCOMPARE(v.File.size(), c.value(u"file_size").toInteger());
            // Size and hash are compared with the manifest so that a vector altered on disk, by a
            // conversion of line endings for example, is reported as such before any format code
            // sees it.
            QCOMPARE(QCryptographicHash::hash(v.File, QCryptographicHash::Sha256).toHex(),
                     c.value(u"file_sha256").toString().toLatin1());
            m_vectors.append(v);
        }
        // The manifest is opened a second time because the first handle has been read to its end.
        // Its "cases" and "cases_v2" lists have different fields and so go into different types.
        QFile again(StrongVectorsDir + QStringLiteral("/manifest.json"));
        QVERIFY(again.open(QIODevice::ReadOnly));
        const QJsonArray v2 = QJsonDocument::fromJson(again.readAll()).object().value(u"cases_v2").toArray();
        QVERIFY(!v2.isEmpty());
        for (const QJsonValue &value : v2) {
            const QJsonObject c = value.toObject();
            TStrongV2Vector v;
            v.Name = c.value(u"name").toString();
            v.Password = c.value(u"password").toString();
            v.WrongPassword = c.value(u"wrong_password").toString();
            v.Params.OpsLimit = static_cast<uint32_t>(c.value(u"ops_limit").toInteger());
            v.Params.MemLimit = static_cast<uint64_t>(c.value(u"mem_limit").toInteger());
            // Only the version 2 cases name their lanes, because the version 1 header has no field
            // for them.
            v.Params.Lanes = static_cast<uint32_t>(c.value(u"lanes").toInteger());
            v.Salt = QByteArray::fromHex(c.value(u"salt_hex").toString().toLatin1());
            v.Nonce = QByteArray::fromHex(c.value(u"nonce_hex").toString().toLatin1());
            v.KeySlots = QByteArray::fromHex(c.value(u"key_slots_hex").toString().toLatin1());
            v.Key = QByteArray::fromHex(c.value(u"key_hex").toString().toLatin1());
            v.HeaderSize = c.value(u"header_size").toInteger();
            v.BlocksSize = c.value(u"blocks_size").toInteger();
            v.BlocksSha256 = c.value(u"blocks_sha256").toString().toLatin1();
            v.Text = c.value(u"text").toString();
            v.Meta = MetaFrom(c.value(u"meta").toObject());
            v.FileName = StrongVectorsDir + u'/' + c.value(u"file").toString();
            v.File = ReadBytes(v.FileName);
            QCOMPARE(v.File.size(), c.value(u"file_size").toInteger());
            QCOMPARE(QCryptographicHash::hash(v.File, QCryptographicHash::Sha256).toHex(),
                     c.value(u"file_sha256").toString().toLatin1());
            // UuidFrom() turns a malformed value into the default UUID without complaint; this
            // stops such a case before it is used as an expected result.
            QVERIFY(!v.Meta.VaultUuid.IsNull());
            m_v2.append(v);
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
        // Compares the stored bytes of the password first, since every later result depends on
        // them.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(password.Data()), qsizetype(password.Size())),
                 vector.PasswordUtf8);

        // Writing: the key and every byte of the file.
        const TStrongHeader header = HeaderOf(vector);
        // With salt and nonce fixed by the vector, key derivation and sealing have no random part,
        // so exact bytes can be expected. The key is checked before the file to show which of the
        // two steps went wrong.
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
        // The address is noted before the body is handed over. Finding the decrypted text at the
        // same address proves that it was decrypted in place and that no second buffer holds the
        // plain text.
        const unsigned char *const body = split.Body().Data();
        const std::optional<TLockedBytes> inPlace = DecryptStrongText(split.Head(), split.TakeBody(), password);
        QVERIFY(inPlace);
        QCOMPARE(inPlace->Data(), body);
        QCOMPARE(TextOf(*inPlace).toString(), vector.Text);

        TCont expected;
        StringToCont(vector.Text, expected);
        TCont cont;
        // Starts as the other format, so a LoadFile that left the parameter alone would fail the
        // comparison below.
        TFileFormat format = TFileFormat::Compatible();
        QVERIFY(LoadFile(cont, password, vector.FileName, &format));
        QCOMPARE(cont, expected);
        QCOMPARE(format, TFileFormat::Strong(vector.Params));

        // The whole password counts: a look-alike that differs in one place fails.
        TCont untouched = SampleCont();
        // The format is reset and checked again after the wrong password: it is reported from the
        // header and does not depend on the password being right, while the container stays as it
        // was.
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
        // The length of 6 is given because the text contains zero bytes; without it the array
        // would end after the "K".
        QTest::newRow("compatible") << TFileFormat::Compatible() << QByteArray("K\0V\0F\0", 6);
    }
    void roundTrip()
    {
        QFETCH(TFileFormat, format);
        QFETCH(QByteArray, start);
        const QString path = Path(QStringLiteral("round.kvf"));
        TCont cont = SampleCont();
        // An empty stamp makes SaveFile put in the one it is given and store it in the caller's
        // container too, which the comparison after the save checks.
        cont.DateTime.clear();
        SaveFile(cont, TSecret(Password), path, Stamp, format);
        QCOMPARE(cont.DateTime, Stamp);
        QVERIFY(ReadBytes(path).startsWith(start));
        QCOMPARE(DetectFileFormat(ReadBytes(path)), std::optional<TFileFormat>(format));

        TCont back;
        // Preset to the opposite of what was written, so the final comparison passes only if
        // LoadFile sets it.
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
        // Shares its first seven letters with the strong signature and has a space as the eighth
        // byte, so a detector that compares fewer than eight bytes would take it for a strong
        // file.
        QTest::newRow("text file") << QByteArray("KESTROV is no container") << false;
        // The literal is split after each "\0" because a digit directly behind it would be read as
        // part of an octal escape. The 16 bytes are eight UTF-16 units, K V F 0 1 0 0 0.
        QTest::newRow("compatible header alone") << QByteArray("K\0V\0F\0"
                                                               "0\0"
                                                               "1\0"
                                                               "0\0"
                                                               "0\0"
                                                               "0\0",
                                                               16)
                                                 << true;
        // Agrees with the header through "KVF0" and differs in the fifth unit, 2 in place of 1, so
        // it shows that more than the first letters is compared.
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
        // Changes chosen bits in a copy and leaves the good bytes for the next row. The offsets
        // below follow the version 1 layout: signature at 0, version at 8, algorithm at 10, passes
        // at 12, memory at 16, salt at 24, nonce at 40, ciphertext at 64, and the tag in the last
        // 16 bytes.
        const auto flipped = [&](qsizetype at, int mask) {
            QByteArray bytes = good;
            bytes[at] = char(uchar(bytes[at]) ^ mask);
            return bytes;
        };
        // The signature no longer matches: the compatible reader, which never
        // checks its header, finds no marker under the password.
        QTest::newRow("signature") << flipped(0, 0x01) << TOutcome::WrongPassword;
        // 1 XOR 2 gives version 3, one the reader does not know. Bit 0x03 would have given version
        // 2, a known layout, and so a different kind of failure.
        QTest::newRow("version") << flipped(8, 0x02) << TOutcome::Error;
        QTest::newRow("algorithm") << flipped(10, 0x01) << TOutcome::Error;
        QTest::newRow("ops limit, still in bounds") << flipped(12, 0x02) << TOutcome::WrongPassword;
        // Bit 2 of the second byte is worth 1024, so the memory limit moves by exactly 1 KiB and
        // remains a whole number of KiB. The bounds accept it and the derivation gives another
        // key.
        QTest::newRow("memory limit, still in bounds") << flipped(17, 0x04) << TOutcome::WrongPassword;
        // Sets bit 62 of the memory limit. The bounds have to refuse it before anything tries to
        // allocate that much.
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
        // One byte short of a full header is an error with a message, while a complete header with
        // nothing usable behind it, in the rows above, counts as a wrong password. This pair marks
        // the line between the two.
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
        // The rows stand on both sides of each bound: 16 and 17 passes, 4 GiB and 1 KiB more, 16
        // and 17 lanes. They also cover the joint limits on passes times memory and on memory for
        // each lane, which no single field shows.
        QTest::addColumn<TKdfParams>("params");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("minimum") << MinKdfParams << true;
        QTest::newRow("default") << DefaultKdfParams << true;
        QTest::newRow("most passes, 1 GiB") << TKdfParams{16, GiB} << true;
        // 4 passes over 4 GiB is 16 GiB of work, the same product as 16 passes over 1 GiB in the
        // row above. Both are accepted, so the limit is on the product and not on the two values
        // apart.
        QTest::newRow("most memory, 4 passes") << TKdfParams{4, 4 * GiB} << true;
        QTest::newRow("no pass") << TKdfParams{0, 8 * KiB} << false;
        QTest::newRow("17 passes") << TKdfParams{17, 8 * KiB} << false;
        QTest::newRow("all passes of 32 bits") << TKdfParams{std::numeric_limits<uint32_t>::max(), 8 * KiB} << false;
        QTest::newRow("4 KiB") << TKdfParams{1, 4 * KiB} << false;
        QTest::newRow("not whole KiB") << TKdfParams{1, 8 * KiB + 512} << false;
        QTest::newRow("4 GiB and 1 KiB") << TKdfParams{1, 4 * GiB + KiB} << false;
        QTest::newRow("2^63 bytes") << TKdfParams{1, uint64_t(1) << 63} << false;
        // Passes and memory are each allowed alone, but 16 times 2 GiB is 32 GiB of work, so only
        // the limit on the product can refuse this row.
        QTest::newRow("32 GiB of passes") << TKdfParams{16, 2 * GiB} << false;
        QTest::newRow("16 lanes") << TKdfParams{1, 128 * KiB, 16} << true;
        QTest::newRow("4 lanes over 32 KiB") << TKdfParams{1, 32 * KiB, 4} << true;
        QTest::newRow("no lane") << TKdfParams{1, 8 * KiB, 0} << false;
        // With 1 GiB there is plenty of memory for each lane, so the refusal can come only from
        // the count of lanes.
        QTest::newRow("17 lanes") << TKdfParams{1, GiB, 17} << false;
        QTest::newRow("all lanes of 32 bits") << TKdfParams{1, GiB, std::numeric_limits<uint32_t>::max()} << false;
        // Four lanes need 8 KiB each, 32 KiB together. 24 KiB is enough for one lane but not for
        // four.
        QTest::newRow("4 lanes over 24 KiB") << TKdfParams{1, 24 * KiB, 4} << false;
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
        // Accepted rows stop after this check and never derive a key; with 4 GiB of memory a
        // derivation would be far too heavy for a unit test.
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
        // The parameters are checked before the target is touched, so a refused save leaves no
        // file. The path is used by this test alone, which is what gives the check for absence its
        // meaning.
        QVERIFY_THROWS_EXCEPTION(TKestrovaError,
                                 SaveFile(cont, TSecret(Password), path, Stamp, TFileFormat::Strong(params)));
        QVERIFY(!QFile::exists(path));
    }

    void unknownVersionOrAlgorithm_data()
    {
        QTest::addColumn<uint16_t>("version");
        QTest::addColumn<uint16_t>("kdf");
        QTest::newRow("version 0") << uint16_t(0) << StrongKdfArgon2id;
        // One above the newest known version. When a version 3 is introduced, this row and the
        // expected text "format version 3" in tamperV2_data() have to move on.
        QTest::newRow("version 3") << uint16_t(3) << StrongKdfArgon2id;
        QTest::newRow("Argon2i") << StrongFormatVersion << uint16_t(1);
        QTest::newRow("algorithm 0xFFFF") << StrongFormatVersion << uint16_t(0xFFFF);
    }
    void unknownVersionOrAlgorithm()
    {
        QFETCH(uint16_t, version);
        QFETCH(uint16_t, kdf);
        // The parameters are the accepted minimum, so the refusal can come only from the version
        // or the algorithm.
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
        // These saves are given no TStrongKey, so each makes its own salt. A save that is handed
        // the key from a load keeps the salt and renews only the nonce, as writtenBackWhole()
        // shows.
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

        // No password is involved in this part: one buffer of key size seals and opens, which
        // keeps the test of the largest text down to the cipher.
        TLockedBytes key(StrongKeySize);
        TStrongHeader header = NewStrongHeader(MinKdfParams);
        header.Version = StrongFormatVersion1;
        // A letter whose code unit has two non-zero bytes, so a mix-up of units and bytes, or a
        // cut to 8 bits, would not go unseen.
        const QString largest(MaxStrongTextUnits, u'\u0416');
        const QByteArray file = EncryptStrongText(largest, key, header);
        // Version 1 stores the text uncompressed, two bytes for each unit between header and tag,
        // so its file size follows exactly from the length. That makes an early size limit
        // possible.
        QCOMPARE(file.size(), StrongHeaderSize + 2 * MaxStrongTextUnits + StrongTagSize);
        const std::optional<TLockedBytes> text = DecryptStrongText(file, key);
        QVERIFY(text);
        QVERIFY(TextOf(*text) == largest);

        const QString tooLong(MaxStrongTextUnits + 1, u'x');
        // One unit more than the text that just succeeded, which fixes the limit as inclusive.
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, EncryptStrongText(tooLong, key, header));
        // A file longer than any text needs is refused before a key is derived.
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, DecryptStrongText(file + 'x', TSecret(Password)));
    }

    // A version 1 file longer than any version 1 file can be (though not
    // than a version 2 one) is refused before the key derivation, which here
    // would ask for 4 GiB.
    void version1SizeLimitBeforeDerivation()
    {
        // 4 passes over 4 GiB lie inside the accepted bounds, so the check of the parameters
        // cannot be what refuses this file. Only the size check stands between it and a very
        // expensive derivation.
        TStrongHeader header = NewStrongHeader(TKdfParams{4, 4 * GiB, 1});
        header.Version = StrongFormatVersion1;
        QByteArray file = WriteStrongHeader(header);
        // Two bytes, one UTF-16 unit, beyond the largest version 1 file. The next check makes sure
        // the file is still below the general limit, so the refusal has to come from the one for
        // version 1.
        file.resize(StrongHeaderSize + 2 * MaxStrongTextUnits + StrongTagSize + 2, 'c');
        QVERIFY(file.size() < MaxStrongFileSize);
        QElapsedTimer timer;
        timer.start();
        CheckRefusedWithMeta(file, QStringLiteral("bytes long, more than a container text"), Password);
        // The derivation alone takes many seconds.
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    }

    // A too large container is refused and the previous file stays whole.
    void tooLargeIsRefusedAndWritesNothing()
    {
        const QString path = Path(QStringLiteral("kept.kvf"));
        TCont cont = SampleCont();
        SaveFile(cont, TSecret(Password), path, Stamp, Cheap);
        const QByteArray before = ReadBytes(path);
        // The note alone has the full number of units allowed for the whole text; the other fields
        // of the container then push it over the limit.
        cont.Account[0].Note = QString(MaxStrongTextUnits, u'n');
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, SaveFile(cont, TSecret(Password), path, Stamp, Cheap));
        // The old bytes are compared in full, because a save that opened the target before it
        // found the text too long would already have emptied it.
        QCOMPARE(ReadBytes(path), before);
    }

    // With one lane libargon2 gives the key libsodium gives: a version 1
    // file's key serves its version 2 successor.
    void oneLaneIsVersion1sKey_data() { vectors_data(); }
    void oneLaneIsVersion1sKey()
    {
        QFETCH(TStrongVector, vector);
        TStrongHeader header = HeaderOf(vector);
        // Only the version changes; salt, cost and password stay. Equal keys here are what lets
        // version1SavedAsVersion2() save a version 1 file with the key it was opened with.
        header.Version = StrongFormatVersion;
        QCOMPARE(header.Params.Lanes, 1u);
        QCOMPARE(KeyBytes(DeriveStrongKey(TSecret(vector.Password), header)).toHex(), vector.Key.toHex());
    }

    void vectorsV2_data()
    {
        QTest::addColumn<TStrongV2Vector>("vector");
        for (const TStrongV2Vector &v : std::as_const(m_v2))
            QTest::newRow(qPrintable(v.Name)) << v;
    }
    void vectorsV2()
    {
        QFETCH(TStrongV2Vector, vector);
        const TSecret password(vector.Password);

        // The header, every field of it.
        const TStrongHeader header = ReadStrongHeader(vector.File);
        QCOMPARE(header.Version, StrongFormatVersion);
        QCOMPARE(header.Params, vector.Params);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(header.Salt.data()), 16), vector.Salt);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(header.Nonce.data()), 24), vector.Nonce);
        QCOMPARE(header.VaultUuid, vector.Meta.VaultUuid.Bytes);
        QCOMPARE(header.KeySlots, vector.KeySlots);
        QCOMPARE(header.Size(), vector.HeaderSize);
        QCOMPARE(StrongHeadLength(vector.File), vector.HeaderSize);
        // Writing the header that was read must give back the same bytes. The header is
        // authenticated together with the payload, so a difference of one byte would make the file
        // impossible to open.
        QCOMPARE(WriteStrongHeader(header), vector.File.first(vector.HeaderSize));

        // The key in the file's lanes.
        const TLockedBytes key = DeriveStrongKey(password, header);
        QCOMPARE(KeyBytes(key).toHex(), vector.Key.toHex());

        // The blocks: unpacked as the script laid them out, and laid out
        // again byte for byte by the writer.
        const std::optional<TLockedBytes> sealed = DecryptStrongText(vector.File, key);
        // Decryption gives the packed payload: a declared size and a compressed frame.
        // UnpackStrongPayload then turns it into blocks, so the two steps can fail, and be tested,
        // apart from each other.
        QVERIFY(sealed);
        const TUnpackedPayload payload = UnpackStrongPayload(*sealed);
        QCOMPARE(payload.Text().toString(), vector.Text);
        TVaultMeta expected = vector.Meta;
        // The vault UUID travels in the header, so the unpacked blocks cannot contain it. LoadFile
        // puts the two together, and there the UUID is compared as well.
        expected.VaultUuid = TUuid();
        QVERIFY(payload.Meta == expected);
        TCont parsed;
        StringToCont(vector.Text, parsed);
        // The payload is packed and unpacked again before the comparison, because compressed bytes
        // may differ between builds of zstd while the blocks inside must not.
        const TUnpackedPayload again = UnpackStrongPayload(PackStrongPayload(vector.Text, parsed, payload.Meta));
        // The writer pads an odd total to an even one: 101 bytes of blocks come back as 102, and
        // 100 stay 100. The hash below covers only the first BlocksSize bytes and leaves the
        // padding out.
        QCOMPARE(qsizetype(again.Blocks.Size()), vector.BlocksSize + (vector.BlocksSize & 1));
        QCOMPARE(QCryptographicHash::hash(
                     QByteArrayView(reinterpret_cast<const char *>(again.Blocks.Data()), vector.BlocksSize),
                     QCryptographicHash::Sha256)
                     .toHex(),
                 vector.BlocksSha256);

        // Through the file: the container, every metadata field, the format.
        TCont cont;
        TVaultMeta meta;
        TFileFormat format = TFileFormat::Compatible();
        QVERIFY(LoadFile(cont, meta, password, vector.FileName, &format));
        QCOMPARE(cont, parsed);
        QCOMPARE(meta.VaultUuid, vector.Meta.VaultUuid);
        // Field by field first, so that a failure names the list that differs. The comparison of
        // the whole structure further down also catches a member that is not listed here.
        QCOMPARE(meta.Groups, vector.Meta.Groups);
        QCOMPARE(meta.Profiles, vector.Meta.Profiles);
        QCOMPARE(meta.Fields, vector.Meta.Fields);
        QCOMPARE(meta.Bin, vector.Meta.Bin);
        QCOMPARE(meta.Tombstones, vector.Meta.Tombstones);
        QCOMPARE(meta.Revision, vector.Meta.Revision);
        QCOMPARE(meta.Devices, vector.Meta.Devices);
        QCOMPARE(meta.Unknown, vector.Meta.Unknown);
        QVERIFY(meta == vector.Meta);
        QCOMPARE(format, TFileFormat::Strong(vector.Params));

        // Without the metadata the container reads all the same.
        TCont plain;
        // The overload without metadata has to accept the same file and give the same container,
        // since callers that do not need the metadata use it.
        QVERIFY(LoadFile(plain, password, vector.FileName));
        QCOMPARE(plain, parsed);

        // The whole password counts.
        CheckRefusedWithMeta(vector.File, QString(), vector.WrongPassword);
    }

    // A save of what was read keeps the salt, the key slot area, every
    // metadata field and the blocks this program does not know.
    void writtenBackWhole_data() { vectorsV2_data(); }
    void writtenBackWhole()
    {
        QFETCH(TStrongV2Vector, vector);
        const TSecret password(vector.Password);
        TCont cont;
        TVaultMeta meta;
        TFileFormat format;
        TStrongKey key;
        // Loading also fills key with the derived key, its salt and the key slot area. The save
        // that follows takes it from there instead of deriving again, which is why the salt can
        // stay.
        QVERIFY(LoadContainerBytes(cont, meta, password, TContainerBytes(vector.File), vector.FileName, &format, key));
        QCOMPARE(key.KeySlots(), vector.KeySlots);
        const QByteArray saved = ContainerFileBytes(cont, meta, password, Stamp, format, key);
        const TStrongHeader header = ReadStrongHeader(saved);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(header.Salt.data()), 16), vector.Salt);
        // Since salt and password, and so the key, stay the same, the nonce must be a new one; the
        // same nonce under one key would break the cipher's secrecy.
        QVERIFY(QByteArray(reinterpret_cast<const char *>(header.Nonce.data()), 24) != vector.Nonce);
        QCOMPARE(header.KeySlots, vector.KeySlots);
        QCOMPARE(header.Params, vector.Params);

        TCont back;
        TVaultMeta metaBack;
        QVERIFY(LoadContainerBytes(back, metaBack, password, TContainerBytes(saved), vector.FileName, nullptr, key));
        QCOMPARE(back, cont);
        // The metadata comes back unchanged, revision included. Making a new revision is the work
        // of MetaForSave(), and a caller who leaves that step out writes the old one again.
        QVERIFY(metaBack == vector.Meta);

        // A new password draws a new salt, and the key slots made for the old
        // key go with it.
        TStrongKey other;
        // An empty TStrongKey does not fit the new password, so a new key with its own salt is
        // derived. The old slot area belongs to the old key and may not be carried along.
        const QByteArray rekeyed = ContainerFileBytes(cont, meta, TSecret(u"another"), Stamp, format, other);
        QVERIFY(ReadStrongHeader(rekeyed).KeySlots.isEmpty());
        QVERIFY(ReadStrongHeader(rekeyed).Salt != header.Salt);
    }

    // Every region of a version 2 file, changed or cut. A header field the
    // reader cannot follow is an error that says why; anything else fails as
    // a wrong password would. Nothing is half-read.
    void tamperV2_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("cause"); // empty: as a wrong password
        QVERIFY(!m_v2.isEmpty());
        const TStrongV2Vector &v = m_v2.constFirst();
        // The offsets below depend on this one entry: type at 88, flags at 90, length at 92,
        // content at 96 to 99, and the header's end at 100. Another first vector would need other
        // rows, so the size is checked first.
        QCOMPARE(v.KeySlots.size(), 12); // one entry of 4 bytes
        const QByteArray good = v.File;
        const qsizetype size = good.size();
        const qsizetype head = v.HeaderSize;
        const auto flipped = [&](qsizetype at, int mask) {
            QByteArray bytes = good;
            bytes[at] = char(uchar(bytes[at]) ^ mask);
            return bytes;
        };
        const QString wrong;
        QTest::newRow("signature") << flipped(0, 0x01) << wrong;
        QTest::newRow("version 3") << flipped(8, 0x01) << "format version 3";
        QTest::newRow("version 0") << flipped(8, 0x02) << "format version 0";
        // 2 XOR 3 gives 1, a known version with a shorter header. The bytes are then read by the
        // wrong layout without any error in form, and the tag is what fails.
        QTest::newRow("version 1 instead of 2") << flipped(8, 0x03) << wrong;
        QTest::newRow("algorithm") << flipped(10, 0x01) << "key derivation algorithm 3";
        QTest::newRow("ops limit, still in bounds") << flipped(12, 0x01) << wrong;
        QTest::newRow("memory limit, still in bounds") << flipped(17, 0x04) << wrong;
        QTest::newRow("memory limit, out of bounds") << flipped(23, 0x40) << "outside the accepted bounds";
        QTest::newRow("lanes, still in bounds") << flipped(24, 0x01) << wrong;
        // The vector has 4 lanes, and setting bit 0x10 makes 20, above the limit of 16. The row
        // before it makes 5, which is allowed and leads to another key.
        QTest::newRow("lanes, out of bounds") << flipped(24, 0x10) << "asks for 20 lanes";
        QTest::newRow("lanes, high byte") << flipped(27, 0x80) << "lanes";
        QTest::newRow("salt, first byte") << flipped(28, 0x01) << wrong;
        QTest::newRow("salt, last byte") << flipped(43, 0x80) << wrong;
        QTest::newRow("nonce, first byte") << flipped(44, 0x01) << wrong;
        QTest::newRow("nonce, last byte") << flipped(67, 0x80) << wrong;
        // The UUID has no part in deriving the key or in the cipher's nonce. That this change is
        // noticed at all shows the tag covers the header as well as the ciphertext.
        QTest::newRow("vault UUID, first byte") << flipped(68, 0x01) << wrong;
        QTest::newRow("vault UUID, last byte") << flipped(83, 0x80) << wrong;
        // The length goes from 12 to 13, so the area takes in the first byte of the ciphertext.
        // After the one whole entry a single byte is left at offset 12, too little for another
        // entry's head.
        QTest::newRow("key slot area length, one more") << flipped(84, 0x01) << "key slot area at offset 12";
        // Bit 0 of the third byte adds 65536, which makes the length 65548. The limit has to be
        // checked before the area is read, or the message would be about a file that ends too
        // early.
        QTest::newRow("key slot area length, beyond the limit") << flipped(86, 0x01) << "longer than the 65536";
        // 12 XOR 12 is 0, so the header ends at 88 and the entry's bytes count as ciphertext. The
        // form is valid, and the refusal comes from the tag.
        QTest::newRow("key slot area length, none") << flipped(84, 0x0C) << wrong;
        QTest::newRow("key slot entry type") << flipped(88, 0x01) << wrong;
        // Bit 0 of the flags marks an entry a reader must understand. With it set, an unknown type
        // is an error that names the type; the next row sets bit 1, which carries no such demand,
        // and only the tag fails.
        QTest::newRow("key slot entry made critical") << flipped(90, 0x01) << "needs a key slot of type 32513";
        QTest::newRow("key slot entry flag that is not critical") << flipped(90, 0x02) << wrong;
        // The length goes from 4 to 5, so the entry would end one byte behind the area. The offset
        // in the message counts from the start of the area, hence 0.
        QTest::newRow("key slot entry length") << flipped(92, 0x01) << "key slot area at offset 0";
        QTest::newRow("key slot entry content") << flipped(96, 0x01) << wrong;
        QTest::newRow("key slot entry, last byte") << flipped(head - 1, 0x80) << wrong;
        QTest::newRow("ciphertext, first byte") << flipped(head, 0x01) << wrong;
        QTest::newRow("ciphertext, middle") << flipped((head + size - 16) / 2, 0x20) << wrong;
        QTest::newRow("ciphertext, last byte") << flipped(size - 17, 0x01) << wrong;
        QTest::newRow("tag, first byte") << flipped(size - 16, 0x01) << wrong;
        QTest::newRow("tag, last byte") << flipped(size - 1, 0x80) << wrong;
        QTest::newRow("cut by one byte") << good.left(size - 1) << wrong;
        QTest::newRow("cut to the header") << good.left(head) << wrong;
        QTest::newRow("cut inside the key slot area") << good.left(head - 1) << "ends inside its header (99 of 100";
        QTest::newRow("cut inside the fixed header")
            << good.left(StrongHeaderV2FixedSize - 1) << "ends inside its header (87 of 88";
        QTest::newRow("one byte appended") << good + 'x' << wrong;
    }
    void tamperV2()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, cause);
        CheckRefusedWithMeta(bytes, cause, m_v2.constFirst().Password);
    }

    // Payloads that only a writer with the key could seal, each damaged in
    // one way: refused with the cause, nothing half-read.
    void damagedPayload_data()
    {
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<QString>("cause");
        const QByteArray text = Block(1, Utf16(ContToString(SampleCont())));
        // A group record has 48 bytes: the UUID and two stamps of 16 bytes each. The count and the
        // number of records are separate arguments so that they can contradict each other.
        const auto groups = [](uint32_t count, qsizetype records) {
            return Block(2, Le32(count) + QByteArray(records * 48, '\x11'));
        };
        const QString unpack = QStringLiteral("does not unpack to the size it declares");
        const auto declared = [&](const QByteArray &blocks) { return uint64_t(blocks.size()); };

        QTest::newRow("no zstd frame") << Le64(100) + QByteArray("not a frame at all") << unpack;
        // Five bytes do not even hold the 8 byte size field, so the reader has to check the length
        // before it reads the size.
        QTest::newRow("shorter than the declared size") << QByteArray(5, '\0') << unpack;
        QTest::newRow("frame cut") << PackedBlocks(text, declared(text)).chopped(3) << unpack;
        QTest::newRow("declared size smaller than the frame names") << PackedBlocks(text, declared(text) - 2) << unpack;
        // The frame does not name its size here, so the reader learns only by unpacking that two
        // declared bytes never arrive. The next row is the opposite case, where output does not
        // stop at the declared size.
        QTest::newRow("declared size larger, the frame names none")
            << PackedBlocks(text, declared(text) + 2, false) << unpack;
        QTest::newRow("frame longer than declared, naming no size")
            << PackedBlocks(text + groups(2, 2), declared(text), false) << unpack;
        QTest::newRow("bytes after the frame") << PackedBlocks(text, declared(text)) + 'x' << unpack;
        QTest::newRow("declared beyond the cap")
            << PackedBlocks(text, uint64_t(MaxStrongPayloadSize) + 1) << "declares 268435457 bytes";
        // Prefix and frame agree with each other here, so comparing the two does not help; only
        // the fixed cap of 256 MiB does. The content is larger than the cap by the text block and
        // one block head.
        QTest::newRow("a bomb: an honest frame beyond the cap")
            << Bomb(text, uint64_t(MaxStrongPayloadSize)) << "bytes unpacked; at most 268435456 are accepted";
        QTest::newRow("declared 2^64 - 1")
            << PackedBlocks(text, std::numeric_limits<uint64_t>::max()) << "declares 18446744073709551615 bytes";

        // From here on size and frame are true, so unpacking succeeds and the error has to come
        // from reading the blocks.
        const auto packed = [&](const QByteArray &blocks) { return PackedBlocks(blocks, declared(blocks)); };
        // Offsets in these messages count bytes in the unpacked blocks, from the start of the
        // block's head. The first block is at 0, and the one behind the text at after.
        const auto type = [](int t, int at) { return QStringLiteral("block of type %1 at offset %2").arg(t).arg(at); };
        const int after = int(text.size());
        QTest::newRow("no text block") << packed(groups(2, 2)) << type(2, 0);
        QTest::newRow("empty payload") << packed(QByteArray()) << type(1, 0);
        QTest::newRow("text block second") << packed(groups(2, 2) + text) << type(2, 0);
        QTest::newRow("odd text length") << packed(Block(1, Utf16(ContToString(SampleCont())) + 'x')) << type(1, 0);
        // Two bytes of a head that needs eight. The expected type is 0 although the bytes would
        // spell 2, because no part of an incomplete head is used.
        QTest::newRow("block head cut") << packed(text + QByteArray("\x02\x00", 2)) << type(0, after);
        QTest::newRow("block runs past the end")
            << packed(text + Le16(2) + Le16(0) + Le32(1000) + QByteArray(10, '\0')) << type(2, after);
        // A million records would need 48,000,000 bytes and the block holds 96. The count has to
        // be compared with the bytes present before memory is reserved for it.
        QTest::newRow("count beyond the bytes") << packed(text + groups(1000000, 2)) << type(2, after);
        QTest::newRow("one entry more than the block holds") << packed(text + groups(3, 2)) << type(2, after);
        // 97 bytes are two records of 48 and one left over. A block has to be used up exactly, so
        // that a miscounted layout does not pass.
        QTest::newRow("a block longer than its entries")
            << packed(text + Block(2, Le32(2) + QByteArray(97, '\0'))) << type(2, after);
        // The first groups block takes 8 bytes of head and 4 + 2 * 48 = 100 bytes of content, so
        // the second one, which is the one refused, starts 108 bytes behind the text.
        QTest::newRow("a known block twice") << packed(text + groups(2, 2) + groups(2, 2)) << type(2, after + 8 + 100);
        // The block is well formed in itself. It is refused because its records are matched to the
        // container's groups by position, and one record cannot serve two groups.
        QTest::newRow("fewer group entries than groups")
            << packed(text + groups(1, 1)) << "block of type 2 has 1 entries where the container has 2 records";
        QTest::newRow("more group entries than groups")
            << packed(text + groups(3, 3)) << "block of type 2 has 3 entries where the container has 2 records";
        QTest::newRow("two field entries for one field")
            << packed(text + Block(4, Le32(2) + QByteArray(32, '\0')))
            << "block of type 4 has 2 entries where the container has 1 records";
        QTest::newRow("profile entries for no profile")
            << packed(text + Block(3, Le32(2) + QByteArray(2 * 52, '\0')))
            << "block of type 3 has 2 entries where the container has 1 records";
        // A tombstone has 33 bytes: UUID, one byte of kind, and the stamp of the deletion. Kind 3
        // is not one the reader knows.
        QTest::newRow("tombstone of kind 3")
            << packed(text + Block(6, Le32(1) + QByteArray(16, '\0') + '\x03' + QByteArray(16, '\0')))
            << type(6, after);
        // One profile with one history version: 48 bytes of record, a count of 1, stamp and group
        // UUID (32 bytes), the flags, then an empty caption, an empty note and no fields. Only bit
        // 0 of the flags, the conflict mark, is known, so 2 is refused.
        QTest::newRow("history flags beyond conflict")
            << packed(text + Block(3, Le32(1) + QByteArray(48, '\0') + Le32(1) + QByteArray(32, '\0') + '\x02' +
                                          Le32(0) + Le32(0) + Le32(0)))
            << type(3, after);
        // One device with id, stamp and a name that claims 100 bytes where two follow. A length
        // inside a block is held against the end of that block.
        QTest::newRow("string longer than its block")
            << packed(text + Block(8, Le32(1) + Le64(1) + QByteArray(16, '\0') + Le32(100) + "ab")) << type(8, after);
        QTest::newRow("revision parents beyond the bytes")
            << packed(text + Block(7, QByteArray(16, '\0') + Le32(2) + QByteArray(16, '\0'))) << type(7, after);
        QTest::newRow("unknown block that is required")
            << packed(text + Block(300, "x", 1)) << "holds a required block of type 300";
        QTest::newRow("attachments marked required")
            << packed(text + Block(16, QByteArray(), 1)) << "holds a required block of type 16";
    }
    void damagedPayload()
    {
        QFETCH(QByteArray, packed);
        QFETCH(QString, cause);
        CheckRefusedWithMeta(SealedV2(packed), cause, Password);
    }

    // Blocks of a newer program that are not required: the file opens, and
    // every save writes them back as they stood, in their order, after the
    // known ones.
    void unknownBlocksKept()
    {
        const QByteArray text = Block(1, Utf16(ContToString(SampleCont())));
        // Flags 0x0100 are set but leave bit 0 clear, so the block is not required. Types 0 and 16
        // and an empty content are included because each could be mistaken for "nothing there" and
        // dropped.
        const QByteArray blocks = text + Block(300, "first", 0x0100) + Block(16, QByteArray()) + Block(0, "zero");
        const QString path = Path(QStringLiteral("unknown.kvf"));
        WriteBytes(path, SealedV2(PackedBlocks(blocks, uint64_t(blocks.size()))));
        TCont cont;
        TVaultMeta meta;
        QVERIFY(LoadFile(cont, meta, TSecret(Password), path));
        QCOMPARE(cont, SampleCont());
        const QList<TUnknownBlock> unknown{{300, 0x0100, "first"}, {16, 0, QByteArray()}, {0, 0, "zero"}};
        QCOMPARE(meta.Unknown, unknown);

        // Two default records, one for each group of the sample, make the writer produce a block
        // of type 2. Without them there would be no known block whose place before the unknown
        // ones could be checked.
        meta.Groups = {TRecordMeta{}, TRecordMeta{}};
        const TLockedBytes again = PackStrongPayload(ContToString(cont), cont, meta);
        const TUnpackedPayload payload = UnpackStrongPayload(again);
        QCOMPARE(payload.Meta.Unknown, unknown);
        // The known block comes before them.
        QCOMPARE(qFromLittleEndian<uint16_t>(payload.Blocks.Data() + text.size()), uint16_t(2));
    }

    // The stamps of the parts of each record join their records when the
    // block holds as many as the groups block; a block of another shape (one
    // that a program not knowing it carried through a save) is left aside,
    // and the file still opens.
    void partStamps_data()
    {
        QTest::addColumn<int>("extra"); // entries beyond the number of groups
        QTest::newRow("as many as the groups") << 0;
        QTest::newRow("one more") << 1;
        QTest::newRow("one fewer") << -1;
    }
    void partStamps()
    {
        QFETCH(int, extra);
        const TCont sample = SampleCont();
        const auto u32 = [](uint32_t value) {
            QByteArray bytes(4, '\0');
            qToLittleEndian<uint32_t>(value, bytes.data());
            return bytes;
        };
        // A stamp is 16 bytes, the clock and then the device. The device is always 7 here, so a
        // reader that swaps the two halves is found out.
        const auto stamp = [](uint64_t time) {
            QByteArray bytes(16, '\0');
            qToLittleEndian<uint64_t>(time, bytes.data());
            qToLittleEndian<uint64_t>(7, bytes.data() + 8);
            return bytes;
        };
        const auto groups = static_cast<uint32_t>(sample.Group.size());
        QByteArray records = u32(groups);
        for (uint32_t i = 0; i < groups; ++i)
            records += QByteArray(16, char(i + 1)) + stamp(1) + stamp(2);
        // The sample has two groups, so the rows give 2, 3 and 1 entries. The block stays
        // consistent in itself each time; only its relation to the groups block changes.
        const uint32_t count = groups + static_cast<uint32_t>(extra);
        QByteArray parts = u32(count);
        for (uint32_t i = 0; i < count; ++i)
            parts += stamp(10 + i) + stamp(20 + i) + stamp(30 + i);
        // Two more counts belong to the layout of this block, and both are zero. Leaving them out
        // would make the block malformed rather than merely of another shape.
        parts += u32(0) + u32(0);
        const QByteArray blocks = Block(1, Utf16(ContToString(sample))) + Block(2, records) + Block(9, parts);
        const QString path = Path(QStringLiteral("parts.kvf"));
        WriteBytes(path, SealedV2(PackedBlocks(blocks, uint64_t(blocks.size()))));
        TCont cont;
        TVaultMeta meta;
        QVERIFY(LoadFile(cont, meta, TSecret(Password), path));
        QCOMPARE(meta.Groups.size(), qsizetype(groups));
        // A block of type 9 that does not match is dropped and does not turn up among the unknown
        // blocks, so the next save does not carry its outdated stamps on.
        QVERIFY(meta.Unknown.isEmpty());
        for (uint32_t i = 0; i < groups; ++i) {
            const TPartStamps &read = meta.Groups[i].Parts;
            // Group 0 must get 10, 20 and 30, and group 1 must get 11, 21 and 31, which also shows
            // that entries are matched by position. When the counts differ no group gets stamps,
            // not even those whose entry exists.
            if (extra == 0)
                QCOMPARE(read, (TPartStamps{TStamp{10 + i, 7}, TStamp{20 + i, 7}, TStamp{30 + i, 7}}));
            else
                QCOMPARE(read, TPartStamps{});
        }
    }

    // Each save is a revision of its own, made from the one before; a merge's
    // revision keeps its parents; a tombstone goes 180 days after the delete.
    void metaForSave_data()
    {
        QTest::addColumn<int64_t>("age"); // of the tombstone at the save, in ms
        QTest::addColumn<bool>("kept");
        const int64_t day = int64_t(24) * 60 * 60 * 1000;
        QTest::newRow("a second old") << int64_t(1000) << true;
        QTest::newRow("179 days") << 179 * day << true;
        // The limit is inclusive: at exactly 180 days the tombstone stays, and one millisecond
        // later it goes.
        QTest::newRow("180 days to the ms") << 180 * day << true;
        QTest::newRow("180 days and a ms") << 180 * day + 1 << false;
        QTest::newRow("three years") << 3 * 365 * day << false;
        // The deletion lies 30 days after the time of the save, as a device with a fast clock
        // would record it. The age is negative and must not be computed unsigned, or it would look
        // enormous and the tombstone would go.
        QTest::newRow("from a clock ahead") << -30 * day << true;
    }
    void metaForSave()
    {
        QFETCH(int64_t, age);
        QFETCH(bool, kept);
        const int64_t now = int64_t(1767225600000);
        TVaultMeta meta;
        // The clock value of a stamp has the milliseconds above its low 16 bits, hence the shift;
        // the low bits are zero here. Without the shift every tombstone would look ancient.
        const TTombstone tombstone{TUuid{{1}}, TRecordKind::Group, TStamp{uint64_t(now - age) << 16, 3}};
        meta.Tombstones = {tombstone};
        const TVaultMeta first = MetaForSave(meta, now);
        QVERIFY(!first.VaultUuid.IsNull());
        // The high half of byte 6 of a UUID is its version, and 4 stands for a random one.
        QCOMPARE(first.VaultUuid.Bytes[6] >> 4, 4);
        QVERIFY(!first.Revision.Id.IsNull());
        QVERIFY(first.Revision.Parents.isEmpty());
        QCOMPARE(first.Tombstones.size(), kept ? 1 : 0);

        const TVaultMeta second = MetaForSave(first, now);
        QCOMPARE(second.VaultUuid, first.VaultUuid);
        QVERIFY(second.Revision.Id != first.Revision.Id);
        // The revision that had an id becomes the only parent of the new one. Parents do not pile
        // up over several saves; each revision names just its direct predecessor.
        QCOMPARE(second.Revision.Parents, QList<TUuid>{first.Revision.Id});

        TVaultMeta merged = second;
        // A merge is handed over as a revision with no id but with two parents. MetaForSave() then
        // gives it an id and leaves the parents alone, whereas a revision that has an id would
        // become the parent itself.
        merged.Revision = TRevision{TUuid(), {TUuid{{7}}, TUuid{{8}}}};
        const TVaultMeta third = MetaForSave(merged, now);
        QVERIFY(!third.Revision.Id.IsNull());
        QCOMPARE(third.Revision.Parents, (QList<TUuid>{TUuid{{7}}, TUuid{{8}}}));
    }

    // Lanes split the memory, each on a thread; the key depends on them, and
    // a key remembers the lanes it was derived with.
    void lanesChangeTheKey()
    {
        // 64 KiB leaves 16 KiB for each of four lanes, inside the bounds. The header is reused
        // with only the lanes changed, so salt, passes and memory cannot explain the difference
        // between the keys.
        TStrongHeader header = NewStrongHeader(TKdfParams{1, 64 * KiB, 1});
        const TSecret password(Password);
        const QByteArray one = KeyBytes(DeriveStrongKey(password, header));
        header.Params.Lanes = 4;
        const QByteArray four = KeyBytes(DeriveStrongKey(password, header));
        QVERIFY(one != four);

        const TStrongKey key = TStrongKey::Derive(password, header);
        // Fits() decides whether a key can serve a save with the wanted cost, so it has to compare
        // the lanes too. Otherwise a file could name lanes its key was not derived with and would
        // not open again.
        QVERIFY(key.Fits(password, TKdfParams{1, 64 * KiB, 4}));
        QVERIFY(!key.Fits(password, TKdfParams{1, 64 * KiB, 2}));
        QVERIFY(key.Opens(password, header));
        QCOMPARE(key.NewHeader().Params.Lanes, 4u);
        QCOMPARE(KeyBytes(key.Key()), four);

        const TKdfParams fresh = NewVaultKdfParams();
        QCOMPARE(fresh.OpsLimit, DefaultKdfParams.OpsLimit);
        QCOMPARE(fresh.MemLimit, DefaultKdfParams.MemLimit);
        // idealThreadCount() may report fewer than one when the number of cores is unknown; the
        // clamp turns that into one lane and limits large machines to four.
        QCOMPARE(fresh.Lanes, uint32_t(std::clamp(QThread::idealThreadCount(), 1, 4)));
    }

    // A version 1 file opens as it always did and is saved as version 2
    // under the same salt and key, in one lane; the save gives the vault an
    // identity.
    void version1SavedAsVersion2()
    {
        const TStrongVector &v = m_vectors.constFirst();
        const TSecret password(v.Password);
        TCont cont;
        TVaultMeta meta;
        // A successful load replaces the metadata. A version 1 file has none, so this leftover
        // entry must disappear, while a refused load would have kept it.
        meta.Devices.append(TDevice{1, {}, QStringLiteral("gone")});
        TFileFormat format;
        TStrongKey key;
        QVERIFY(LoadContainerBytes(cont, meta, password, TContainerBytes(v.File), v.FileName, &format, key));
        QVERIFY(meta == TVaultMeta());
        QCOMPARE(format.Kdf.Lanes, 1u);

        // A time of zero is enough, because the metadata is empty and there are no tombstones to
        // age. The call supplies the vault UUID and the first revision.
        const TVaultMeta next = MetaForSave(meta, 0);
        // The format taken from the load carries only the cost, not the version, so the writer
        // uses version 2 whatever was read.
        const QByteArray saved = ContainerFileBytes(cont, next, password, Stamp, format, key);
        const TStrongHeader header = ReadStrongHeader(saved);
        QCOMPARE(header.Version, StrongFormatVersion);
        QCOMPARE(header.Params, v.Params);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(header.Salt.data()), 16), v.Salt);
        QCOMPARE(header.VaultUuid, next.VaultUuid.Bytes);
        // Still the vector's key after the save, which shows that the old key was used and not
        // replaced by a new derivation.
        QCOMPARE(KeyBytes(key.Key()), v.Key);

        TCont back;
        TVaultMeta metaBack;
        const QString path = Path(QStringLiteral("v1-saved.kvf"));
        WriteBytes(path, saved);
        QVERIFY(LoadFile(back, metaBack, password, path));
        QCOMPARE(back, cont);
        QVERIFY(metaBack == next);
    }

    // A compatible file stores none of the metadata: its bytes are those of a
    // save without it, and it reads back with none.
    void compatibleStoresNoMeta()
    {
        TCont cont = SampleCont();
        TVaultMeta meta = MetaForSave(TVaultMeta(), 0);
        // Two records, as many as the container has groups, so that the metadata would be valid in
        // a strong file and cannot be left out merely for not fitting.
        meta.Groups = {TRecordMeta{TUuid{{1}}, {}, {}}, TRecordMeta{TUuid{{2}}, {}, {}}};
        const TVaultMeta before = meta;
        TStrongKey key;
        const QByteArray with =
            ContainerFileBytes(cont, meta, TSecret(Password), Stamp, TFileFormat::Compatible(), key);
        // Byte-for-byte equality can be asked for because saving in the compatible format has no
        // random part, unlike a strong save with its new nonce.
        QCOMPARE(with, ContainerFileBytes(cont, TSecret(Password), Stamp, TFileFormat::Compatible()));
        QCOMPARE(with, EncryptContainerText(ContToString(cont), Password));
        QVERIFY(meta == before);
        TCont back;
        // Starts with content, so the last check proves that the load cleared it and did not just
        // leave an empty structure alone.
        TVaultMeta metaBack = meta;
        QVERIFY(
            LoadContainerBytes(back, metaBack, TSecret(Password), TContainerBytes(with), Path("c.kvf"), nullptr, key));
        QVERIFY(metaBack == TVaultMeta());
    }

    // A list that does not run beside its array is no file this program
    // writes: the save is refused, and so is a payload beyond the cap.
    void mismatchedMetaNotWritten()
    {
        TCont cont = SampleCont();
        TVaultMeta meta;
        // Two field stamps for a container with one field. The reader refuses such a block, so the
        // writer has to refuse it first, or the save would produce a file that cannot be opened.
        meta.Fields = {TStamp{}, TStamp{}};
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, PackStrongPayload(ContToString(cont), cont, meta));
        meta.Fields = {TStamp{}};
        // One stamp fits the one field. The lists for groups and profiles are empty although the
        // container has such records, and this is accepted: an empty list means that nothing is
        // stored for it.
        QCOMPARE(UnpackStrongPayload(PackStrongPayload(ContToString(cont), cont, meta)).Meta.Fields, meta.Fields);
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
        // Calls libsodium directly because EncryptStrongText takes a QString and can only produce
        // an even number of bytes. Header, nonce and key are used just as the reader expects, with
        // the header as additional data, so the tag is valid and the three byte text is the only
        // thing wrong.
        crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char *>(sealed.data()), nullptr,
                                                   reinterpret_cast<const unsigned char *>(plain.constData()),
                                                   size_t(plain.size()),
                                                   reinterpret_cast<const unsigned char *>(head.constData()),
                                                   size_t(head.size()), nullptr, header.Nonce.data(), key.Data());
        CheckRefused(head + sealed, TOutcome::Error);
    }
    // The cost of a new key against a fake clock that takes seconds for a
    // derivation at the floor and proportionally more for more passes: the
    // floor is timed once, the passes fill the target, and the floor and the
    // ceiling hold; the memory and the lanes are the floor's.
    void calibrateKdf_data()
    {
        QTest::addColumn<uint>("floorPasses");
        QTest::addColumn<qulonglong>("floorMemory");
        QTest::addColumn<uint>("maxPasses");
        QTest::addColumn<double>("seconds"); // of one derivation at the floor
        QTest::addColumn<bool>("timed");
        QTest::addColumn<uint>("passes");

        const qulonglong floorMemory = 256 * MiB;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The target is half a second. Three passes in 0.25 s means six passes in 0.5 s.
        QTest::newRow("fast machine") << 3u << floorMemory << 10u << 0.25 << true << 6u;
        // 3 * 0.5 / 0.22 is about 6.8 and becomes 7. The row with 0.45 s gives 3.3 and stays at 3,
        // so the result is rounded to the nearest whole pass and not always up.
        QTest::newRow("fast machine, rounded") << 3u << floorMemory << 10u << 0.22 << true << 7u;
        QTest::newRow("ceiling reached") << 3u << floorMemory << 10u << 0.05 << true << 10u;
        QTest::newRow("slow machine, floor kept") << 3u << floorMemory << 10u << 0.8 << true << 3u;
        QTest::newRow("at the target, floor kept") << 3u << floorMemory << 10u << 0.5 << true << 3u;
        QTest::newRow("a little fast, floor kept") << 3u << floorMemory << 10u << 0.45 << true << 3u;
        // A measured time of zero would divide by zero and lead straight to the ceiling. A reading
        // that says nothing about the machine has to give the floor, and the same holds for NaN,
        // which makes every ordinary comparison false.
        QTest::newRow("clock says zero, floor kept") << 3u << floorMemory << 10u << 0.0 << true << 3u;
        QTest::newRow("clock says nothing, floor kept") << 3u << floorMemory << 10u << nan << true << 3u;
        // Floor and ceiling are equal, so there is nothing to choose and the expensive trial
        // derivation is left out.
        QTest::newRow("fixed cost, not timed") << 3u << floorMemory << 3u << 0.05 << false << 3u;
        QTest::newRow("ceiling under the floor, not timed") << 5u << floorMemory << 3u << 0.05 << false << 5u;
        // No more passes than MaxKdfWork allows, which a reader accepts.
        QTest::newRow("work bound reached") << 3u << qulonglong(4 * GiB) << 10u << 0.05 << true << 4u;
        QTest::newRow("floor at the work bound, not timed") << 4u << qulonglong(4 * GiB) << 10u << 0.05 << false << 4u;
    }

    void calibrateKdf()
    {
        QFETCH(uint, floorPasses);
        QFETCH(qulonglong, floorMemory);
        QFETCH(uint, maxPasses);
        QFETCH(double, seconds);
        QFETCH(bool, timed);
        QFETCH(uint, passes);

        const TKdfRange range{TKdfParams{floorPasses, floorMemory, 4}, maxPasses};
        QList<TKdfParams> asked;
        const TKdfParams picked = CalibrateKdf(range, [&](const TKdfParams &params) {
            asked.append(params);
            // The fake clock returns seconds for the floor and grows in proportion to the passes.
            // The multiplication starts with the double, so nothing is computed in integers and
            // cut off.
            return seconds * params.OpsLimit / floorPasses;
        });
        QCOMPARE(picked, (TKdfParams{passes, floorMemory, 4}));
        // The list shows both how often the clock was asked and with what: once with the floor, or
        // not at all. A second trial would make the user wait longer.
        QCOMPARE(asked, timed ? QList<TKdfParams>{range.Floor} : QList<TKdfParams>{});
        // Throws, and so fails the test, if the chosen cost is one a reader would refuse.
        CheckKdfParams(picked);
    }

    // A new password's range never goes below the cost of the file's key;
    // the lanes are the machine's.
    void raisedTo_data()
    {
        QTest::addColumn<uint>("passes");
        QTest::addColumn<qulonglong>("memory");
        QTest::addColumn<uint>("floorPasses");
        QTest::addColumn<qulonglong>("floorMemory");

        QTest::newRow("cheaper file") << 1u << qulonglong(8 * KiB) << 3u << qulonglong(256 * MiB);
        QTest::newRow("more passes") << 7u << qulonglong(256 * MiB) << 7u << qulonglong(256 * MiB);
        // Passes and memory are raised independently: from 2 passes over 1 GiB and a floor of 3
        // over 256 MiB comes 3 over 1 GiB, which is costlier than either of the two.
        QTest::newRow("more memory") << 2u << qulonglong(GiB) << 3u << qulonglong(GiB);
    }

    void raisedTo()
    {
        QFETCH(uint, passes);
        QFETCH(qulonglong, memory);
        QFETCH(uint, floorPasses);
        QFETCH(qulonglong, floorMemory);

        const TKdfRange range{TKdfParams{3, 256 * MiB, 4}, 10};
        const TKdfRange raised = RaisedTo(range, TKdfParams{passes, memory, 1});
        // The file's single lane is not taken over; the four lanes of the range remain, since
        // lanes follow the machine and not the old file.
        QCOMPARE(raised.Floor, (TKdfParams{floorPasses, floorMemory, 4}));
        QCOMPARE(raised.MaxPasses, 10u);
    }

    // A new vault: the floor of today's default in min(4, cores) lanes, up to
    // NewVaultMaxPasses passes over the same memory; the real clock measures.
    void newVaultRange()
    {
        const TKdfRange range = NewVaultKdfRange();
        QCOMPARE(range.Floor, NewVaultKdfParams());
        // The ceiling differs from the floor in its passes only, so calibration never changes how
        // much memory a new vault needs.
        QCOMPARE(range.Ceiling(), (TKdfParams{NewVaultMaxPasses, DefaultKdfParams.MemLimit, range.Floor.Lanes}));
        // The only place where the real clock is used, with a very small cost. The result depends
        // on the machine, so just a finite, positive time is required.
        const double seconds = TimeKdf(TKdfParams{1, 64 * KiB, 2});
        QVERIFY2(std::isfinite(seconds) && seconds > 0, qPrintable(QString::number(seconds)));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because a class with Q_OBJECT that is defined in a source file needs its generated code in
// the same translation unit.
QTEST_GUILESS_MAIN(TestStrongFormat)
#include "tst_strongformat.moc"
