// SPDX-License-Identifier: GPL-3.0-or-later
#include "SafeFileIo.h"

#include "Errors.h"
#include "RetryIo.h"

#include <QFile>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Wraps the system calls for writing, syncing, copying and temporary files so that a failure comes
// back as an errno value. The steps share one stored fault: each asks InjectedError for its own
// step and, on a match, returns that errno as if the system had failed. CopyAll writes through
// WriteAll and SyncFolder syncs through SyncFd, so they meet those faults too.
std::optional<TWriteFault> g_fault;

TText KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return TText::FileIsFolder;
    if (S_ISFIFO(mode))
        return TText::FileIsFifo;
    if (S_ISCHR(mode))
        return TText::FileIsCharDevice;
    if (S_ISBLK(mode))
        return TText::FileIsBlockDevice;
    if (S_ISSOCK(mode))
        return TText::FileIsSocket;
    return TText::FileIsSpecial;
}

} // namespace

void SetWriteFault(std::optional<TWriteFault> fault)
{
    g_fault = fault;
}

namespace SafeFileIo {

int InjectedError(TWriteStep step)
{
    if (!g_fault || g_fault->Step != step)
        return 0;
    // Copied out first, since reset() destroys the stored fault.
    const int error = g_fault->Error;
    if (g_fault->Once)
        g_fault.reset();
    return error;
}

TFileIdentity IdentityOf(const struct stat &st)
{
    // One nanosecond count for the time: 2 s and 5 ns become 2,000,000,005.
    return TFileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                         static_cast<int64_t>(st.st_size),
                         static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

void FailNotRegular(const QString &fileName, mode_t mode)
{
    throw TKestrovaError(KindOf(mode), {fileName});
}

void FailTooLarge(const QString &fileName, int64_t size, int64_t maxSize)
{
    throw TKestrovaError(TText::FileTooLarge, {fileName, QString::number(size), QString::number(maxSize)});
}

void FailWrite(const QString &fileName, int error)
{
    throw TKestrovaError(TText::FileCannotWrite, {fileName, SystemErrorText(error)});
}

int WriteAll(int fd, const char *data, qsizetype size)
{
    // Comes before the fault check, so an empty write does not use up a Once fault.
    if (size == 0)
        return 0;
    if (const int injected = InjectedError(TWriteStep::Write)) {
        // As a full disk does it: part of the data went out first.
        [[maybe_unused]] const ssize_t part = ::write(fd, data, static_cast<size_t>(size / 2));
        return injected;
    }
    return RetryIo::WriteAll(fd, data, static_cast<size_t>(size));
}

int SyncFd(int fd, TWriteStep step)
{
    if (const int injected = InjectedError(step))
        return injected;
    return ::fsync(fd) == 0 ? 0 : errno;
}

int SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = SyncFd(fd, TWriteStep::SyncFolder);
    if (error == EINVAL)
        error = 0;
    ::close(fd);
    return error;
}

int CopyAll(int in, int out)
{
    char buffer[64 * 1024];
    for (;;) {
        // Asked before each read, so even an empty input can fail here.
        if (const int injected = InjectedError(TWriteStep::Backup))
            return injected;
        const ssize_t n = RetryIo::Read(in, buffer, sizeof buffer);
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        if (const int error = WriteAll(out, buffer, n))
            return error;
    }
}

TTempFile::TTempFile(const QString &target)
{
    m_path = QFile::encodeName(target + QLatin1StringView(TempInfix) + QString(TempRandomChars, u'X'));
    if ((m_error = InjectedError(TWriteStep::CreateTemp)) != 0)
        return;
    // The X's are replaced inside m_path itself, so Path() names the real file only after this
    // succeeds.
    m_fd = ::mkostemp(m_path.data(), O_CLOEXEC);
    // Kept apart from m_fd, which Close() sets to -1: the destructor must still know there is a
    // file to remove.
    m_created = m_fd >= 0;
    if (!m_created)
        m_error = errno;
}

TTempFile::~TTempFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_created && !m_kept)
        ::unlink(m_path.constData());
}

int TTempFile::Close()
{
    const int fd = m_fd;
    // Cleared whatever close() returns, so the destructor cannot close a number that may by then
    // belong to another file.
    m_fd = -1;
    const int error = ::close(fd) == 0 ? 0 : errno;
    // Asked after the real close, so an injected failure leaks no descriptor.
    if (const int injected = InjectedError(TWriteStep::Close))
        return injected;
    return error;
}

} // namespace SafeFileIo
