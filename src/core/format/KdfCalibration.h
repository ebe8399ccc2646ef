// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/format/StrongFormat.h"

#include <cstdint>
#include <functional>

// The cost of the key derivation of a new key, fitted to the machine that
// makes it. The memory and the lanes are chosen (the memory is what every
// unlock holds at once, so it stays put); the time is spent in passes: as many
// as make one derivation take about KdfTargetSeconds here, never fewer than
// the floor's and never more than MaxPasses.
struct TKdfRange
{
    TKdfParams Floor;
    uint32_t MaxPasses = 0; // a value at or below Floor.OpsLimit fixes the cost

    // The dearest cost the range allows.
    TKdfParams Ceiling() const;
    // A range of one cost: nothing to measure.
    static TKdfRange Fixed(const TKdfParams &params) { return TKdfRange{params, params.OpsLimit}; }

    friend bool operator==(const TKdfRange &, const TKdfRange &) = default;
};

// About half a second of wall time per derivation.
inline constexpr double KdfTargetSeconds = 0.5;
// The passes of a new vault's key: 3 to 10 over 256 MiB.
inline constexpr uint32_t NewVaultMaxPasses = 10;

// The seconds of wall time one derivation at params takes.
using TKdfTimer = std::function<double(const TKdfParams &params)>;

// NewVaultKdfParams as the floor, up to NewVaultMaxPasses.
TKdfRange NewVaultKdfRange();

// The range of a new key for a file whose key has the cost current: never
// below it, so a new password never makes a file cheaper to guess. The
// lanes are the range's.
TKdfRange RaisedTo(const TKdfRange &range, const TKdfParams &current);

// The cost within range for about target seconds of one derivation, from
// one derivation at the floor that timer measures (none for a fixed range):
// the floor's passes scaled by target over that time, rounded, within the
// floor's passes and the ceiling's, and within MaxKdfWork. A time that is not
// a positive number keeps the floor.
TKdfParams CalibrateKdf(const TKdfRange &range, const TKdfTimer &timer, double target = KdfTargetSeconds);

// The real timer: one derivation at params with a random salt, timed on the
// steady clock.
double TimeKdf(const TKdfParams &params);
