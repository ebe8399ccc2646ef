// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// The lock of the one program that may write a container: flock(LOCK_EX |
// LOCK_NB) on the file NAME.lock beside the container NAME (links followed).
//
// A file of its own, not the container's descriptor: every save renames a new
// file over the container, and a lock on the old file's descriptor would stay
// with the old inode, where a program that opens the new file never sees it.
// The lock file is made once (owner-only) and never replaced; it is not
// deleted on release either, as deleting it races with a program that has just
// opened it and would then lock a file no one else finds. The lock ends with
// its descriptor, so a killed program leaves nothing to clean up. Two
// descriptors of one process exclude each other as two programs do.
class TContainerLock
{
public:
    enum class TState {
        None,       // not tried, or released
        Held,       // this program is the writer
        Busy,       // another program holds it
        Unavailable // no lock can be had here (see Error): a read-only folder, a file system without locks
    };

    TContainerLock() = default;
    ~TContainerLock();
    TContainerLock(TContainerLock &&other) noexcept;
    TContainerLock &operator=(TContainerLock &&other) noexcept;
    TContainerLock(const TContainerLock &) = delete;
    TContainerLock &operator=(const TContainerLock &) = delete;

    // The lock file of a container file.
    static QString LockPath(const QString &containerFile);

    // Tries to take the lock of containerFile without waiting.
    TState Acquire(const QString &containerFile);
    void Release();

    TState State() const { return m_state; }
    bool IsHeld() const { return m_state == TState::Held; }
    // The errno of an Unavailable lock.
    int Error() const { return m_error; }
    const QString &Path() const { return m_path; }
    // When the lock was taken, by the clock of the file system (the lock
    // file's modification time, set then): a temporary file of a save that is
    // older was left by a program that held the lock before.
    int64_t SinceNs() const { return m_sinceNs; }

private:
    int m_fd = -1;
    TState m_state = TState::None;
    int m_error = 0;
    QString m_path;
    int64_t m_sinceNs = 0;
};
