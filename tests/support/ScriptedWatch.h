// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The activity watch under a scripted clock and a scripted desktop.

#include "gui/services/ActivityWatch.h"

#include <QPoint>

#include <algorithm>
#include <cstdint>
#include <optional>

// A desktop that reports device movement (as X11 does), driven by the test.
class TScriptedSense : public TPointerSense
{
public:
    explicit TScriptedSense(const QPoint &pointer) : m_pointer(pointer) {}

    void Arm() override { armed = true; }
    void Disarm() override { armed = false; }
    QPoint Position() override
    {
        ++roundTrips;
        return m_pointer;
    }

    // A pointing device sent an event: reported once while armed.
    void DeviceEvent()
    {
        if (armed) {
            armed = false;
            emit moved();
        }
    }

    bool armed = false;
    int roundTrips = 0;

private:
    const QPoint &m_pointer;
};

// Moves the scripted clock ms milliseconds on, firing the watch's timer each
// time its moment comes, as the event loop would. Returns how often it fired.
inline int RunClock(TActivityWatch &watch, int64_t &clock, int64_t ms)
{
    const int64_t end = clock + ms;
    int wakeUps = 0;
    while (const std::optional<int64_t> at = watch.WakeAt()) {
        if (*at > end)
            break;
        clock = std::max(clock, *at);
        ++wakeUps;
        watch.Expire();
    }
    clock = end;
    return wakeUps;
}
