#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# clang-tidy with the checks of .clang-tidy over every source file of the core
# (src/core), with the compile commands of a build (build/test by default,
# built by tools/test.sh); any finding fails.
#
#   tools/tidy.sh [BUILD-DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json: build it first (tools/test.sh)" >&2; exit 2; }
if run-clang-tidy-14 -p "$build" -j "$(nproc)" -quiet "$PWD/src/core/" >"$build/tidy.log" 2>&1; then
    echo "tidy: src/core has no finding"
else
    sed 's/\x1b\[[0-9;]*m//g' "$build/tidy.log" | grep -E -A3 "(warning|error):" || cat "$build/tidy.log"
    echo "tidy: findings in src/core (whole log in $build/tidy.log)" >&2
    exit 1
fi
