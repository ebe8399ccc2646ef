#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// One running program per user: a lock file in the user's runtime folder. The
// lock dies with its process, so a program that was killed does not keep a
// later start out.
class TSingleInstance
{
public:
    // lockDir empty: the user's runtime folder (XDG_RUNTIME_DIR), else the
    // temporary folder with the user's name in the file name.
    explicit TSingleInstance(const QString &lockDir = QString());

    // True when this process now holds the lock; false when another one does.
    bool TryLock();

    const QString &LockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
