// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QTimer;
class TPlatform;

// The window's copies of secrets: a value put on the clipboard as a secret
// leaves it ClearDelay ms later, unless the clipboard holds something else by
// then. One object serves every page and command that copies (the editor's
// rows, the list's copy of a login or password, a one-time password), so a
// second copy restarts the one clock and a lock takes whatever was copied last.
class TSecretClipboard : public QObject
{
    Q_OBJECT

public:
    static constexpr int ClearDelay = 20000;

    explicit TSecretClipboard(TPlatform &platform, QObject *parent = nullptr);

    // Puts value on the clipboard as a secret, to be taken off again
    // ClearDelay ms later; an empty value empties it and only stops the clock.
    void Copy(const QString &value);
    // Takes the value copied here off the clipboard if it is still there: a
    // clipboard that holds something else by now is the user's and stays.
    void ClearOwn();
    // The clock of the clearing (named "ClipboardTimer").
    QTimer *Timer() const { return m_timer; }

private:
    TPlatform &m_platform;
    QTimer *m_timer;
    QString m_copy; // the text put on the clipboard last
};
