// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ContainerFile.h"
#include "ContainerLock.h"
#include "core/base/SafeFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// What the disk holds compared with what a vault file last read or wrote.
enum class TDiskState {
    Unchanged, // the same file, or at least the same bytes
    Changed,   // another program wrote it since
    Missing    // it is gone: deleted or moved away
};

// What a change of the master password left undone, for the user to be told.
struct TRekeyResult
{
    // The system's reason when the write failed after the file had taken its
    // new content (its folder could not be synced): the file opens with the new
    // password all the same. Empty when the write went through.
    QString LastStepFailed;
    // The backups of the file that could not be re-encrypted under the new
    // password (unreadable, under a password older still, or not writable):
    // they may open with an older password.
    QStringList BackupsLeft;
};

// The container file a program works on: its name, the writer's lock, what
// this program last read from it or wrote to it (its FileFingerprint), so
// that a save notices a change made by anyone else since (another program, a
// sync tool) instead of undoing it, and the key of a strong file, so that it
// is derived once: every later save under the same password and cost keeps
// the file's salt and key and draws a new nonce only. The window and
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
    // replaced only on success); the bytes, and a strong file's key, are
    // remembered only when they opened. A strong file with the salt and cost
    // of the key held opens without a derivation.
    bool Load(TCont &cont, const TSecret &password, TFileFormat *format = nullptr);
    // The same with the vault's metadata (LoadContainerBytes): replaced with
    // cont, emptied for a file that holds none.
    bool Load(TCont &cont, TVaultMeta &meta, const TSecret &password, TFileFormat *format = nullptr);

    // Compares the file on disk with what was last read or written here. The
    // bytes decide, not the identity: a file system with coarse times (FAT
    // keeps two seconds) can hide a rewrite of the same size, and a sync tool
    // that writes the same bytes anew changes nothing. A file that was neither
    // read nor written here is Unchanged. Throws TKestrovaError
    // when the file is there but cannot be read (or is no regular file).
    TDiskState Check();

    // Writes cont under password in format (ContainerFileBytes, with the key
    // held: a strong file keeps its salt when password and cost are those of
    // the key, and gets a new one otherwise), keeping
    // backups copies of the old file, and remembers what it wrote. Unless
    // overwriteChanges, a file changed on disk (Check) is not written:
    // TKestrovaError "... was changed by another program ...; nothing was
    // written." After a successful write the temporary files that killed
    // saves left beside the file before the lock was taken are removed.
    // result (when given) learns what the write did, also when it threw: after
    // a failure once the new file took the name, what was written is
    // remembered as the file's state.
    // A strong file is written without metadata.
    void Save(TCont &cont, const TSecret &password, const QString &stamp, const TFileFormat &format, int backups,
              bool overwriteChanges = false, TWriteResult *result = nullptr);
    // The same with the vault's metadata. A strong file stores
    // MetaForSave(meta) (a new revision, expired tombstones dropped), and meta
    // becomes that once the file holds it; a compatible file stores none, and
    // meta stays as it is.
    void Save(TCont &cont, TVaultMeta &meta, const TSecret &password, const QString &stamp, const TFileFormat &format,
              int backups, bool overwriteChanges = false, TWriteResult *result = nullptr);
    // Writes cont under a new password (or format) as Save does, then
    // re-encrypts every backup of the file that opens with oldPassword under
    // password in format, each through a safe write of its own, so no copy is
    // ever missing or half written. Throws TKestrovaError when the file itself
    // was not written: then the file and its backups are as before. Once the
    // file opens with the new password nothing is thrown: result says what was
    // left undone (a failed last step of the write, backups left).
    // The file gets a new salt and key: newKey when it was derived for
    // password at the format's cost with a salt of its own, else one derived
    // here. A backup with the old salt opens without a derivation.
    TRekeyResult Rekey(TCont &cont, const TSecret &oldPassword, const TSecret &password, const QString &stamp,
                       const TFileFormat &format, int backups, bool overwriteChanges = false,
                       TStrongKey newKey = TStrongKey());
    // The same with the vault's metadata, saved as Save does. A backup keeps
    // the metadata it holds.
    TRekeyResult Rekey(TCont &cont, TVaultMeta &meta, const TSecret &oldPassword, const TSecret &password,
                       const QString &stamp, const TFileFormat &format, int backups, bool overwriteChanges = false,
                       TStrongKey newKey = TStrongKey());

    // A key derived elsewhere (on a thread of its own) for the next Load or
    // Save: one for the file's header saves a derivation at the Load, one for
    // a new salt is the key of the next Save. Lock forgets it.
    void SetKey(TStrongKey key);

private:
    QString m_fileName;
    std::shared_ptr<TContainerLock> m_lock;
    QByteArray m_seen; // the fingerprint of what was read or written here last; empty: none yet
    TStrongKey m_key;  // of the strong file read or written here last; empty: none yet
};
