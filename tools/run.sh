#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTROVA_BUILD_TESTS=OFF -DKESTROVA_BUILD_BENCH=OFF -DKESTROVA_TEST_BUILD=OFF
cmake --build build/release
if [ -x build/release/src/kestrova ]; then
    exec build/release/src/kestrova "$@"
fi
exec build/release/src/kestrova-cli --help
