#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds bench_merge in a Release tree of its own and runs it for vaults of
# 1,000, 10,000 and 100,000 profiles (SIZES to change them), each in a
# process of its own: the merge of two copies with 1,000 changes on each side
# (500 at 1,000 profiles); see bench_merge.cpp. Prints a markdown table.
#
#   bench/merge.sh [runs, default 5] [build dir, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
build=${2:-build/release}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-4}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTROVA_WERROR=ON -DKESTROVA_BUILD_TESTS=OFF \
    -DKESTROVA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" --target bench_merge >/dev/null

commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
echo "commit $commit, $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
echo
echo "| profiles | Merge ms | MergeInto ms | one open vault KiB | merge peak KiB | peak / vault | conflicts |"
echo "|---:|---:|---:|---:|---:|---:|---:|"
for profiles in ${SIZES:-1000 10000 100000}; do
    "$build/bench/bench_merge" "$profiles" "$runs"
done
