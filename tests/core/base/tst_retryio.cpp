// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/RetryIo.h"

#include <QByteArray>
#include <QTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_interruptions = 0;

void CountInterruption(int)
{
    g_interruptions = g_interruptions + 1;
}

// SIGUSR1 caught without SA_RESTART, so that it breaks a blocking call with
// EINTR instead of restarting it; the previous action comes back at the end.
class TInterruptingSignal
{
public:
    TInterruptingSignal()
    {
        struct sigaction action = {};
        action.sa_handler = CountInterruption;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction(SIGUSR1, &action, &m_previous);
        g_interruptions = 0;
    }
    ~TInterruptingSignal() { ::sigaction(SIGUSR1, &m_previous, nullptr); }
    TInterruptingSignal(const TInterruptingSignal &) = delete;
    TInterruptingSignal &operator=(const TInterruptingSignal &) = delete;

private:
    struct sigaction m_previous = {};
};

struct TPipe
{
    int Read = -1;
    int Write = -1;
    TPipe()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            Read = fds[0];
            Write = fds[1];
        }
    }
    ~TPipe()
    {
        ::close(Read);
        ::close(Write);
    }
    TPipe(const TPipe &) = delete;
    TPipe &operator=(const TPipe &) = delete;
};

// Fills the pipe until a write would block; the bytes it took.
QByteArray FillPipe(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    QByteArray taken;
    const QByteArray chunk(4096, 'f');
    for (;;) {
        const ssize_t n = ::write(fd, chunk.constData(), static_cast<size_t>(chunk.size()));
        if (n <= 0)
            break;
        taken.append(chunk.constData(), n);
    }
    ::fcntl(fd, F_SETFL, flags);
    return taken;
}

// Everything in fd until its writer closes.
QByteArray Drain(int fd)
{
    QByteArray all;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return all;
        all.append(buffer, n);
    }
}

// Interrupts the calling thread with SIGUSR1 a few times while it is blocked,
// then runs finish() on its own thread, which lets the blocked call end.
template <typename Finish> std::thread InterruptThenFinish(Finish finish)
{
    const pthread_t blocked = ::pthread_self();
    return std::thread([blocked, finish] {
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            ::pthread_kill(blocked, SIGUSR1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        finish();
    });
}

enum class TCall { Read, ReadFull, WriteAll };

} // namespace

Q_DECLARE_METATYPE(TCall)

class TestRetryIo : public QObject
{
    Q_OBJECT

private slots:
    // A signal that breaks a blocking call does not end it: the call goes on
    // and returns what it would have returned without the signal.
    void signalDoesNotEndCall_data()
    {
        QTest::addColumn<TCall>("call");
        QTest::newRow("read waits for the first byte") << TCall::Read;
        QTest::newRow("full read waits for the rest") << TCall::ReadFull;
        QTest::newRow("write waits for room in a full pipe") << TCall::WriteAll;
    }
    void signalDoesNotEndCall()
    {
        QFETCH(TCall, call);
        const TInterruptingSignal signal;
        TPipe pipe;
        QVERIFY(pipe.Read >= 0);
        const QByteArray payload = "the bytes that come after the signal";

        if (call == TCall::WriteAll) {
            const QByteArray filled = FillPipe(pipe.Write);
            QByteArray received;
            std::thread reader = InterruptThenFinish([&] { received = Drain(pipe.Read); });
            const int error = RetryIo::WriteAll(pipe.Write, payload.constData(), static_cast<size_t>(payload.size()));
            ::close(pipe.Write);
            pipe.Write = -1;
            reader.join();
            QCOMPARE(error, 0);
            QCOMPARE(received, filled + payload);
        } else {
            // The full read gets its first half at once and blocks for the rest.
            const qsizetype early = call == TCall::ReadFull ? payload.size() / 2 : 0;
            QCOMPARE(::write(pipe.Write, payload.constData(), static_cast<size_t>(early)), ssize_t(early));
            std::thread writer = InterruptThenFinish([&] {
                // What it wrote shows in what the call read, checked below.
                [[maybe_unused]] const ssize_t rest =
                    ::write(pipe.Write, payload.constData() + early, static_cast<size_t>(payload.size() - early));
            });
            QByteArray got(payload.size(), '\0');
            const ssize_t n = call == TCall::Read
                                  ? RetryIo::Read(pipe.Read, got.data(), static_cast<size_t>(got.size()))
                                  : RetryIo::ReadFull(pipe.Read, got.data(), static_cast<size_t>(got.size()));
            writer.join();
            QCOMPARE(n, ssize_t(payload.size()));
            QCOMPARE(got, payload);
        }
        // The call was really interrupted, not merely slow.
        QVERIFY(g_interruptions > 0);
    }

    // A full read that meets the end early returns what came; a write into a
    // pipe nobody reads returns the errno, not a count.
    void endsAndFailures()
    {
        TPipe pipe;
        QVERIFY(pipe.Read >= 0);
        QCOMPARE(::write(pipe.Write, "abc", 3), ssize_t(3));
        ::close(pipe.Write);
        pipe.Write = -1;
        char got[8] = {};
        QCOMPARE(RetryIo::ReadFull(pipe.Read, got, sizeof got), ssize_t(3));
        QCOMPARE(QByteArray(got, 3), QByteArray("abc"));

        TPipe unread;
        ::close(unread.Read);
        unread.Read = -1;
        const auto previous = ::signal(SIGPIPE, SIG_IGN);
        const int error = RetryIo::WriteAll(unread.Write, "x", 1);
        ::signal(SIGPIPE, previous);
        QCOMPARE(error, EPIPE);
    }
};

QTEST_GUILESS_MAIN(TestRetryIo)
#include "tst_retryio.moc"
