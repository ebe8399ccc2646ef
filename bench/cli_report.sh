#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times kestrova-cli report over vaults of 1,000, 10,000 and 100,000 profiles
# (four fields and a note each, 1,000 groups; every password distinct and
# strong, so each is rated and none listed), written by make_list_vault
# at the cheapest cost of the key derivation. Beside each report, kestrova-cli
# show of a name no profile has: the same start, read, decryption and parse
# without the report. Each figure is the median wall time of RUNS runs
# (default 5) after one untimed run; the output goes to /dev/null. The goal of
# the report itself (report - open) is under 2 s at 100,000 profiles;
# build/test/bench/bench_health times the core function and the breach lookup.
#
#   bench/cli_report.sh [build dir, default build/test] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${2:-5}
# shellcheck source=bench/cli_common.sh
source bench/cli_common.sh "${1:-build/test}"

printf 'kestrova-cli report, key derivation at the cheapest cost; ms, median of %s runs\n' "$runs"
printf '%9s %12s %12s %14s\n' profiles "report" "show (open)" "report - open"
for profiles in 1000 10000 100000; do
    file=$work/report-$profiles.kvf
    "$make" "$file" "$(cat "$work/password")" "$profiles"
    # Every profile has a strong password of its own, or nothing below is what it says.
    out=$("$cli" report "$file" --password-file "$work/password" --format json)
    found=$(printf '%s' "$out" | tr -d ' \n')
    [ "$found" = '{"breached":null,"noPassword":[],"old":[],"reused":[],"weak":[]}' ] ||
        { echo "report of $profiles profiles found: $out" >&2; exit 1; }
    report_ms=$(median_ms "$cli" report "$file" --password-file "$work/password")
    open_ms=$(median_ms "$cli" show "$file" "No such profile" --password-file "$work/password")
    printf '%9s %12s %12s %14s\n' "$profiles" "$report_ms" "$open_ms" \
        "$(awk -v a="$report_ms" -v b="$open_ms" 'BEGIN { printf "%.1f", a - b }')"
done
