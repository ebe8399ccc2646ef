// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContainerLock.h"

#include "core/base/SafeFile.h"

#include <QFile>

#include <cerrno>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

TContainerLock::~TContainerLock()
{
    Release();
}

TContainerLock::TContainerLock(TContainerLock &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_state(std::exchange(other.m_state, TState::None)), m_error(other.m_error),
      m_path(std::move(other.m_path)), m_sinceNs(other.m_sinceNs)
{
}

TContainerLock &TContainerLock::operator=(TContainerLock &&other) noexcept
{
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
        m_state = std::exchange(other.m_state, TState::None);
        m_error = other.m_error;
        m_path = std::move(other.m_path);
        m_sinceNs = other.m_sinceNs;
    }
    return *this;
}

QString TContainerLock::LockPath(const QString &containerFile)
{
    return ResolvedFilePath(containerFile) + QStringLiteral(".lock");
}

TContainerLock::TState TContainerLock::Acquire(const QString &containerFile)
{
    Release();
    m_path = LockPath(containerFile);
    const QByteArray path = QFile::encodeName(m_path);
    // No link is followed: a link planted under the name must not make us
    // create or lock a file elsewhere.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY); // flock needs no write access
    struct stat st = {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
        errno = EINVAL;
    }
    if (fd < 0) {
        m_error = errno;
        return m_state = TState::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return m_state = TState::Busy;
        m_error = error;
        return m_state = TState::Unavailable;
    }
    m_fd = fd;
    // The moment, as the file system tells time: set on the lock file where
    // this user may, else read from the clock.
    if (::futimens(m_fd, nullptr) == 0 && ::fstat(m_fd, &st) == 0) {
        m_sinceNs = int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    } else {
        timespec now = {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        m_sinceNs = int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }
    return m_state = TState::Held;
}

void TContainerLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the descriptor ends the lock
    m_fd = -1;
    m_state = TState::None;
    m_error = 0;
}
