// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceChannel.h"

#include "core/base/RetryIo.h"

#include <QFile>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// "KESTROVA-START 1", then the path's length in bytes (u32, little-endian)
// and the path in UTF-8.
constexpr char Magic[] = "KESTROVA-START 1\n";
constexpr qsizetype MagicSize = sizeof(Magic) - 1;
constexpr qsizetype HeadSize = MagicSize + 4;
// How long a peer may take to send its few bytes.
constexpr int ReadTimeoutMs = 2000;
// The pause before accepting again after accepting failed.
constexpr int AcceptRetryMs = 1000;

// The socket's address; false for a path a Unix socket cannot have.
bool SocketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || name.size() >= qsizetype(sizeof(address.sun_path)) || name.contains('\0'))
        return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    return true;
}

// The peer's user, from the kernel: nobody else's start may steer the window,
// even if the folder's rights were loosened.
bool PeerIsThisUser(int fd)
{
    struct ucred cred = {};
    socklen_t size = sizeof(cred);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::getuid();
}

} // namespace

QByteArray EncodeStartMessage(const QString &file)
{
    const QByteArray path = file.toUtf8();
    QByteArray out(Magic, MagicSize);
    char length[4];
    qToLittleEndian<quint32>(static_cast<quint32>(path.size()), length);
    out.append(length, 4);
    out.append(path);
    return out;
}

bool DecodeStartMessage(const QByteArray &bytes, QString &file, bool &complete)
{
    complete = false;
    const qsizetype known = std::min(bytes.size(), MagicSize);
    if (bytes.left(known) != QByteArray(Magic, known))
        return false;
    if (bytes.size() < HeadSize)
        return true;
    const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + MagicSize);
    if (length > static_cast<quint32>(TInstanceChannel::MaxMessageBytes - HeadSize))
        return false;
    const qsizetype total = HeadSize + static_cast<qsizetype>(length);
    if (bytes.size() < total)
        return true;
    if (bytes.size() > total)
        return false;
    const QByteArray path = bytes.mid(HeadSize);
    file = QString::fromUtf8(path);
    // A path that is not valid UTF-8 (or holds a NUL) is no path we sent.
    if (file.toUtf8() != path || path.contains('\0'))
        return false;
    complete = true;
    return true;
}

// One accepted connection: read as it arrives, answered once the message is
// whole, hung up on at a bad message or when it takes too long.
class TInstanceChannel::TPeer : public QObject
{
public:
    TPeer(int fd, TInstanceChannel &channel)
        : QObject(&channel), m_fd(fd), m_channel(channel), m_notifier(fd, QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &TPeer::Read);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &TPeer::HangUp);
        m_timer.start(ReadTimeoutMs);
    }

    ~TPeer() override
    {
        m_notifier.setEnabled(false);
        ::close(m_fd);
    }

    TPeer(const TPeer &) = delete;
    TPeer &operator=(const TPeer &) = delete;

    void Read()
    {
        bool ended = false;
        char chunk[4096];
        while (m_buffer.size() <= MaxMessageBytes) {
            const auto room = std::min<qsizetype>(qsizetype(sizeof(chunk)), MaxMessageBytes + 1 - m_buffer.size());
            const ssize_t got = RetryIo::OnEintr([&] { return ::recv(m_fd, chunk, static_cast<size_t>(room), 0); });
            if (got > 0) {
                m_buffer.append(chunk, got);
                continue;
            }
            ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        QString file;
        bool complete = false;
        if (!DecodeStartMessage(m_buffer, file, complete) || m_buffer.size() > MaxMessageBytes) {
            HangUp();
            return;
        }
        if (!complete) {
            if (ended)
                HangUp();
            return;
        }
        // One byte back tells the second start that it was heard.
        (void)RetryIo::SendAll(m_fd, "1", 1, MSG_NOSIGNAL);
        HangUp();
        emit m_channel.startRequested(file);
    }

private:
    void HangUp()
    {
        m_notifier.setEnabled(false);
        m_timer.stop();
        ::shutdown(m_fd, SHUT_RDWR);
        deleteLater();
    }

    int m_fd;
    TInstanceChannel &m_channel;
    QSocketNotifier m_notifier;
    QTimer m_timer;
    QByteArray m_buffer;
};

TInstanceChannel::TInstanceChannel(const QString &socketPath, QObject *parent) : QObject(parent), m_path(socketPath)
{
}

TInstanceChannel::~TInstanceChannel()
{
    if (m_fd < 0)
        return;
    delete m_notifier;
    ::close(m_fd);
    QFile::remove(m_path);
}

bool TInstanceChannel::Listen()
{
    sockaddr_un address;
    if (m_fd >= 0 || !SocketAddress(m_path, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // A socket file that a killed instance left behind; the folder is private
    // and only the holder of the lock gets here.
    ::unlink(address.sun_path);
    const bool listening = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0 &&
                           ::chmod(address.sun_path, S_IRUSR | S_IWUSR) == 0 && ::listen(fd, 8) == 0;
    if (!listening) {
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(address.sun_path);
        }
        qWarning("Cannot listen on %s (%s); a second start will not reach this window.", qPrintable(m_path),
                 std::strerror(error));
        return false;
    }
    m_fd = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TInstanceChannel::Accept);
    return true;
}

void TInstanceChannel::Accept()
{
    for (;;) {
        const int fd =
            RetryIo::OnEintr([this] { return ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK); });
        if (fd < 0) {
            if (errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors or memory: the waiting peer is tried
                // again in a while, not at every turn of the event loop.
                m_notifier->setEnabled(false);
                QTimer::singleShot(AcceptRetryMs, m_notifier, [notifier = m_notifier] { notifier->setEnabled(true); });
            }
            return;
        }
        if (!PeerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        (new TPeer(fd, *this))->Read();
    }
}

bool TInstanceChannel::Send(const QString &socketPath, const QString &file, int timeoutMs)
{
    sockaddr_un address;
    if (!SocketAddress(socketPath, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const auto closeSocket = qScopeGuard([fd] { ::close(fd); });
    // Each step (connecting, sending, waiting for the answer) waits at most
    // timeoutMs; a zero timeval would wait for ever.
    timeoutMs = std::max(timeoutMs, 1);
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    if (::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout)) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
        return false;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0)
        return false;
    const QByteArray message = EncodeStartMessage(file);
    if (RetryIo::SendAll(fd, message.constData(), static_cast<size_t>(message.size()), MSG_NOSIGNAL) != 0)
        return false;
    char answer = 0;
    const ssize_t got = RetryIo::OnEintr([fd, &answer] { return ::recv(fd, &answer, 1, 0); });
    return got == 1 && answer == '1';
}
