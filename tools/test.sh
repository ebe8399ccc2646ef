#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and runs every test: once as built for use,
# once with AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   tools/test.sh [-j N]
#
# The builds and the test runs use N jobs: -j N, else CMAKE_BUILD_PARALLEL_LEVEL,
# else every core (nproc).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
while [ $# -gt 0 ]; do
    case $1 in
    -j)
        [ $# -ge 2 ] || { echo "tools/test.sh: -j needs a number" >&2; exit 2; }
        jobs=$2
        shift 2
        ;;
    -j*)
        jobs=${1#-j}
        shift
        ;;
    *)
        echo "usage: tools/test.sh [-j N]" >&2
        exit 2
        ;;
    esac
done
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "tools/test.sh: the number of jobs must be a whole number above 0, not '$jobs'" >&2
    exit 2
fi

tools/deps.sh

export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_WERROR=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTROVA_SANITIZE=ON -DKESTROVA_BUILD_BENCH=OFF \
    -DKESTROVA_WERROR=ON
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"
