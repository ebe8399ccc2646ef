// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/services/X11PointerSense.h"
#include "support/PrivateXvfb.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

xcb_connection_t *Connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t Root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

// The pointer moved by a device (XTest stands in for the mouse).
void DeviceMove(int x, int y)
{
    xcb_test_fake_input(Connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(), int16_t(x), int16_t(y), 0);
    xcb_flush(Connection());
}

// The pointer moved by a program: no device event.
void Warp(int x, int y)
{
    xcb_warp_pointer(Connection(), XCB_NONE, Root(), 0, 0, 0, 0, int16_t(x), int16_t(y));
    xcb_flush(Connection());
}

// Waits for the server to have handled everything sent so far, then gives
// the events it sent time to arrive.
void Settle()
{
    free(xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr));
    QTest::qWait(100);
}

} // namespace

// The pointer sense against a real X server.
class TestX11PointerSense : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void deviceMovementReportedOncePerArming();
    void disarmedStaysQuiet();

private:
    std::unique_ptr<TX11PointerSense> m_sense;
};

void TestX11PointerSense::initTestCase()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("no X server (Xvfb is not installed)");
}

void TestX11PointerSense::init()
{
    m_sense = TX11PointerSense::Create();
    QVERIFY2(m_sense, "the X server has XInput 2");
}

void TestX11PointerSense::cleanup()
{
    m_sense.reset();
}

void TestX11PointerSense::deviceMovementReportedOncePerArming()
{
    QSignalSpy moved(m_sense.get(), &TPointerSense::moved);
    DeviceMove(100, 100);
    Settle();
    QCOMPARE(moved.count(), 0); // not armed yet

    m_sense->Arm();
    DeviceMove(110, 100);
    QTRY_COMPARE(moved.count(), 1);
    QCOMPARE(m_sense->Position(), QPoint(110, 100));
    // A moving mouse sends many events: one report until armed again.
    DeviceMove(120, 105);
    DeviceMove(130, 110);
    Settle();
    QCOMPARE(moved.count(), 1);

    m_sense->Arm();
    DeviceMove(140, 110);
    QTRY_COMPARE(moved.count(), 2);
    QCOMPARE(m_sense->Position(), QPoint(140, 110));
}

void TestX11PointerSense::disarmedStaysQuiet()
{
    QSignalSpy moved(m_sense.get(), &TPointerSense::moved);
    m_sense->Arm();
    m_sense->Disarm();
    DeviceMove(200, 200);
    Settle();
    QCOMPARE(moved.count(), 0);
    // A pointer moved by a program makes no device event either.
    m_sense->Arm();
    Warp(250, 210);
    Settle();
    QCOMPARE(moved.count(), 0);
    QCOMPARE(m_sense->Position(), QPoint(250, 210));
}

int main(int argc, char **argv)
{
    TXvfb xvfb;
    if (xvfb.Display().empty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("DISPLAY", QByteArray::fromStdString(xvfb.Display()));
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    TestX11PointerSense test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gui_x11sense.moc"
