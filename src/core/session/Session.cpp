// SPDX-License-Identifier: GPL-3.0-or-later
#include "Session.h"

#include "core/base/Errors.h"
#include "core/format/LegacyCipher.h"

#include <utility>

TSession::TSession(QObject *parent) : QObject(parent), m_keyWorker(new TKeyWorker(this))
{
    ClearCont(m_cont);
}

bool TSession::HasFile() const
{
    return !m_currentFile.isEmpty() && !m_currentPassword.IsEmpty();
}

void TSession::BindVault()
{
    if (m_vault.FileName() != m_currentFile)
        m_vault.Lock(m_currentFile);
}

TDiskState TSession::CheckDisk()
{
    if (!HasFile())
        return TDiskState::Unchanged;
    BindVault();
    return m_vault.Check();
}

void TSession::Save()
{
    if (!HasFile())
        return;
    BindVault();
    m_vault.Save(m_cont, m_currentPassword, m_curDateTime, m_currentFormat, m_backupCopies, true);
}

void TSession::Adopt(TCont cont, TVaultFile vault, const QString &file, TSecret password, const TFileFormat &format)
{
    m_cont = std::move(cont);
    ++m_revision;
    m_keyWorker->Cancel();
    m_vault = std::move(vault);
    m_currentFile = file;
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
    vault.Lock(file, &m_vault);
    vault.SetKey(std::move(key));
    TCont opened;
    TFileFormat read;
    const bool loaded = vault.Load(opened, password, &read);
    if (format)
        *format = read;
    if (!loaded)
        return false;
    Adopt(std::move(opened), std::move(vault), file, std::move(password), read);
    return true;
}

void TSession::Open(TCont cont, const QString &file, TSecret password, const TFileFormat &format)
{
    Adopt(std::move(cont), TVaultFile(), file, std::move(password), format);
}

bool TSession::Reload(TFileFormat *format)
{
    BindVault();
    TCont fresh;
    TFileFormat read;
    const bool loaded = m_vault.Load(fresh, m_currentPassword, &read);
    if (format)
        *format = read;
    if (!loaded)
        return false;
    Adopt(std::move(fresh), std::move(m_vault), m_currentFile, std::move(m_currentPassword), read);
    return true;
}

QString TSession::Create(const QString &file, TSecret password, const TFileFormat &format, TStrongKey key)
{
    TVaultFile vault;
    vault.Lock(file, &m_vault);
    vault.SetKey(std::move(key));
    TWriteResult written;
    QString lastStepFailed;
    try {
        vault.Save(m_cont, password, m_curDateTime, format, m_backupCopies, true, &written);
    } catch (const TKestrovaError &) {
        if (!written.Replaced)
            throw;
        // The new file stands under its name: it is the one a later save
        // writes, under the password it has.
        lastStepFailed = SystemErrorText(written.Error);
    }
    Adopt(std::move(m_cont), std::move(vault), file, std::move(password), format);
    return lastStepFailed;
}

TRekeyResult TSession::Rekey(TSecret password, const TFileFormat &format, TStrongKey key)
{
    BindVault();
    TRekeyResult rekeyed =
        m_vault.Rekey(m_cont, m_currentPassword, password, m_curDateTime, format, m_backupCopies, true, std::move(key));
    m_currentPassword = std::move(password);
    m_currentFormat = format;
    emit fileChanged();
    return rekeyed;
}

void TSession::CloseFile()
{
    m_keyWorker->Cancel();
    m_vault.Close();
}

void TSession::BeginNew(const QString &rootName)
{
    m_currentFile.clear();
    m_currentPassword = TSecret();
    m_currentFormat = TFileFormat();
    m_vault.Close();
    m_keyWorker->Cancel();
    ClearCont(m_cont, rootName);
    ++m_revision;
    m_curGroupId = 0;
    m_curAccountId = 0;
    emit replaced();
    emit fileChanged();
    emit groupsChanged();
}

void TSession::Forget(const QString &rootName)
{
    WipeCont(m_cont);
    ++m_revision;
    m_currentPassword = TSecret();
    BeginNew(rootName);
}

void TSession::Clear()
{
    ClearCont(m_cont);
    ++m_revision;
    m_curGroupId = RootGroupId;
    m_curAccountId = 0;
}
