// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ContainerFile.h"
#include "ContainerLock.h"
#include "model/SafeFile.h"

#include <QByteArray>
#include <QString>

#include <memory>

// What the disk holds compared with what a vault file last read or wrote.
enum class TDiskState {
    Unchanged, // the same file, or at least the same bytes
    Changed,   // another program wrote it since
    Missing    // it is gone: deleted or moved away
};

// The container file a program works on: its name, the writer's lock, and what
// this program last read from it or wrote to it (a SHA-256 of its bytes), so
// that a save notices a change made by anyone else since (another program, a
// sync tool) instead of undoing it. The window and
// kestrova-cli both go through it; the password and the format stay with the
// caller, which passes them to each save.
class TVaultFile
{
public:
    TVaultFile();
    ~TVaultFile();
    TVaultFile(TVaultFile &&) noexcept;
    TVaultFile &operator=(TVaultFile &&) noexcept;
    TVaultFile(const TVaultFile &) = delete;
    TVaultFile &operator=(const TVaultFile &) = delete;

    // Binds to fileName and takes its writer's lock before anything is read.
    // When current is bound to the same file and holds its lock, the lock is
    // shared: a window opening its own file again keeps it. Throws
    // TKestrovaError "The file ... is in use by another program." when another
    // program holds the lock. Where no lock can be had (a read-only folder, a
    // file system without locks) the file is bound without one: nothing can be
    // written there by anyone who respects it, and a save fails on its own.
    void Lock(const QString &fileName, const TVaultFile *current = nullptr);
    // Lets go of the file and the lock.
    void Close();

    const QString &FileName() const { return m_fileName; }
    bool IsBound() const { return !m_fileName.isEmpty(); }
    bool HoldsLock() const;

    // The bytes of the file (ReadContainerBytes), remembered as its state.
    TContainerBytes Read();
    // Reads the file and loads it into cont with LoadContainerBytes (cont is
    // replaced only on success); the bytes are remembered only when they
    // opened.
    bool Load(TCont &cont, const TSecret &password, TFileFormat *format = nullptr);

    // Compares the file on disk with what was last read or written here. The
    // bytes decide, not the identity: a file system with coarse times (FAT
    // keeps two seconds) can hide a rewrite of the same size, and a sync tool
    // that writes the same bytes anew changes nothing. A file that was neither
    // read nor written here is Unchanged. Throws TKestrovaError
    // when the file is there but cannot be read (or is no regular file).
    TDiskState Check();

    // Writes cont under password in format (ContainerFileBytes), keeping
    // backups copies of the old file, and remembers what it wrote. Unless
    // overwriteChanges, a file changed on disk (Check) is not written:
    // TKestrovaError "... was changed by another program ...; nothing was
    // written." After a successful write the temporary files that killed
    // saves left beside the file before the lock was taken are removed.
    void Save(TCont &cont, const TSecret &password, const QString &stamp, const TFileFormat &format, int backups,
              bool overwriteChanges = false);

private:
    QString m_fileName;
    std::shared_ptr<TContainerLock> m_lock;
    QByteArray m_hash; // of the bytes read or written here last; empty: none yet
};
