// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InstanceChannel.h"
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QFile>
#include <QScopeGuard>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstring>
#include <future>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Started as "--hold-lock DIR" the test binary takes the lock in DIR, says
// "locked" and waits to be killed: a running or killed first instance.
int HoldLock(const char *dir)
{
    TSingleInstance instance{QString::fromLocal8Bit(dir)};
    // A failed lock ends the process without the "locked" line, so the parent's check of the
    // output fails instead of going on with no holder.
    if (!instance.TryLock())
        return 1;
    fputs("locked\n", stdout);
    // Standard output is a pipe here and therefore buffered; without the flush the parent would
    // wait in vain for the line.
    fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

} // namespace

// Tests the instance lock, its fallback folder, the start message and the channel between two
// starts. Qt Test runs each private slot as a test; a slot ending in _data fills the table for the
// slot it is named after, which then runs once per row and reads it with QFETCH.
class TestInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondInstanceInTheSameProcess();
    void lockOfAKilledProcessIsRecovered();
    void unopenableLockFileDoesNotStopTheProgram();
    void fallbackFolderIsPrivate_data();
    void fallbackFolderIsPrivate();
    void startMessage_data();
    void startMessage();
    void laterStartReachesTheRunningProgram_data();
    void laterStartReachesTheRunningProgram();
    void badPeersAreDropped_data();
    void badPeersAreDropped();
};

// Two objects in one process stand for two starts. The lock must therefore exclude a second holder
// inside the same process too, which POSIX record locks taken with fcntl, for instance, would not
// do.
void TestInstance::secondInstanceInTheSameProcess()
{
    QTemporaryDir dir;
    TSingleInstance first(dir.path());
    QVERIFY(first.TryLock());
    QVERIFY(first.TryLock()); // asking again keeps it
    TSingleInstance second(dir.path());
    QVERIFY(!second.TryLock());
    // The same path shows that the second was refused over the very same file.
    QCOMPARE(second.LockPath(), first.LockPath());
}

void TestInstance::lockOfAKilledProcessIsRecovered()
{
    QTemporaryDir dir;
    QProcess holder;
    // Runs this test binary again; main sees the option and goes to HoldLock instead of the tests.
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), dir.path()});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));

    TSingleInstance instance(dir.path());
    QVERIFY(!instance.TryLock());

    // On Unix this is SIGKILL: no destructor runs in the holder, so nothing there can tidy up the
    // lock.
    holder.kill();
    // Until the process has really ended it may still hold the lock, and the TryLock below could
    // fail by chance.
    QVERIFY(holder.waitForFinished(10000));
    // The killed process left its lock file behind; the next start takes it over.
    QVERIFY(QFile::exists(instance.LockPath()));
    QVERIFY(instance.TryLock());
    // TryLock also returns true when no lock can be had at all, so only a refused third instance
    // proves that the lock was really taken over.
    TSingleInstance third(dir.path());
    QVERIFY(!third.TryLock());
}

void TestInstance::unopenableLockFileDoesNotStopTheProgram()
{
    QTemporaryDir dir;
    // A folder that is not there: no lock can be taken, and none is held.
    TSingleInstance nowhere(dir.filePath(QStringLiteral("missing")));
    // The expected warning has to be announced before the call that prints it; the test also fails
    // if it never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot open the lock file .*missing")));
    QVERIFY(nowhere.TryLock());
    // A link put where the lock file goes is not followed.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), dir.filePath(QStringLiteral("kestrova.lock"))));
    TSingleInstance linked(dir.path());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot open the lock file ")));
    QVERIFY(linked.TryLock());
    // The link pointed to a name that does not exist. Had the open followed it and created the
    // file, it would now be here.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("elsewhere"))));
}

void TestInstance::fallbackFolderIsPrivate_data()
{
    // Empty means nothing is there, digits are the octal mode of an existing folder, and "link"
    // and "file" are made as such.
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
    // Both variables must be set before an instance without a folder argument is built below,
    // since they steer which folder it picks.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    // The guard also runs when a failed QVERIFY or the return for refused folders leaves the
    // function early, so later tests do not inherit this environment.
    auto restore = qScopeGuard([&] {
        qputenv("TMPDIR", oldTmp);
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    });

    const QString folder = tmp.filePath(QStringLiteral("kestrova-%1").arg(::getuid()));
    const QByteArray name = QFile::encodeName(folder);
    if (before == u"link") {
        const QString target = tmp.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkdir(target));
        // The target gets mode 0700, so the link itself is the only thing left to refuse.
        QVERIFY(
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(QFile::link(target, folder));
    } else if (before == u"file") {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (!before.isEmpty()) {
        QCOMPARE(::mkdir(name.constData(), 0700), 0);
        // The mode passed to mkdir is cut by the umask, where chmod sets it exactly: under umask
        // 022 a requested 0777 would become 0755. The text is read in base 8, so "0750" gives 488,
        // which is octal 0750.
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
    struct stat info = {};
    // lstat does not follow links, so a link to a folder would fail the S_ISDIR check that
    // follows.
    QCOMPARE(::lstat(name.constData(), &info), 0);
    QVERIFY(S_ISDIR(info.st_mode));
    QCOMPARE(info.st_mode & 0777, mode_t(0700));
    QVERIFY(instance.TryLock());
    // A refused second instance shows that the first holds a real lock and was not just let
    // through without one.
    TSingleInstance second;
    QVERIFY(!second.TryLock());
}

void TestInstance::startMessage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The two flags tell three cases apart: valid and complete is a whole message, valid but not
    // complete is a good beginning that needs more bytes, and not valid is refused.
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("file");

    const QString cyrillic = QStringLiteral("/home/u/Пароли и ключи/Мой.kvf");
    const QString odd = QStringLiteral("/tmp/a\nb\tc %1.kvf");
    QTest::newRow("a path") << EncodeStartMessage(QStringLiteral("/tmp/x.kvf")) << true << true << "/tmp/x.kvf";
    QTest::newRow("Cyrillic and spaces") << EncodeStartMessage(cyrillic) << true << true << cyrillic;
    QTest::newRow("line break and tab kept") << EncodeStartMessage(odd) << true << true << odd;
    QTest::newRow("no file: only to the front") << EncodeStartMessage(QString()) << true << true << "";
    QTest::newRow("the first bytes only") << EncodeStartMessage(QStringLiteral("/x")).left(5) << true << false << "";
    // "/x.kvf" takes six bytes in UTF-8, so chopping six leaves everything before the path and
    // nothing of it.
    QTest::newRow("the head only") << EncodeStartMessage(QStringLiteral("/x.kvf")).chopped(6) << true << false << "";
    QTest::newRow("path cut short") << EncodeStartMessage(QStringLiteral("/x.kvf")).chopped(1) << true << false << "";
    QTest::newRow("something else") << QByteArray("GET / HTTP/1.0\r\n\r\n") << false << false << "";
    QTest::newRow("bytes after the message") << EncodeStartMessage(QStringLiteral("/x")) + "junk" << false << false
                                             << "";
    QByteArray huge = EncodeStartMessage(QStringLiteral("/x"));
    huge[17] = char(0xff); // a length of about 4 GiB is refused before anything waits for it
    huge[18] = char(0xff);
    huge[19] = char(0xff);
    QTest::newRow("a length beyond the limit") << huge << false << false << "";
    QByteArray notUtf8 = EncodeStartMessage(QStringLiteral("/ab"));
    // 0xc3 opens a two-byte UTF-8 sequence, and as the last byte it lacks its second one.
    // Replacing a byte keeps the length right, so only the text is at fault.
    notUtf8[notUtf8.size() - 1] = char(0xc3);
    QTest::newRow("not UTF-8") << notUtf8 << false << false << "";
    QByteArray nul = EncodeStartMessage(QStringLiteral("/ab"));
    nul[nul.size() - 1] = '\0';
    QTest::newRow("a NUL in the path") << nul << false << false << "";
}

void TestInstance::startMessage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(bool, complete);
    QFETCH(QString, file);

    QString decoded;
    // Starts as true so that the decoder has to clear it itself for unfinished and refused
    // messages.
    bool whole = true;
    QCOMPARE(DecodeStartMessage(bytes, decoded, whole), valid);
    QCOMPARE(whole, complete);
    if (complete)
        QCOMPARE(decoded, file);
}

void TestInstance::laterStartReachesTheRunningProgram_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("staleSocket"); // a killed instance left its socket file

    QTest::newRow("a file") << QStringLiteral("/home/u/Пароли.kvf") << false;
    QTest::newRow("no file") << QString() << false;
    QTest::newRow("after a killed instance") << QStringLiteral("/v.kvf") << true;
}

void TestInstance::laterStartReachesTheRunningProgram()
{
    QFETCH(QString, file);
    QFETCH(bool, staleSocket);

    QTemporaryDir dir;
    TSingleInstance first(dir.path());
    QVERIFY(first.TryLock());
    // The socket lies in the lock's folder, so the folder checks of the fallback test cover it as
    // well.
    QCOMPARE(QFileInfo(first.SocketPath()).dir(), QFileInfo(first.LockPath()).dir());
    if (staleSocket) {
        QFile stale(first.SocketPath());
        // A plain file takes the place of the leftover socket; Listen has to succeed in spite of
        // it.
        QVERIFY(stale.open(QIODevice::WriteOnly));
    }
    // Nobody listens yet: the later start gives up at once.
    if (!staleSocket)
        QVERIFY(!TInstanceChannel::Send(first.SocketPath(), file, 1000));

    TInstanceChannel channel(first.SocketPath());
    QVERIFY(channel.Listen());
    // Masks out all but the group and other read and write bits, which must all be clear: 0600
    // passes, 0660 does not.
    QCOMPARE(QFileInfo(first.SocketPath()).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther |
                                                               QFileDevice::ReadGroup | QFileDevice::WriteGroup),
             QFileDevice::Permissions());
    QSignalSpy requested(&channel, &TInstanceChannel::startRequested);

    // The later start blocks on its socket: it runs beside this event loop.
    TSingleInstance second(dir.path());
    QVERIFY(!second.TryLock());
    // The async policy forces a thread of its own; a deferred call would not start before get()
    // and no request would ever arrive.
    auto sent = std::async(std::launch::async, [&] { return TInstanceChannel::Send(second.SocketPath(), file); });
    // QTRY_COMPARE keeps the event loop running while it waits, which lets the channel accept the
    // connection and read the message.
    QTRY_COMPARE(requested.size(), 1);
    QCOMPARE(requested.constFirst().constFirst().toString(), file);
    // Polls with a zero wait instead of calling get() straight away: get() would block the event
    // loop that the channel needs to finish with the sender.
    QTRY_VERIFY(sent.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
    QVERIFY(sent.get());
}

void TestInstance::badPeersAreDropped_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("something else") << QByteArray("hello\n");
    // Two bytes short, this is still a valid beginning, so the channel cannot refuse it at once
    // and has to give up waiting.
    QTest::newRow("a message that never ends") << EncodeStartMessage(QStringLiteral("/x.kvf")).chopped(2);
    // The path alone has MaxMessageBytes characters of one byte each, so with what the encoding
    // adds the message exceeds the limit.
    QTest::newRow("too long") << EncodeStartMessage(QString(TInstanceChannel::MaxMessageBytes, u'a'));
}

void TestInstance::badPeersAreDropped()
{
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    TSingleInstance first(dir.path());
    QVERIFY(first.TryLock());
    TInstanceChannel channel(first.SocketPath());
    QVERIFY(channel.Listen());
    QSignalSpy requested(&channel, &TInstanceChannel::startRequested);

    QLocalSocket peer;
    peer.connectToServer(first.SocketPath());
    QVERIFY(peer.waitForConnected(1000));
    peer.write(bytes);
    peer.flush();
    // The program hangs up, on a bad message at once, on an unfinished one
    // after its short wait, without a request and without an answer.
    QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(requested.size(), 0);
    QCOMPARE(peer.readAll(), QByteArray());

    // A well-formed start is still heard afterwards.
    auto sent = std::async(std::launch::async, [&] { return TInstanceChannel::Send(first.SocketPath(), QString()); });
    // The count was 0 after the bad peer, so this one request can only come from the good start.
    QTRY_COMPARE(requested.size(), 1);
    QTRY_VERIFY(sent.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
    QVERIFY(sent.get());
}

int main(int argc, char **argv)
{
    // Must be tested before qExec, which would take --hold-lock for an option of its own and
    // reject it.
    if (argc == 3 && std::strcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        return HoldLock(argv[2]);
    }
    QCoreApplication app(argc, argv);
    TestInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gui_instance.moc"
