#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills saves with SIGKILL at random moments and checks what is left. N times:
# bench/save_loop saves generation after generation of a vault (each with its
# own password and content, strong and compatible in turn, one backup kept),
# and is killed after a random 0 to 99 ms; then the vault must open as the
# last generation written or the one being written, with that generation's
# password and content (its backup as the one before or the same), and after
# the next save no temporary file of a save may be left beside it.
#
#   bench/kill_save.sh [N] [BUILD-DIR] [FOLDER]    (1000, build/test, a new temporary folder)
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-1000}
build=$(realpath "${2:-build/test}")
loop=$build/bench/save_loop
[ -x "$loop" ] || { echo "kill_save: $loop is not built" >&2; exit 2; }
if [ -n "${3:-}" ]; then
    work=$(mktemp -d -p "$3")
else
    work=$(mktemp -d)
fi
trap 'rm -rf "$work"' EXIT
vault=$work/vault.kvf
temporaries() { find "$work" -maxdepth 1 -name 'vault.kvf*.tmp-*' -o -maxdepth 1 -name 'vault.kvf.tmp-*' | wc -l; }

"$loop" run "$vault" 1 --once >/dev/null
last=1
intact=0 old=0 new=0 midwrite=0 leftover=0 saves=0
SECONDS=0
for ((i = 1; i <= count; i++)); do
    "$loop" run "$vault" $((last + 1)) >"$work/progress" &
    pid=$!
    sleep "0.$(printf '%03d' $((RANDOM % 100)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    written=$(tail -n 1 "$work/progress")
    written=${written:-$last}
    saves=$((saves + written - last))
    if found=$("$loop" check "$vault" "$written"); then
        intact=$((intact + 1))
        [ "$found" -eq "$written" ] && old=$((old + 1)) || new=$((new + 1))
    else
        echo "kill $i: the vault is damaged (last written: generation $written)" >&2
        exit 1
    fi
    [ "$(temporaries)" -gt 0 ] && midwrite=$((midwrite + 1))
    # The next save takes away what the killed one left.
    "$loop" run "$vault" $((found + 1)) --once >/dev/null
    last=$((found + 1))
    if [ "$(temporaries)" -gt 0 ]; then
        leftover=$((leftover + 1))
        echo "kill $i: a temporary file is left after the next save:" >&2
        ls -la "$work" >&2
    fi
done
echo "kills: $count, vault intact after each: $intact/$count"
echo "  the last finished save stood: $old; the save under way had been renamed in: $new"
echo "  kills that left a temporary file: $midwrite; left after the next save: $leftover"
echo "  saves finished by the killed savers: $saves; generations in all: $last; $SECONDS s"
[ "$intact" -eq "$count" ] && [ "$leftover" -eq 0 ]
