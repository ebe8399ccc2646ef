// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceChannel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// "KESTROVA-START 1", then the path's length in bytes (u32, little-endian)
// and the path in UTF-8.
constexpr char Magic[] = "KESTROVA-START 1\n";
constexpr qsizetype MagicSize = sizeof(Magic) - 1;
constexpr qsizetype HeadSize = MagicSize + 4;
// How long a peer may take to send its few bytes.
constexpr int ReadTimeoutMs = 2000;

// The peer's user, from the kernel: nobody else's start may steer the window,
// even if the folder's rights were loosened.
bool PeerIsThisUser(const QLocalSocket &socket)
{
    struct ucred cred = {};
    socklen_t size = sizeof(cred);
    const auto fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::getuid();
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

TInstanceChannel::TInstanceChannel(const QString &socketPath, QObject *parent) : QObject(parent), m_path(socketPath)
{
}

bool TInstanceChannel::Listen()
{
    if (m_path.isEmpty())
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_path);
    if (!m_server->listen(m_path)) {
        qWarning("Cannot listen on %s (%s); a second start will not reach this window.", qPrintable(m_path),
                 qPrintable(m_server->errorString()));
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &TInstanceChannel::Accept);
    return true;
}

void TInstanceChannel::Accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        auto *timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, &QLocalSocket::abort);
        timer->start(ReadTimeoutMs);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] { Read(*socket, *buffer); });
        Read(*socket, *buffer);
    }
}

void TInstanceChannel::Read(QLocalSocket &socket, QByteArray &buffer)
{
    buffer += socket.read(MaxMessageBytes + 1 - buffer.size());
    QString file;
    bool complete = false;
    if (!DecodeStartMessage(buffer, file, complete) || buffer.size() > MaxMessageBytes) {
        socket.abort();
        return;
    }
    if (!complete)
        return;
    // One byte back tells the second start that it was heard.
    socket.write("1", 1);
    socket.flush();
    socket.disconnectFromServer();
    emit startRequested(file);
}

bool TInstanceChannel::Send(const QString &socketPath, const QString &file, int timeoutMs)
{
    if (socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(EncodeStartMessage(file));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.read(1) == "1";
}
