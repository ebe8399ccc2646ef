#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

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

bool TSingleInstance::TryLock()
{
    if (m_lock && m_lock->isLocked())
        return true;
    m_lock = std::make_unique<QLockFile>(m_path);
    // A lock is never stale by age, only when its process is gone, which
    // QLockFile finds out by itself.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}
