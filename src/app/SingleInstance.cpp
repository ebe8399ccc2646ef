// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString LockFileIn(const QString &folder)
{
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("kestrova.lock"));
}

QString DefaultLockFolder()
{
    // Without XDG_RUNTIME_DIR Qt would make up a folder of its own (with a warning).
    const QString runtime = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
                                ? QString()
                                : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
    return PrivateLockFolder(QDir::tempPath());
}

} // namespace

QString PrivateLockFolder(const QString &base)
{
    const QString folder = QDir(base).filePath(QStringLiteral("kestrova-%1").arg(::getuid()));
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        qWarning("Cannot create the folder %s (%s).", name.constData(), std::strerror(errno));
        return QString();
    }
    // A folder made by someone else (or a link to one) could hold a lock that
    // keeps the program from starting: only our own private folder will do.
    struct stat info = {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0) {
        qWarning("The folder %s is not a private folder of this user.", name.constData());
        return QString();
    }
    return folder;
}

TSingleInstance::TSingleInstance(const QString &lockDir)
    : m_path(LockFileIn(lockDir.isEmpty() ? DefaultLockFolder() : lockDir))
{
}

QString TSingleInstance::SocketPath() const
{
    return m_path.isEmpty() ? QString() : QFileInfo(m_path).dir().filePath(QStringLiteral("kestrova.socket"));
}

TSingleInstance::~TSingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TSingleInstance::TryLock()
{
    if (m_fd >= 0)
        return true;
    if (m_path.isEmpty()) {
        qWarning("No private folder for the lock file; running without the check for another instance.");
        return true;
    }
    // Never through a link: in the shared temporary folder another user could
    // have put one there.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        qWarning("Cannot open the lock file %s (%s); running without the check for another instance.",
                 qPrintable(m_path), std::strerror(errno));
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}
