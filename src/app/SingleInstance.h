// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One running program per user: an advisory lock (flock) on a file in the
// user's runtime folder, or without one in a private folder of the user in the
// temporary folder (see PrivateLockFolder). The kernel drops the lock with its process, so a
// program that was killed does not keep a later start out, and nothing has to
// guess whether a lock is stale.
class TSingleInstance
{
public:
    // lockDir empty: the user's runtime folder (XDG_RUNTIME_DIR), else
    // PrivateLockFolder of the temporary folder.
    explicit TSingleInstance(const QString &lockDir = QString());
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance &) = delete;
    TSingleInstance &operator=(const TSingleInstance &) = delete;

    // True when this process now holds the lock; false when another one does.
    // A lock file that cannot be opened at all, or a lock folder that is not
    // private, guards nothing: the program runs (with a warning) rather than
    // refusing to start without a word.
    bool TryLock();

    const QString &LockPath() const { return m_path; }
    // Where the running program listens for later starts: beside the lock
    // file, in the same private folder. Empty when there is no such folder.
    QString SocketPath() const;

private:
    QString m_path; // empty: no private folder for the lock file
    int m_fd = -1;
};

// The folder "kestrova-<uid>" in base, created with mode 0700 when missing.
// Empty (with a warning) unless it is a real folder owned by this user that no
// one else may enter: in a shared folder such as /tmp another user could have
// put it there first.
QString PrivateLockFolder(const QString &base);
