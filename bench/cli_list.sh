#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times kestrova-cli ls over an empty vault and over vaults of 1,000, 10,000
# and 100,000 profiles (four fields and a note each, 1,000 groups), written by
# make_list_vault at the cheapest cost of the key derivation, so that the
# figures are what the command spends beside the derivation. Beside each ls,
# kestrova-cli show of a name no profile has: the same start, read, decryption
# and parse without the list. Each figure is the median wall time of RUNS runs
# (default 11) after one untimed run; the output of ls goes to /dev/null.
#
#   bench/cli_list.sh [build dir, default build/test] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${2:-11}
# shellcheck source=bench/cli_common.sh
source bench/cli_common.sh "${1:-build/test}"

# add writes a profile of a new name at every run: the vault grows by one
# profile a run, which changes nothing the figures show.
added=0
add_one() {
    added=$((added + 1))
    "$cli" add "$1" "Bench added $added" --field "Login=bench" --password-file "$work/password"
}

printf 'kestrova-cli ls and add, key derivation at the cheapest cost; ms, median of %s runs\n' "$runs"
printf '%9s %12s %12s %12s %12s\n' profiles "ls" "show (open)" "ls - open" "add"
for profiles in 0 1000 10000 100000; do
    file=$work/list-$profiles.kvf
    "$make" "$file" "$(cat "$work/password")" "$profiles"
    # ls must list every profile, or nothing below is what it says.
    lines=$("$cli" ls "$file" --password-file "$work/password" | wc -l)
    [ "$lines" -eq "$profiles" ] || { echo "ls listed $lines lines of $profiles profiles" >&2; exit 1; }
    ls_ms=$(median_ms "$cli" ls "$file" --password-file "$work/password")
    open_ms=$(median_ms "$cli" show "$file" "No such profile" --password-file "$work/password")
    add_ms=$(median_ms add_one "$file")
    # Every run of add (one untimed, then the timed ones) wrote its profile.
    lines=$("$cli" ls "$file" --password-file "$work/password" | wc -l)
    [ "$lines" -eq $((profiles + runs + 1)) ] || { echo "add wrote $((lines - profiles)) of $((runs + 1)) profiles" >&2; exit 1; }
    printf '%9s %12s %12s %12s %12s\n' "$profiles" "$ls_ms" "$open_ms" \
        "$(awk -v a="$ls_ms" -v b="$open_ms" 'BEGIN { printf "%.1f", a - b }')" "$add_ms"
done
