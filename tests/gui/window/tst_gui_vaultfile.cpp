// SPDX-License-Identifier: GPL-3.0-or-later
// The window and the container file on disk: the writer's lock it holds while
// a container is open, a change made on disk by another program noticed before
// any save, and the backups its saves keep.

#include "core/base/FileBackups.h"
#include "core/model/Records.h"
#include "core/ops/GroupLookup.h"
#include "core/vaultfile/ContainerFile.h"
#include "core/vaultfile/ContainerLock.h"
#include "gui/window/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include "support/CliRun.h"
#include "support/ContainerFiles.h"
#include "support/WindowFixture.h"

namespace {

const QString Pw = QStringLiteral("alpha-pass1");
const QString OtherPw = QStringLiteral("bravo-pass2");
const QString Stamp = QStringLiteral("05.03.2024 07:08:09");

TCont Named(const QString &root)
{
    TCont cont;
    ClearCont(cont, root);
    cont.DateTime = Stamp;
    cont.Group.append(TGroup{2, 1, QStringLiteral("Work"), QString(), false});
    return cont;
}

// What the core reader finds in a file; an empty container when it does not open.
TCont OnDisk(const QString &path, const QString &password = Pw)
{
    TCont cont;
    return LoadFile(cont, TSecret(password), path) ? cont : TCont();
}

const QString ChangedText = QStringLiteral(
    "The file %1 was changed by another program after it was opened here.\n"
    "Reload it from disk (the changes made here since the last save are lost), save over it (the other program's "
    "changes are lost), or cancel the save?");
const QStringList ChangedButtons{"Reload", "Save over it", "Cancel"};

// The window with one vault open.
struct TVaultOnDisk : TWindowFixture
{
    QString vault = VaultPath();

    void Type(const QString &name, const QString &text)
    {
        auto *edit = Find<QLineEdit>(name);
        QVERIFY2(edit && edit->isVisible(), qPrintable(name));
        edit->setText(text);
    }
    void Open(const QString &path, const QString &password)
    {
        Activate(QStringLiteral("Item12"));
        platform.OpenFileNames.enqueue(path);
        Activate(QStringLiteral("SpeedButton8"));
        Type(QStringLiteral("Password"), password);
        Activate(QStringLiteral("SpeedButton14"));
    }
    // The vault written by the core with cont, then opened in the window.
    void OpenVault(TCont cont = Named(QStringLiteral("Mine")))
    {
        SaveFile(cont, TSecret(Pw), vault, Stamp, TFileFormat::Compatible());
        Open(vault, Pw);
        QCOMPARE(Session().CurrentFile(), vault);
    }
    // The moment that writes the vault: "save" (File → Save), "close" (the
    // closing save) or "rekey" (a change of password to newPassword).
    void WriteAt(const QString &moment, const QString &newPassword)
    {
        if (moment == u"save") {
            Activate(QStringLiteral("Item13"));
        } else if (moment == u"close") {
            form->close();
        } else {
            Activate(QStringLiteral("Item32"));
            Type(QStringLiteral("Password21"), newPassword);
            Type(QStringLiteral("Password22"), newPassword);
            Activate(QStringLiteral("SpeedButton19"));
        }
    }
    // A change made in the window and not yet saved.
    void ChangeHere(const QString &name)
    {
        Session().Vault().AppendGroup(TGroup{GetGroupId(Session().Cont()), RootGroupId, name, QString(), false});
    }
};

} // namespace

class TestGuiVaultFile : public QObject
{
    Q_OBJECT

private slots:
    // A strong file knows who each record is and when it changed, so the
    // question about a change on disk offers to merge first: nothing either
    // side made is lost, at a save, at the closing save and at a change of
    // password. The other answers stay as they were, one place later.
    void mergedWhenChangedOnDisk_data()
    {
        QTest::addColumn<QString>("moment"); // "save", "close" or "rekey"
        QTest::addColumn<int>("choice");     // 0 Merge, 1 Reload, 2 Save over it, 3 Cancel
        QTest::addColumn<bool>("hereKept");  // the file holds the group added here
        QTest::addColumn<bool>("thereKept"); // the file holds the profile added there

        QTest::newRow("save, merge") << "save" << 0 << true << true;
        QTest::newRow("close, merge") << "close" << 0 << true << true;
        QTest::newRow("rekey, merge") << "rekey" << 0 << true << true;
        QTest::newRow("save, reload") << "save" << 1 << false << true;
        QTest::newRow("save, save over") << "save" << 2 << true << false;
        QTest::newRow("save, cancel") << "save" << 3 << false << true;
    }
    void mergedWhenChangedOnDisk()
    {
        QFETCH(QString, moment);
        QFETCH(int, choice);
        QFETCH(bool, hereKept);
        QFETCH(bool, thereKept);
        TVaultOnDisk f;
        f.StartActive();
        TCont first = Named(QStringLiteral("Mine"));
        SaveFile(first, TSecret(Pw), f.vault, Stamp, TFileFormat::Strong(MinKdfParams));
        f.Open(f.vault, Pw);
        QCOMPARE(f.Session().CurrentFile(), f.vault);
        f.ChangeHere(QStringLiteral("Added here"));

        // Another device adds a profile to the same vault and its sync tool
        // puts the file in place.
        {
            TCont cont;
            TVaultMeta meta;
            QVERIFY(LoadFile(cont, meta, TSecret(Pw), f.vault));
            TVault there;
            there.Adopt(std::move(cont), std::move(meta));
            there.NewProfile(there.NewProfileId(), 0, QStringLiteral("Added there"));
            SaveVaultFile(there, TSecret(Pw), f.vault, Stamp);
        }

        f.platform.Choices.enqueue(choice);
        const QString newPw = QStringLiteral("kilo-pass3");
        f.WriteAt(moment, newPw);
        const QStringList buttons{"Merge", "Reload", "Save over it", "Cancel"};
        QCOMPARE(f.platform.ChoiceButtons, QList<QStringList>{buttons});
        QVERIFY2(f.platform.Errors.isEmpty(), qPrintable(f.platform.Errors.join(u'\n')));
        if (choice == 0)
            QVERIFY2(
                f.platform.Notices.contains("Changes from another device merged: 1; conflicts kept in history: 0."),
                qPrintable(f.platform.Notices.join(u'|')));

        const bool rekeyed = moment == u"rekey" && choice == 0;
        const TCont onDisk = OnDisk(f.vault, rekeyed ? newPw : Pw);
        const auto holds = [](const TCont &cont, const QString &name) {
            return std::any_of(cont.Group.cbegin(), cont.Group.cend(),
                               [&](const TGroup &g) { return g.Name == name; }) ||
                   std::any_of(cont.Account.cbegin(), cont.Account.cend(),
                               [&](const TAccount &a) { return a.Caption == name; });
        };
        QCOMPARE(holds(onDisk, QStringLiteral("Added here")), hereKept);
        QCOMPARE(holds(onDisk, QStringLiteral("Added there")), thereKept);
        if (moment != u"close" && choice == 0)
            QCOMPARE(f.Session().Cont(), onDisk);
    }

    // Another program (a sync tool, which takes no lock) rewrites the vault
    // while the window has it open. The next save, the closing save and a
    // change of password each ask first; the answer decides.
    void changedOnDisk_data()
    {
        QTest::addColumn<QString>("moment"); // "save", "close" or "rekey"
        QTest::addColumn<int>("choice");     // 0 Reload, 1 Save over it, 2 Cancel, -1 the box closed
        QTest::addColumn<QString>("file");   // what the file holds afterwards: "mine" or "theirs"
        QTest::addColumn<QString>("window"); // what the window holds: "mine" or "theirs"; "closed"

        QTest::newRow("save, reload") << "save" << 0 << "theirs"
                                      << "theirs";
        QTest::newRow("save, save over") << "save" << 1 << "mine"
                                         << "mine";
        QTest::newRow("save, cancel") << "save" << 2 << "theirs"
                                      << "mine";
        QTest::newRow("save, box closed") << "save" << -1 << "theirs"
                                          << "mine";
        QTest::newRow("close, reload") << "close" << 0 << "theirs"
                                       << "closed";
        QTest::newRow("close, save over") << "close" << 1 << "mine"
                                          << "closed";
        QTest::newRow("close, cancel") << "close" << 2 << "theirs"
                                       << "mine";
        QTest::newRow("close, box closed") << "close" << -1 << "theirs"
                                           << "mine";
        QTest::newRow("rekey, reload") << "rekey" << 0 << "theirs"
                                       << "theirs";
        QTest::newRow("rekey, save over") << "rekey" << 1 << "mine"
                                          << "mine";
        QTest::newRow("rekey, cancel") << "rekey" << 2 << "theirs"
                                       << "mine";
    }
    void changedOnDisk()
    {
        QFETCH(QString, moment);
        QFETCH(int, choice);
        QFETCH(QString, file);
        QFETCH(QString, window);
        TVaultOnDisk f;
        f.StartActive();
        f.OpenVault();
        f.ChangeHere(QStringLiteral("Added here"));
        const TCont mine = f.Session().Cont();
        TCont theirs = Named(QStringLiteral("Theirs"));
        SaveFile(theirs, TSecret(Pw), f.vault, Stamp, TFileFormat::Compatible());

        f.platform.Choices.enqueue(choice);
        const QString newPw = QStringLiteral("kilo-pass3");
        f.WriteAt(moment, newPw);

        QCOMPARE(f.platform.Questions, QStringList{ChangedText.arg(f.vault)});
        QCOMPARE(f.platform.ChoiceButtons, QList<QStringList>{ChangedButtons});
        QVERIFY2(f.platform.Errors.isEmpty(), qPrintable(f.platform.Errors.join(u'\n')));
        // A new password holds only where it was written.
        const bool rekeyed = moment == u"rekey" && file == u"mine";
        QCOMPARE(f.platform.Notices, rekeyed ? QStringList{"Password changed successfully."} : QStringList());
        const QString password = rekeyed ? newPw : Pw;
        QCOMPARE(OnDisk(f.vault, password), file == u"mine" ? mine : theirs);
        QCOMPARE(f.Session().CurrentPassword().ToString(), password);
        // Writing over it keeps what it held as the backup, under the
        // password the file has now.
        if (file == u"mine")
            QCOMPARE(OnDisk(BackupFilePath(f.vault), password), theirs);
        QCOMPARE(f.form->isVisible(), window != u"closed");
        if (window == u"closed")
            return;
        QCOMPARE(f.Session().Cont(), window == u"mine" ? mine : theirs);
        if (window == u"theirs")
            QCOMPARE(f.form->windowTitle(), QStringLiteral("Vault.kvf \u2013 Kestrova Password Manager"));

        // Once the window holds what the file holds, a save asks nothing; while
        // it does not, every save asks again.
        const bool asksAgain = file != window;
        f.platform.Choices.enqueue(1);
        f.Activate(QStringLiteral("Item13"));
        QCOMPARE(f.platform.Questions.size(), asksAgain ? 2 : 1);
        QCOMPARE(OnDisk(f.vault, password), f.Session().Cont());
    }

    // The other program gave the file a new password: this one no longer
    // opens it, so Reload says so and keeps the window's container; the file
    // stays a change on disk for the next save.
    void reloadAfterNewPassword()
    {
        TVaultOnDisk f;
        f.StartActive();
        f.OpenVault();
        f.ChangeHere(QStringLiteral("Added here"));
        const TCont mine = f.Session().Cont();
        TCont theirs = Named(QStringLiteral("Theirs"));
        SaveFile(theirs, TSecret(OtherPw), f.vault, Stamp, TFileFormat::Compatible());

        f.platform.Choices.enqueue(0);
        f.Activate(QStringLiteral("Item13"));
        QCOMPARE(f.platform.Notices, QStringList{"Incorrect password."});
        QCOMPARE(f.Session().Cont(), mine);
        QCOMPARE(OnDisk(f.vault, OtherPw), theirs);

        f.platform.Choices.enqueue(2);
        f.Activate(QStringLiteral("Item13"));
        QCOMPARE(f.platform.Questions.size(), 2);
        QCOMPARE(OnDisk(f.vault, OtherPw), theirs);
    }

    // A vault deleted or moved away under the window is written again only
    // when the user says so.
    void goneFromDisk_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("written");
        QTest::newRow("save again") << 0 << true;
        QTest::newRow("cancel") << 1 << false;
        QTest::newRow("box closed") << -1 << false;
    }
    void goneFromDisk()
    {
        QFETCH(int, choice);
        QFETCH(bool, written);
        TVaultOnDisk f;
        f.StartActive();
        f.OpenVault();
        f.ChangeHere(QStringLiteral("Added here"));
        QVERIFY(QFile::rename(f.vault, f.vault + ".moved"));

        f.platform.Choices.enqueue(choice);
        f.Activate(QStringLiteral("Item13"));
        QCOMPARE(f.platform.Questions,
                 QStringList{QStringLiteral("The file %1 was deleted or moved by another program after it was opened "
                                            "here.\nSave the container under this name again, or cancel the save?")
                                 .arg(f.vault)});
        QCOMPARE(f.platform.ChoiceButtons, (QList<QStringList>{{"Save again", "Cancel"}}));
        QCOMPARE(QFileInfo::exists(f.vault), written);
        if (written)
            QCOMPARE(OnDisk(f.vault), f.Session().Cont());
    }

    // While the window has a vault open, kestrova-cli cannot write it, though
    // it can read it; once the window closes, it can.
    void cliRefusedWhileOpen()
    {
        TVaultOnDisk f;
        f.StartActive();
        f.OpenVault();
        const QByteArray before = FileBytes(f.vault);
        QTemporaryDir config;
        const TEnv env{QStringLiteral("C.UTF-8"), config.path(), f.dir.path(), {}, {}};

        const TRun passwd =
            RunCli({QStringLiteral("passwd"), f.vault}, (Pw + "\nnew-pw-123\nnew-pw-123\n").toUtf8(), env);
        QCOMPARE(passwd.Status, 1);
        QCOMPARE(passwd.Err, QStringLiteral("The file %1 is in use by another program.\n").arg(f.vault).toUtf8());
        QCOMPARE(FileBytes(f.vault), before);
        const TRun list = RunCli({QStringLiteral("ls"), f.vault}, (Pw + "\n").toUtf8(), env);
        QCOMPARE(list.Status, 0);

        // The window's own save is not refused by its own lock.
        f.ChangeHere(QStringLiteral("Added here"));
        f.Activate(QStringLiteral("Item13"));
        QVERIFY(f.platform.Questions.isEmpty() && f.platform.Errors.isEmpty());
        const TCont saved = f.Session().Cont();
        f.form->close();
        QCOMPARE(OnDisk(f.vault), saved);

        const TRun after =
            RunCli({QStringLiteral("mkdir"), f.vault, QStringLiteral("Mine/New")}, (Pw + "\n").toUtf8(), env);
        QVERIFY2(after.Status == 0, after.Err.constData());
    }

    // A file another program holds the lock of does not open (a second window
    // in the future); the window's own file opens again, keeping its lock.
    void openRefusedWhileLocked()
    {
        TVaultOnDisk f;
        f.StartActive();
        f.OpenVault();
        const QString other = f.dir.filePath(QStringLiteral("Other.kvf"));
        TCont cont = Named(QStringLiteral("Other"));
        SaveFile(cont, TSecret(OtherPw), other, Stamp, TFileFormat::Compatible());
        TContainerLock holder;
        QCOMPARE(holder.Acquire(other), TContainerLock::TState::Held);

        const TCont mine = f.Session().Cont();
        f.Open(other, OtherPw);
        QCOMPARE(f.platform.Errors,
                 QStringList{QStringLiteral("The file %1 is in use by another program.").arg(other)});
        QCOMPARE(f.Session().CurrentFile(), f.vault);
        QCOMPARE(f.Session().Cont(), mine);

        f.Open(f.vault, Pw);
        QCOMPARE(f.platform.Errors.size(), 1);
        QCOMPARE(f.Session().CurrentFile(), f.vault);
        TContainerLock probe;
        QCOMPARE(probe.Acquire(f.vault), TContainerLock::TState::Busy);

        // Beginning a new container lets the file go.
        f.platform.Replies.enqueue(TScriptedPlatform::TReply::Yes);
        f.Activate(QStringLiteral("Item11"));
        QCOMPARE(probe.Acquire(f.vault), TContainerLock::TState::Held);
    }

    // Every save of the window keeps the copies the options page asks for.
    void windowKeepsBackups_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("bak");
        QTest::addColumn<int>("inFolder");
        QTest::newRow("default") << QByteArray() << true << 0;
        QTest::newRow("none") << QByteArray("[Setting]\n8=0\n") << false << 0;
        QTest::newRow("two") << QByteArray("[Setting]\n8=2\n") << false << 2;
    }
    void windowKeepsBackups()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, bak);
        QFETCH(int, inFolder);
        TVaultOnDisk f;
        f.StartActive(QString::fromUtf8(config));
        f.OpenVault();
        const TCont opened = f.Session().Cont();
        for (const char *name : {"First", "Second", "Third"}) {
            f.ChangeHere(QLatin1StringView(name));
            f.Activate(QStringLiteral("Item13"));
        }
        QCOMPARE(QFileInfo::exists(BackupFilePath(f.vault)), bak);
        QCOMPARE(BackupCopiesOf(f.vault).size(), inFolder);
        if (bak) {
            QCOMPARE(OnDisk(BackupFilePath(f.vault)).Group.size(), opened.Group.size() + 2);
        }
        if (inFolder > 0)
            QCOMPARE(OnDisk(BackupCopiesOf(f.vault).constFirst()).Group.size(), opened.Group.size() + 1);
    }
};

QTEST_MAIN(TestGuiVaultFile)
#include "tst_gui_vaultfile.moc"
