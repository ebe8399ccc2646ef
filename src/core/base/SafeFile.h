// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// Reading and writing whole files with care. A read never blocks and never
// takes more than a given number of bytes: only regular files are read, and a
// named pipe, a device, a folder or a socket is refused with a text that says
// what it is. A write goes to a temporary file in the same folder, is synced,
// then renamed over the old file, and the folder is synced after the rename.
// Every failure carries the system's own reason ("No space left on device").

// What identifies the state of a file on disk: which file (device, inode) and
// its size and modification time in nanoseconds.
struct TFileIdentity
{
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t MtimeNs = 0;

    friend bool operator==(const TFileIdentity &, const TFileIdentity &) = default;
};

// The system's text for an errno value, in the language of the C locale.
QString SystemErrorText(int error);

// fileName with symbolic links followed to the file they name (when the link
// dangles, to the path it points to) and its folder made absolute: the file
// that a save really replaces.
QString ResolvedFilePath(const QString &fileName);

// A regular file opened for reading: open(O_RDONLY | O_NONBLOCK) and fstat on
// the descriptor, so a named pipe is never waited on and a device never read.
class TFileReader
{
public:
    // Throws TKestrovaError naming the path: the system's reason when it
    // cannot be opened, what it is when it is no regular file.
    explicit TFileReader(const QString &fileName);
    ~TFileReader();
    TFileReader(const TFileReader &) = delete;
    TFileReader &operator=(const TFileReader &) = delete;

    const TFileIdentity &Identity() const { return m_identity; }
    int64_t Size() const { return m_identity.Size; }

    // The first count bytes, or the whole file when it is shorter.
    QByteArray Head(qsizetype count);
    // Up to count bytes from offset on into `into`: fewer only where the file
    // ends. Returns how many. Throws TKestrovaError with the system's reason
    // when a read fails.
    qsizetype ReadAt(int64_t offset, void *into, qsizetype count);
    // The whole file. Throws TKestrovaError when it is (or grows while it is
    // read to be) longer than maxSize, before more than maxSize + 1 bytes are
    // taken, and with the system's reason when a read fails.
    QByteArray ReadAll(int64_t maxSize);

private:
    QString m_fileName;
    int m_fd = -1;
    TFileIdentity m_identity;
};

// The whole regular file fileName, at most maxSize bytes (see TFileReader).
QByteArray ReadFileBounded(const QString &fileName, int64_t maxSize, TFileIdentity *identity = nullptr);

// The whole of fileName for a command that reads another program's export: a
// regular file as ReadFileBounded reads it, or what a named pipe (a shell's
// <(command)) gives until it ends; at most maxSize bytes either way. Anything
// else is refused as TFileReader refuses it.
QByteArray ReadSourceFile(const QString &fileName, int64_t maxSize);

// Makes the folder path and every missing folder above it, each new one
// owner-only (0700) whatever the umask; folders that stand there keep their
// mode. Throws TKestrovaError naming the folder and the system's reason.
void MakeOwnerOnlyFolders(const QString &path);

// How many copies of the previous file a save keeps: 0 none, 1 the file
// NAME.bak beside it, N > 1 the last N in the folder NAME.backups beside it.
QString BackupFilePath(const QString &fileName);
QString BackupFolderPath(const QString &fileName);

struct TWriteOptions
{
    int Backups = 0; // copies of the file being replaced, see above
    // A symbolic link under the name: followed, so the file it names is
    // replaced (a vault kept elsewhere through a link), or replaced itself by
    // a new file, owner-only, while the file it names stays as it is.
    bool FollowLink = true;
    // The new file keeps only the owner's bits of the file it replaces, so a
    // file others could read is closed to them as the new content goes in.
    bool OwnerOnly = false;
};

// What a write did, for a caller that must know also when it threw.
struct TWriteResult
{
    bool Replaced = false;  // the new content stands under the file's name
    TFileIdentity Identity; // of the new file, once Replaced
    int Error = 0;          // once Replaced: the errno of the sync of the folder that failed
};

// Writes bytes to fileName safely: a temporary NAME.tmp-XXXXXX in the same
// folder (owner-only for a new file, the old file's mode and owner for a
// replaced one; a file system without Unix modes, FAT, keeps neither and the
// write goes on without them), written whole, synced and closed, then renamed
// over the old file, and the folder synced. A link is followed unless the
// options say otherwise: the file it names is replaced. A file that stands
// there and is no regular file is refused. With
// backups, the old file is first copied as the options say. Throws
// TKestrovaError with the path and the system's reason; the old file and its
// name are then as before, unless result says the new content was renamed in
// (only a failing sync of the folder comes after that).
void WriteFileSafely(const QString &fileName, const QByteArray &bytes, const TWriteOptions &options = {},
                     TWriteResult *result = nullptr);

// Removes the temporary files that a killed save left beside fileName
// (NAME.tmp- and six letters or digits): regular files of this user last
// modified before olderThanNs (nanoseconds since the epoch). Returns how many.
int RemoveStaleTemporaries(const QString &fileName, int64_t olderThanNs);
// Whether name (without folder) is a temporary file of a save of fileName.
bool IsTemporaryOf(const QString &fileName, const QString &name);

// A place where a test makes a write fail as the system would, with errno.
enum class TWriteStep { CreateTemp, Mode, Write, Sync, Close, Backup, Rename, SyncFolder };
struct TWriteFault
{
    TWriteStep Step;
    int Error;
    bool Once = false; // only the first write that reaches Step fails
};
// The next writes fail at fault's step with its errno; std::nullopt ends it.
void SetWriteFault(std::optional<TWriteFault> fault);
