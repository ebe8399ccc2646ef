// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's word of a locked screen over D-Bus. Needs a session bus (run
// under dbus-run-session); without one the test skips.

#include "gui/services/ScreenLockSense.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

// Checks that a screensaver's ActiveChanged(true) on the session bus makes the sense emit locked()
// once, and that ActiveChanged(false) makes it emit nothing. The rows vary the service name, the
// object path and the signal's argument. The test plays the screensaver itself, from a second bus
// connection that owns the service name, so the signal travels over the bus as it would from
// another program. The sense has to exist and be spied on before the signal is sent.
class TestScreenLock : public QObject
{
    Q_OBJECT

private slots:
    void screensaver_data();
    void screensaver();
};

void TestScreenLock::screensaver_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("locked");

    const QString freedesktop = QStringLiteral("org.freedesktop.ScreenSaver");
    const QString gnome = QStringLiteral("org.gnome.ScreenSaver");
    QTest::newRow("freedesktop, on") << freedesktop << "/org/freedesktop/ScreenSaver" << true << true;
    QTest::newRow("freedesktop at /ScreenSaver, on") << freedesktop << "/ScreenSaver" << true << true;
    QTest::newRow("freedesktop, off") << freedesktop << "/org/freedesktop/ScreenSaver" << false << false;
    QTest::newRow("GNOME, on") << gnome << "/org/gnome/ScreenSaver" << true << true;
    QTest::newRow("GNOME, off") << gnome << "/org/gnome/ScreenSaver" << false << false;
}

void TestScreenLock::screensaver()
{
    QFETCH(QString, service);
    QFETCH(QString, path);
    QFETCH(bool, active);
    QFETCH(bool, locked);

    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus");
    // The screensaver: a connection of its own that owns the service's name.
    const QString name = QStringLiteral("screensaver-") + QString::fromLatin1(QTest::currentDataTag());
    QDBusConnection saver = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    QVERIFY(saver.isConnected());
    QVERIFY(saver.registerService(service));

    std::unique_ptr<TDBusScreenLock> sense = TDBusScreenLock::Create();
    QVERIFY(sense);
    QSignalSpy spy(sense.get(), &TScreenLockSense::locked);
    QDBusMessage signal = QDBusMessage::createSignal(path, service, QStringLiteral("ActiveChanged"));
    signal << active;
    QVERIFY(saver.send(signal));
    if (locked) {
        QTRY_COMPARE(spy.count(), 1);
    } else {
        // A signal that must not come cannot be waited for, so the loop turns for a fixed 200 ms
        // before the count is checked.
        QTest::qWait(200);
        QCOMPARE(spy.count(), 0);
    }
    // Given back so that the next row can claim the same service name from its own connection.
    saver.unregisterService(service);
    QDBusConnection::disconnectFromBus(name);
}

QTEST_MAIN(TestScreenLock)
#include "tst_gui_screenlock.moc"
