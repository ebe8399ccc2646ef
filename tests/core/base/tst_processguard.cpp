// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/ProcessGuard.h"
#include "core/base/Secret.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdlib>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Forks a child in folder that allows itself a core of any size, guards
// itself when told, and aborts. Whether the system wrote a core for it.
bool ChildDumpsCore(const QString &folder, bool guarded)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_CORE, &unlimited);
        if (::chdir(QFile::encodeName(folder).constData()) != 0)
            ::_exit(2);
        if (guarded)
            GuardProcessSecrets();
        // The test library's crash handler would print a stack trace first.
        std::signal(SIGABRT, SIG_DFL);
        std::abort();
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WCOREDUMP(status);
}

} // namespace

class TstProcessGuard : public QObject
{
    Q_OBJECT

private slots:
    // A guarded process that crashes leaves no core, where the same crash
    // unguarded does.
    void crashLeavesNoCore()
    {
        QTemporaryDir dir;
        QVERIFY(!ChildDumpsCore(dir.path(), true));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("core")), QStringList());
        if (!ChildDumpsCore(dir.path(), false))
            QSKIP("this system writes no core for an unguarded crash either (see core_pattern)");
    }

    void settingsOfTheProcess()
    {
        // In a child, so that this test process keeps its own settings.
        const pid_t pid = ::fork();
        if (pid == 0) {
            const bool ok = GuardProcessSecrets();
            rlimit core = {};
            ::getrlimit(RLIMIT_CORE, &core);
            const bool limited = core.rlim_cur == 0 && core.rlim_max == 0;
            // The hard limit is down too: it cannot be raised again.
            const rlimit raise = {1024, 1024};
            const bool stays = ::setrlimit(RLIMIT_CORE, &raise) != 0;
            ::_exit(ok && limited && stays && ::prctl(PR_GET_DUMPABLE) == 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // The memory of keys and decrypted text is kept out of any core that is
    // written after all (MADV_DONTDUMP, "dd"), and out of swap where the lock
    // limit allows.
    void lockedBytesAreNotDumped()
    {
        TLockedBytes secret(4096);
        const QByteArrayList flags = MappingFlags(secret.Data());
        if (flags.isEmpty())
            QSKIP("/proc/self/smaps cannot be read here");
        QVERIFY2(flags.contains("dd"), flags.join(' ').constData());
    }
};

QTEST_GUILESS_MAIN(TstProcessGuard)
#include "tst_processguard.moc"
