// SPDX-License-Identifier: GPL-3.0-or-later
// Locking the open container: by the menu, after the idle time and when the
// desktop locks the screen; what a lock leaves in memory and on the screens,
// and the way back in.

#include "core/model/Records.h"
#include "core/session/Session.h"
#include "gui/kit/GroupTreeWidget.h"
#include "gui/pages/list/ListPage.h"
#include "gui/pages/open/OpenFilePage.h"
#include "gui/services/ActivityWatch.h"
#include "gui/services/ScreenLockSense.h"
#include "gui/window/MainForm.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "support/ReadOnlyFolder.h"
#include "support/ScriptedWatch.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

namespace {

using TReply = TScriptedPlatform::TReply;

// A screen lock the test announces.
class TScriptedScreenLock : public TScreenLockSense
{
public:
    void Lock() { emit locked(); }
};

// Root, "Mail" below it with one profile, "Bank" below the root with another.
TCont SampleCont()
{
    TCont cont;
    ClearCont(cont, QStringLiteral("All groups"));
    cont.Group.append(TGroup{2, RootGroupId, QStringLiteral("Mail"), QString(), false});
    cont.Group.append(TGroup{3, RootGroupId, QStringLiteral("Bank"), QString(), false});
    cont.Account.append(TAccount{1, 2, QStringLiteral("Post"), QStringLiteral("note of post")});
    cont.Account.append(TAccount{2, 3, QStringLiteral("Savings"), QString()});
    cont.AccountData.append(TAccountData{1, 1, QStringLiteral("Password"), QStringLiteral("s3cret")});
    cont.AccountData.append(TAccountData{2, 2, QStringLiteral("PIN"), QStringLiteral("1234")});
    return cont;
}

void SelectGroup(TWindowFixture &f, int32_t groupId)
{
    TGroupTree *tree = f.ListPage()->TreeView1;
    QTreeWidgetItem *node = tree->GetNodeBySelIndex(groupId);
    QVERIFY(node);
    tree->setCurrentItem(node);
    QCOMPARE(f.Session().CurGroupId(), groupId);
}

} // namespace

class TestGuiLock : public QObject
{
    Q_OBJECT

private slots:
    void triggers_data();
    void triggers();
    void lockWipesAndReopensInTheGroup();
    void failedSaveKeepsTheContainer();
    void typingInTheEditorKeepsItOpen();
};

void TestGuiLock::triggers_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("quit");

    const QString lockAfterOne = QStringLiteral("[Setting]\n4=1\n4_1=1\n4_2=1\n");
    const QString closeAfterOne = QStringLiteral("[Setting]\n4=1\n4_1=1\n4_2=0\n");
    const QString watchOff = QStringLiteral("[Setting]\n4=0\n4_1=1\n4_2=1\n");
    QTest::newRow("menu, close chosen") << closeAfterOne << "menu" << true << false;
    QTest::newRow("Ctrl+L") << closeAfterOne << "Ctrl+L" << true << false;
    QTest::newRow("idle, lock chosen") << lockAfterOne << "idle" << true << false;
    QTest::newRow("idle, close chosen") << closeAfterOne << "idle" << false << true;
    QTest::newRow("idle, watch off") << watchOff << "idle" << false << false;
    QTest::newRow("screen locked, lock chosen") << lockAfterOne << "screen" << true << false;
    QTest::newRow("screen locked, close chosen") << closeAfterOne << "screen" << false << false;
    QTest::newRow("screen locked, watch off") << watchOff << "screen" << false << false;
}

void TestGuiLock::triggers()
{
    QFETCH(QString, config);
    QFETCH(QString, trigger);
    QFETCH(bool, locked);
    QFETCH(bool, quit);

    TWindowFixture f;
    TScriptedScreenLock screen;
    f.platform.ScreenLock = &screen;
    TMainForm &form = f.StartActive(config);
    f.LoadCont(f.WriteVault(SampleCont()));
    QVERIFY(f.Session().HasFile());

    if (trigger == u"menu") {
        f.Activate(QStringLiteral("LockMenuItem"));
    } else if (trigger == u"Ctrl+L") {
        QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    } else if (trigger == u"idle") {
        RunClock(*form.Watch(), f.platform.Monotonic, 61'000);
    } else {
        screen.Lock();
    }
    QCOMPARE(!f.Session().HasFile(), locked);
    QCOMPARE(f.platform.QuitRequests > 0, quit);
    QCOMPARE(f.Page(), locked ? QStringLiteral("OpenFile") : QStringLiteral("List"));
    QVERIFY(f.platform.Errors.isEmpty());
    if (trigger == u"idle" && locked) {
        // Nothing open: the next idle time passes without a lock or an end.
        RunClock(*form.Watch(), f.platform.Monotonic, 200'000);
        QCOMPARE(f.platform.QuitRequests, 0);
        QCOMPARE(f.Page(), QStringLiteral("OpenFile"));
    }
}

void TestGuiLock::lockWipesAndReopensInTheGroup()
{
    TWindowFixture f;
    TMainForm &form = f.StartActive(QStringLiteral("[Setting]\n4=1\n4_1=1\n4_2=1\n"));
    f.LoadCont(f.WriteVault(SampleCont()));
    // A find in the values: the list keeps folded copies of them.
    f.ListPage()->FindValues->setChecked(true);
    f.TypeInto(QStringLiteral("FindEdit"), QStringLiteral("a"));
    QVERIFY(f.ListPage()->HoldsFoldedValues());
    f.ListPage()->ClearFind();
    SelectGroup(f, 3);
    // A change not saved yet: the lock saves it as closing would.
    f.Session().Vault().EditProfile(1).SetNote(QStringLiteral("changed before the lock"));
    form.Item22Click();
    auto *name = f.Find<QLineEdit>(QStringLiteral("EditText0"));
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("Savings"));

    f.Activate(QStringLiteral("LockMenuItem"));

    // Nothing of the container or its password is left in the session.
    TSession &session = f.Session();
    QVERIFY(session.CurrentPassword().IsEmpty());
    QVERIFY(session.CurrentFile().isEmpty());
    QVERIFY(session.Cont().Account.isEmpty());
    QVERIFY(session.Cont().AccountData.isEmpty());
    QCOMPARE(session.Cont().Group.size(), 1);
    // Nor on the screens: the trees hold the empty root, the list and the
    // editor no profile.
    QCOMPARE(f.ListPage()->TreeView1->topLevelItemCount(), 1);
    QCOMPARE(f.ListPage()->TreeView1->topLevelItem(0)->childCount(), 0);
    QVERIFY(!f.ListPage()->HoldsFoldedValues());
    QVERIFY(name->text().isEmpty());
    for (const char *item : {"LockMenuItem", "ImportMenuItem", "ExportDataMenuItem", "Item13", "Item14"})
        QVERIFY2(!f.Find<QAction>(QLatin1StringView(item))->isVisible(), item);
    // The open screen offers the same file, the focus in the password.
    QCOMPARE(f.Page(), QStringLiteral("OpenFile"));
    QCOMPARE(f.OpenFilePage()->PendingFile(), f.VaultPath());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.OpenFilePage()->Password));
    QCOMPARE(f.ReadVault().Account[1].Note, QStringLiteral("changed before the lock"));

    // A wrong password keeps it locked.
    f.TypeInto(QStringLiteral("Password"), QStringLiteral("wrong"));
    f.Activate(QStringLiteral("SpeedButton14"));
    QVERIFY(!session.HasFile());

    f.OpenFilePage()->Password->clear();
    f.TypeInto(QStringLiteral("Password"), TWindowFixture::VaultPassword);
    f.Activate(QStringLiteral("SpeedButton14"));
    QVERIFY(session.HasFile());
    QCOMPARE(f.Page(), QStringLiteral("List"));
    QCOMPARE(session.CurGroupId(), 3);
    QCOMPARE(f.Title(), QStringLiteral("Bank"));
    QCOMPARE(session.CurAccountId(), 2);
    QVERIFY(f.Find<QAction>(QStringLiteral("LockMenuItem"))->isVisible());
}

void TestGuiLock::failedSaveKeepsTheContainer()
{
    TWindowFixture f;
    f.StartActive(QStringLiteral("[Setting]\n4=1\n4_1=1\n4_2=1\n"));
    f.LoadCont(f.WriteVault(SampleCont()));
    f.Session().Vault().EditProfile(0).SetNote(QStringLiteral("not saved"));
    const TCont before = f.Session().Cont();
    TReadOnlyFolder readOnly(f.dir.path());
    if (!readOnly.Available())
        QSKIP("the folder cannot be made read-only here");

    RunClock(*f.form->Watch(), f.platform.Monotonic, 61'000);

    QCOMPARE(f.platform.Errors.size(), 1);
    QVERIFY(f.Session().HasFile());
    QCOMPARE(f.Session().Cont(), before);
    QCOMPARE(f.Page(), QStringLiteral("List"));
    QCOMPARE(f.platform.QuitRequests, 0);
    // The idle time starts anew: the error is not repeated every second.
    RunClock(*f.form->Watch(), f.platform.Monotonic, 30'000);
    QCOMPARE(f.platform.Errors.size(), 1);
}

void TestGuiLock::typingInTheEditorKeepsItOpen()
{
    // A user typing a profile into the editor is not idle: neither the lock
    // nor the end of the program takes the input away.
    TWindowFixture f;
    TMainForm &form = f.StartActive(QStringLiteral("[Setting]\n4=1\n4_1=1\n4_2=1\n"));
    f.LoadCont(f.WriteVault(SampleCont()));
    form.Item22Click();
    auto *name = f.Find<QLineEdit>(QStringLiteral("EditText0"));
    name->clear();
    for (int second = 0; second < 180; second += 20) {
        RunClock(*form.Watch(), f.platform.Monotonic, 20'000);
        TypeText(name, QStringLiteral("a"));
    }
    QVERIFY(f.Session().HasFile());
    QCOMPARE(name->text(), QStringLiteral("aaaaaaaaa"));
    QCOMPARE(f.platform.QuitRequests, 0);
}

QTEST_MAIN(TestGuiLock)
#include "tst_gui_lock.moc"
