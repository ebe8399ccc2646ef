// SPDX-License-Identifier: GPL-3.0-or-later
#include "VaultFile.h"

#include "core/base/Errors.h"
#include "core/base/FileBackups.h"

#include "core/vaultfile/FileFingerprint.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <utility>

#include <sys/stat.h>

namespace {

// Re-encrypts the backup at path from oldPassword to password in format.
// Whether it opens with password now: false when it opened with neither, or
// could not be read or written. A backup with the salt and cost of oldKey or
// newKey opens without a key derivation, and it is written under newKey (a
// fresh nonce) when that is password's key in format.
bool RekeyBackup(const QString &path, const TSecret &oldPassword, const TSecret &password, const TFileFormat &format,
                 const TStrongKey &oldKey, const TStrongKey &newKey, const TUuid &vaultUuid)
{
    // A link is not followed: what it names is no copy kept here.
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    TCont copy;
    TVaultMeta meta;
    TWriteResult written;
    bool done = false;
    // Copies of the keys: a load hands the key it derived to the one it was given.
    TStrongKey oldCopy = oldKey.Clone();
    TStrongKey newCopy = newKey.Clone();
    try {
        if (LoadContainerBytes(copy, meta, oldPassword, ReadContainerBytes(path), path, nullptr, oldCopy)) {
            // Its own stamp and metadata stay: the copy says when it was
            // saved. One that held none (an older version, or a compatible
            // file made strong) gets the vault's UUID.
            if (format.IsStrong() && meta.VaultUuid.IsNull()) {
                meta.VaultUuid = vaultUuid;
                meta = MetaForSave(meta, QDateTime::currentMSecsSinceEpoch());
            }
            WriteFileSafely(path, ContainerFileBytes(copy, meta, password, copy.DateTime, format, newCopy), {},
                            &written);
            done = true;
        } else {
            // Re-encrypted already, by a change that stopped short of the rest.
            done = LoadContainerBytes(copy, password, ReadContainerBytes(path), path, nullptr, newCopy);
        }
    } catch (const TKestrovaError &) {
        // Only the sync of its folder failed: it is re-encrypted.
        done = written.Replaced;
    }
    WipeCont(copy);
    return done;
}

} // namespace

TVaultFile::TVaultFile() = default;
TVaultFile::~TVaultFile() = default;
TVaultFile::TVaultFile(TVaultFile &&) noexcept = default;
TVaultFile &TVaultFile::operator=(TVaultFile &&) noexcept = default;

void TVaultFile::Lock(const QString &fileName, const TVaultFile *current)
{
    const QString lockPath = TContainerLock::LockPath(fileName);
    if (current && current->HoldsLock() && current->m_lock->Path() == lockPath) {
        m_lock = current->m_lock;
    } else {
        auto lock = std::make_shared<TContainerLock>();
        const TContainerLock::TState state = lock->Acquire(fileName);
        if (state == TContainerLock::TState::Busy)
            throw TKestrovaError(TText::FileInUse, {fileName});
        m_lock = state == TContainerLock::TState::Held ? std::move(lock) : nullptr;
    }
    m_fileName = fileName;
    m_seen.clear();
    m_key.Clear();
}

void TVaultFile::Close()
{
    *this = TVaultFile();
}

bool TVaultFile::HoldsLock() const
{
    return m_lock && m_lock->IsHeld();
}

TContainerBytes TVaultFile::Read()
{
    TContainerBytes bytes = ReadContainerBytes(m_fileName);
    m_seen = FileFingerprint(bytes);
    return bytes;
}

bool TVaultFile::Load(TCont &cont, const TSecret &password, TFileFormat *format)
{
    TVaultMeta meta;
    return Load(cont, meta, password, format);
}

bool TVaultFile::Load(TCont &cont, TVaultMeta &meta, const TSecret &password, TFileFormat *format)
{
    // Only what opened is remembered: a file that another program re-keyed
    // stays a change until this program has read it. The fingerprint is
    // taken first, as the decryption uses the bytes up.
    // A key the one at hand does not serve is derived between the header and
    // the body, so that the memory of Argon2id and the body never peak together;
    // it becomes the file's key only once the file opened with it.
    TStrongKey early;
    TContainerBytes bytes = ReadContainerBytes(m_fileName, password, m_key, early);
    QByteArray seen = FileFingerprint(bytes);
    TStrongKey &key = early.IsEmpty() ? m_key : early;
    if (!LoadContainerBytes(cont, meta, password, std::move(bytes), m_fileName, format, key))
        return false;
    if (!early.IsEmpty())
        m_key = std::move(early);
    m_seen = std::move(seen);
    return true;
}

TDiskState TVaultFile::Check()
{
    if (m_seen.isEmpty())
        return TDiskState::Unchanged;
    struct stat st = {};
    if (::stat(QFile::encodeName(m_fileName).constData(), &st) != 0 && errno == ENOENT)
        return TDiskState::Missing;
    return FileFingerprintOnDisk(m_fileName) == m_seen ? TDiskState::Unchanged : TDiskState::Changed;
}

void TVaultFile::Save(TCont &cont, const TSecret &password, const QString &stamp, const TFileFormat &format,
                      int backups, bool overwriteChanges, TWriteResult *result)
{
    TVaultMeta meta = format.IsStrong() ? MadeUpMeta(cont) : TVaultMeta();
    Save(cont, meta, password, stamp, format, backups, overwriteChanges, result);
}

void TVaultFile::Save(TCont &cont, TVaultMeta &meta, const TSecret &password, const QString &stamp,
                      const TFileFormat &format, int backups, bool overwriteChanges, TWriteResult *result)
{
    TWriteResult local;
    TWriteResult &written = result ? *result : local;
    written = TWriteResult();
    if (!overwriteChanges && Check() != TDiskState::Unchanged)
        throw TKestrovaError(TText::FileChangedNotSaved, {m_fileName});
    // The new revision and the rest become the vault's only once the file
    // holds them.
    TVaultMeta next = format.IsStrong() ? MetaForSave(meta, QDateTime::currentMSecsSinceEpoch()) : meta;
    const QByteArray bytes = ContainerFileBytes(cont, next, password, stamp, format, m_key);
    try {
        WriteFileSafely(m_fileName, bytes, TWriteOptions{backups}, &written);
    } catch (...) {
        // Only the sync of the folder failed: the new content stands.
        if (written.Replaced) {
            m_seen = FileFingerprint(bytes);
            meta = std::move(next);
        }
        throw;
    }
    m_seen = FileFingerprint(bytes);
    meta = std::move(next);
    if (HoldsLock())
        RemoveStaleTemporaries(m_fileName, m_lock->SinceNs());
}

TRekeyResult TVaultFile::Rekey(TCont &cont, const TSecret &oldPassword, const TSecret &password, const QString &stamp,
                               const TFileFormat &format, int backups, bool overwriteChanges, TStrongKey newKey)
{
    TVaultMeta meta;
    return Rekey(cont, meta, oldPassword, password, stamp, format, backups, overwriteChanges, std::move(newKey));
}

TRekeyResult TVaultFile::Rekey(TCont &cont, TVaultMeta &meta, const TSecret &oldPassword, const TSecret &password,
                               const QString &stamp, const TFileFormat &format, int backups, bool overwriteChanges,
                               TStrongKey newKey)
{
    // A new password, or a new format, gets a new salt and key: the one
    // given (derived for it elsewhere, for a salt of its own) or one derived
    // here. The old key stays for the backups, and for later saves when the
    // file is not written.
    TStrongKey oldKey = std::move(m_key);
    m_key = std::move(newKey);
    if (!m_key.Fits(password, format.Kdf) || m_key.Salt() == oldKey.Salt())
        m_key.Clear();
    TRekeyResult rekeyed;
    TWriteResult written;
    try {
        Save(cont, meta, password, stamp, format, backups, overwriteChanges, &written);
    } catch (const TKestrovaError &) {
        if (!written.Replaced) {
            m_key = std::move(oldKey);
            throw;
        }
        rekeyed.LastStepFailed = SystemErrorText(written.Error);
    }
    // The copy of the old file this save kept is among them: every backup
    // opens with the new password from now on, or is named.
    for (const QString &path : BackupsOf(m_fileName)) {
        if (!RekeyBackup(path, oldPassword, password, format, oldKey, m_key, meta.VaultUuid))
            rekeyed.BackupsLeft << path;
    }
    return rekeyed;
}

void TVaultFile::SetKey(TStrongKey key)
{
    m_key = std::move(key);
}
