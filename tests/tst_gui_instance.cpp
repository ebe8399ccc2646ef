#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstring>

namespace {

// Started as "--hold-lock DIR" the test binary takes the lock in DIR, says
// "locked" and waits to be killed: a running or killed first instance.
int HoldLock(const char *dir)
{
    TSingleInstance instance{QString::fromLocal8Bit(dir)};
    if (!instance.TryLock())
        return 1;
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
};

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

void TestInstance::lockOfAKilledProcessIsRecovered()
{
    QTemporaryDir dir;
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), dir.path()});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));

    TSingleInstance instance(dir.path());
    QVERIFY(!instance.TryLock());

    holder.kill();
    QVERIFY(holder.waitForFinished(10000));
    // The killed process left its lock file behind; the next start takes it over.
    QVERIFY(QFile::exists(instance.LockPath()));
    QVERIFY(instance.TryLock());
    TSingleInstance third(dir.path());
    QVERIFY(!third.TryLock());
}

void TestInstance::unopenableLockFileDoesNotStopTheProgram()
{
    QTemporaryDir dir;
    // A folder that is not there: no lock can be taken, and none is held.
    TSingleInstance nowhere(dir.filePath(QStringLiteral("missing")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot open the lock file .*missing")));
    QVERIFY(nowhere.TryLock());
    // A link put where the lock file goes is not followed.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), dir.filePath(QStringLiteral("kestrova.lock"))));
    TSingleInstance linked(dir.path());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot open the lock file ")));
    QVERIFY(linked.TryLock());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("elsewhere"))));
}

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        return HoldLock(argv[2]);
    }
    QCoreApplication app(argc, argv);
    TestInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gui_instance.moc"
