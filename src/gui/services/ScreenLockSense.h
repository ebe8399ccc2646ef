// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

// Tells when the desktop locks the user's screen. The window locks the open
// container then, when the user asked for locking.
class TScreenLockSense : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // The screen was locked, or the screensaver came on.
    void locked();
};

// Listens on D-Bus: logind's Lock signal for the login session of this
// process (system bus), and ActiveChanged(true) of the desktop's screensaver
// (org.freedesktop.ScreenSaver and org.gnome.ScreenSaver, session bus).
// Whatever bus or service is missing is left out without a word; with neither
// bus there is nothing to listen to and Create gives null.
class TDBusScreenLock : public TScreenLockSense
{
    Q_OBJECT

public:
    static std::unique_ptr<TDBusScreenLock> Create();

private slots:
    void SessionLocked();
    void ScreenSaverActive(bool active);

private:
    TDBusScreenLock() = default;
    bool ListenToLogind();
    bool ListenToScreenSavers();
};
