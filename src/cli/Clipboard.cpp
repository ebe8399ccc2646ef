// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard.h"

#include "storage/LegacyCipher.h"

#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

bool OnPath(const char *program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

bool WriteAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

void SleepSeconds(int seconds)
{
    timespec left{seconds, 0};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// Only our own value is taken away: a user who copied something else
// meanwhile keeps it.
void ClearIfStillOurs(const TClipboardTool &tool, const QByteArray &value, int seconds)
{
    SleepSeconds(seconds);
    QByteArray current;
    if (RunTool(tool.Paste, QByteArray(), &current) == 0 && current == value)
        RunTool(tool.Clear, QByteArray());
    WipeBytes(current);
}

} // namespace

std::optional<TClipboardTool> FindClipboardTool()
{
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && OnPath("wl-copy") && OnPath("wl-paste"))
        return TClipboardTool{{"wl-copy"}, {"wl-paste", "--no-newline"}, {"wl-copy", "--clear"}};
    if (qEnvironmentVariableIsSet("DISPLAY") && OnPath("xclip")) {
        return TClipboardTool{{"xclip", "-selection", "clipboard", "-in"},
                              {"xclip", "-selection", "clipboard", "-out"},
                              {"xclip", "-selection", "clipboard", "-in"}};
    }
    return std::nullopt;
}

int RunTool(const QList<QByteArray> &argv, const QByteArray &input, QByteArray *output)
{
    int in[2];
    int out[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0)
        return -1;
    if (output && ::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return -1;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    // A tool that stays behind to serve the selection (xclip, wl-copy) must
    // not hold our standard output or error open: a caller reading them
    // would wait for it.
    if (output)
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char *> args;
    for (const QByteArray &arg : argv)
        args.push_back(const_cast<char *>(arg.constData()));
    args.push_back(nullptr);

    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    if (output)
        ::close(out[1]);
    if (spawned != 0) {
        ::close(in[1]);
        if (output)
            ::close(out[0]);
        return -1;
    }

    // A tool that exits without reading gives a broken pipe, not a signal.
    const auto previous = ::signal(SIGPIPE, SIG_IGN);
    WriteAll(in[1], input);
    ::close(in[1]);
    ::signal(SIGPIPE, previous);
    if (output) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            output->append(buffer, n);
        }
        ::close(out[0]);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool CopyForAWhile(const TClipboardTool &tool, const QByteArray &value, int seconds)
{
    if (RunTool(tool.Copy, value) != 0)
        return false;

    // The child is detached from the session and from our output, so a
    // script that ran us goes on at once; the clipboard is cleared behind it.
    const pid_t pid = ::fork();
    if (pid > 0)
        return true;
    if (pid < 0) {
        // No child: the wait happens here instead.
        ClearIfStillOurs(tool, value, seconds);
        return true;
    }
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        if (null > STDERR_FILENO)
            ::close(null);
    }
    ClearIfStillOurs(tool, value, seconds);
    ::_exit(0);
}
