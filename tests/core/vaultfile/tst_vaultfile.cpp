// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Errors.h"
#include "core/base/FileBackups.h"
#include "core/base/SafeFile.h"
#include "core/session/Session.h"
#include "core/vaultfile/ContainerFile.h"
#include "core/vaultfile/ContainerLock.h"
#include "core/vaultfile/VaultFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/ContainerFiles.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestFiles.h"

#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString Stamp = QStringLiteral("01.02.2026 10:00:00");
const TFileFormat Format = TFileFormat::Compatible();

TCont Named(const QString &root)
{
    TCont cont;
    ClearCont(cont, root);
    cont.DateTime = Stamp;
    return cont;
}

TSecret Pw()
{
    return TSecret(QStringLiteral("secret"));
}

// The container of path, or an empty one when it does not open.
TCont Read(const QString &path)
{
    TCont cont;
    return LoadFile(cont, Pw(), path) ? cont : TCont();
}

TSecret NewPw()
{
    return TSecret(QStringLiteral("changed"));
}

bool Opens(const QString &path, const TSecret &password)
{
    TCont cont;
    return LoadFile(cont, password, path);
}

struct TFaultScope
{
    explicit TFaultScope(TWriteFault fault) { SetWriteFault(fault); }
    ~TFaultScope() { SetWriteFault(std::nullopt); }
};

// Every step of a write where a fault can be injected, with EIO; only after
// the rename does the new content stand.
void AddFaultSteps()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("replaced");
    const std::pair<const char *, TWriteStep> steps[] = {
        {"create", TWriteStep::CreateTemp}, {"mode", TWriteStep::Mode},
        {"write", TWriteStep::Write},       {"sync", TWriteStep::Sync},
        {"close", TWriteStep::Close},       {"backup", TWriteStep::Backup},
        {"rename", TWriteStep::Rename},     {"folder sync", TWriteStep::SyncFolder}};
    for (const auto &[name, step] : steps)
        QTest::newRow(name) << int(step) << (step == TWriteStep::SyncFolder);
}

void SetMtime(const QString &path, const timespec &mtime)
{
    const timespec times[2] = {mtime, mtime};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

timespec Mtime(const QString &path)
{
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

} // namespace

class TstVaultFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString Path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // One holder at a time, also across the saves that rename a new file over
    // the container; the lock file stays.
    void lockExcludesAcrossSaves()
    {
        const QString path = Path("locked.kvf");
        TCont cont = Named("A");
        SaveFile(cont, Pw(), path, Stamp, Format);

        TContainerLock first;
        QCOMPARE(first.Acquire(path), TContainerLock::TState::Held);
        QCOMPARE(first.Path(), path + ".lock");
        for (int save = 0; save < 3; ++save) {
            SaveFile(cont, Pw(), path, Stamp, Format);
            TContainerLock second;
            QCOMPARE(second.Acquire(path), TContainerLock::TState::Busy);
            QVERIFY(!second.IsHeld());
        }
        first.Release();
        QVERIFY(QFileInfo(path + ".lock").isFile());
        TContainerLock third;
        QCOMPARE(third.Acquire(path), TContainerLock::TState::Held);
        QCOMPARE(DiskBits(path + ".lock"), QFile::ReadOwner | QFile::WriteOwner);
    }

    // Two names of one file are one lock.
    void linkSharesTheLock()
    {
        const QString path = Path("real.kvf");
        const QString link = Path("other-name.kvf");
        TCont cont = Named("A");
        SaveFile(cont, Pw(), path, Stamp, Format);
        QVERIFY(QFile::link(path, link));
        TContainerLock byPath;
        QCOMPARE(byPath.Acquire(path), TContainerLock::TState::Held);
        TContainerLock byLink;
        QCOMPARE(byLink.Acquire(link), TContainerLock::TState::Busy);
    }

    // A link planted under the lock's name is not followed: nothing is made
    // where it points, and no lock is had.
    void plantedLinkNotFollowed()
    {
        const QString path = Path("planted.kvf");
        const QString elsewhere = Path("elsewhere");
        QVERIFY(QFile::link(elsewhere, path + ".lock"));
        TContainerLock lock;
        QCOMPARE(lock.Acquire(path), TContainerLock::TState::Unavailable);
        QVERIFY(!QFileInfo::exists(elsewhere));
    }

    // In a folder where no lock file can be made the file is bound without
    // one: it can still be read.
    void readOnlyFolderReadsWithoutLock()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ro.kvf");
        TCont cont = Named("Read only");
        SaveFile(cont, Pw(), path, Stamp, Format);
        TReadOnlyFolder readOnly(dir.path());
        if (!readOnly.Available())
            QSKIP("this file system cannot make a folder read-only");
        TVaultFile vault;
        vault.Lock(path);
        QVERIFY(!vault.HoldsLock());
        TCont read;
        QVERIFY(vault.Load(read, Pw()));
        QCOMPARE(read, cont);
    }

    void inUseByAnotherProgram()
    {
        const QString path = Path("busy.kvf");
        TCont cont = Named("A");
        SaveFile(cont, Pw(), path, Stamp, Format);
        TVaultFile holder;
        holder.Lock(path);
        QVERIFY(holder.HoldsLock());

        TVaultFile other;
        try {
            other.Lock(path);
            QFAIL("locked twice");
        } catch (const TKestrovaError &e) {
            QCOMPARE(e.Text(), QStringLiteral("The file %1 is in use by another program.").arg(path));
        }
        QVERIFY(!other.IsBound());

        // The holder itself may bind its file again (a window opening it anew);
        // the lock lasts while either binding does.
        TVaultFile again;
        again.Lock(path, &holder);
        QVERIFY(again.HoldsLock());
        holder.Close();
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, TVaultFile().Lock(path));
        again.Close();
        TVaultFile free;
        free.Lock(path);
        QVERIFY(free.HoldsLock());
    }

    // What counts as a change on disk since the file was read here, in both
    // formats. A strong file is known by its header, tag and size: a write
    // anew has a fresh nonce, even with the same content; bytes of its body
    // changed in place, header and tag kept, are no write by anyone who has
    // the key (the tag no longer verifies) and a save may go over them.
    void diskState_data()
    {
        QTest::addColumn<bool>("strong");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("state");
        for (const bool strong : {false, true}) {
            const char *kind = strong ? "strong" : "compatible";
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s: %s", kind, name) << strong;
            };
            row("none") << "none" << int(TDiskState::Unchanged);
            row("same bytes written anew") << "same bytes" << int(TDiskState::Unchanged);
            row("other container") << "other" << int(TDiskState::Changed);
            row("same size and time, last byte changed") << "in place" << int(TDiskState::Changed);
            row("deleted") << "deleted" << int(TDiskState::Missing);
            row("moved away") << "moved" << int(TDiskState::Missing);
            row("grown by a byte") << "grown" << int(TDiskState::Changed);
        }
        // The compatible cipher has no nonce: the same text makes the same bytes.
        QTest::newRow("compatible: the same content written again")
            << false << "new nonce" << int(TDiskState::Unchanged);
        QTest::newRow("strong: the same content under a new nonce") << true << "new nonce" << int(TDiskState::Changed);
        QTest::newRow("compatible: a byte in the middle of the body") << false << "middle" << int(TDiskState::Changed);
        QTest::newRow("strong: a byte in the middle of the body") << true << "middle" << int(TDiskState::Unchanged);
    }
    void diskState()
    {
        QFETCH(bool, strong);
        QFETCH(QString, change);
        QFETCH(int, state);
        const TFileFormat format = strong ? TFileFormat::Strong(MinKdfParams) : Format;
        const QString path = Path(QStringLiteral("state-%1.kvf").arg(QTest::currentDataTag()).replace(u':', u'-'));
        TCont mine = Named("Mine");
        for (int i = 0; i < 40; ++i)
            mine.Account.append(TAccount{i + 1, 1, QStringLiteral("Profile %1").arg(i), QStringLiteral("note")});
        SaveFile(mine, Pw(), path, Stamp, format);
        TVaultFile vault;
        vault.Lock(path);
        TCont read;
        QVERIFY(vault.Load(read, Pw()));
        const QByteArray bytes = ReadBytes(path);

        // A rewrite that keeps the size and, on a coarse clock, the time.
        const auto flipInPlace = [&](qsizetype at) {
            const timespec before = Mtime(path);
            QByteArray other = bytes;
            other[at] = char(other[at] ^ 0x5A);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(other), other.size());
            file.close();
            SetMtime(path, before);
        };
        if (change == u"same bytes") {
            WriteFileSafely(path, bytes);
        } else if (change == u"other") {
            TCont theirs = Named("Theirs");
            SaveFile(theirs, Pw(), path, Stamp, format);
        } else if (change == u"in place") {
            flipInPlace(bytes.size() - 1);
        } else if (change == u"middle") {
            flipInPlace(bytes.size() / 2);
        } else if (change == u"deleted") {
            QVERIFY(QFile::remove(path));
        } else if (change == u"moved") {
            QVERIFY(QFile::rename(path, path + ".old"));
        } else if (change == u"new nonce") {
            // Another program with the same key: the same content, a fresh nonce.
            if (strong) {
                const TStrongHeader header = ReadStrongHeader(bytes);
                const TLockedBytes key = DeriveStrongKey(Pw(), header);
                const std::optional<TLockedBytes> sealed = DecryptStrongText(bytes, key);
                QVERIFY(sealed);
                TStrongHeader again = header;
                again.Nonce = NewStrongHeader(header.Params).Nonce;
                WriteFileSafely(path, EncryptStrongPayload(*sealed, key, again));
                QCOMPARE(ReadBytes(path).size(), bytes.size());
            } else {
                SaveFile(read, Pw(), path, Stamp, format);
            }
        } else if (change == u"grown") {
            WriteFileSafely(path, bytes + '\0');
        }
        QCOMPARE(int(vault.Check()), state);
    }

    // The metadata goes through every save and re-key of a strong file: each
    // save is a revision whose parent is the one before, a save that is not
    // written leaves it as it was, and the backups a re-key re-encrypts keep
    // theirs.
    void metaThroughSavesAndRekey()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("meta.kvf");
        const TFileFormat format = TFileFormat::Strong(MinKdfParams);
        TCont cont = Named("Mine");
        cont.Account.append(TAccount{1, 1, QStringLiteral("Bank"), QString()});
        TVaultMeta meta;
        meta.Groups = {TRecordMeta{TUuid{{1}}, TStamp{1 << 16, 9}, TStamp{2 << 16, 9}}};
        meta.Profiles = {TProfileMeta{
            TRecordMeta{TUuid{{2}}, {}, {}},
            {TProfileVersion{TStamp{3 << 16, 9}, TUuid{{1}}, QStringLiteral("Old"), QString(), {}, false}}}};
        meta.Devices = {TDevice{9, TStamp{2 << 16, 9}, QStringLiteral("laptop")}};

        TVaultFile vault;
        vault.Lock(path);
        vault.Save(cont, meta, Pw(), Stamp, format, 2);
        QVERIFY(!meta.VaultUuid.IsNull());
        const TUuid first = meta.Revision.Id;
        QVERIFY(!first.IsNull());
        QVERIFY(meta.Revision.Parents.isEmpty());
        vault.Save(cont, meta, Pw(), Stamp, format, 2);
        QCOMPARE(meta.Revision.Parents, QList<TUuid>{first});
        const TVaultMeta saved = meta;

        TVaultFile reader;
        reader.Lock(path, &vault);
        TCont back;
        TVaultMeta metaBack;
        QVERIFY(reader.Load(back, metaBack, Pw()));
        QCOMPARE(back, cont);
        QVERIFY(metaBack == saved);

        // Another program wrote the file: nothing is written, and the
        // revision does not move on.
        TCont theirs = Named("Theirs");
        SaveFile(theirs, Pw(), path, Stamp, format);
        QVERIFY_THROWS_EXCEPTION(TKestrovaError, vault.Save(cont, meta, Pw(), Stamp, format, 2));
        QVERIFY(meta == saved);
        vault.Save(cont, meta, Pw(), Stamp, format, 2, true);
        QCOMPARE(meta.Revision.Parents, QList<TUuid>{saved.Revision.Id});

        const TVaultMeta beforeRekey = meta;
        const TRekeyResult rekeyed = vault.Rekey(cont, meta, Pw(), NewPw(), Stamp, format, 2);
        QVERIFY(rekeyed.BackupsLeft.isEmpty());
        QCOMPARE(meta.Revision.Parents, QList<TUuid>{beforeRekey.Revision.Id});
        TCont fromFile;
        TVaultMeta metaFromFile;
        QVERIFY(LoadFile(fromFile, metaFromFile, NewPw(), path));
        QVERIFY(metaFromFile == meta);
        // The backups: the other program's file, with identities of its own,
        // and the forced save's, with all of it as that save wrote it.
        const QStringList backups = BackupsOf(path);
        QCOMPARE(backups.size(), 2);
        QMap<QString, TVaultMeta> metaOf;
        for (const QString &backup : backups) {
            TCont copy;
            TVaultMeta metaCopy;
            QVERIFY2(LoadFile(copy, metaCopy, NewPw(), backup), qPrintable(backup));
            metaOf[copy.Group[0].Name] = metaCopy;
        }
        QCOMPARE(metaOf.keys(), (QStringList{QStringLiteral("Mine"), QStringLiteral("Theirs")}));
        QVERIFY(metaOf[QStringLiteral("Mine")] == beforeRekey);
        QCOMPARE(metaOf[QStringLiteral("Theirs")].Groups.size(), 1);
        QVERIFY(metaOf[QStringLiteral("Theirs")].Groups[0].Uuid != meta.Groups[0].Uuid);
        QVERIFY(metaOf[QStringLiteral("Theirs")].VaultUuid != meta.VaultUuid);

        // Made strong again, the compatible backups take the vault's UUID.
        vault.Save(cont, meta, NewPw(), Stamp, TFileFormat::Compatible(), 2);
        vault.Rekey(cont, meta, NewPw(), Pw(), Stamp, format, 2);
        for (const QString &backup : BackupsOf(path)) {
            TCont copy;
            TVaultMeta metaCopy;
            QVERIFY2(LoadFile(copy, metaCopy, Pw(), backup), qPrintable(backup));
            QCOMPARE(metaCopy.VaultUuid, meta.VaultUuid);
        }

        // A compatible save stores none of it and leaves it as it is.
        const TVaultMeta beforeCompatible = meta;
        vault.Save(cont, meta, NewPw(), Stamp, TFileFormat::Compatible(), 2);
        QVERIFY(meta == beforeCompatible);
        QVERIFY(LoadFile(fromFile, metaFromFile, NewPw(), path));
        QVERIFY(metaFromFile == TVaultMeta());
    }

    // A session derives a strong file's key once: every save keeps the salt
    // and draws a new nonce, and the file opens with the password after each;
    // a change of password, or of the format, draws a new salt.
    void saveKeepsSalt_data()
    {
        QTest::addColumn<bool>("throughSession");
        QTest::newRow("vault file") << false;
        QTest::newRow("session") << true;
    }
    void saveKeepsSalt()
    {
        QFETCH(bool, throughSession);
        QTemporaryDir dir;
        const QString path = dir.filePath("salt.kvf");
        const TFileFormat format = TFileFormat::Strong(MinKdfParams);
        TCont cont = Named("Mine");
        SaveFile(cont, Pw(), path, Stamp, format);
        const TStrongHeader first = ReadStrongHeader(ReadBytes(path));

        TSession session;
        session.SetBackupCopies(2);
        TVaultFile vault;
        TCont loaded;
        if (throughSession) {
            QVERIFY(session.OpenFile(path, Pw()));
        } else {
            vault.Lock(path);
            QVERIFY(vault.Load(loaded, Pw()));
        }
        const auto save = [&](const QString &root) {
            if (throughSession) {
                session.Vault().SetGroupText(0, root, session.Cont().Group[0].Template);
                session.Save();
            } else {
                loaded.Group[0].Name = root;
                vault.Save(loaded, Pw(), Stamp, format, 2);
            }
        };
        QList<TStrongHeader> headers{first};
        for (const QString &root : {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}) {
            save(root);
            const TStrongHeader header = ReadStrongHeader(ReadBytes(path));
            QCOMPARE(header.Salt, first.Salt);
            QCOMPARE(header.Params, first.Params);
            for (const TStrongHeader &before : headers)
                QVERIFY(header.Nonce != before.Nonce);
            headers << header;
            QCOMPARE(Read(path).Group[0].Name, root);
            QVERIFY(!Opens(path, NewPw()));
        }
        // The backups the saves kept share the salt and open too.
        QCOMPARE(BackupsOf(path).size(), 2);
        for (const QString &backup : BackupsOf(path)) {
            QVERIFY2(Opens(backup, Pw()), qPrintable(backup));
            QCOMPARE(ReadStrongHeader(ReadBytes(backup)).Salt, first.Salt);
        }

        if (throughSession)
            session.Rekey(NewPw(), format);
        else
            vault.Rekey(loaded, Pw(), NewPw(), Stamp, format, 2);
        const TStrongHeader rekeyed = ReadStrongHeader(ReadBytes(path));
        QVERIFY(rekeyed.Salt != first.Salt);
        QVERIFY(Opens(path, NewPw()));
        QVERIFY(!Opens(path, Pw()));
        for (const QString &backup : BackupsOf(path))
            QVERIFY2(Opens(backup, NewPw()), qPrintable(backup));
        // The saves after it keep the new salt under the new password.
        if (throughSession) {
            session.Save();
        } else {
            vault.Save(loaded, NewPw(), Stamp, format, 2);
        }
        QCOMPARE(ReadStrongHeader(ReadBytes(path)).Salt, rekeyed.Salt);
        QVERIFY(Opens(path, NewPw()));

        // A save under another password than the key's (a caller's mistake)
        // is never written under the old key.
        if (!throughSession) {
            vault.Save(loaded, Pw(), Stamp, format, 2, true);
            QVERIFY(Opens(path, Pw()));
            QVERIFY(ReadStrongHeader(ReadBytes(path)).Salt != rekeyed.Salt);
        }
    }

    // A save does not undo a change made on disk by someone else, unless told
    // to write over it.
    void saveRefusesChangedFile()
    {
        const QString path = Path("refuse.kvf");
        TCont mine = Named("Mine");
        SaveFile(mine, Pw(), path, Stamp, Format);
        TVaultFile vault;
        vault.Lock(path);
        TCont cont;
        QVERIFY(vault.Load(cont, Pw()));

        TCont theirs = Named("Theirs");
        SaveFile(theirs, Pw(), path, Stamp, Format);
        cont.Group[0].Name = QStringLiteral("Mine, changed");
        try {
            vault.Save(cont, Pw(), Stamp, Format, 1);
            QFAIL("saved over a changed file");
        } catch (const TKestrovaError &e) {
            QVERIFY2(e.Text().contains(u"was changed by another program") && e.Text().contains(path),
                     qPrintable(e.Text()));
        }
        QCOMPARE(Read(path), theirs);

        vault.Save(cont, Pw(), Stamp, Format, 1, true);
        QCOMPARE(Read(path), cont);
        QCOMPARE(Read(BackupFilePath(path)), theirs);
        // What this vault wrote is its own: the next save goes ahead.
        QCOMPARE(vault.Check(), TDiskState::Unchanged);
        cont.Group[0].Name = QStringLiteral("Again");
        vault.Save(cont, Pw(), Stamp, Format, 1);
        QCOMPARE(Read(path), cont);
    }

    // A change of password that fails at a step of the write: before the
    // rename nothing changed, after it the file and the vault's state are the
    // new ones and only the reason is told.
    void rekeyFaultSteps_data() { AddFaultSteps(); }
    void rekeyFaultSteps()
    {
        QFETCH(int, step);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString path = dir.filePath("vault.kvf");
        TCont cont = Named("Mine");
        SaveFile(cont, Pw(), path, Stamp, Format);
        TVaultFile vault;
        vault.Lock(path);
        QVERIFY(vault.Load(cont, Pw()));
        const QByteArray before = ReadBytes(path);

        TRekeyResult result;
        try {
            const TFaultScope fault(TWriteFault{TWriteStep(step), EIO});
            result = vault.Rekey(cont, Pw(), NewPw(), Stamp, Format, 1);
            QVERIFY(replaced);
        } catch (const TKestrovaError &e) {
            QVERIFY2(!replaced, qPrintable(e.Text()));
            QVERIFY2(e.Text().contains(SystemErrorText(EIO)), qPrintable(e.Text()));
        }
        QCOMPARE(result.LastStepFailed, replaced ? SystemErrorText(EIO) : QString());
        QCOMPARE(Opens(path, NewPw()), replaced);
        QCOMPARE(Opens(path, Pw()), !replaced);
        if (!replaced)
            QCOMPARE(ReadBytes(path), before);
        // The backup of the old file went over to the new password too.
        QCOMPARE(result.BackupsLeft, QStringList());
        if (replaced)
            QVERIFY(Opens(BackupFilePath(path), NewPw()));
        // What stands on disk is what this vault knows: the next save goes on.
        QCOMPARE(vault.Check(), TDiskState::Unchanged);
    }

    // The session takes the password (and format) the file has after the
    // write, whichever step failed, so the next save keeps it; a new file that
    // stands is the open one.
    // The session's vault: an open gives every record an identity, and each
    // save is a revision of the one before it, stamped by this device.
    void sessionRevisions()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("revisions.kvf");
        TCont cont = Named("Mine");
        SaveFile(cont, Pw(), path, Stamp, TFileFormat::Strong(MinKdfParams));

        TSession session;
        session.SetDeviceId(77);
        session.SetHistoryLimits(2, 100);
        QVERIFY(session.OpenFile(path, Pw()));
        QCOMPARE(session.Vault().Meta().Groups.size(), session.Cont().Group.size());
        QVERIFY(!session.Vault().GroupMeta(0).Uuid.IsNull());
        const TUuid written = session.Vault().Meta().Revision.Id;
        QVERIFY(!written.IsNull());
        QCOMPARE(session.Vault().HistoryPerProfile(), 2);
        session.Save();
        const TRevision first = session.Vault().Meta().Revision;
        QVERIFY(!first.Id.IsNull());
        QCOMPARE(first.Parents, QList<TUuid>{written});
        session.Save();
        QCOMPARE(session.Vault().Meta().Revision.Parents, QList<TUuid>{first.Id});
        QCOMPARE(session.Vault().Meta().Devices.size(), 1);
        QCOMPARE(session.Vault().Meta().Devices[0].Id, uint64_t(77));
        // The limits stay with the session through a reload.
        QVERIFY(session.Reload());
        QCOMPARE(session.Vault().HistoryPerProfile(), 2);
        QCOMPARE(session.Vault().Clock().Device(), uint64_t(77));
    }

    // What the vault knows beyond the container survives a save and a new
    // open of a strong file: every identity, stamp, earlier version, bin
    // entry and tombstone, and the revisions chain on. A compatible file
    // keeps the container alone: its identities are made up at every open.
    void sessionKeepsMeta_data()
    {
        QTest::addColumn<bool>("strong");
        QTest::newRow("strong") << true;
        QTest::newRow("compatible") << false;
    }
    void sessionKeepsMeta()
    {
        QFETCH(bool, strong);
        QTemporaryDir dir;
        const QString path = dir.filePath("meta.kvf");
        const TFileFormat format = strong ? TFileFormat::Strong(MinKdfParams) : Format;
        TCont cont = Named("Mine");
        SaveFile(cont, Pw(), path, Stamp, format);

        TSession first;
        first.SetDeviceId(5);
        QVERIFY(first.OpenFile(path, Pw()));
        TVault &vault = first.Vault();
        for (const char *name : {"Kept", "Edited", "Binned", "Purged"}) {
            TProfileEdit made = vault.NewProfile(vault.NewProfileId(), 0, QString::fromLatin1(name));
            made.AppendField(vault.NewFieldId(), QStringLiteral("Password"), QStringLiteral("one"));
        }
        {
            TProfileEdit edit = vault.EditProfile(1);
            edit.SetField(edit.Fields().at(0), vault.NewFieldId(), QStringLiteral("Password"), QStringLiteral("two"),
                          edit.TakeRest(edit.Fields().at(0)));
        }
        vault.DeleteProfile(2);
        vault.DeleteProfile(3);
        const TUuid purged = vault.Meta().Bin.last().Record.Uuid;
        QVERIFY(vault.Purge(purged));
        first.Save();
        const TVaultMeta saved = first.Vault().Meta();
        QCOMPARE(saved.Profiles[1].History.size(), 1);
        QCOMPARE(saved.Bin.size(), 1);
        QCOMPARE(saved.Tombstones.size(), 1);
        first.CloseFile();

        TSession second;
        second.SetDeviceId(6);
        QVERIFY(second.OpenFile(path, Pw()));
        const TVaultMeta read = second.Vault().Meta();
        if (!strong) {
            QVERIFY(read.VaultUuid != saved.VaultUuid);
            QVERIFY(read.Profiles[0].Record.Uuid != saved.Profiles[0].Record.Uuid);
            QVERIFY(read.Bin.isEmpty() && read.Tombstones.isEmpty() && read.Profiles[1].History.isEmpty());
            return;
        }
        QCOMPARE(read, saved);
        // The next save names the one before as its parent, and the second
        // device joins the table.
        second.Save();
        QCOMPARE(second.Vault().Meta().Revision.Parents, QList<TUuid>{saved.Revision.Id});
        QCOMPARE(second.Vault().Meta().Devices.size(), 2);
        // An edit on the second device stamps after every stamp it read.
        TVault &again = second.Vault();
        again.EditProfile(0).SetNote(QStringLiteral("later"));
        QVERIFY(again.ProfileMeta(0).Record.Modified > saved.Profiles[1].Record.Modified);
        QCOMPARE(again.ProfileMeta(0).Record.Modified.Device, uint64_t(6));
    }

    // A strong file written without a vault's meta (kestrova-cli new, a
    // tool of the tests) stores identities made up once: two devices that
    // read it find the same root, so a merge of their copies sees one vault
    // with one root, not two.
    void identitiesOfAFileWrittenWithoutMeta()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("plain.kvf");
        TCont cont = Named("Root");
        SaveFile(cont, Pw(), path, Stamp, TFileFormat::Strong(MinKdfParams));
        TVaultMeta first;
        TVaultMeta second;
        TCont read;
        QVERIFY(LoadFile(read, first, Pw(), path));
        QVERIFY(LoadFile(read, second, Pw(), path));
        QCOMPARE(first.Groups.size(), 1);
        QVERIFY(!first.Groups[0].Uuid.IsNull());
        QVERIFY(first.Groups == second.Groups);
        QVERIFY(!first.VaultUuid.IsNull() && first.VaultUuid == second.VaultUuid);
    }

    void sessionFaultSteps_data() { AddFaultSteps(); }
    void sessionFaultSteps()
    {
        QFETCH(int, step);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString path = dir.filePath("vault.kvf");
        TCont cont = Named("Mine");
        SaveFile(cont, Pw(), path, Stamp, Format);

        TSession session;
        session.SetBackupCopies(1);
        QVERIFY(session.OpenFile(path, Pw()));
        QSignalSpy changed(&session, &TSession::fileChanged);
        const TFileFormat strong = TFileFormat::Strong(MinKdfParams);
        TRekeyResult result;
        try {
            const TFaultScope fault(TWriteFault{TWriteStep(step), EIO});
            result = session.Rekey(NewPw(), strong);
            QVERIFY(replaced);
        } catch (const TKestrovaError &e) {
            QVERIFY2(!replaced, qPrintable(e.Text()));
        }
        QCOMPARE(result.LastStepFailed, replaced ? SystemErrorText(EIO) : QString());
        QCOMPARE(session.CurrentPassword().ToString(), (replaced ? NewPw() : Pw()).ToString());
        QCOMPARE(session.CurrentFormat(), replaced ? strong : Format);
        QCOMPARE(changed.size(), replaced ? 1 : 0);
        session.Vault().SetGroupText(0, QStringLiteral("Saved later"), session.Cont().Group[0].Template);
        session.Save();
        TFileFormat onDisk;
        QVERIFY(LoadFile(cont, session.CurrentPassword(), path, &onDisk));
        QCOMPARE(cont.Group[0].Name, QStringLiteral("Saved later"));
        QCOMPARE(onDisk, session.CurrentFormat());

        // A new file written over one that stands (the save dialog asked).
        const QString other = dir.filePath("other.kvf");
        SaveFile(cont, Pw(), other, Stamp, Format);
        session.BeginNew(QStringLiteral("New"));
        QString lastStep;
        try {
            const TFaultScope fault(TWriteFault{TWriteStep(step), EIO});
            lastStep = session.Create(other, NewPw(), strong);
            QVERIFY(replaced);
        } catch (const TKestrovaError &e) {
            QVERIFY2(!replaced, qPrintable(e.Text()));
        }
        QCOMPARE(lastStep, replaced ? SystemErrorText(EIO) : QString());
        QCOMPARE(session.HasFile(), replaced);
        QCOMPARE(session.CurrentFile(), replaced ? other : QString());
        QCOMPARE(Opens(other, NewPw()), replaced);
        QCOMPARE(Opens(other, Pw()), !replaced);
    }

    // After a change of password no backup opens with the old one: each is
    // re-encrypted under the new password, in the format of the change, with
    // its own content. One under a password older still is named and left.
    void rekeyReencryptsBackups_data()
    {
        QTest::addColumn<TFileFormat>("before");
        QTest::addColumn<TFileFormat>("after");
        QTest::addColumn<int>("copies"); // the setting while the backups were made
        QTest::addColumn<bool>("older"); // one more backup under another password
        const TFileFormat compatible = TFileFormat::Compatible();
        const TFileFormat strong = TFileFormat::Strong(MinKdfParams);
        QTest::newRow("compatible, .bak") << compatible << compatible << 1 << false;
        QTest::newRow("compatible, folder") << compatible << compatible << 3 << false;
        QTest::newRow("strong, .bak") << strong << strong << 1 << false;
        QTest::newRow("strong, folder") << strong << strong << 3 << false;
        QTest::newRow("compatible to strong, folder") << compatible << strong << 3 << false;
        QTest::newRow("strong, older password left") << strong << strong << 3 << true;
        QTest::newRow("compatible, older copy left") << compatible << compatible << 1 << true;
    }
    void rekeyReencryptsBackups()
    {
        QFETCH(TFileFormat, before);
        QFETCH(TFileFormat, after);
        QFETCH(int, copies);
        QFETCH(bool, older);
        QTemporaryDir dir;
        const QString path = dir.filePath("vault.kvf");
        TCont cont = Named("0");
        // Both kinds of backup stand: the .bak of an earlier setting of 1, and
        // the folder of a setting of 3, or the other way round.
        SaveFile(cont, Pw(), path, Stamp, before);
        for (const int n : {1, 2, 3}) {
            cont.Group[0].Name = QString::number(n);
            SaveFile(cont, Pw(), path, Stamp, before, TWriteOptions{n == 1 ? 4 - copies : copies});
        }
        QString stale;
        if (older) {
            stale = BackupCopiesOf(path).constFirst();
            TCont old = Named("older");
            SaveFile(old, TSecret(QStringLiteral("older")), stale, Stamp, before);
        }
        QMap<QString, TCont> kept;
        for (const QString &backup : BackupsOf(path)) {
            TCont copy;
            if (LoadFile(copy, Pw(), backup))
                kept[backup] = copy;
        }
        QVERIFY(!kept.isEmpty());

        TVaultFile vault;
        vault.Lock(path);
        QVERIFY(vault.Load(cont, Pw()));
        const TRekeyResult result = vault.Rekey(cont, Pw(), NewPw(), Stamp, after, copies);
        QCOMPARE(result.LastStepFailed, QString());
        QCOMPARE(result.BackupsLeft, older ? QStringList{stale} : QStringList());

        // The copy of the file as it was before the change is one of them:
        // the .bak anew, or one more in the folder.
        const QStringList backups = BackupsOf(path);
        QCOMPARE(backups.size(), kept.size() + (older ? 1 : 0) + (copies > 1 ? 1 : 0));
        const QString newest = copies == 1 ? BackupFilePath(path) : BackupCopiesOf(path).constLast();
        for (const QString &backup : backups) {
            if (backup == stale) {
                QVERIFY(Opens(backup, TSecret(QStringLiteral("older"))));
                continue;
            }
            QVERIFY2(!Opens(backup, Pw()), qPrintable(backup));
            TCont copy;
            TFileFormat format;
            QVERIFY2(LoadFile(copy, NewPw(), backup, &format), qPrintable(backup));
            QCOMPARE(format, after);
            if (backup == newest)
                QCOMPARE(copy.Group[0].Name, QStringLiteral("3"));
            else
                QCOMPARE(copy, kept.value(backup));
        }
        QVERIFY(Opens(path, NewPw()));
    }

    // A link in the backup folder is no copy of the file: what it names is
    // not written, and the link is named as left.
    void rekeyLeavesLinkInBackups()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("vault.kvf");
        const QString elsewhere = dir.filePath("elsewhere.kvf");
        TCont cont = Named("Mine");
        SaveFile(cont, Pw(), path, Stamp, Format);
        SaveFile(cont, Pw(), elsewhere, Stamp, Format);
        const QByteArray before = ReadBytes(elsewhere);
        QVERIFY(QDir().mkpath(BackupFolderPath(path)));
        const QString link = BackupFolderPath(path) + QStringLiteral("/vault.2020-01-01T00-00-00.000Z.kvf");
        QVERIFY(QFile::link(elsewhere, link));

        TVaultFile vault;
        vault.Lock(path);
        QVERIFY(vault.Load(cont, Pw()));
        const TRekeyResult result = vault.Rekey(cont, Pw(), NewPw(), Stamp, Format, 1);
        QCOMPARE(result.BackupsLeft, QStringList{link});
        QCOMPARE(ReadBytes(elsewhere), before);
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(Opens(BackupFilePath(path), NewPw()));
    }

    // A save removes the temporary files that saves killed before the lock
    // was taken left behind, and none younger.
    void saveRemovesStaleTemporaries()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("vault.kvf");
        TCont cont = Named("A");
        SaveFile(cont, Pw(), path, Stamp, Format);
        const QString stale = path + ".tmp-Ab12Cd";
        WriteBytes(stale, "half a vault");
        SetMtime(stale, timespec{Mtime(path).tv_sec - 60, 0});

        TVaultFile vault;
        vault.Lock(path);
        const QString young = path + ".tmp-Yz98Xw";
        WriteBytes(young, "another writer's");
        SetMtime(young, timespec{Mtime(path).tv_sec + 3600, 0});
        QVERIFY(vault.Load(cont, Pw()));
        vault.Save(cont, Pw(), Stamp, Format, 0);
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(QFileInfo::exists(young));
    }
};

QTEST_GUILESS_MAIN(TstVaultFile)
#include "tst_vaultfile.moc"
