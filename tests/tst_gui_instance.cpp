// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Started as "--hold-lock DIR" the test binary takes the lock in DIR, says
// "locked" and waits to be killed: a running or killed first instance.
int HoldLock(const char *dir)
{
    // The lock belongs to this object, and the loop below never returns, so only the end of the
    // process gives it up. Being killed runs no destructor, which is the case the parent test
    // wants to see.
    TSingleInstance instance{QString::fromLocal8Bit(dir)};
    if (!instance.TryLock())
        return 1;
    // The parent waits for this text as proof that the lock is taken. Output to a pipe is
    // buffered, so without the flush it would stay in this process and the parent's wait would run
    // out.
    fputs("locked\n", stdout);
    fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

} // namespace

class TestInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondInstanceInTheSameProcess();
    void lockOfAKilledProcessIsRecovered();
    void unopenableLockFileDoesNotStopTheProgram();
    void fallbackFolderIsPrivate_data();
    void fallbackFolderIsPrivate();
};

// Two objects compete for one folder although they share a process, so the process id alone must
// not make the second attempt succeed.
void TestInstance::secondInstanceInTheSameProcess()
{
    QTemporaryDir dir;
    TSingleInstance first(dir.path());
    QVERIFY(first.TryLock());
    QVERIFY(first.TryLock()); // asking again keeps it
    TSingleInstance second(dir.path());
    QVERIFY(!second.TryLock());
    QCOMPARE(second.LockPath(), first.LockPath());
}

// Runs this same binary as a second process that holds the lock, then kills it. One object asks
// before and after the kill, so a refused TryLock must leave it able to try again.
void TestInstance::lockOfAKilledProcessIsRecovered()
{
    QTemporaryDir dir;
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), dir.path()});
    // Waiting for output instead of for the start matters: a started process may not have taken
    // the lock yet.
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));

    TSingleInstance instance(dir.path());
    QVERIFY(!instance.TryLock());

    holder.kill();
    // kill() only sends the signal. The lock may still be held until the process has ended, so the
    // next attempt has to wait for that.
    QVERIFY(holder.waitForFinished(10000));
    // The killed process left its lock file behind; the next start takes it over.
    QVERIFY(QFile::exists(instance.LockPath()));
    QVERIFY(instance.TryLock());
    // TryLock also returns true when no lock can be taken at all, so only a refused third instance
    // proves that the recovered lock is really held.
    TSingleInstance third(dir.path());
    QVERIFY(!third.TryLock());
}

void TestInstance::unopenableLockFileDoesNotStopTheProgram()
{
    QTemporaryDir dir;
    // A folder that is not there: no lock can be taken, and none is held.
    TSingleInstance nowhere(dir.filePath(QStringLiteral("missing")));
    // The expected warning is registered before the call that prints it; if it does not come, the
    // test fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot open the lock file .*missing")));
    QVERIFY(nowhere.TryLock());
    // A link put where the lock file goes is not followed.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), dir.filePath(QStringLiteral("kestrova.lock"))));
    TSingleInstance linked(dir.path());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot open the lock file ")));
    QVERIFY(linked.TryLock());
    // The link points to a file that does not exist. Opening the lock file through the link would
    // have created that file, so its absence shows the link was not followed.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("elsewhere"))));
}

void TestInstance::fallbackFolderIsPrivate_data()
{
    // Empty means nothing is there, digits are the octal mode of a folder to make, and "link" and
    // "file" choose the other two setups.
    QTest::addColumn<QString>("before"); // what stands where the folder goes
    QTest::addColumn<bool>("used");

    QTest::newRow("missing: created") << "" << true;
    QTest::newRow("own private folder") << "0700" << true;
    QTest::newRow("open to others") << "0777" << false;
    QTest::newRow("readable by the group") << "0750" << false;
    QTest::newRow("a link to a private folder") << "link" << false;
    QTest::newRow("a file") << "file" << false;
}

void TestInstance::fallbackFolderIsPrivate()
{
    QFETCH(QString, before);
    QFETCH(bool, used);

    // The temporary folder stands in for /tmp: no runtime folder is set.
    QTemporaryDir tmp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    // A failed check returns from the function early. The guard writes the saved values on that
    // way out too, before the temporary folder is removed.
    auto restore = qScopeGuard([&] {
        qputenv("TMPDIR", oldTmp);
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    });

    const QString folder = tmp.filePath(QStringLiteral("kestrova-%1").arg(::getuid()));
    const QByteArray name = QFile::encodeName(folder);
    if (before == u"link") {
        const QString target = tmp.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkdir(target));
        QVERIFY(
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(QFile::link(target, folder));
    } else if (before == u"file") {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (!before.isEmpty()) {
        QCOMPARE(::mkdir(name.constData(), 0700), 0);
        // The umask can take bits away from the mode given to mkdir, so chmod sets it exactly:
        // "0777" is read in base 8 and really opens the folder to others.
        QCOMPARE(::chmod(name.constData(), before.toUInt(nullptr, 8)), 0);
    }

    if (!used)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not a private folder")));
    TSingleInstance instance;
    if (!used) {
        QVERIFY(instance.LockPath().isEmpty());
        // Such a folder cannot keep the program from starting.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No private folder")));
        QVERIFY(instance.TryLock());
        return;
    }
    QCOMPARE(instance.LockPath(), folder + QStringLiteral("/kestrova.lock"));
    // lstat does not follow links, so the check below accepts only a real folder and not a link to
    // one.
    struct stat info = {};
    QCOMPARE(::lstat(name.constData(), &info), 0);
    QVERIFY(S_ISDIR(info.st_mode));
    // The mask drops the file type bits. In the "missing" row this proves that the folder was
    // created with mode 0700.
    QCOMPARE(info.st_mode & 0777, mode_t(0700));
    QVERIFY(instance.TryLock());
    TSingleInstance second;
    QVERIFY(!second.TryLock());
}

int main(int argc, char **argv)
{
    // This has to come before the test run, which would take "--hold-lock" for an option of its
    // own.
    if (argc == 3 && std::strcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        return HoldLock(argv[2]);
    }
    QCoreApplication app(argc, argv);
    TestInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gui_instance.moc"
