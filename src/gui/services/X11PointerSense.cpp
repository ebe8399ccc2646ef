// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11PointerSense.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xinput.h>

namespace {

// An XInput 2 event mask of one 32-bit unit for all master devices.
struct TMask
{
    xcb_input_event_mask_t head;
    uint32_t bits;
};

TMask RawMotionMask(bool on)
{
    TMask mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = on ? XCB_INPUT_XI_EVENT_MASK_RAW_MOTION : 0;
    return mask;
}

} // namespace

std::unique_ptr<TX11PointerSense> TX11PointerSense::Create()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    const xcb_query_extension_reply_t *xinput = xcb_get_extension_data(connection, &xcb_input_id);
    if (!xinput || !xinput->present)
        return nullptr;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return nullptr;
    // Qt has announced its XInput 2 version on this connection; a server or a
    // Qt without XInput 2 refuses the selection, and the caller samples instead.
    TMask none = RawMotionMask(false);
    if (xcb_generic_error_t *error = xcb_request_check(
            connection, xcb_input_xi_select_events_checked(connection, screen->root, 1, &none.head))) {
        std::free(error);
        return nullptr;
    }
    return std::unique_ptr<TX11PointerSense>(new TX11PointerSense(connection, screen->root, xinput->major_opcode));
}

TX11PointerSense::TX11PointerSense(xcb_connection_t *connection, uint32_t root, uint8_t xiOpcode)
    : m_connection(connection), m_root(root), m_xiOpcode(xiOpcode)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TX11PointerSense::~TX11PointerSense()
{
    // The connection may already be closed: the selection ends with it.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

void TX11PointerSense::Select(bool rawMotion)
{
    TMask mask = RawMotionMask(rawMotion);
    xcb_input_xi_select_events(m_connection, m_root, 1, &mask.head);
    xcb_flush(m_connection);
}

void TX11PointerSense::Arm()
{
    if (m_armed)
        return;
    m_armed = true;
    Select(true);
}

void TX11PointerSense::Disarm()
{
    if (!m_armed)
        return;
    m_armed = false;
    Select(false);
}

bool TX11PointerSense::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
    (void)result;
    if (!m_armed || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
        return false;
    const auto *generic = static_cast<const xcb_ge_generic_event_t *>(message);
    if (generic->extension != m_xiOpcode || generic->event_type != XCB_INPUT_RAW_MOTION)
        return false;
    // One report per arming: a moving mouse sends hundreds of events a second.
    // Events the server sent before it took the deselection arrive disarmed.
    Disarm();
    emit moved();
    // Qt selects no raw events of its own; let it see the event all the same.
    return false;
}

QPoint TX11PointerSense::Position()
{
    xcb_query_pointer_reply_t *reply =
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr);
    if (!reply)
        return QPoint();
    const QPoint pos(reply->root_x, reply->root_y);
    std::free(reply);
    return pos;
}
