#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds bench_records in a Release tree of its own and runs it: the open,
# the save, the window's first list and the memory of vaults of 1,000, 10,000
# and 100,000 profiles in 1,000 groups, in whatever format a save of this
# tree writes, as a markdown table (bench/README.md has the figures of main
# to compare with). The key derivation is timed apart.
#
#   bench/records.sh [runs, default 11] [build dir, default build/release]
#
# Each figure is the median of RUNS runs after one untimed run. The machine
# (processors, model), the commit and whether the tree had changes are
# printed above the table.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-11}
build=${2:-build/release}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-4}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTROVA_WERROR=ON -DKESTROVA_BUILD_TESTS=OFF \
    -DKESTROVA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" --target bench_records >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"

commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
if [ -n "$(git status --porcelain --untracked-files=no 2>/dev/null)" ]; then
    commit="$commit with changes"
fi
printf 'Commit %s, %s UTC, Linux %s.\n' "$commit" "$(date -u '+%Y-%m-%d %H:%M')" "$(uname -r)"
XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=offscreen "$build/bench/bench_records" "$runs"
