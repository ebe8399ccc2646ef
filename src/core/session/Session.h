// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/Secret.h"
#include "core/model/Records.h"
#include "core/ops/VaultMerge.h"
#include "core/model/Vault.h"
#include "core/session/KeyWorker.h"
#include "core/vaultfile/ContainerFile.h"
#include "core/vaultfile/VaultFile.h"

#include <QObject>
#include <QString>

#include <cstdint>

// The open container of one window and what belongs to it for the run: the
// file it was read from or written to (CurrentFile) and its master password
// (CurrentPassword, in locked memory), the file's format, the group and the
// profile selected last, and the start of the program (CurDateTime), which a
// container saved for the first time takes as its stamp.
//
// The file and the password change together, and only when a container was
// really read from or written to that file: OpenFile, Create and Rekey take
// them only after the read or the write succeeded; BeginNew drops both. While
// a file is open the session holds its writer's lock and knows what it last
// read from it or wrote to it (TVaultFile), so a change made on disk by
// another program is noticed before a save (CheckDisk); whoever saves asks
// the user about it first. Every screen works on this one object, which the
// window owns; the pages read Cont(), change the vault through the core
// functions on Vault() and save through the window's SavePassFile.
class TSession : public QObject
{
    Q_OBJECT

public:
    explicit TSession(QObject *parent = nullptr);

    // The container, for reading.
    const TCont &Cont() const { return m_vault.Cont(); }
    // The open vault: every change of the container goes through it, and
    // each moves Revision() on, so what a screen prepared from it (an index
    // of its profiles) is known to be out of date.
    TVault &Vault() { return m_vault; }
    const TVault &Vault() const { return m_vault; }
    // Moves on at every change of the vault and every container the session
    // takes or clears.
    uint64_t Revision() const { return m_vault.Revision(); }
    // The history limits every vault the session holds keeps (TVault::SetHistoryLimits);
    // the settings set them.
    void SetHistoryLimits(int perProfile, qsizetype totalUnits);
    // The id of this device, kept in the settings; the vault's clock stamps with it.
    void SetDeviceId(uint64_t device);
    const QString &CurrentFile() const { return m_currentFile; }
    const TSecret &CurrentPassword() const { return m_currentPassword; }
    // The format of CurrentFile; every save keeps it.
    const TFileFormat &CurrentFormat() const { return m_currentFormat; }
    // Whether a container file is open: both a file and a password.
    bool HasFile() const;

    // The group selected last in either group tree (0: none) and the profile
    // selected in the list or open in the editor (0: none).
    int32_t CurGroupId() const { return m_curGroupId; }
    void SetCurGroupId(int32_t id) { m_curGroupId = id; }
    int32_t CurAccountId() const { return m_curAccountId; }
    void SetCurAccountId(int32_t id) { m_curAccountId = id; }

    // The start of the program, "dd.MM.yyyy hh:mm:ss"; empty until set.
    const QString &CurDateTime() const { return m_curDateTime; }
    void SetCurDateTime(const QString &stamp) { m_curDateTime = stamp; }

    // The range of the key derivation cost of files made strong here and of
    // new passwords (new files, compatible ones converted and strong ones
    // re-keyed on the change-password page): the key worker calibrates it
    // (TKeyWorker::StartNew). A cost set alone is a fixed range.
    const TKdfRange &NewFileKdf() const { return m_newFileKdf; }
    void SetNewFileKdf(const TKdfRange &range) { m_newFileKdf = range; }
    void SetNewFileKdf(const TKdfParams &kdf) { m_newFileKdf = TKdfRange::Fixed(kdf); }

    // The copies of the old file every write keeps (see TWriteOptions); the
    // options page sets it.
    int BackupCopies() const { return m_backupCopies; }
    void SetBackupCopies(int copies) { m_backupCopies = copies; }

    // What the disk holds compared with what was last read from CurrentFile
    // or written to it here; its lock is taken first when the session does
    // not hold it yet. Throws TKestrovaError when the file cannot be read or
    // another program holds its lock.
    TDiskState CheckDisk();
    // Writes Cont to CurrentFile under CurrentPassword in its format, keeping
    // BackupCopies() of the old file, whatever the disk holds (ask first, see
    // CheckDisk); does nothing when no file is open. Throws TKestrovaError
    // when the write fails (the old file stays as it was).
    void Save();

    // Reads file with password (after taking its lock; the lock of the file
    // open now is shared) and, when the password opens it, makes it the open
    // container, with nothing of the previous one selected: emits replaced(),
    // fileChanged() and opened(). False for a wrong password: then nothing
    // changes; format (when given) learns the file's format either way.
    // Throws TKestrovaError when the file is locked by another program, cannot
    // be read or is damaged: then nothing changes either.
    // key, when given, is password's key for the file's header, derived
    // elsewhere (on a thread of its own): with it the open needs no
    // derivation; one for another header (the file changed since) is not used.
    bool OpenFile(const QString &file, TSecret password, TFileFormat *format = nullptr, TStrongKey key = TStrongKey());
    // A container that has just been read elsewhere becomes the open one, as
    // OpenFile leaves it; its lock is taken at the first save.
    void Open(TCont cont, const QString &file, TSecret password, const TFileFormat &format);
    // Reads CurrentFile again with CurrentPassword, as OpenFile does. False
    // when the password no longer opens it (another program re-keyed it):
    // then nothing changes.
    bool Reload(TFileFormat *format = nullptr);
    // Reads CurrentFile again with CurrentPassword and merges what it holds
    // into the open vault (MergeInto): nothing either side holds is lost, and
    // a save then writes the merged vault over the file as read. False when
    // the password no longer opens the file (another program re-keyed it):
    // then nothing changes. Throws TKestrovaError for a file of another vault
    // or one that cannot be read; nothing changes then either.
    bool MergeFromDisk(TMergeReport &report);
    // Writes the container in memory to file under password in format (over
    // a file that stands there: the save dialog asked) and, once written,
    // makes it the open one (as OpenFile). Throws TKestrovaError when the
    // write fails: then nothing changes. When only its last step failed (the
    // sync of the folder), the file stands and is the open one all the same:
    // returns the system's reason then, else an empty text.
    // key, when given, is password's key at the format's cost for a new salt
    // (TStrongKey::DeriveNew), derived elsewhere; else it is derived here.
    QString Create(const QString &file, TSecret password, const TFileFormat &format, TStrongKey key = TStrongKey());
    // Writes the open container to its file under password in format, whatever
    // the disk holds (ask first, see CheckDisk), re-encrypts the file's backups
    // under them (TVaultFile::Rekey), and keeps them for every later save.
    // Throws TKestrovaError when the write fails: then the old password and
    // format stay. Once the file opens with the new password the session
    // holds it, also when the last step of the write failed; the result says
    // what was left undone.
    // key, as for Create: the new key, derived elsewhere for a new salt.
    TRekeyResult Rekey(TSecret password, const TFileFormat &format, TStrongKey key = TStrongKey());
    // Lets go of the file's lock: the window is closing.
    void CloseFile();
    // A new, empty container with only the root group named rootName, no
    // file, no password, nothing selected. Emits replaced(), fileChanged()
    // and groupsChanged().
    void BeginNew(const QString &rootName);
    // Forgets the open container and its password, as a lock does: every text
    // of the container and the password are overwritten where they stand in
    // memory, and what is left is an empty container whose root is named
    // rootName, with no file, no password and nothing selected. Emits
    // replaced(), fileChanged() and groupsChanged().
    void Forget(const QString &rootName);
    // An empty container whose root has no name yet, no file: the state at
    // start, before the language is known. Emits nothing.
    void Clear();

    // Derives the keys of an open, a create and a re-key on another thread
    // for the window. A derivation under way is dropped (its key wiped
    // unseen) whenever another container takes the place of the open one or
    // the file is let go: OpenFile, Open, Reload, Create, BeginNew, Forget,
    // CloseFile.
    TKeyWorker &KeyWorker() { return *m_keyWorker; }

    // Tells every screen that shows the groups that they changed.
    void NotifyGroupsChanged() { emit groupsChanged(); }

signals:
    // The container in memory is another one now: nothing of the one before
    // stays on the screens (a move of profiles begun in it, its export text).
    void replaced();
    // A container became the open one, from its file or written to a new one.
    void opened();
    // The file, the password or the format changed (also to none).
    void fileChanged();
    // Groups were added, renamed, moved or deleted, or the container replaced:
    // the group trees are built anew from Cont().
    void groupsChanged();

private:
    // Binds m_file to CurrentFile, taking its lock, when it is not yet.
    void BindVault();
    // The file, its password and format become the open ones, with nothing
    // selected; the screens are told.
    void TakeFile(TVaultFile file, const QString &fileName, TSecret password, const TFileFormat &format);
    void Adopt(TCont cont, TVaultMeta meta, TVaultFile file, const QString &fileName, TSecret password,
               const TFileFormat &format);
    // The one place that reads a container and its meta from a file and
    // writes them to one.
    static bool LoadFile(TVaultFile &file, TCont &cont, TVaultMeta &meta, const TSecret &password, TFileFormat *read);
    void WriteFile(TVaultFile &file, const TSecret &password, const TFileFormat &format, TWriteResult *written);

    TVault m_vault;
    TKeyWorker *m_keyWorker;
    QString m_currentFile;
    TSecret m_currentPassword;
    TFileFormat m_currentFormat;
    TKdfRange m_newFileKdf = NewVaultKdfRange();
    int m_backupCopies = 0;
    TVaultFile m_file; // CurrentFile's lock and what was last read or written
    int32_t m_curGroupId = 0;
    int32_t m_curAccountId = 0;
    QString m_curDateTime;
};
