#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds bench_unlock in a Release tree of its own and runs it: the key
# derivation at the default cost in one lane and in a new vault's lanes, at
# the cost calibrated on this machine, and the whole open of vaults of 1,000
# and 100,000 profiles beside its floor, with the peak resident memory, as
# markdown tables (bench/README.md says what each row times).
#
#   bench/unlock.sh [runs, default 5] [build dir, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
build=${2:-build/release}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-4}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTROVA_WERROR=ON -DKESTROVA_BUILD_TESTS=OFF \
    -DKESTROVA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" --target bench_unlock >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"

commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
if [ -n "$(git status --porcelain --untracked-files=no 2>/dev/null)" ]; then
    commit="$commit with changes"
fi
printf 'Commit %s, %s UTC, Linux %s, %s processors.\n\n' "$commit" "$(date -u '+%Y-%m-%d %H:%M')" "$(uname -r)" \
    "$(nproc)"
TMPDIR=$work XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=offscreen "$build/bench/bench_unlock" "$runs"
