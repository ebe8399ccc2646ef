// SPDX-License-Identifier: GPL-3.0-or-later
#include "Session.h"

#include "core/base/Errors.h"
#include "core/format/LegacyCipher.h"

#include <utility>

// Keeps the open vault, its file, password and format in step. OpenFile and Reload read into local
// objects and hand them to Adopt only after the password has opened the file; Adopt replaces the
// vault and TakeFile the rest. Create calls TakeFile alone, because the vault it wrote is already
// the one in memory. CheckDisk, Save, Reload, Rekey and MergeFromDisk call BindVault first, so
// that m_file stands for m_currentFile before they use it.
TSession::TSession(QObject *parent) : QObject(parent), m_keyWorker(new TKeyWorker(this)) {}

void TSession::SetHistoryLimits(int perProfile, qsizetype totalUnits)
{
    m_vault.SetHistoryLimits(perProfile, totalUnits);
}

void TSession::SetDeviceId(uint64_t device)
{
    m_vault.Clock().SetDevice(device);
}

bool TSession::LoadFile(TVaultFile &file, TCont &cont, TVaultMeta &meta, const TSecret &password, TFileFormat *read)
{
    return file.Load(cont, meta, password, read);
}

void TSession::WriteFile(TVaultFile &file, const TSecret &password, const TFileFormat &format, TWriteResult *written)
{
    // Save and Create both write through here and so cannot leave this step out; Rekey, which
    // writes through TVaultFile::Rekey, has to repeat it.
    m_vault.PrepareSave();
    file.Save(m_vault.ContForWrite(), m_vault.MetaForWrite(), password, m_curDateTime, format, m_backupCopies, true,
              written);
}

bool TSession::HasFile() const
{
    return !m_currentFile.isEmpty() && !m_currentPassword.IsEmpty();
}

void TSession::BindVault()
{
    // The names differ after Open, which hands over a TVaultFile bound to nothing; the first check
    // or save then takes the lock. When they match, the binding is kept.
    if (m_file.FileName() != m_currentFile)
        m_file.Lock(m_currentFile);
}

TDiskState TSession::CheckDisk()
{
    if (!HasFile())
        return TDiskState::Unchanged;
    BindVault();
    return m_file.Check();
}

void TSession::Save()
{
    if (!HasFile())
        return;
    BindVault();
    WriteFile(m_file, m_currentPassword, m_currentFormat, nullptr);
}

void TSession::Adopt(TCont cont, TVaultMeta meta, TVaultFile file, const QString &fileName, TSecret password,
                     const TFileFormat &format)
{
    // The vault goes first: TakeFile emits the signals, and a slot connected directly to
    // replaced() must already find the new container in Cont().
    m_vault.Adopt(std::move(cont), std::move(meta));
    TakeFile(std::move(file), fileName, std::move(password), format);
}

void TSession::TakeFile(TVaultFile file, const QString &fileName, TSecret password, const TFileFormat &format)
{
    // Drops a derivation begun for the former container, so its callback cannot run against this
    // one. When such a callback led here itself, TKeyWorker::Finish has already reset its job and
    // Cancel returns at once.
    m_keyWorker->Cancel();
    m_file = std::move(file);
    m_currentFile = fileName;
    m_currentPassword = std::move(password);
    m_currentFormat = format;
    m_curGroupId = 0;
    m_curAccountId = 0;
    emit replaced();
    emit fileChanged();
    emit opened();
}

bool TSession::OpenFile(const QString &file, TSecret password, TFileFormat *format, TStrongKey key)
{
    // The lock comes first: a file another program writes is not read. The
    // open container, its file, its lock and its password stay as they are
    // until the new one has been read.
    TVaultFile vault;
    vault.Lock(file, &m_file);
    vault.SetKey(std::move(key));
    TCont opened;
    TVaultMeta meta;
    TFileFormat read;
    const bool loaded = LoadFile(vault, opened, meta, password, &read);
    if (format)
        *format = read;
    if (!loaded)
        return false;
    Adopt(std::move(opened), std::move(meta), std::move(vault), file, std::move(password), read);
    return true;
}

void TSession::Open(TCont cont, const QString &file, TSecret password, const TFileFormat &format)
{
    Adopt(std::move(cont), TVaultMeta(), TVaultFile(), file, std::move(password), format);
}

bool TSession::Reload(TFileFormat *format)
{
    BindVault();
    TCont fresh;
    TVaultMeta meta;
    TFileFormat read;
    const bool loaded = LoadFile(m_file, fresh, meta, m_currentPassword, &read);
    if (format)
        *format = read;
    if (!loaded)
        return false;
    // The file and the password leave their members through Adopt's value parameters and come back
    // to them in TakeFile. The name is passed as a reference to m_currentFile itself, so assigning
    // it there changes nothing. None of this may happen before the load has succeeded.
    Adopt(std::move(fresh), std::move(meta), std::move(m_file), m_currentFile, std::move(m_currentPassword), read);
    return true;
}

QString TSession::Create(const QString &file, TSecret password, const TFileFormat &format, TStrongKey key)
{
    TVaultFile vault;
    vault.Lock(file, &m_file);
    vault.SetKey(std::move(key));
    TWriteResult written;
    QString lastStepFailed;
    try {
        WriteFile(vault, password, format, &written);
    } catch (const TKestrovaError &) {
        // Without Replaced the new file never took its name: the exception leaves before TakeFile,
        // and the session keeps its former file, password and format.
        if (!written.Replaced)
            throw;
        // The new file stands under its name: it is the one a later save
        // writes, under the password it has.
        lastStepFailed = SystemErrorText(written.Error);
    }
    // The vault in memory is the one written: it stays as it is.
    TakeFile(std::move(vault), file, std::move(password), format);
    return lastStepFailed;
}

TRekeyResult TSession::Rekey(TSecret password, const TFileFormat &format, TStrongKey key)
{
    BindVault();
    m_vault.PrepareSave();
    TRekeyResult rekeyed = m_file.Rekey(m_vault.ContForWrite(), m_vault.MetaForWrite(), m_currentPassword, password,
                                        m_curDateTime, format, m_backupCopies, true, std::move(key));
    // Reached only when the re-key has returned; an exception skips both assignments. The call
    // above needs the old password beside the new one, so the member cannot change earlier.
    m_currentPassword = std::move(password);
    m_currentFormat = format;
    emit fileChanged();
    return rekeyed;
}

bool TSession::MergeFromDisk(TMergeReport &report)
{
    BindVault();
    TCont theirs;
    TVaultMeta meta;
    // The file as read here is what the merged vault is then written over.
    if (!m_file.Load(theirs, meta, m_currentPassword))
        return false;
    report = MergeInto(m_vault, std::move(theirs), std::move(meta));
    if (report.ChangedOurs())
        emit groupsChanged();
    return true;
}

void TSession::CloseFile()
{
    m_keyWorker->Cancel();
    m_file.Close();
}

void TSession::BeginNew(const QString &rootName)
{
    m_currentFile.clear();
    m_currentPassword = TSecret();
    m_currentFormat = TFileFormat();
    m_file.Close();
    m_keyWorker->Cancel();
    m_vault.Clear(rootName);
    m_curGroupId = 0;
    m_curAccountId = 0;
    emit replaced();
    emit fileChanged();
    emit groupsChanged();
}

void TSession::Forget(const QString &rootName)
{
    // Has to come before BeginNew, while the vault still holds the texts to overwrite.
    m_vault.Wipe(WipeString, rootName);
    m_currentPassword = TSecret();
    BeginNew(rootName);
}

void TSession::Clear()
{
    m_vault.Clear();
    m_curGroupId = RootGroupId;
    m_curAccountId = 0;
}
