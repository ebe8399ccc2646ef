// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/transfer/ExportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "support/ReadOnlyFolder.h"
#include "support/TestFiles.h"

namespace {

// Checks that an export reaches disk with CR LF line ends, in UTF-8, closed to everyone but the
// owner, and that a failed export leaves the folder as it was. Each test builds a path in one
// shared temporary folder, calls WriteExportFile, then reads the bytes and permission bits back
// from disk. Failures are expected as a TKestrovaError whose text holds the path. The folder lives
// as long as the test object, so files of one test or data row are still there for the next.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions Others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

class TstExportFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Tests that need a fresh file must use a name of their own or remove the old file first,
    // since m_dir is not emptied between them.
    QString Path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void bytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");

        // Empty text stays empty: the break added to an unfinished last line is not added here.
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("LF") << "Group\t\nAccount\tBank\n\n" << QByteArray("Group\t\r\nAccount\tBank\r\n\r\n");
        QTest::newRow("CR LF stays one break") << "a\r\nb" << QByteArray("a\r\nb\r\n");
        QTest::newRow("lone CR") << "a\rb\r" << QByteArray("a\r\nb\r\n");
        // The first CR is a break by itself and the CR LF after it is a second one, so an empty
        // line stands between a and b.
        QTest::newRow("CR before CR LF") << "a\r\r\nb" << QByteArray("a\r\n\r\nb\r\n");
        QTest::newRow("last line without a break") << "Login\tanna" << QByteArray("Login\tanna\r\n");
        QTest::newRow("only a break") << "\n" << QByteArray("\r\n");
        QTest::newRow("Cyrillic, UTF-8 without BOM")
            << QStringLiteral("Группа\tПочта\n")
            << QByteArray("\xD0\x93\xD1\x80\xD1\x83\xD0\xBF\xD0\xBF\xD0\xB0\t\xD0\x9F"
                          "\xD0\xBE\xD1\x87\xD1\x82\xD0\xB0\r\n");
        // The no-break space becomes C2 A0 and U+1F511, a surrogate pair in the QString, becomes
        // four bytes. The expected literal is split before the 2 because a hex escape takes in
        // every hex digit that follows it.
        QTest::newRow("no-break space and astral character") << QStringLiteral("PIN\t1\u00A02 \U0001F511\n")
                                                             << QByteArray("PIN\t1\xC2\xA0"
                                                                           "2 \xF0\x9F\x94\x91\r\n");
    }

    void bytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(ExportFileBytes(text), bytes);

        // Rows share this name, so from the second row on the export also replaces the file of the
        // row before.
        const QString path = Path(QStringLiteral("bytes.txt"));
        WriteExportFile(path, text);
        QCOMPARE(ReadBytes(path), bytes);
    }

    void newFileIsOwnerOnly()
    {
        const QString path = Path(QStringLiteral("new.txt"));
        // Without this check the test could pass through the replacing of an old file, which has
        // its own test below.
        QVERIFY(!QFile::exists(path));
        WriteExportFile(path, QStringLiteral("Login\tanna\n"));
        QCOMPARE(DiskBits(path), OwnerOnly);
    }

    void existingFileIsReplacedAndClosedToOthers_data()
    {
        QTest::addColumn<int>("mode");     // octal permissions of the old file
        QTest::addColumn<int>("expected"); // and of the file after the export

        QTest::newRow("0644") << 0644 << 0600;
        QTest::newRow("0666") << 0666 << 0600;
        QTest::newRow("0600") << 0600 << 0600;
        QTest::newRow("0640") << 0640 << 0600;
        // Only the group and other bits are cleared: 0755 loses 055 and leaves 0700, so the
        // owner's execute bit survives.
        QTest::newRow("0755 keeps the owner's bits") << 0755 << 0700;
    }

    void existingFileIsReplacedAndClosedToOthers()
    {
        QFETCH(int, mode);
        QFETCH(int, expected);
        // Turns an octal mode into Qt flags bit by bit: 0640 holds 0400, 0200 and 0040, which
        // gives ReadOwner, WriteOwner and ReadGroup.
        auto bits = [](int octal) {
            QFileDevice::Permissions p;
            const std::pair<int, QFileDevice::Permission> map[] = {
                {0400, QFileDevice::ReadOwner}, {0200, QFileDevice::WriteOwner}, {0100, QFileDevice::ExeOwner},
                {0040, QFileDevice::ReadGroup}, {0020, QFileDevice::WriteGroup}, {0010, QFileDevice::ExeGroup},
                {0004, QFileDevice::ReadOther}, {0002, QFileDevice::WriteOther}, {0001, QFileDevice::ExeOther}};
            for (const auto &[bit, permission] : map) {
                if (octal & bit)
                    p |= permission;
            }
            return p;
        };

        const QString path = Path(QStringLiteral("old.txt"));
        QFile::remove(path);
        // Far longer than the 7 bytes of the export, so a write without truncation would leave a
        // tail of x behind.
        WriteBytes(path, QByteArray(4096, 'x'));
        QVERIFY(QFile::setPermissions(path, bits(mode)));
        // Makes sure the file system took the starting mode; otherwise the check after the export
        // would prove nothing.
        QCOMPARE(DiskBits(path), bits(mode));

        WriteExportFile(path, QStringLiteral("short\n"));

        // The whole old content is gone, not only its beginning.
        QCOMPARE(ReadBytes(path), QByteArray("short\r\n"));
        QCOMPARE(DiskBits(path), bits(expected));
    }

    // A link standing under the export's name is replaced by the export
    // itself: the file it points to (another user's file, a vault, a file
    // that others may read) keeps its content and its permissions.
    void linkIsReplacedNotFollowed_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::addColumn<bool>("relative");

        QTest::newRow("to a file") << false << false;
        QTest::newRow("relative, to a file") << false << true;
        QTest::newRow("dangling") << true << false;
    }

    void linkIsReplacedNotFollowed()
    {
        QFETCH(bool, dangling);
        QFETCH(bool, relative);

        // Makes a file name from the row's tag: "relative, to a file" becomes
        // "relative__to_a_file", so rows don't meet each other's files.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^a-z]"), "_");
        const QString target = Path(tag + QStringLiteral("-target.txt"));
        const QString link = Path(tag + QStringLiteral("-export.txt"));
        QFile::remove(target);
        // QFile::link fails if the name is taken; removing a link takes away the link, not its
        // target.
        QFile::remove(link);
        if (!dangling) {
            WriteBytes(target, "someone else's file\n");
            // Mode 0644 differs from the 0600 of an export, so a permission change that went
            // through the link would show.
            QVERIFY(QFile::setPermissions(target, OwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        // A relative target is resolved from the link's own folder, so the bare file name is
        // enough here.
        QVERIFY(QFile::link(relative ? QFileInfo(target).fileName() : target, link));

        WriteExportFile(link, QStringLiteral("Login\tanna\n"));

        const QFileInfo written(link);
        // Has to be checked by itself: isFile and the reading of the bytes follow links and would
        // also succeed on a link left in place.
        QVERIFY(!written.isSymLink());
        QVERIFY(written.isFile());
        QCOMPARE(ReadBytes(link), QByteArray("Login\tanna\r\n"));
        QCOMPARE(DiskBits(link), OwnerOnly);
        if (dangling) {
            // An export written through the link would have created the missing target.
            QVERIFY(!QFileInfo::exists(target));
        } else {
            QCOMPARE(ReadBytes(target), QByteArray("someone else's file\n"));
            QCOMPARE(DiskBits(target), OwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        }
    }

    void readOnlyFolderKeepsOldFile()
    {
        const QString folder = Path(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Passwords.txt");
        WriteBytes(path, "old export\r\n");
        // The old file itself stays writable for its owner, so the refusal must come from the
        // folder, not from the file.
        QVERIFY(QFile::setPermissions(path, OwnerOnly));
        // Hidden files are listed too, so a leftover temporary file with a leading dot would be
        // noticed.
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        // Stays empty if the export throws nothing, and the check for the path after the block
        // then fails.
        QString error;
        {
            TReadOnlyFolder locked(folder);
            if (!locked.Available())
                QSKIP("this file system cannot make a folder unwritable");
            try {
                WriteExportFile(path, QStringLiteral("new export\n"));
            } catch (const TKestrovaError &e) {
                error = e.Text();
            }
            // A new file in the folder is refused as well.
            try {
                WriteExportFile(folder + QStringLiteral("/other.txt"), QStringLiteral("x"));
                QFAIL("a file was written into a read-only folder");
            } catch (const TKestrovaError &e) {
                QVERIFY2(e.Text().contains(folder + QStringLiteral("/other.txt")), qPrintable(e.Text()));
            }
        }
        QVERIFY2(error.contains(path), qPrintable(error));
        QCOMPARE(ReadBytes(path), QByteArray("old export\r\n"));
        // No temporary file was left behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    }

    void missingFolderNamesPath()
    {
        // No test creates the folder "gone", so the export has nowhere to put its file.
        const QString path = Path(QStringLiteral("gone/Passwords.txt"));
        try {
            WriteExportFile(path, QStringLiteral("x"));
            QFAIL("no error");
        } catch (const TKestrovaError &e) {
            QVERIFY2(e.Text().contains(path), qPrintable(e.Text()));
        }
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TstExportFile)
#include "tst_exportfile.moc"
