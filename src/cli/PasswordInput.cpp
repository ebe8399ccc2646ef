// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordInput.h"

#include "core/base/Errors.h"
#include "core/base/RetryIo.h"
#include "core/format/LegacyCipher.h"

#include <QByteArray>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <termios.h>
#include <unistd.h>

namespace {

// The text before the system's reason when a password cannot be read.
QString g_readErrorText;

// The terminal state to put back if a signal ends the program while echo is
// off. Only async-signal-safe calls touch these from the handler.
termios g_savedTerminal{};
volatile sig_atomic_t g_echoIsOff = 0;
volatile sig_atomic_t g_terminalFd = STDIN_FILENO;

constexpr std::array<int, 4> RestoringSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void RestoreTerminalAndDie(int sig)
{
    if (g_echoIsOff)
        tcsetattr(g_terminalFd, TCSANOW, &g_savedTerminal);
    signal(sig, SIG_DFL);
    raise(sig);
}

// Turns echo off on the terminal fd for its lifetime. Interrupts still work:
// the handler restores the terminal before the default action ends the program.
class TEchoOff
{
public:
    explicit TEchoOff(int fd) : m_fd(fd)
    {
        if (tcgetattr(fd, &g_savedTerminal) != 0)
            return;
        g_terminalFd = fd;
        struct sigaction action = {};
        action.sa_handler = RestoreTerminalAndDie;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < RestoringSignals.size(); ++i)
            sigaction(RestoringSignals[i], &action, &m_previous[i]);
        termios quiet = g_savedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        g_echoIsOff = 1;
        if (tcsetattr(fd, TCSAFLUSH, &quiet) != 0)
            g_echoIsOff = 0;
        m_active = true;
    }

    ~TEchoOff()
    {
        if (!m_active)
            return;
        if (g_echoIsOff)
            tcsetattr(m_fd, TCSANOW, &g_savedTerminal);
        g_echoIsOff = 0;
        for (std::size_t i = 0; i < RestoringSignals.size(); ++i)
            sigaction(RestoringSignals[i], &m_previous[i], nullptr);
    }

    TEchoOff(const TEchoOff &) = delete;
    TEchoOff &operator=(const TEchoOff &) = delete;

private:
    int m_fd;
    bool m_active = false;
    std::array<struct sigaction, RestoringSignals.size()> m_previous{};
};

void WriteToStderr(const QByteArray &bytes)
{
    // A prompt that cannot be shown does not stop the input.
    (void)RetryIo::WriteAll(STDERR_FILENO, bytes.constData(), static_cast<size_t>(bytes.size()));
}

// One byte at a time straight from the descriptor: no stdio buffer keeps a
// copy of the password, and nothing beyond the line is consumed. The buffer
// grows by hand so that no reallocation leaves an unwiped copy behind.
QByteArray ReadLine(int fd)
{
    QByteArray line;
    line.reserve(128);
    for (;;) {
        char c = 0;
        const ssize_t n = RetryIo::Read(fd, &c, 1);
        if (n < 0) {
            const int error = errno;
            WipeBytes(line);
            throw TKestrovaError(
                QStringLiteral("%1: %2").arg(g_readErrorText, QString::fromLocal8Bit(strerror(error))));
        }
        if (n == 0 || c == '\n')
            break;
        if (line.size() == line.capacity()) {
            QByteArray bigger;
            bigger.reserve(line.capacity() * 2);
            bigger.append(line);
            WipeBytes(line);
            line.swap(bigger);
        }
        line.append(c);
        c = 0;
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

TPasswordReader::TPasswordReader(int fd, bool quiet, QString readErrorText)
    : m_fd(fd), m_quiet(quiet), m_readErrorText(std::move(readErrorText))
{
}

TSecret TPasswordReader::Read(const QString &prompt) const
{
    g_readErrorText = m_readErrorText;
    QByteArray line;
    if (isatty(m_fd)) {
        TEchoOff echoOff(m_fd);
        if (!m_quiet)
            WriteToStderr(prompt.toUtf8());
        try {
            line = ReadLine(m_fd);
        } catch (...) {
            if (!m_quiet)
                WriteToStderr("\n");
            throw;
        }
        // The Enter key was not echoed either.
        if (!m_quiet)
            WriteToStderr("\n");
    } else {
        line = ReadLine(m_fd);
    }
    // Through a QString, so that a byte that is no UTF-8 reads as U+FFFD just
    // as the window would never have passed it on.
    QString text = QString::fromUtf8(line);
    WipeBytes(line);
    TSecret secret(text);
    WipeString(text);
    return secret;
}

QString ReadRest(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = RetryIo::Read(fd, buffer, sizeof buffer);
        if (n < 0) {
            const int error = errno;
            throw TKestrovaError(QString::fromLocal8Bit(strerror(error)));
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    return QString::fromUtf8(bytes);
}
