// SPDX-License-Identifier: GPL-3.0-or-later
#include "Session.h"

#include "storage/LegacyCipher.h"

#include <utility>

namespace {

// Overwrites every text of cont in place. A text another copy still shares is
// copied first by the write and only that copy is wiped: the session's is the
// one that lives long.
void WipeCont(TCont &cont)
{
    WipeString(cont.DateTime);
    for (TGroup &group : cont.Group) {
        WipeString(group.Name);
        WipeString(group.Template);
    }
    for (TAccount &account : cont.Account) {
        WipeString(account.Caption);
        WipeString(account.Note);
    }
    for (TAccountData &data : cont.AccountData) {
        WipeString(data.Caption);
        WipeString(data.Text);
    }
}

} // namespace

TSession::TSession(QObject *parent) : QObject(parent)
{
    ClearCont(m_cont);
}

bool TSession::HasFile() const
{
    return !m_currentFile.isEmpty() && !m_currentPassword.IsEmpty();
}

void TSession::Save()
{
    // A container begun with BeginNew has no file until Create succeeds, so a save before that
    // quietly does nothing.
    if (!HasFile())
        return;
    SaveFile(m_cont, m_currentPassword, m_currentFile, m_curDateTime, m_currentFormat, TWriteOptions{m_backupCopies});
}

void TSession::Open(TCont cont, const QString &file, TSecret password, const TFileFormat &format)
{
    // All members are replaced before the first signal: directly connected slots run inside the
    // emit and would otherwise read a mix of the old and the new container.
    m_cont = std::move(cont);
    m_currentFile = file;
    m_currentPassword = std::move(password);
    m_currentFormat = format;
    m_curGroupId = 0;
    m_curAccountId = 0;
    emit replaced();
    emit fileChanged();
    emit opened();
}

void TSession::Create(const QString &file, TSecret password, const TFileFormat &format)
{
    // The write comes first because it may throw: the members below then still describe the old
    // file. It also needs password before the move further down empties it.
    SaveFile(m_cont, password, file, m_curDateTime, format, TWriteOptions{m_backupCopies});
    m_currentFile = file;
    m_currentPassword = std::move(password);
    m_currentFormat = format;
    m_curGroupId = 0;
    m_curAccountId = 0;
    emit replaced();
    emit fileChanged();
    emit opened();
}

void TSession::Rekey(TSecret password, const TFileFormat &format)
{
    // As in Create, nothing is taken over until the write succeeds. The container itself stays the
    // same, so the selection is kept and replaced() is not emitted.
    SaveFile(m_cont, password, m_currentFile, m_curDateTime, format, TWriteOptions{m_backupCopies});
    m_currentPassword = std::move(password);
    m_currentFormat = format;
    emit fileChanged();
}

void TSession::BeginNew(const QString &rootName)
{
    m_currentFile.clear();
    m_currentPassword = TSecret();
    m_currentFormat = TFileFormat();
    ClearCont(m_cont, rootName);
    m_curGroupId = 0;
    m_curAccountId = 0;
    emit replaced();
    emit fileChanged();
    emit groupsChanged();
}

void TSession::Forget(const QString &rootName)
{
    // The wipe must come before BeginNew, whose ClearCont resets the container; after that the old
    // texts could no longer be reached to overwrite them.
    WipeCont(m_cont);
    m_currentPassword = TSecret();
    BeginNew(rootName);
}

void TSession::Clear()
{
    ClearCont(m_cont);
    m_curGroupId = RootGroupId;
    m_curAccountId = 0;
}
