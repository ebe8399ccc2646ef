// SPDX-License-Identifier: GPL-3.0-or-later
#include "RetryIo.h"

#include <sys/socket.h>
#include <unistd.h>

namespace RetryIo {

namespace {

// Turns system calls that may be interrupted or move fewer bytes than asked into whole transfers.
// PutAll does the work of WriteAll and SendAll, which differ only in the call they hand it, and
// ReadFull does the same for input on top of Read. After a short count each loop goes on behind
// the bytes already done, and a size of 0 succeeds without a call.
template <typename Put> int PutAll(const void *data, size_t size, Put &&put)
{
    const auto *const bytes = static_cast<const char *>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = OnEintr([&] { return put(bytes + done, size - done); });
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        done += static_cast<size_t>(n);
    }
    return 0;
}

} // namespace

ssize_t Read(int fd, void *into, size_t size)
{
    return OnEintr([&] { return ::read(fd, into, size); });
}

ssize_t ReadAt(int fd, void *into, size_t size, off_t offset)
{
    return OnEintr([&] { return ::pread(fd, into, size, offset); });
}

ssize_t ReadFull(int fd, void *into, size_t size)
{
    auto *const out = static_cast<char *>(into);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = Read(fd, out + done, size - done);
        // The count so far is lost here: the caller sees only -1, though into may already hold
        // some bytes.
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

int WriteAll(int fd, const void *data, size_t size)
{
    return PutAll(data, size, [fd](const char *from, size_t count) { return ::write(fd, from, count); });
}

int SendAll(int fd, const void *data, size_t size, int flags)
{
    return PutAll(data, size, [fd, flags](const char *from, size_t count) { return ::send(fd, from, count, flags); });
}

} // namespace RetryIo
