// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileBackups.h"

#include "SafeFile.h"
#include "SafeFileIo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SafeFileIo;

namespace {

// Copies a file aside before it is replaced, to one fixed name or to a stamped name in a folder,
// and finds such copies again. CopyName and CopyPattern must describe the same names: a copy that
// the pattern misses is neither listed nor pruned. KeepBackup fills a temporary file, syncs it and
// renames it into place before it removes the oldest copies, so a failure up to the rename costs
// no earlier copy.
const QString StampFormat = QStringLiteral("yyyy-MM-dd'T'HH-mm-ss.zzz'Z'");

// The name of a copy: the file's name, the stamp, the file's suffix.
QString CopyName(const QFileInfo &file, const QDateTime &utc)
{
    const QString stamp = utc.toString(StampFormat);
    // Only the last suffix moves behind the stamp: "notes.tar.gz" gives "notes.tar.", the stamp,
    // then ".gz".
    return file.suffix().isEmpty() ? file.fileName() + u'.' + stamp
                                   : file.completeBaseName() + u'.' + stamp + u'.' + file.suffix();
}

// The name is escaped and the pattern anchored at both ends, so a dot in the name matches only a
// dot and longer names don't count as copies.
QRegularExpression CopyPattern(const QFileInfo &file)
{
    const QString stamp = QStringLiteral("\\d{4}-\\d{2}-\\d{2}T\\d{2}-\\d{2}-\\d{2}\\.\\d{3}Z");
    const QString pattern = file.suffix().isEmpty()
                                ? QRegularExpression::escape(file.fileName()) + QStringLiteral("\\.") + stamp
                                : QRegularExpression::escape(file.completeBaseName()) + QStringLiteral("\\.") + stamp +
                                      QStringLiteral("\\.") + QRegularExpression::escape(file.suffix());
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

// The copies in folder, oldest first (the stamps sort as text).
QStringList CopiesIn(const QString &folder, const QFileInfo &file)
{
    const QRegularExpression pattern = CopyPattern(file);
    QStringList copies;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (pattern.match(name).hasMatch())
            copies << QDir(folder).filePath(name);
    }
    return copies;
}

// The backup folder, made owner-only when it is new.
void EnsureFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) == 0)
        return;
    if (errno != EEXIST)
        FailWrite(folder, errno);
    struct stat st = {};
    if (::lstat(path.constData(), &st) != 0)
        FailWrite(folder, errno);
    // lstat does not follow links, so a symbolic link under this name is refused too, even one
    // that leads to a folder.
    if (!S_ISDIR(st.st_mode))
        FailWrite(folder, ENOTDIR);
}

// A name in folder that no copy has yet: the stamp of now, moved on by a
// millisecond while it is taken.
QString FreeCopyPath(const QString &folder, const QFileInfo &file)
{
    QDateTime utc = QDateTime::currentDateTimeUtc();
    for (;;) {
        const QString path = QDir(folder).filePath(CopyName(file, utc));
        struct stat st = {};
        // A dangling link counts as taken as well, since lstat finds the link itself.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return path;
        utc = utc.addMSecs(1);
    }
}

} // namespace

QString BackupFilePath(const QString &fileName)
{
    return ResolvedFilePath(fileName) + QStringLiteral(".bak");
}

QString BackupFolderPath(const QString &fileName)
{
    return ResolvedFilePath(fileName) + QStringLiteral(".backups");
}

void KeepBackup(const QString &fileName, const QString &target, int copies)
{
    const QFileInfo file(target);
    const QString folder = copies > 1 ? BackupFolderPath(fileName) : QString();
    QString copy = copies > 1 ? QString() : BackupFilePath(fileName);
    if (copies > 1) {
        EnsureFolder(folder);
        copy = FreeCopyPath(folder, file);
    }

    // If target has become a link since it was looked at, O_NOFOLLOW makes the open fail;
    // O_NONBLOCK keeps a pipe there from blocking it.
    const int in = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        FailWrite(copy, errno);
    TTempFile temp(target);
    int error = temp.Error();
    // From here the first error is kept and skips the later steps, while the source descriptor is
    // closed in either case.
    if (!error)
        error = CopyAll(in, temp.Fd());
    ::close(in);
    if (!error)
        error = SyncFd(temp.Fd(), TWriteStep::Backup);
    if (!error)
        error = temp.Close();
    // The rename replaces an earlier NAME.bak in one step, so that name holds either the old copy
    // or the complete new one.
    if (!error && ::rename(temp.Path().constData(), QFile::encodeName(copy).constData()) != 0)
        error = errno;
    if (error)
        FailWrite(copy, error);
    temp.Keep();

    if (copies > 1) {
        const QStringList all = CopiesIn(folder, file);
        // The new copy is already in the list. With 7 found and copies at 5, indexes 0 and 1 go;
        // with fewer than copies the signed bound is negative and nothing is removed. A failed
        // unlink is ignored, and the next save tries that copy again.
        for (qsizetype i = 0; i < all.size() - copies; ++i)
            ::unlink(QFile::encodeName(all[i]).constData());
        if (const int synced = SyncFolder(folder))
            FailWrite(folder, synced);
    }
}

QStringList BackupCopiesOf(const QString &fileName)
{
    return CopiesIn(BackupFolderPath(fileName), QFileInfo(ResolvedFilePath(fileName)));
}

QStringList BackupsOf(const QString &fileName)
{
    QStringList all;
    const QString bak = BackupFilePath(fileName);
    struct stat st = {};
    // A link named NAME.bak is left out, as lstat reports the link and not its target.
    if (::lstat(QFile::encodeName(bak).constData(), &st) == 0 && S_ISREG(st.st_mode))
        all << bak;
    return all + BackupCopiesOf(fileName);
}
