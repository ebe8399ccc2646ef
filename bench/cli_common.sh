# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the kestrova-cli benchmarks share, sourced by them: the build they
# time (first argument, default build/test) and its kestrova-cli and
# make_list_vault, a private folder with the vaults' password in a file
# (removed at exit), and median_ms. RUNS must be set before it is sourced.
build=$(realpath "${1:-build/test}")
cli=$build/src/kestrova-cli
make=$build/bench/make_list_vault
[ -x "$cli" ] || { echo "no kestrova-cli at $cli" >&2; exit 1; }
[ -x "$make" ] || { echo "no make_list_vault at $make: build the target make_list_vault" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Bench-Пароль-2025' >"$work/password"
chmod 600 "$work/password"

# The median of the wall times, in ms, of RUNS runs of the command given,
# after one untimed run.
: "${runs:?set runs before sourcing bench/cli_common.sh}"
median_ms() {
    "$@" >/dev/null 2>&1 || true
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        echo $(((end - start) / 1000))
    done | sort -n | awk '{ t[NR] = $1 } END { m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'
}
