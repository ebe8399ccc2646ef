// SPDX-License-Identifier: GPL-3.0-or-later
#include "SafeFile.h"

#include "Errors.h"
#include "FileBackups.h"
#include "RetryIo.h"
#include "SafeFileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SafeFileIo;

namespace {

[[noreturn]] void FailOpen(const QString &fileName, int error)
{
    throw TKestrovaError(TText::FileCannotOpen, {fileName, SystemErrorText(error)});
}

[[noreturn]] void FailRead(const QString &fileName, int error)
{
    throw TKestrovaError(TText::FileCannotRead, {fileName, SystemErrorText(error)});
}

// Whether a failed change of mode or owner says that the file system has no
// Unix modes at all (FAT: fusefat answers ENOSYS, the kernel's vfat EPERM,
// others ENOTSUP): a file there has what the file system gives every file.
bool WithoutModes(int error)
{
    static constexpr int Errors[] = {ENOSYS, EPERM, ENOTSUP, EOPNOTSUPP};
    return std::find(std::begin(Errors), std::end(Errors), error) != std::end(Errors);
}

// fileName with its folder made absolute and resolved, the name itself as it
// is (a link there stays a link).
QString FolderResolvedPath(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

} // namespace

QString SystemErrorText(int error)
{
    char buffer[256] = {};
    // The GNU strerror_r returns its text, in buffer or a static string.
    const char *text = ::strerror_r(error, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}

QString ResolvedFilePath(const QString &fileName)
{
    const QFileInfo info(fileName);
    QString path = info.absoluteFilePath();
    if (info.isSymLink()) {
        // A link is followed to the end; a dangling one to where it points.
        const QString canonical = info.canonicalFilePath();
        path = canonical.isEmpty() ? QFileInfo(info.symLinkTarget()).absoluteFilePath() : canonical;
    }
    const QFileInfo resolved(path);
    const QString folder = QFileInfo(resolved.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? path : QDir(folder).filePath(resolved.fileName());
}

TFileReader::TFileReader(const QString &fileName) : m_fileName(fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    // Looked at before it is opened: opening a device can have effects of its own.
    struct stat st = {};
    if (::stat(path.constData(), &st) != 0)
        FailOpen(fileName, errno);
    if (!S_ISREG(st.st_mode))
        FailNotRegular(fileName, st.st_mode);
    m_fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0)
        FailOpen(fileName, errno);
    // The name may have been given to something else in between.
    if (::fstat(m_fd, &st) != 0) {
        const int error = errno;
        ::close(m_fd);
        FailOpen(fileName, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(m_fd);
        FailNotRegular(fileName, st.st_mode);
    }
    m_identity = IdentityOf(st);
}

TFileReader::~TFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray TFileReader::Head(qsizetype count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    bytes.truncate(ReadAt(0, bytes.data(), count));
    return bytes;
}

qsizetype TFileReader::ReadAt(int64_t offset, void *into, qsizetype count)
{
    auto *const out = static_cast<char *>(into);
    qsizetype done = 0;
    while (done < count) {
        const ssize_t n = RetryIo::ReadAt(m_fd, out + done, static_cast<size_t>(count - done), offset + done);
        if (n < 0)
            FailRead(m_fileName, errno);
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

QByteArray TFileReader::ReadAll(int64_t maxSize)
{
    if (m_identity.Size > maxSize)
        FailTooLarge(m_fileName, m_identity.Size, maxSize);
    // A file that grows while it is read stops one byte past the limit.
    const int64_t limit = maxSize + 1;
    QByteArray bytes(static_cast<qsizetype>(m_identity.Size), Qt::Uninitialized);
    int64_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done >= limit)
                break;
            bytes.resize(static_cast<qsizetype>(std::min<int64_t>(std::max<int64_t>(2 * done, 4096), limit)));
        }
        const ssize_t n = RetryIo::ReadAt(m_fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done), done);
        if (n < 0)
            FailRead(m_fileName, errno);
        if (n == 0)
            break;
        done += n;
    }
    if (done > maxSize)
        FailTooLarge(m_fileName, done, maxSize);
    bytes.truncate(static_cast<qsizetype>(done));
    return bytes;
}

QByteArray ReadFileBounded(const QString &fileName, int64_t maxSize, TFileIdentity *identity)
{
    TFileReader reader(fileName);
    QByteArray bytes = reader.ReadAll(maxSize);
    if (identity)
        *identity = reader.Identity();
    return bytes;
}

QByteArray ReadSourceFile(const QString &fileName, int64_t maxSize)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st = {};
    if (::stat(path.constData(), &st) != 0)
        FailOpen(fileName, errno);
    if (!S_ISFIFO(st.st_mode))
        return ReadFileBounded(fileName, maxSize);
    // A pipe is read as it comes, blocking until its writer ends.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        FailOpen(fileName, errno);
    QByteArray bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = RetryIo::Read(fd, buffer, sizeof buffer);
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            FailRead(fileName, error);
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
        if (bytes.size() > maxSize) {
            ::close(fd);
            FailTooLarge(fileName, bytes.size(), maxSize);
        }
    }
    ::close(fd);
    return bytes;
}

void WriteFileSafely(const QString &fileName, const QByteArray &bytes, const TWriteOptions &options,
                     TWriteResult *result)
{
    TWriteResult local;
    TWriteResult &done = result ? *result : local;
    done = TWriteResult();

    const QString target = options.FollowLink ? ResolvedFilePath(fileName) : FolderResolvedPath(fileName);
    const QByteArray targetPath = QFile::encodeName(target);
    struct stat old = {};
    bool existed = ::lstat(targetPath.constData(), &old) == 0;
    if (!existed && errno != ENOENT)
        FailWrite(fileName, errno);
    // A link that is not followed gives way to the new file, as a new file.
    if (existed && S_ISLNK(old.st_mode) && !options.FollowLink)
        existed = false;
    // Never rename over a device, a pipe or a folder that stands under the name.
    if (existed && !S_ISREG(old.st_mode))
        FailNotRegular(fileName, old.st_mode);

    TTempFile temp(target);
    if (temp.Error())
        FailWrite(fileName, temp.Error());
    if (existed) {
        // The new file takes the place of the old one: the same mode and, where
        // the system allows it (root saving a user's file), the same owner.
        int error = InjectedError(TWriteStep::Mode);
        const mode_t mode = old.st_mode & (options.OwnerOnly ? 07700 : 07777);
        if (!error && ::fchmod(temp.Fd(), mode) != 0)
            error = errno;
        if (error && !WithoutModes(error))
            FailWrite(fileName, error);
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            // Refused without root: the new file is then the saver's.
            [[maybe_unused]] const int refused = ::fchown(temp.Fd(), old.st_uid, old.st_gid);
        }
    }
    if (const int error = WriteAll(temp.Fd(), bytes.constData(), bytes.size()))
        FailWrite(fileName, error);
    if (const int error = SyncFd(temp.Fd(), TWriteStep::Sync))
        FailWrite(fileName, error);
    struct stat written = {};
    if (::fstat(temp.Fd(), &written) != 0)
        FailWrite(fileName, errno);
    if (const int error = temp.Close())
        FailWrite(fileName, error);

    if (existed && options.Backups > 0)
        KeepBackup(fileName, target, options.Backups);

    if (const int injected = InjectedError(TWriteStep::Rename))
        FailWrite(fileName, injected);
    if (::rename(temp.Path().constData(), targetPath.constData()) != 0)
        FailWrite(fileName, errno);
    temp.Keep();
    done.Replaced = true;
    done.Identity = IdentityOf(written);

    // The new name reaches the disk only with its folder.
    if (const int error = SyncFolder(QFileInfo(target).absolutePath())) {
        done.Error = error;
        FailWrite(fileName, error);
    }
}

void MakeOwnerOnlyFolders(const QString &path)
{
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    for (QString at = folder;; at = QFileInfo(at).path()) {
        struct stat st = {};
        if (::stat(QFile::encodeName(at).constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                FailWrite(at, ENOTDIR);
            break;
        }
        if (errno != ENOENT)
            FailWrite(at, errno);
        missing.prepend(at);
        if (at == QFileInfo(at).path())
            break;
    }
    for (const QString &at : std::as_const(missing)) {
        const QByteArray name = QFile::encodeName(at);
        // The umask could take bits the owner needs too: the mode is set
        // again on the folder made here.
        if (::mkdir(name.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue; // made by someone else in between: theirs
            FailWrite(at, errno);
        }
        if (::chmod(name.constData(), 0700) != 0)
            FailWrite(at, errno);
    }
}

bool IsTemporaryOf(const QString &fileName, const QString &name)
{
    const QString base = QFileInfo(fileName).fileName() + QLatin1StringView(TempInfix);
    if (name.size() != base.size() + TempRandomChars || !name.startsWith(base))
        return false;
    for (qsizetype i = base.size(); i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!alnum)
            return false;
    }
    return true;
}

int RemoveStaleTemporaries(const QString &fileName, int64_t olderThanNs)
{
    const QString target = ResolvedFilePath(fileName);
    const QFileInfo info(target);
    const QDir folder(info.absolutePath());
    const QString prefix = info.fileName() + QLatin1StringView(TempInfix);
    int removed = 0;
    for (const QString &name :
         folder.entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!IsTemporaryOf(target, name))
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat st = {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (IdentityOf(st).MtimeNs >= olderThanNs)
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}
