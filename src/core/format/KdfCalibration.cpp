// SPDX-License-Identifier: GPL-3.0-or-later
#include "KdfCalibration.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

TKdfParams TKdfRange::Ceiling() const
{
    TKdfParams ceiling = Floor;
    ceiling.OpsLimit = std::max(Floor.OpsLimit, MaxPasses);
    return ceiling;
}

TKdfRange NewVaultKdfRange()
{
    return TKdfRange{NewVaultKdfParams(), NewVaultMaxPasses};
}

TKdfRange RaisedTo(const TKdfRange &range, const TKdfParams &current)
{
    TKdfRange raised = range;
    raised.Floor.OpsLimit = std::max(range.Floor.OpsLimit, current.OpsLimit);
    raised.Floor.MemLimit = std::max(range.Floor.MemLimit, current.MemLimit);
    return raised;
}

TKdfParams CalibrateKdf(const TKdfRange &range, const TKdfTimer &timer, double target)
{
    const TKdfParams floor = range.Floor;
    // No more passes than MaxKdfWork allows at this memory; a floor beyond
    // that is a file's own cost, which stays.
    const uint64_t workPasses = floor.MemLimit == 0 ? floor.OpsLimit : MaxKdfWork / floor.MemLimit;
    const uint32_t ceiling =
        std::max<uint32_t>(floor.OpsLimit, static_cast<uint32_t>(std::min<uint64_t>(range.MaxPasses, workPasses)));
    if (ceiling <= floor.OpsLimit)
        return floor;
    const double seconds = timer(floor);
    if (!std::isfinite(seconds) || seconds <= 0)
        return floor;
    const double passes = std::round(floor.OpsLimit * target / seconds);
    TKdfParams params = floor;
    params.OpsLimit = passes >= ceiling ? ceiling : std::max(floor.OpsLimit, static_cast<uint32_t>(passes));
    return params;
}

double TimeKdf(const TKdfParams &params)
{
    // The key is thrown away: any password and the header's random salt do.
    const TStrongHeader header = NewStrongHeader(params);
    const TSecret password(QStringLiteral("calibration")); // untranslated: never shown
    QElapsedTimer clock;
    clock.start();
    const TLockedBytes key = DeriveStrongKey(password, header);
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}
