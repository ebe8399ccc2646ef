// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/format/ContCodec.h"
#include "core/format/LegacyCipher.h"
#include "core/format/StrongFormat.h"
#include "core/format/StrongPayload.h"
#include "core/vaultfile/ContainerFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/ContainerFiles.h"
#include "support/NewPasswordCases.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestFiles.h"

#include <algorithm>

namespace {

// Tests loading and saving container files in both formats, compatible and strong. Most tests
// build a small container, write it to a temporary folder, then read it back, cut it short or make
// the save fail, and compare containers, raw bytes or errors. Two kinds of failed load are kept
// apart: LoadFile returns false when the content does not open with the password, and throws
// TKestrovaError when the file cannot be read or its content is malformed.
const QString Stamp = QStringLiteral("15.12.2026 08:00:00");
const QString Password = QStringLiteral("Secret2024!");

// Fills all three sections with records linked by number: group 2 under the root 1, the profile in
// group 2, the field in profile 1. No stamp is set here, so a test that needs a certain one sets
// DateTime itself.
TCont SampleCont()
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    cont.Group.append(TGroup{2, 1, QStringLiteral("Mail"), QStringLiteral("Login;Password"), false});
    cont.Account.append(TAccount{1, 2, QStringLiteral("Bank"), QStringLiteral("note\r\n")});
    cont.AccountData.append(TAccountData{1, 1, QStringLiteral("Login"), QStringLiteral("anna")});
    return cont;
}

} // namespace

// m_dir serves the whole run, so each test needs file names of its own; "missing.kvf" in
// particular must never be created by another test.
class TstContainerFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString Path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // What a newer program may have put into a container text beyond what
    // this one reads, fields after the fourth of a record and text after the
    // third section, is written back unchanged by the next save: the same
    // bytes for a compatible file, the same text for a strong one (whose
    // salt and nonce are new at every save).
    void trailingContentWrittenBack_data()
    {
        QTest::addColumn<QString>("text"); // [19], [1A], [1B] stand for the separators
        QTest::addColumn<bool>("strong");
        // Ends after the root group's fourth field, which is empty. Appending "[1A]fifth" thus
        // adds a fifth field, "[1B]" starts another record and "[19]" closes the section.
        const QString base = QStringLiteral("01.02.2025 10:00:00[1B]1[1A]0[1A]All groups[1A]");
        const QList<std::pair<const char *, QString>> texts{
            {"a fifth field of a group", base + "[1A]fifth[1B]2[1A]1[1A]Mail[1A]Login[1A]x[1A][19]0[19]0"},
            {"extra fields of a profile",
             base + "[19]0[1B]1[1A]2[1A]Bank[1A]note[1A]uuid-1[1A][1A]2025-02-01[1B]2[1A]0[1A]Plain[1A][19]0"},
            {"extra fields of a field record",
             base + "[19]0[1B]1[1A]0[1A]Bank[1A][19]0[1B]1[1A]1[1A]Login[1A]anna[1A]totp[1B]2[1A]1[1A]PIN[1A]1"},
            {"text after the third section", base + "[19]0[19]0[1B]1[1A]1[1A]Login[1A]anna[19]history"},
            {"sections with records after the third", base + "[19]0[19]0[19]3[1B]9[1A]1[1A]a[1A]b[1A]c[19][19]last"},
            {"all of them, Cyrillic", base + "[1A]группа[19]0[1B]1[1A]0[1A]Банк[1A][1A]профиль[19]0"
                                             "[1B]1[1A]1[1A]Логин[1A]анна[1A]поле[19]хвост[1A]ещё"},
        };
        for (const auto &[name, text] : texts) {
            QTest::addRow("%s, compatible", name) << text << false;
            QTest::addRow("%s, strong", name) << text << true;
        }
    }
    void trailingContentWrittenBack()
    {
        QFETCH(QString, text);
        QFETCH(bool, strong);
        // The separators must be real control characters before the text is encrypted, or it would
        // not split into sections, records and fields.
        text.replace(QStringLiteral("[19]"), QString(QChar(0x19)));
        text.replace(QStringLiteral("[1A]"), QString(QChar(0x1A)));
        text.replace(QStringLiteral("[1B]"), QString(QChar(0x1B)));
        const TSecret password(Password);
        // The strong rows start from a version 1 file, so the extra content also has to survive
        // the step to version 2.
        TStrongHeader v1 = NewStrongHeader(MinKdfParams);
        v1.Version = StrongFormatVersion1;
        const QByteArray file = strong ? EncryptStrongText(text, password, v1) : EncryptContainerText(text, Password);
        TCont cont;
        TFileFormat format;
        QVERIFY(LoadContainerBytes(cont, password, file, QStringLiteral("kept.kvf"), &format));
        // The text already carries the stamp 01.02.2025 10:00:00, so Stamp is not used. If the
        // save put it in, neither comparison below would hold. The format found by the load is
        // passed on, which keeps the file's kind.
        const QByteArray saved = ContainerFileBytes(cont, password, Stamp, format);
        if (strong) {
            // Read as version 1, written as version 2: the same text.
            const std::optional<TLockedBytes> back = DecryptStrongText(saved, password);
            QVERIFY(back);
            QCOMPARE(UnpackStrongPayload(*back).Text().toString(), text);
        } else {
            // Whole files can be compared here because the compatible cipher gives the same bytes
            // for the same text and password.
            QCOMPARE(saved, file);
        }
        // A change of what this program reads keeps the rest in its place.
        cont.Group[0].Name = QStringLiteral("Root");
        // "All groups" occurs once in every row, so replacing it in the raw text gives exactly the
        // expected result, extra fields included.
        QCOMPARE(ContToString(cont), QString(text).replace(QStringLiteral("All groups"), QStringLiteral("Root")));
    }

    // The one rule for a new master password typed twice.
    void newPasswordRule_data() { AddNewPasswordCases(); }
    void newPasswordRule()
    {
        // QFETCH looks columns up by name and checks their type, so AddNewPasswordCases must add
        // these four with exactly these types.
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(TFormatKind, kind);
        QFETCH(TNewPasswordCheck, check);
        QCOMPARE(CheckNewPassword(TSecret(password), TSecret(confirmation), kind), check);
    }

    void saveStampsAndRoundTrips()
    {
        TCont cont;
        ClearCont(cont, QStringLiteral("All groups"));
        const QString path = Path("new.kvf");
        SaveFile(cont, TSecret(Password), path, Stamp, TFileFormat::Compatible());
        // The save fills an empty stamp in the caller's container too, not just in the file; the
        // comparison after the load relies on that.
        QCOMPARE(cont.DateTime, Stamp);

        const QByteArray bytes = ReadBytes(path);
        // The header is eight characters of two bytes each. The explicit 16 is needed because the
        // bytes contain zeros, at which a plain C string would end. The literals are split so that
        // a digit after \0 is not read as part of the octal escape.
        QCOMPARE(bytes.left(16), QByteArray("K\0V\0F\0" "0\0" "1\0" "0\0" "0\0" "0\0", 16));
        // After the header comes a whole number of 8-byte blocks.
        QCOMPARE((bytes.size() - 16) % 8, 0);

        TCont back;
        QVERIFY(LoadFile(back, TSecret(Password), path));
        QCOMPARE(back, cont);
    }

    void stampIsKeptOnLaterSaves()
    {
        TCont cont = SampleCont();
        // With a stamp already set, the Stamp given to SaveFile must be ignored, as it records the
        // first save only.
        cont.DateTime = QStringLiteral("01.01.2001 01:01:01");
        SaveFile(cont, TSecret(Password), Path("kept.kvf"), Stamp, TFileFormat::Compatible());
        TCont back;
        QVERIFY(LoadFile(back, TSecret(Password), Path("kept.kvf")));
        QCOMPARE(back.DateTime, QStringLiteral("01.01.2001 01:01:01"));
        QCOMPARE(back, cont);
    }

    // A failed open never touches the container it was given.
    void failedLoadKeepsContainer_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("throws");

        TCont sample = SampleCont();
        sample.DateTime = Stamp;
        const QByteArray good = EncryptContainerText(ContToString(sample), Password);
        // Differs from the right password in its first letter only.
        QTest::newRow("wrong password") << good << "Recret2024!" << false;
        QTest::newRow("empty file") << QByteArray() << Password << true;
        // One byte short of the 16-byte header, which is an error. The next row has the whole
        // header and no payload, and counts as not opening instead.
        QTest::newRow("15 bytes") << good.left(15) << Password << true;
        QTest::newRow("header only") << good.left(16) << Password << false;
        // Losing 3 bytes leaves the last 8-byte block incomplete.
        QTest::newRow("payload cut mid-block") << good.left(good.size() - 3) << Password << false;
        QTest::newRow("malformed text")
            << EncryptContainerText(QStringLiteral("no sections at all"), Password) << Password << true;
        // The first record's id is "x" where a number belongs. The literals are split because a
        // hex escape takes in every hex digit after it: "\x1A0" would be one escape, not a
        // separator and a zero.
        QTest::newRow("bad id") << EncryptContainerText(QString(QChar(0x1B)) + "x\x1A" "0\x1A" "R\x1A\x19" "0\x19" "0",
                                                       Password)
                                << Password << true;
    }
    void failedLoadKeepsContainer()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, password);
        QFETCH(bool, throws);
        const QString path = Path("bad.kvf");
        WriteBytes(path, file);

        TCont cont = SampleCont();
        const TCont before = cont;
        // Starts as true so that the check for false below can only pass if LoadFile really
        // returned false.
        bool loaded = true;
        bool threw = false;
        try {
            loaded = LoadFile(cont, TSecret(password), path);
        } catch (const TKestrovaError &e) {
            threw = true;
            QVERIFY(!e.Text().isEmpty());
        }
        QCOMPARE(threw, throws);
        if (!throws)
            QVERIFY(!loaded);
        // Holds for both ways of failing, so a load may not fill the container before it is sure
        // to succeed.
        QCOMPARE(cont, before);
    }

    // An open keeps a strong file's header apart from the rest, which it
    // decrypts in place. Whatever the file's shape, read from disk or given
    // whole, the parts hold every byte in order and the hash is the file's.
    // An open with a password has the key derived from the header before the
    // body is read, for a whole strong file only, and not again when the key
    // at hand opens it.
    void splitBytes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("strong");
        QTest::addColumn<bool>("keyed");
        // The strong rows are cuts of one file that was really saved, so their header and tag are
        // genuine.
        const QString path = Path("split-source.kvf");
        TCont sample = SampleCont();
        SaveFile(sample, TSecret(Password), path, Stamp, TFileFormat::Strong(MinKdfParams));
        const QByteArray strong = ReadBytes(path);
        QTest::newRow("empty") << QByteArray() << false << false;
        // The first 8 bytes are enough for a file to be taken as strong, however little follows.
        QTest::newRow("signature only") << strong.left(8) << true << false;
        QTest::newRow("cut inside the header") << strong.left(StrongHeaderSize - 1) << true << false;
        QTest::newRow("version 1's header only") << strong.left(StrongHeaderSize) << true << false;
        QTest::newRow("cut inside the fixed header") << strong.left(StrongHeaderV2FixedSize - 1) << true << false;
        QTest::newRow("header only") << strong.left(StrongHeaderV2FixedSize) << true << false;
        QTest::newRow("cut inside the tag")
            << strong.left(StrongHeaderV2FixedSize + StrongTagSize - 1) << true << false;
        // The first length at which a key is derived: header and tag are complete and the body is
        // empty. One byte less, as in the row above, and derived stays empty.
        QTest::newRow("tag only") << strong.left(StrongHeaderV2FixedSize + StrongTagSize) << true << true;
        QTest::newRow("strong") << strong << true << true;
        QTest::newRow("compatible") << EncryptContainerText(ContToString(sample), Password) << false << false;
    }
    void splitBytes()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, strong);
        QFETCH(bool, keyed);
        const QString path = Path("split.kvf");
        WriteBytes(path, file);
        const auto check = [&](const TContainerBytes &bytes) {
            QCOMPARE(bytes.IsStrong(), strong);
            // For a cut strong file the head is whatever there is, hence the smaller of the two
            // lengths. A compatible file is all head, with an empty body.
            const qsizetype headSize = strong ? std::min(file.size(), StrongHeadLength(file)) : file.size();
            QCOMPARE(bytes.Head(), file.left(headSize));
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes.Body().Data()), qsizetype(bytes.Body().Size())),
                     file.mid(headSize));
            QCOMPARE(bytes.Sha256(), QCryptographicHash::hash(file, QCryptographicHash::Sha256));
        };
        check(ReadContainerBytes(path));
        check(TContainerBytes(file));

        const TSecret password(Password);
        TStrongKey derived;
        // An empty key is passed in, so nothing at hand can open the file and a whole strong one
        // must fill derived.
        check(ReadContainerBytes(path, password, TStrongKey(), derived));
        QCOMPARE(derived.IsEmpty(), !keyed);
        if (!keyed)
            return;
        const TStrongHeader header = ReadStrongHeader(file);
        QVERIFY(derived.Opens(password, header));
        // The key is derived a second time straight from the header, to show that the one made
        // during the read has the same bytes.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(derived.Key().Data()), StrongKeySize),
                 QByteArray(reinterpret_cast<const char *>(DeriveStrongKey(password, header).Data()), StrongKeySize));
        TStrongKey again;
        // Now the key from the first read is at hand. It opens the file, so again staying empty
        // shows that no second derivation took place.
        check(ReadContainerBytes(path, password, derived, again));
        QVERIFY(again.IsEmpty());
    }

    void missingFileNamesPath()
    {
        TCont cont = SampleCont();
        const QString path = Path("missing.kvf");
        try {
            LoadFile(cont, TSecret(Password), path);
            // Reached only if LoadFile returns at all; a plain false would not do for a file that
            // is not there.
            QFAIL("a missing file was read");
        } catch (const TKestrovaError &e) {
            QVERIFY2(e.Text().contains(path), qPrintable(e.Text()));
        }
        QCOMPARE(cont, SampleCont());
    }

    void changedHeaderStillLoads()
    {
        TCont cont = SampleCont();
        const QString path = Path("header.kvf");
        SaveFile(cont, TSecret(Password), path, Stamp, TFileFormat::Compatible());
        QByteArray bytes = ReadBytes(path);
        // Overwrites the whole 16-byte header: loading a compatible file must neither check it nor
        // need it for decryption.
        bytes.replace(0, 16, QByteArray(16, 'Z'));
        WriteBytes(path, bytes);
        TCont back;
        QVERIFY(LoadFile(back, TSecret(Password), path));
        QCOMPARE(back, cont);
    }

    void largestTextRoundTrips()
    {
        TCont cont;
        ClearCont(cont, QStringLiteral("R"));
        // Set before the room is measured: a stamp added by the save would push the text past the
        // limit.
        cont.DateTime = Stamp;
        // Template is still empty here and each "x" adds one unit, so the text ends up exactly at
        // the limit.
        const qsizetype room = MaxContainerTextUnits - ContToString(cont).size();
        cont.Group[0].Template = QString(room, u'x');
        QCOMPARE(ContToString(cont).size(), MaxContainerTextUnits);

        const QString path = Path("largest.kvf");
        SaveFile(cont, TSecret(Password), path, Stamp, TFileFormat::Compatible());
        // 16 bytes of header and 131096 of payload, which is 16387 blocks of 8.
        QCOMPARE(QFileInfo(path).size(), 131112);
        TCont back;
        QVERIFY(LoadFile(back, TSecret(Password), path));
        QCOMPARE(back, cont);
    }

    // A refused or failed save leaves the previous file as it was.
    void tooLargeIsRefusedAndWritesNothing()
    {
        const QString path = Path("refused.kvf");
        TCont cont = SampleCont();
        SaveFile(cont, TSecret(Password), path, Stamp, TFileFormat::Compatible());
        const QByteArray before = ReadBytes(path);

        // The note alone is as long as a whole text may be, so the separators and the other
        // records take it over the limit.
        cont.Account[0].Note = QString(MaxContainerTextUnits, u'n');
        QVERIFY_THROWS_EXCEPTION(TKestrovaError,
                                 SaveFile(cont, TSecret(Password), path, Stamp, TFileFormat::Compatible()));
        QCOMPARE(ReadBytes(path), before);

        const QString fresh = Path("never.kvf");
        QVERIFY_THROWS_EXCEPTION(TKestrovaError,
                                 SaveFile(cont, TSecret(Password), fresh, Stamp, TFileFormat::Compatible()));
        QVERIFY(!QFile::exists(fresh));
        // Looks for any name containing "never", hidden ones included, so a temporary file left
        // beside the target is found too.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter("never").size(), 0);
    }

    void permissions()
    {
        const QString path = Path("perm.kvf");
        TCont cont = SampleCont();
        SaveFile(cont, TSecret(Password), path, Stamp, TFileFormat::Compatible());
        // The mask drops Qt's User bits (0x0700), which tell the rights of the current user, and
        // keeps owner, group and others.
        QCOMPARE(QFile::permissions(path) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);

        // An existing file keeps the permissions its owner gave it.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        // Group read was added by hand above; the save must carry it over and not fall back to the
        // owner-only rights of a new file.
        SaveFile(cont, TSecret(Password), path, Stamp, TFileFormat::Compatible());
        QCOMPARE(QFile::permissions(path) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }

    void readOnlyFolderKeepsOldFile()
    {
        // A folder of its own, so that making it read-only does not touch the files of other
        // tests.
        QTemporaryDir dir;
        const QString path = dir.filePath("ro.kvf");
        TCont cont = SampleCont();
        SaveFile(cont, TSecret(Password), path, Stamp, TFileFormat::Compatible());
        const QByteArray before = ReadBytes(path);
        // Without a change the compatible format would write the same bytes again, and the
        // comparison at the end could not tell a refused save from one that went through.
        cont.Account[0].Caption = QStringLiteral("Changed");
        bool threw = false;
        {
            // Lives only in this block, so its destructor has run before the file is compared and
            // the folder removed.
            TReadOnlyFolder readOnly(dir.path());
            if (!readOnly.Available())
                QSKIP("this file system cannot make a folder read-only");
            try {
                SaveFile(cont, TSecret(Password), path, Stamp, TFileFormat::Compatible());
            } catch (const TKestrovaError &e) {
                threw = true;
                QVERIFY2(e.Text().contains(path), qPrintable(e.Text()));
            }
        }
        QVERIFY(threw);
        QCOMPARE(ReadBytes(path), before);
    }

    void missingFolderFails()
    {
        TCont cont = SampleCont();
        // A save does not create missing parent folders; it throws.
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, SaveFile(cont, TSecret(Password), Path("no/such/dir/x.kvf"), Stamp,
                                                          TFileFormat::Compatible()));
    }
};

QTEST_GUILESS_MAIN(TstContainerFile)
#include "tst_containerfile.moc"
