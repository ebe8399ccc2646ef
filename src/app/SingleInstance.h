#pragma once

#include <QString>

// One running program per user: an advisory lock (flock) on a file in the
// user's runtime folder. The kernel drops the lock with its process, so a
// program that was killed does not keep a later start out, and nothing has to
// guess whether a lock is stale.
class TSingleInstance
{
public:
    // lockDir empty: the user's runtime folder (XDG_RUNTIME_DIR), else the
    // temporary folder with the user's name in the file name.
    explicit TSingleInstance(const QString &lockDir = QString());
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance &) = delete;
    TSingleInstance &operator=(const TSingleInstance &) = delete;

    // True when this process now holds the lock; false when another one does.
    // A lock file that cannot be opened at all guards nothing: the program runs
    // (with a warning) rather than refusing to start without a word.
    bool TryLock();

    const QString &LockPath() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};
