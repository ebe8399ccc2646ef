// SPDX-License-Identifier: GPL-3.0-or-later
#include "HybridClock.h"

#include <QDateTime>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

int64_t SystemMillis()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The largest wall time a stamp holds: 48 bits of milliseconds.
constexpr int64_t MaxMillis = (int64_t(1) << (64 - TStamp::CounterBits)) - 1;

} // namespace

THybridClock::THybridClock(uint64_t device, TWallClock wall) : m_device(device)
{
    SetWallClock(std::move(wall));
}

void THybridClock::SetWallClock(TWallClock wall)
{
    m_wall = wall ? std::move(wall) : TWallClock(SystemMillis);
}

TStamp THybridClock::Now()
{
    const int64_t millis = std::clamp<int64_t>(m_wall(), 0, MaxMillis);
    const uint64_t wall = static_cast<uint64_t>(millis) << TStamp::CounterBits;
    // A wall clock ahead of every stamp starts a new millisecond with counter
    // 0; one that stands still or went back counts on from the newest stamp
    // (a counter that runs over moves into the next millisecond).
    // A hostile file may hold the largest stamp there is: the clock stays on it.
    if (wall > m_last)
        m_last = wall;
    else if (m_last != UINT64_MAX)
        ++m_last;
    return TStamp{m_last, m_device};
}

void THybridClock::Observe(const TStamp &stamp)
{
    m_last = std::max(m_last, stamp.Time);
}
