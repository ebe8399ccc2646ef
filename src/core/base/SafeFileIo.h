// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system calls under SafeFile and FileBackups, each returning the errno
// of a failure (0 for success) so that no later call can overwrite it.

#include "SafeFile.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace SafeFileIo {

// ".tmp-" and six characters of mkstemp's alphabet after the file's name.
inline constexpr char TempInfix[] = ".tmp-";
inline constexpr int TempRandomChars = 6;

// The errno a test wants at step, or 0.
int InjectedError(TWriteStep step);

TFileIdentity IdentityOf(const struct stat &st);

// TKestrovaError: "it is a folder / a named pipe ... not a regular file".
[[noreturn]] void FailNotRegular(const QString &fileName, mode_t mode);
// TKestrovaError: the file is larger than any container file.
[[noreturn]] void FailTooLarge(const QString &fileName, int64_t size, int64_t maxSize);
// TKestrovaError: cannot write fileName, with the system's text for error.
[[noreturn]] void FailWrite(const QString &fileName, int error);

// Writes all of data (step Write).
int WriteAll(int fd, const char *data, qsizetype size);
// fsync, with the fault of step.
int SyncFd(int fd, TWriteStep step);
// fsync of the folder itself (step SyncFolder). A file system that cannot
// sync a folder (EINVAL) does not count as a failure.
int SyncFolder(const QString &folder);
// Copies what is left to read from in to out (step Backup).
int CopyAll(int in, int out);

// A temporary file NAME.tmp-XXXXXX beside target, removed again unless Keep()
// was called after it was renamed into place.
class TTempFile
{
public:
    explicit TTempFile(const QString &target);
    ~TTempFile();
    TTempFile(const TTempFile &) = delete;
    TTempFile &operator=(const TTempFile &) = delete;

    // 0, or the errno of the failed create.
    int Error() const { return m_error; }
    int Fd() const { return m_fd; }
    const QByteArray &Path() const { return m_path; }
    // Closes the descriptor; the error of close() (NFS reports a failed write there).
    int Close();
    void Keep() { m_kept = true; }

private:
    QByteArray m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_created = false;
    bool m_kept = false;
};

} // namespace SafeFileIo
