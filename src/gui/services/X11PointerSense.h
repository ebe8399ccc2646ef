// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActivityWatch.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <memory>

struct xcb_connection_t;

// The pointer on an X11 desktop. Device movement comes from XInput 2 raw
// motion events on the root window, which the server sends for every pointing
// device wherever the pointer is, also while another program grabs it.
// Positions come from QueryPointer. Nothing is polled: armed, the sense costs
// nothing until a device moves.
class TX11PointerSense : public TPointerSense, public QAbstractNativeEventFilter
{
public:
    // The sense of the running application, or null where the platform is not
    // X11 or the server has no XInput 2.
    static std::unique_ptr<TX11PointerSense> Create();
    ~TX11PointerSense() override;

    void Arm() override;
    void Disarm() override;
    QPoint Position() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    TX11PointerSense(xcb_connection_t *connection, uint32_t root, uint8_t xiOpcode);
    // Selects raw motion events on the root window, or nothing.
    void Select(bool rawMotion);

    xcb_connection_t *m_connection;
    uint32_t m_root;
    uint8_t m_xiOpcode;
    bool m_armed = false;
};
