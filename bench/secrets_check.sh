#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shows, on a private X server, that the secrets of an open vault reach neither
# a core dump nor a clipboard manager:
#   1. with the core limit unlimited, a crash of kestrova-cli waiting for a new
#      password (the vault decrypted) and of the window with the vault open
#      leaves no core, where an ordinary process killed the same way does;
#   2. a password copied in the window is on the clipboard while it runs, and
#      after the window is closed, or closes itself when idle, the clipboard
#      and the selection are empty and a clipboard manager (bench/clip_manager)
#      was offered nothing, where a Qt program that ends owning its clipboard
#      hands the manager its text (bench/clip_owner). The idle close comes a
#      minute after the copy, when the editor's 20-second clearing has taken
#      it off already; the window closed at once still holds it. The 20-second
#      clearing takes the value out of the selection (middle click) as well.
# Needs Xvfb, xdotool and xclip (installed when missing). The idle close takes a little over a minute.
#
#   bench/secrets_check.sh [BUILD-DIR]      (default build/test)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/test}")
cli=$build/src/kestrova-cli
app=$build/src/kestrova
manager=$build/bench/clip_manager
owner=$build/bench/clip_owner
tools/deps.sh bench

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config LC_ALL=C.UTF-8
mkdir -p "$XDG_CONFIG_HOME/kestrova"
cd "$work"
vault=$work/Vault.kvf
secret="s3cr3t-$RANDOM-$RANDOM"
printf 'pw123456\npw123456\n' | "$cli" new --compatible "$vault"
printf 'pw123456\n%s\n' "$secret" | "$cli" add "$vault" Bank --field Login=anna --field-stdin Password

failures=0
report() { # what, expected, found
    if [ "$2" = "$3" ]; then echo "ok    $1: $3"; else echo "FAIL  $1: $3 (expected $2)"; failures=$((failures + 1)); fi
}
cores() { ls core* 2>/dev/null | wc -l; }

# 1. Core dumps.
ulimit -c unlimited
sleep 30 &
pid=$!
sleep 0.3
kill -ABRT "$pid"
wait "$pid" 2>/dev/null || true
control=$(cores)
rm -f core*
echo "      control: an ordinary process killed by SIGABRT leaves $control core file(s)"

# kestrova-cli passwd has read and decrypted the vault and waits for the new password.
{ printf 'pw123456\n'; sleep 30; } | "$cli" passwd "$vault" 2>/dev/null &
pid=$!
sleep 1
report "kestrova-cli, core limit" "0" "$(awk '/core file size/ {print $5}' /proc/$pid/limits)"
kill -ABRT "$pid"
wait "$pid" 2>/dev/null || true
report "kestrova-cli killed at its prompt, cores" "0" "$(cores)"

Xvfb :87 -noreset -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:87
sleep 1

# Starts the window on the vault and opens it; sets $pid and $win.
open_window() {
    "$app" "$vault" >/dev/null 2>&1 &
    pid=$!
    win=
    for _ in $(seq 50); do
        win=$(xdotool search --pid "$pid" --name '^Kestrova Password Manager$' 2>/dev/null | head -1 || true)
        [ -n "$win" ] && break
        sleep 0.1
    done
    xdotool type --delay 20 pw123456
    xdotool key Return
    for _ in $(seq 50); do
        [ "$(xdotool getwindowname "$win")" = "Vault.kvf – Kestrova Password Manager" ] && return
        sleep 0.1
    done
    echo "FAIL  the window did not open the vault"
    failures=$((failures + 1))
}

# Double-clicks the profile, then its password: the value goes to the clipboard.
copy_password() {
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove $((X + 300)) $((Y + 203)) click --repeat 2 --delay 80 1
    sleep 0.7
    xdotool mousemove $((X + 300)) $((Y + 237)) click --repeat 2 --delay 80 1
    sleep 0.5
    report "clipboard while the window runs" "$secret" "$(xclip -o -selection clipboard 2>/dev/null)"
}

open_window
report "window, core limit" "0" "$(awk '/core file size/ {print $5}' /proc/$pid/limits)"
kill -SEGV "$pid"
wait "$pid" 2>/dev/null || true
report "window killed by SIGSEGV with the vault open, cores" "0" "$(cores)"

# 2. The clipboard at close and at the idle close.
for how in timer close idle; do
    [ "$how" = idle ] && printf '[Setting]\n4=1\n4_1=1\n' >"$XDG_CONFIG_HOME/kestrova/config.ini"
    "$manager" 100 >"$work/manager-$how" &
    mpid=$!
    sleep 0.5
    open_window
    copy_password
    if [ "$how" = timer ]; then
        sleep 21
        report "clipboard 21 s after the copy" "" "$(xclip -o -selection clipboard 2>/dev/null || true)"
        report "selection 21 s after the copy" "" "$(xclip -o 2>/dev/null || true)"
    fi
    waited=0
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 900 ]; do
        # Xvfb without a window manager now and then loses the synthetic close
        # message after the clicks; a close button pressed again, in effect.
        [ "$how" != idle ] && [ $((waited % 20)) -eq 0 ] && "$manager" --close "$win"
        sleep 0.1
        waited=$((waited + 1))
    done
    report "window ended ($how)" "yes" "$(kill -0 "$pid" 2>/dev/null && echo no || echo yes)"
    report "clipboard after the end ($how)" "" "$(xclip -o -selection clipboard 2>/dev/null || true)"
    report "selection after the end ($how)" "" "$(xclip -o 2>/dev/null || true)"
    kill "$mpid" 2>/dev/null || true
    wait "$mpid" 2>/dev/null || true
    report "clipboard manager kept ($how)" "" "$(grep '^saved:' "$work/manager-$how" || true)"
done

"$manager" 10 >"$work/manager-control" &
mpid=$!
sleep 0.5
"$owner" "control-$secret" 2>/dev/null
kill "$mpid" 2>/dev/null || true
wait "$mpid" 2>/dev/null || true
echo "      control: a Qt program that ends owning the clipboard hands the manager:" \
    "$(grep '^saved:' "$work/manager-control" || echo nothing)"

[ "$failures" -eq 0 ] && echo "all checks passed" || echo "$failures check(s) failed"
exit $((failures > 0))
