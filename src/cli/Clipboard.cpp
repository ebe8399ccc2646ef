// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard.h"

#include "ClipboardX11.h"

#include "core/base/RetryIo.h"
#include "core/base/Secret.h"
#include "core/format/LegacyCipher.h"

#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <sodium.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The keeper's word that the clipboard is in its care.
constexpr char KeeperReady = 'k';
// The largest value a keeper takes: more than any field holds.
constexpr uint64_t MaxKeptValue = 64 * 1024 * 1024;

bool OnPath(const char *program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

void SleepSeconds(int seconds)
{
    timespec left{seconds, 0};
    RetryIo::OnEintr([&] { return ::nanosleep(&left, &left); });
}

bool ReadExactly(int fd, void *into, std::size_t size)
{
    return RetryIo::ReadFull(fd, into, size) == static_cast<ssize_t>(size);
}

bool WriteBytes(int fd, const void *bytes, std::size_t size)
{
    return RetryIo::WriteAll(fd, bytes, size) == 0;
}

// Tells the starter that the clipboard is in the keeper's care, then lets go
// of the pipes to it.
bool SayInCare()
{
    if (!WriteBytes(STDOUT_FILENO, &KeeperReady, 1))
        return false;
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    return true;
}

constexpr std::size_t DigestSize = crypto_generichash_BYTES;
constexpr std::size_t DigestKeySize = crypto_generichash_KEYBYTES;

// BLAKE2b of bytes under key: what the keeper compares, without the value.
void KeyedDigest(const unsigned char *key, const char *bytes, std::size_t size, unsigned char *digest)
{
    crypto_generichash(digest, DigestSize, reinterpret_cast<const unsigned char *>(bytes), size, key, DigestKeySize);
}

// Starts kestrova-cli anew as the keeper in mode, hands it payload and waits
// for its word that the clipboard is in its care. The new program holds
// nothing of this one's memory: no container, no master password.
bool StartKeeper(const char *mode, int seconds, const unsigned char *payload, std::size_t size)
{
    int in[2];
    int ready[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
    // Nothing of a caller's output is held open: a script reading it goes on.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Nor any other descriptor this process was given: a pipe a script reads
    // to its end, the --password-fd that carried the master password.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: the keeper outlives the terminal that ran us.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    QByteArray program = "kestrova-cli";
    QByteArray keeper = ClipboardKeeperArgument;
    QByteArray modeArg = mode;
    QByteArray secondsArg = QByteArray::number(seconds);
    char *args[] = {program.data(), keeper.data(), modeArg.data(), secondsArg.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(in[0]);
    ::close(ready[1]);
    bool inCare = false;
    if (spawned == 0) {
        const auto previous = ::signal(SIGPIPE, SIG_IGN);
        const bool handed = WriteBytes(in[1], payload, size);
        ::close(in[1]);
        ::signal(SIGPIPE, previous);
        char answer = 0;
        inCare = handed && ReadExactly(ready[0], &answer, 1) && answer == KeeperReady;
    } else {
        ::close(in[1]);
    }
    ::close(ready[0]);
    // The keeper is not waited for: it ends on its own, after this program.
    return inCare;
}

// The keeper of a Wayland copy: only the key and the hash of the value.
int KeepToolCopy(int seconds)
{
    const std::optional<TClipboardTool> tool = FindClipboardTool();
    TLockedBytes kept(DigestKeySize + DigestSize);
    if (!tool || tool->OwnX11 || !ReadExactly(STDIN_FILENO, kept.Data(), kept.Size()))
        return 1;
    if (!SayInCare())
        return 1;
    SleepSeconds(seconds);

    // Only our own value is taken away: a user who copied something else
    // meanwhile keeps it.
    QByteArray current;
    if (RunTool(tool->Paste, QByteArray(), &current) == 0) {
        TLockedBytes digest(DigestSize);
        KeyedDigest(kept.Data(), current.constData(), static_cast<std::size_t>(current.size()), digest.Data());
        WipeBytes(current);
        if (sodium_memcmp(digest.Data(), kept.Data() + DigestKeySize, DigestSize) == 0)
            RunTool(tool->Clear, QByteArray());
    }
    WipeBytes(current);
    return 0;
}

// The keeper of an X11 copy: the value, which it serves.
int KeepX11Copy(int seconds)
{
    uint64_t size = 0;
    if (!ReadExactly(STDIN_FILENO, &size, sizeof size) || size == 0 || size > MaxKeptValue)
        return 1;
    TLockedBytes value(static_cast<std::size_t>(size));
    if (!ReadExactly(STDIN_FILENO, value.Data(), value.Size()))
        return 1;
    return ServeX11Clipboard(value.Data(), value.Size(), seconds, SayInCare);
}

} // namespace

std::optional<TClipboardTool> FindClipboardTool()
{
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && OnPath("wl-copy") && OnPath("wl-paste"))
        return TClipboardTool{false, {"wl-copy"}, {"wl-paste", "--no-newline"}, {"wl-copy", "--clear"}};
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return TClipboardTool{true, {}, {}, {}};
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
    RetryIo::WriteAll(in[1], input.constData(), static_cast<size_t>(input.size()));
    ::close(in[1]);
    ::signal(SIGPIPE, previous);
    if (output) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = RetryIo::Read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            output->append(buffer, n);
        }
        ::close(out[0]);
    }
    int status = 0;
    if (RetryIo::OnEintr([&] { return ::waitpid(pid, &status, 0); }) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool CopyForAWhile(const TClipboardTool &tool, const QByteArray &value, int seconds)
{
    EnsureSodium();
    if (tool.OwnX11) {
        const uint64_t size = static_cast<uint64_t>(value.size());
        if (size == 0 || size > MaxKeptValue)
            return false;
        TLockedBytes payload(sizeof size + value.size());
        std::memcpy(payload.Data(), &size, sizeof size);
        std::memcpy(payload.Data() + sizeof size, value.constData(), value.size());
        return StartKeeper("x11", seconds, payload.Data(), payload.Size());
    }

    if (RunTool(tool.Copy, value) != 0)
        return false;
    TLockedBytes payload(DigestKeySize + DigestSize);
    randombytes_buf(payload.Data(), DigestKeySize);
    KeyedDigest(payload.Data(), value.constData(), static_cast<std::size_t>(value.size()),
                payload.Data() + DigestKeySize);
    if (!StartKeeper("tool", seconds, payload.Data(), payload.Size())) {
        // Nobody would take it off again: it does not stay.
        RunTool(tool.Clear, QByteArray());
        return false;
    }
    return true;
}

int RunClipboardKeeper(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const int seconds = std::atoi(argv[1]);
    if (seconds < 1)
        return 2;
    // The keeper keeps no folder in use.
    if (::chdir("/") != 0)
        return 1;
    try {
        EnsureSodium();
        if (std::strcmp(argv[0], "x11") == 0)
            return KeepX11Copy(seconds);
        if (std::strcmp(argv[0], "tool") == 0)
            return KeepToolCopy(seconds);
    } catch (...) {
        return 1;
    }
    return 2;
}
