#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the activity watch against a real X server: with one minute set, a
# pointer moved by a device (XTest, as a mouse moves it) every 20 seconds
# keeps the program open, and left alone it ends about 60 seconds after the
# last movement. A pointer warped by a program every 20 seconds (WarpPointer,
# which makes no device event; xdotool moves through XTest, as a device) is
# not activity: the program ends about 60 seconds after it started. Takes
# about four minutes. Needs the build tools and the xcb headers for the warp.
#
#   bench/watch.sh [path/to/kestrova]
set -euo pipefail
cd "$(dirname "$0")/.."

APP=${1:-build/release/src/kestrova}
[ -x "$APP" ] || { echo "no program at $APP: run tools/run.sh or give its path" >&2; exit 1; }

tools/deps.sh bench

work=$(mktemp -d)
trap 'kill $XVFB_PID 2>/dev/null || true; rm -rf "$work"' EXIT
# Moves the pointer to X Y the way a program does, without a device event.
cat > "$work/warp.cpp" <<'CPP'
#include <xcb/xcb.h>
#include <cstdlib>
int main(int argc, char **argv)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (argc != 3 || xcb_connection_has_error(c))
        return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_warp_pointer(c, XCB_NONE, root, 0, 0, 0, 0, int16_t(std::atoi(argv[1])), int16_t(std::atoi(argv[2])));
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return 0;
}
CPP
g++ -O2 -std=c++20 "$work/warp.cpp" -o "$work/warp" $(pkg-config --cflags --libs xcb)

Xvfb :96 -screen 0 1280x800x24 -noreset >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=:96 XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/kestrova" && chmod 700 "$XDG_RUNTIME_DIR"
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

now() { date +%s.%N; }

# $1: "device" or "warp". Moves the pointer every 20 seconds (five times for
# a device), then waits for the program to end by itself.
run() {
    printf '[Setting]\n4=1\n4_1=1\n' > "$XDG_CONFIG_HOME/kestrova/config.ini"
    "$APP" >/dev/null 2>&1 &
    local pid=$! x=100 last
    until xwininfo -name "Kestrova Password Manager" 2>/dev/null | grep -q IsViewable; do sleep 0.05; done
    last=$(now)
    for _ in 1 2 3 4 5; do
        sleep 20
        kill -0 "$pid" 2>/dev/null || break
        x=$((x + 7))
        if [ "$1" = device ]; then
            xdotool mousemove_relative 7 0
            last=$(now)
        else
            "$work/warp" "$x" 300
        fi
        if [ "$1" = device ] && ! kill -0 "$pid" 2>/dev/null; then
            echo "device: the program ended although the pointer moved"
            return 1
        fi
    done
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
    awk -v a="$last" -v b="$(now)" -v w="$1" 'BEGIN {
        d = b - a
        if (w == "device") printf "device movement: kept open for 100 s, ended %.1f s after the last movement\n", d
        else printf "warped pointer: not activity, ended %.1f s after the start\n", d
        exit !(d >= 58.5 && d <= 62.5) }'
}

run device
run warp
