// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/VaultMeta.h"

#include <cstdint>
#include <functional>

// The clock that stamps every change of a vault: a hybrid logical clock. A
// stamp is the wall time in milliseconds with a counter below it (TStamp), so
// it follows the wall clock while that runs forward, and every stamp it gives
// is strictly greater than every stamp it gave or saw before (Observe), also
// when the wall clock stands still or was set back: it then counts on from
// the newest stamp. Two devices that stamp in the same millisecond with the
// same counter are told apart by their device ids, the same way everywhere.
class THybridClock
{
public:
    // Milliseconds since 1970 UTC.
    using TWallClock = std::function<int64_t()>;

    // The system clock when wall is empty.
    explicit THybridClock(uint64_t device = 0, TWallClock wall = {});

    uint64_t Device() const { return m_device; }
    void SetDevice(uint64_t device) { m_device = device; }
    void SetWallClock(TWallClock wall);
    int64_t WallMillis() const { return m_wall(); }

    // A stamp greater than every one made or observed so far.
    TStamp Now();
    // Takes in a stamp made elsewhere (read from a file): later stamps of
    // this clock come after it.
    void Observe(const TStamp &stamp);
    // The newest time made or observed (0 for none).
    uint64_t Last() const { return m_last; }

private:
    uint64_t m_device = 0;
    TWallClock m_wall;
    uint64_t m_last = 0;
};
