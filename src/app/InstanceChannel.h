// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

// The running program listens on a Unix socket beside its instance lock (a
// folder only this user may enter); a second start hands it the file it was
// given, or nothing, and ends. Only a peer of the same user is heard, and a
// message is read up to a fixed size and only for a short while. Plain
// sockets with the event loop's notifiers: the program loads no network
// library for them.
class TInstanceChannel : public QObject
{
    Q_OBJECT

public:
    explicit TInstanceChannel(const QString &socketPath, QObject *parent = nullptr);
    // Closes the socket and removes its file.
    ~TInstanceChannel() override;
    TInstanceChannel(const TInstanceChannel &) = delete;
    TInstanceChannel &operator=(const TInstanceChannel &) = delete;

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
    class TPeer;
    void Accept();

    QString m_path;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};

// The message a second start sends, and its reading: false for bytes that
// are no such message (or its beginning); complete once the whole message is
// there, with file set.
QByteArray EncodeStartMessage(const QString &file);
bool DecodeStartMessage(const QByteArray &bytes, QString &file, bool &complete);
