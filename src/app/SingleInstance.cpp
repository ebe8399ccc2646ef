#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString UserName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    name.remove(u'/');
    return name;
}

QString DefaultLockPath()
{
    // Without XDG_RUNTIME_DIR Qt would make up a folder of its own (with a warning).
    const QString runtime = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
                                ? QString()
                                : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(QStringLiteral("kestrova.lock"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("kestrova-%1.lock").arg(UserName()));
}

} // namespace

TSingleInstance::TSingleInstance(const QString &lockDir)
    : m_path(lockDir.isEmpty() ? DefaultLockPath() : QDir(lockDir).filePath(QStringLiteral("kestrova.lock")))
{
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
