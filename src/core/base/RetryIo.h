// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// System calls that a signal may interrupt (EINTR), called again until they
// end for another reason. Every loop over read(), write(), recv() and the
// like goes through these, so none forgets the retry or the short count.

#include <cerrno>
#include <cstddef>

#include <sys/types.h>

namespace RetryIo {

// call() again while it fails with EINTR; its last result, errno kept.
template <typename Call> auto OnEintr(Call &&call)
{
    for (;;) {
        const auto result = call();
        if (!(result < 0 && errno == EINTR))
            return result;
    }
}

// One read() or pread(): the count, 0 at the end, or -1 with errno.
ssize_t Read(int fd, void *into, size_t size);
ssize_t ReadAt(int fd, void *into, size_t size, off_t offset);

// Reads until size bytes came or the input ended: the count (less than size
// only at the end), or -1 with errno.
ssize_t ReadFull(int fd, void *into, size_t size);

// Writes all of data: 0, or the errno of the failure. A write that takes
// nothing and reports nothing counts as a full disk (ENOSPC).
int WriteAll(int fd, const void *data, size_t size);
// The same through send() with flags (MSG_NOSIGNAL).
int SendAll(int fd, const void *data, size_t size, int flags);

} // namespace RetryIo
