// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenLockSense.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusInterface>

#include <unistd.h>

namespace {

const QString LogindService = QStringLiteral("org.freedesktop.login1");
const QString LogindManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString LogindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString LogindSession = QStringLiteral("org.freedesktop.login1.Session");

// The object path of this process's login session; empty when logind does not
// know one (a process started outside a session, a system without logind).
QString OwnSessionPath(const QDBusConnection &bus)
{
    QDBusInterface manager(LogindService, LogindManagerPath, LogindManager, bus);
    if (!manager.isValid())
        return QString();
    const QDBusReply<QDBusObjectPath> byPid =
        manager.call(QStringLiteral("GetSessionByPID"), static_cast<quint32>(::getpid()));
    if (byPid.isValid())
        return byPid.value().path();
    // A program started by the user's service manager is in no session of its
    // own; the environment still names the session it was started for.
    const QByteArray id = qgetenv("XDG_SESSION_ID");
    if (id.isEmpty())
        return QString();
    const QDBusReply<QDBusObjectPath> byId = manager.call(QStringLiteral("GetSession"), QString::fromUtf8(id));
    return byId.isValid() ? byId.value().path() : QString();
}

} // namespace

std::unique_ptr<TDBusScreenLock> TDBusScreenLock::Create()
{
    std::unique_ptr<TDBusScreenLock> sense(new TDBusScreenLock);
    const bool logind = sense->ListenToLogind();
    const bool saver = sense->ListenToScreenSavers();
    if (!logind && !saver)
        return nullptr;
    return sense;
}

bool TDBusScreenLock::ListenToLogind()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    const QString path = OwnSessionPath(bus);
    if (path.isEmpty())
        return false;
    return bus.connect(LogindService, path, LogindSession, QStringLiteral("Lock"), this, SLOT(SessionLocked()));
}

bool TDBusScreenLock::ListenToScreenSavers()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The freedesktop name is served at either path (KDE uses both); GNOME
    // keeps a name of its own. Listening costs nothing where nobody sends.
    const struct
    {
        const char *service;
        const char *path;
    } savers[] = {{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"},
                  {"org.freedesktop.ScreenSaver", "/ScreenSaver"},
                  {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"}};
    bool any = false;
    for (const auto &saver : savers) {
        const QString service = QString::fromLatin1(saver.service);
        any |= bus.connect(service, QString::fromLatin1(saver.path), service, QStringLiteral("ActiveChanged"), this,
                           SLOT(ScreenSaverActive(bool)));
    }
    return any;
}

void TDBusScreenLock::SessionLocked()
{
    emit locked();
}

void TDBusScreenLock::ScreenSaverActive(bool active)
{
    if (active)
        emit locked();
}
