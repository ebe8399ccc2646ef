// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Records.h"
#include "model/Secret.h"
#include "storage/ContainerFile.h"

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
// really read from or written to that file: Open, Create and Rekey take them
// only after the read or the write succeeded; BeginNew drops both. Every
// screen works on this one object, which the window owns; the pages change
// Cont() in place through the core functions and call Save().
class TSession : public QObject
{
    Q_OBJECT

public:
    explicit TSession(QObject *parent = nullptr);

    TCont &Cont() { return m_cont; }
    const TCont &Cont() const { return m_cont; }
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

    // The cost of the key derivation of files made strong here: new ones and
    // compatible ones converted on the change-password page.
    const TKdfParams &NewFileKdf() const { return m_newFileKdf; }
    void SetNewFileKdf(const TKdfParams &kdf) { m_newFileKdf = kdf; }

    // The copies of the old file every write keeps (see TWriteOptions); the
    // options page sets it.
    int BackupCopies() const { return m_backupCopies; }
    void SetBackupCopies(int copies) { m_backupCopies = copies; }

    // SavePassFile: writes Cont to CurrentFile under CurrentPassword in its
    // format when a file is open; does nothing otherwise. Throws
    // TKestrovaError when the write fails (the old file stays as it was).
    void Save();

    // A container read from file with password (in format) becomes the open
    // one, with nothing of the previous one selected. Emits replaced(),
    // fileChanged() and opened().
    void Open(TCont cont, const QString &file, TSecret password, const TFileFormat &format);
    // Writes the container in memory to file under password in format and,
    // once written, makes it the open one (as Open). Throws TKestrovaError
    // when the write fails: then nothing changes.
    void Create(const QString &file, TSecret password, const TFileFormat &format);
    // Writes the open container to its file under password in format and,
    // once written, keeps them for every later save. Throws TKestrovaError
    // when the write fails: then the old password and format stay.
    void Rekey(TSecret password, const TFileFormat &format);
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
    TCont m_cont;
    QString m_currentFile;
    TSecret m_currentPassword;
    TFileFormat m_currentFormat;
    TKdfParams m_newFileKdf = DefaultKdfParams;
    int m_backupCopies = 0;
    int32_t m_curGroupId = 0;
    int32_t m_curAccountId = 0;
    QString m_curDateTime;
};
