#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer harnesses (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, the core library only) in build/fuzz and runs
# each for SECONDS (default 60) on a copy of its seed corpus in
# tests/fuzz/corpus. A crash, a leak, a hang, a sanitizer report or a broken
# invariant fails the run; the input that caused it is kept in
# build/fuzz/findings/HARNESS/ and can be replayed with
#   build/fuzz/tests/fuzz/fuzz_HARNESS build/fuzz/findings/HARNESS/crash-...
#
#   tests/fuzz/run.sh [SECONDS] [HARNESS...]     (codec model file plaintext)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(codec model file plaintext)
build=build/fuzz

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DKESTROVA_FUZZ=ON -DKESTROVA_WERROR=ON "${launcher[@]}" >/dev/null
# Only the harnesses and the core library they link, not the window.
cmake --build "$build" -j "$(nproc)" --target "${harnesses[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for harness in "${harnesses[@]}"; do
    work=$build/fuzz-work/$harness
    findings=$build/findings/$harness
    rm -rf "$work"
    mkdir -p "$work/corpus" "$findings"
    cp tests/fuzz/corpus/"$harness"/* "$work/corpus/"
    if "$build/tests/fuzz/fuzz_$harness" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$work/corpus" >"$work/log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
        echo "fuzz_$harness: ${runs:-?} inputs in ${seconds} s, no finding"
    else
        status=1
        echo "fuzz_$harness: FINDING (input kept in $findings)"
        grep -E "invariant broken|ERROR|SUMMARY|^ +#[0-9]" "$work/log" | head -30
    fi
done
exit $status
