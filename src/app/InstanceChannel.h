// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// The running program listens on a local socket beside its instance lock (a
// folder only this user may enter); a second start hands it the file it was
// given, or nothing, and ends. Only a peer of the same user is heard, and a
// message is read up to a fixed size and only for a short while.
class TInstanceChannel : public QObject
{
    Q_OBJECT

public:
    explicit TInstanceChannel(const QString &socketPath, QObject *parent = nullptr);

    // Listens, replacing a socket file that a killed instance left behind:
    // only the holder of the instance lock calls this.
    bool Listen();

    // The second start's side: true when the running program took the message.
    static bool Send(const QString &socketPath, const QString &file, int timeoutMs = 3000);

    // The longest message read; a longer one is dropped unread.
    static constexpr qsizetype MaxMessageBytes = 64 * 1024;

signals:
    // A second start asked for the window; file is the absolute path it was
    // given, or empty.
    void startRequested(const QString &file);

private:
    void Accept();
    void Read(QLocalSocket &socket, QByteArray &buffer);

    QString m_path;
    QLocalServer *m_server = nullptr;
};

// The message a second start sends, and its reading: false for bytes that
// are no such message (or its beginning); complete once the whole message is
// there, with file set.
QByteArray EncodeStartMessage(const QString &file);
bool DecodeStartMessage(const QByteArray &bytes, QString &file, bool &complete);
