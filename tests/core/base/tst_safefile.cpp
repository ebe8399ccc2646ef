// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/base/FileBackups.h"
#include "core/base/SafeFile.h"
#include "core/format/StrongFormat.h"
#include "core/vaultfile/ContainerFile.h"
#include "core/vaultfile/VaultFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/ContainerFiles.h"
#include "support/TestFiles.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Makes something that is no regular file at path: "folder", "fifo",
// "socket", or a link to a character device ("device").
bool MakeSpecial(const QString &kind, const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    if (kind == u"folder")
        return QDir().mkdir(path);
    if (kind == u"fifo")
        return ::mkfifo(p.constData(), 0600) == 0;
    if (kind == u"device")
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == u"socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        if (fd < 0 || size_t(p.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, p.constData(), size_t(p.size()));
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }
    return false;
}

// The names in folder that a save of name leaves behind as temporary files.
QStringList Temporaries(const QString &folder, const QString &name)
{
    return QDir(folder).entryList({name + QStringLiteral(".tmp-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

void SetMtime(const QString &path, int64_t ns)
{
    const timespec times[2] = {{ns / 1'000'000'000, ns % 1'000'000'000}, {ns / 1'000'000'000, ns % 1'000'000'000}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

struct TFaultScope
{
    explicit TFaultScope(TWriteFault fault) { SetWriteFault(fault); }
    ~TFaultScope() { SetWriteFault(std::nullopt); }
};

// A FAT image of its own, mounted with fusefat in a temporary folder while the
// object lives; fusefat runs in the foreground as a child, and is stopped
// with the mount.
class TFatMount
{
public:
    TFatMount() = default;
    TFatMount(const TFatMount &) = delete;
    TFatMount &operator=(const TFatMount &) = delete;
    ~TFatMount()
    {
        if (m_fuse.state() == QProcess::NotRunning)
            return;
        QProcess::execute(m_fusermount, {QStringLiteral("-u"), Path()});
        if (!m_fuse.waitForFinished(10'000)) {
            m_fuse.kill();
            m_fuse.waitForFinished(10'000);
        }
    }

    QString Path() const { return m_dir.filePath(QStringLiteral("mnt")); }

    // Empty once mounted, else why not.
    QString Mount()
    {
        const QStringList sbin = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
        const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"), sbin);
        const QString fusefat = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
        m_fusermount = QStandardPaths::findExecutable(QStringLiteral("fusermount"));
        if (mkfs.isEmpty() || fusefat.isEmpty() || m_fusermount.isEmpty())
            return QStringLiteral("mkfs.vfat, fusefat or fusermount is missing (dosfstools, fusefat)");
        if (::access("/dev/fuse", R_OK | W_OK) != 0)
            return QStringLiteral("/dev/fuse cannot be used here");
        const QString image = m_dir.filePath(QStringLiteral("fat.img"));
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(4 * 1024 * 1024))
            return QStringLiteral("no image file");
        file.close();
        QProcess format;
        format.setProcessChannelMode(QProcess::MergedChannels);
        format.start(mkfs, {QStringLiteral("-n"), QStringLiteral("KESTROVA"), image});
        if (!format.waitForFinished(30'000) || format.exitStatus() != QProcess::NormalExit || format.exitCode() != 0)
            return QStringLiteral("mkfs.vfat failed");
        if (!QDir().mkdir(Path()))
            return QStringLiteral("no mount point");
        const dev_t before = Device(Path());
        // It tells every call it serves: kept, and shown only when it fails.
        m_fuse.setProcessChannelMode(QProcess::MergedChannels);
        m_fuse.start(fusefat, {QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("rw+"), image, Path()});
        if (!m_fuse.waitForStarted(10'000))
            return QStringLiteral("fusefat did not start");
        // Mounted once the folder is on a file system of its own.
        QElapsedTimer waited;
        waited.start();
        while (Device(Path()) == before) {
            if (m_fuse.state() == QProcess::NotRunning)
                return QStringLiteral("fusefat could not mount the image: ") + QString::fromLocal8Bit(m_fuse.readAll());
            if (waited.hasExpired(10'000))
                return QStringLiteral("fusefat did not mount the image in 10 s");
            QTest::qWait(20);
        }
        return QString();
    }

private:
    static dev_t Device(const QString &path)
    {
        struct stat st = {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(0);
    }

    QTemporaryDir m_dir;
    QProcess m_fuse;
    QString m_fusermount;
};

} // namespace

class TstSafeFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString Path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // What is not a regular file is refused at once, by what it is, without
    // blocking on a pipe or reading a device.
    void specialFilesRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("folder") << "folder"
                                << "a folder";
        QTest::newRow("fifo") << "fifo"
                              << "a named pipe (FIFO)";
        QTest::newRow("link to /dev/zero") << "device"
                                           << "a character device";
        QTest::newRow("socket") << "socket"
                                << "a socket";
    }
    void specialFilesRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        const QString path = Path(QStringLiteral("special-%1.kvf").arg(kind));
        QVERIFY(MakeSpecial(kind, path));

        // The source of an import may be a pipe, which is waited on; the rest is refused there too.
        const int readers = kind == u"fifo" ? 1 : 2;
        for (int reader = 0; reader < readers; ++reader) {
            try {
                if (reader == 0)
                    ReadContainerFile(path);
                else
                    ReadSourceFile(path, 1024);
                QFAIL("read");
            } catch (const TKestrovaError &e) {
                QVERIFY2(e.Text().contains(says) && e.Text().contains(path), qPrintable(e.Text()));
            }
        }
        // A save does not rename over it either.
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, WriteFileSafely(path, "x"));
        QVERIFY(!QFileInfo(path).isFile() || QFileInfo(path).isSymLink());
        QCOMPARE(Temporaries(m_dir.path(), QFileInfo(path).fileName()), QStringList());
    }

    void missingFileNamesReason()
    {
        try {
            ReadContainerFile(Path("absent.kvf"));
            QFAIL("read");
        } catch (const TKestrovaError &e) {
            QVERIFY2(e.Text().contains(SystemErrorText(ENOENT)), qPrintable(e.Text()));
        }
    }

    // A file larger than its format allows is refused from its size alone: a
    // sparse file of a gibibyte costs nothing to make and nothing to refuse.
    void sizeCaps_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");

        const QByteArray compatible("K\0V\0F\0"
                                    "0\0"
                                    "1\0"
                                    "0\0"
                                    "0\0"
                                    "0\0",
                                    16);
        const QByteArray strong = WriteStrongHeader(NewStrongHeader(MinKdfParams));
        const qint64 compatibleMax = qint64(MaxContainerFileSize(TFormatKind::Compatible));
        QCOMPARE(compatibleMax, 131112);
        QTest::newRow("empty") << QByteArray() << qint64(0) << true;
        QTest::newRow("largest compatible") << compatible << compatibleMax << true;
        QTest::newRow("compatible, one byte more") << compatible << compatibleMax + 1 << false;
        QTest::newRow("no header, one byte more") << QByteArray("text") << compatibleMax + 1 << false;
        QTest::newRow("strong, larger than compatible") << strong << compatibleMax + 1 << true;
        QTest::newRow("strong, one byte more than the largest")
            << strong << qint64(MaxContainerFileSize(TFormatKind::Strong) + 1) << false;
        QTest::newRow("1 GiB") << compatible << qint64(1) * 1024 * 1024 * 1024 << false;
        // Memory of that size cannot be had: a reader that took it before
        // looking at the size would fail with bad_alloc, not with the size.
        QTest::newRow("strong, 1 TiB") << strong << (qint64(1) << 40) << false;
    }
    void sizeCaps()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, size);
        QFETCH(bool, read);
        const QString path = Path(QStringLiteral("size-%1.kvf").arg(QTest::currentDataTag()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(head), head.size());
        QVERIFY(file.resize(size));
        file.close();

        // Both readers: the whole file, and the split one of an open.
        for (const bool split : {false, true}) {
            try {
                QByteArray bytes;
                if (split) {
                    const TContainerBytes parts = ReadContainerBytes(path);
                    bytes = parts.Head() + QByteArray(reinterpret_cast<const char *>(parts.Body().Data()),
                                                      qsizetype(parts.Body().Size()));
                } else {
                    bytes = ReadContainerFile(path);
                }
                QVERIFY(read);
                QCOMPARE(bytes.size(), size);
                QVERIFY(bytes.startsWith(head));
            } catch (const TKestrovaError &e) {
                QVERIFY2(!read, qPrintable(e.Text()));
                QVERIFY2(e.Text().contains(QString::number(size)), qPrintable(e.Text()));
            }
        }
        QFile::remove(path);
    }

    void boundedReadStopsAtLimit()
    {
        const QString path = Path("bounded.bin");
        WriteBytes(path, QByteArray(100, 'x'));
        QCOMPARE(ReadFileBounded(path, 100).size(), 100);
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, ReadFileBounded(path, 99));
        TFileIdentity identity;
        ReadFileBounded(path, 100, &identity);
        QCOMPARE(identity.Size, 100);
        QVERIFY(identity.Inode != 0);
    }

    // A pipe given as the source of an import is read to its end, within the limit.
    void sourceFromPipe()
    {
        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        QCOMPARE(::write(fds[1], "a,b\n", 4), 4);
        ::close(fds[1]);
        QCOMPARE(ReadSourceFile(QStringLiteral("/proc/self/fd/%1").arg(fds[0]), 1024), QByteArray("a,b\n"));
        ::close(fds[0]);
    }

    // Each step of a save that fails passes the system's reason on, leaves the
    // old file as it was and no temporary file behind.
    void writeFailures_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("backups");

        const std::pair<const char *, TWriteStep> steps[] = {
            {"create", TWriteStep::CreateTemp}, {"write", TWriteStep::Write},   {"sync", TWriteStep::Sync},
            {"close", TWriteStep::Close},       {"backup", TWriteStep::Backup}, {"rename", TWriteStep::Rename}};
        for (const auto &[name, step] : steps) {
            for (const int error : {ENOSPC, EIO, EDQUOT}) {
                QTest::addRow("%s, %s", name, strerrorname_np(error))
                    << int(step) << error << (step == TWriteStep::Backup ? 1 : 0);
            }
        }
        // Taking the old file's mode fails for good reasons too.
        for (const int error : {EIO, EROFS, EACCES})
            QTest::addRow("mode, %s", strerrorname_np(error)) << int(TWriteStep::Mode) << error << 0;
        QTest::newRow("create, EROFS") << int(TWriteStep::CreateTemp) << EROFS << 0;
        QTest::newRow("create with a backup, EACCES") << int(TWriteStep::CreateTemp) << EACCES << 1;
    }
    void writeFailures()
    {
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(int, backups);
        QTemporaryDir dir;
        const QString path = dir.filePath("vault.kvf");
        WriteFileSafely(path, "old content");

        TWriteResult result;
        try {
            const TFaultScope fault(TWriteFault{TWriteStep(step), error});
            WriteFileSafely(path, "new content", TWriteOptions{backups}, &result);
            QFAIL("the write went through");
        } catch (const TKestrovaError &e) {
            QVERIFY2(e.Text().contains(SystemErrorText(error)), qPrintable(e.Text()));
            QVERIFY2(!e.Text().contains(u"Unknown error"), qPrintable(e.Text()));
            QVERIFY2(e.Text().contains(dir.path()), qPrintable(e.Text()));
        }
        QVERIFY(!result.Replaced);
        QCOMPARE(ReadBytes(path), QByteArray("old content"));
        QCOMPARE(Temporaries(dir.path(), QStringLiteral("vault.kvf")), QStringList());
        QVERIFY(!QFile::exists(BackupFilePath(path)));
    }

    // A folder that cannot be synced after the rename is reported, and the
    // caller learns that the new content stands.
    void folderSyncFailureAfterRename()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("vault.kvf");
        WriteFileSafely(path, "old");
        TWriteResult result;
        {
            const TFaultScope fault(TWriteFault{TWriteStep::SyncFolder, EIO});
            QVERIFY_THROWS_EXCEPTION(TKestrovaError, WriteFileSafely(path, "new", {}, &result));
        }
        QVERIFY(result.Replaced);
        QCOMPARE(ReadBytes(path), QByteArray("new"));
        QCOMPARE(result.Identity.Size, 3);
    }

    // A file system without Unix modes (FAT) refuses to take the old file's
    // mode: the save goes on without it, with a backup as without.
    void modeNotKeptWithoutModes_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("backups");
        for (const int error : {ENOSYS, EPERM, ENOTSUP, EOPNOTSUPP}) {
            if (error == EOPNOTSUPP && EOPNOTSUPP == ENOTSUP)
                continue; // one number on this system
            for (const int backups : {0, 1, 3})
                QTest::addRow("%s, %d backups", strerrorname_np(error), backups) << error << backups;
        }
    }
    void modeNotKeptWithoutModes()
    {
        QFETCH(int, error);
        QFETCH(int, backups);
        QTemporaryDir dir;
        const QString path = dir.filePath("vault.kvf");
        WriteFileSafely(path, "old content");
        TWriteResult result;
        {
            const TFaultScope fault(TWriteFault{TWriteStep::Mode, error});
            WriteFileSafely(path, "new content", TWriteOptions{backups}, &result);
        }
        QVERIFY(result.Replaced);
        QCOMPARE(ReadBytes(path), QByteArray("new content"));
        if (backups == 1)
            QCOMPARE(ReadBytes(BackupFilePath(path)), QByteArray("old content"));
        if (backups > 1)
            QCOMPARE(BackupCopiesOf(path).size(), 1);
        QCOMPARE(Temporaries(dir.path(), QStringLiteral("vault.kvf")), QStringList());
    }

    // A vault on a real FAT file system, as a USB stick is mounted: created,
    // saved again with backups, locked and opened.
    void fatFileSystem()
    {
        TFatMount fat;
        if (const QString why = fat.Mount(); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QString path = fat.Path() + QStringLiteral("/Vault.kvf");
        const TSecret password(QStringLiteral("on a stick"));
        TCont cont;
        ClearCont(cont, QStringLiteral("FAT"));
        for (const int backups : {0, 1, 3}) {
            TVaultFile vault;
            vault.Lock(path);
            cont.Group[0].Name = QStringLiteral("FAT %1").arg(backups);
            vault.Save(cont, password, QStringLiteral("01.01.2026 00:00:00"), TFileFormat::Compatible(), backups);
        }
        TCont back;
        QVERIFY(LoadFile(back, password, path));
        QCOMPARE(back, cont);
        QVERIFY(LoadFile(back, password, BackupFilePath(path)));
        QCOMPARE(back.Group[0].Name, QStringLiteral("FAT 0"));
        QCOMPARE(BackupCopiesOf(path).size(), 1);
        QVERIFY(LoadFile(back, password, BackupCopiesOf(path).constFirst()));
        QCOMPARE(back.Group[0].Name, QStringLiteral("FAT 1"));
        QCOMPARE(Temporaries(fat.Path(), QStringLiteral("Vault.kvf")), QStringList());
    }

    void modeAndOwnerKept()
    {
        const QString path = Path("mode.kvf");
        WriteFileSafely(path, "a");
        QCOMPARE(DiskBits(path), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        WriteFileSafely(path, "b");
        QCOMPARE(DiskBits(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }

    // A link stays a link: the file it names is replaced.
    void linkFollowed()
    {
        const QString target = Path("real.kvf");
        const QString link = Path("link.kvf");
        WriteFileSafely(target, "one");
        QVERIFY(QFile::link(target, link));
        WriteFileSafely(link, "two", TWriteOptions{1});
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadBytes(target), QByteArray("two"));
        QCOMPARE(ReadBytes(target + ".bak"), QByteArray("one"));
        QCOMPARE(BackupFilePath(link), target + ".bak");
    }

    // No copy, one copy beside the file, or the last N in a folder beside it.
    void backups_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("saves");
        QTest::addColumn<QByteArray>("bak");      // content of NAME.bak, or empty for none
        QTest::addColumn<QByteArrayList>("kept"); // contents in the backup folder, oldest first
        QTest::newRow("off") << 0 << 4 << QByteArray() << QByteArrayList();
        QTest::newRow("one") << 1 << 4 << QByteArray("3") << QByteArrayList();
        QTest::newRow("one, first save") << 1 << 1 << QByteArray() << QByteArrayList();
        QTest::newRow("three") << 3 << 6 << QByteArray() << QByteArrayList{"3", "4", "5"};
        QTest::newRow("three, two saves") << 3 << 2 << QByteArray() << QByteArrayList{"1"};
    }
    void backups()
    {
        QFETCH(int, copies);
        QFETCH(int, saves);
        QFETCH(QByteArray, bak);
        QFETCH(QByteArrayList, kept);
        QTemporaryDir dir;
        const QString path = dir.filePath("Passwords.kvf");
        // A file of the user's own in the folder is never taken for a copy.
        QVERIFY(QDir().mkpath(BackupFolderPath(path)));
        const QString own = BackupFolderPath(path) + QStringLiteral("/Passwords notes.kvf");
        WriteBytes(own, "mine");

        for (int i = 1; i <= saves; ++i)
            WriteFileSafely(path, QByteArray::number(i), TWriteOptions{copies});

        QCOMPARE(ReadBytes(path), QByteArray::number(saves));
        QCOMPARE(QFile::exists(BackupFilePath(path)), !bak.isEmpty());
        if (!bak.isEmpty()) {
            QCOMPARE(ReadBytes(BackupFilePath(path)), bak);
            QCOMPARE(DiskBits(BackupFilePath(path)), QFile::ReadOwner | QFile::WriteOwner);
        }
        const QStringList copiesOnDisk = BackupCopiesOf(path);
        QByteArrayList contents;
        for (const QString &copy : copiesOnDisk) {
            contents << ReadBytes(copy);
            QVERIFY2(copy.endsWith(u".kvf") && QFileInfo(copy).fileName().startsWith(u"Passwords."), qPrintable(copy));
            QCOMPARE(DiskBits(copy), QFile::ReadOwner | QFile::WriteOwner);
        }
        QCOMPARE(contents, kept);
        QCOMPARE(ReadBytes(own), QByteArray("mine"));
        QCOMPARE(Temporaries(dir.path(), QStringLiteral("Passwords.kvf")), QStringList());
    }

    // A backup is a container file like any other: it opens as one.
    void backupOpens()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("vault.kvf");
        TCont cont;
        ClearCont(cont, QStringLiteral("All"));
        SaveFile(cont, TSecret(QStringLiteral("pw")), path, QStringLiteral("01.01.2026 00:00:00"),
                 TFileFormat::Compatible());
        const TCont first = cont;
        cont.Group[0].Name = QStringLiteral("Changed");
        SaveFile(cont, TSecret(QStringLiteral("pw")), path, QString(), TFileFormat::Compatible(), TWriteOptions{1});
        TCont back;
        QVERIFY(LoadFile(back, TSecret(QStringLiteral("pw")), BackupFilePath(path)));
        QCOMPARE(back, first);
    }

    // Only this user's regular files named NAME.tmp- and six letters or
    // digits, older than the moment given, are taken away.
    void staleTemporaries()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("vault.kvf");
        WriteFileSafely(path, "content");
        const int64_t cut = 2'000'000'000'000'000'000;
        const QStringList stale = {QStringLiteral("vault.kvf.tmp-a1B2c3"), QStringLiteral("vault.kvf.tmp-ZZZZZZ")};
        const QStringList kept = {QStringLiteral("vault.kvf.tmp-new123"),  QStringLiteral("vault.kvf.tmp-abc"),
                                  QStringLiteral("vault.kvf.tmp-abcdefg"), QStringLiteral("vault.kvf.backup"),
                                  QStringLiteral("vault.kvf.tmp-ab_cd!"),  QStringLiteral("other.kvf.tmp-a1B2c3")};
        for (const QString &name : stale + kept) {
            WriteBytes(dir.filePath(name), "x");
            SetMtime(dir.filePath(name), name.contains(u"new") ? cut + 1 : cut - 1);
        }
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("vault.kvf.tmp-dir123")));
        SetMtime(dir.filePath(QStringLiteral("vault.kvf.tmp-dir123")), cut - 1);

        QCOMPARE(RemoveStaleTemporaries(path, cut), int(stale.size()));
        for (const QString &name : stale)
            QVERIFY2(!QFile::exists(dir.filePath(name)), qPrintable(name));
        for (const QString &name : kept + QStringList{QStringLiteral("vault.kvf.tmp-dir123")})
            QVERIFY2(QFileInfo::exists(dir.filePath(name)), qPrintable(name));
        QCOMPARE(ReadBytes(path), QByteArray("content"));
    }
};

QTEST_GUILESS_MAIN(TstSafeFile)
#include "tst_safefile.moc"
