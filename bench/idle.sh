#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the window at rest, under Xvfb: the time from start to a shown
# window and to the end of its first painting, the resident memory after start, and the CPU time and wake-ups of
# 60 seconds left alone with the largest compatible vault open (written by
# make_vault, opened by typing its password into the window) and the idle
# watch on. A minimal Qt 6 Widgets window, built by this script, is measured
# the same way as the floor; the idle pair is measured IDLE_RUNS times (default
# 2), in turn.
#
#   bench/idle.sh [path/to/kestrova] [seconds idle, default 60]
#
# The time to the end of painting needs the X Damage extension (Xvfb has it).
#
# Wake-ups are the voluntary context switches of all threads: each is a sleep
# that ended. Needs xvfb, x11-utils and xdotool (installed when missing), the
# build tools, a built kestrova (default: build/release/src/kestrova, as
# tools/run.sh builds it) and make_vault beside it (build/release/bench/make_vault,
# or MAKE_VAULT=path).
set -euo pipefail
cd "$(dirname "$0")/.."

APP=${1:-build/release/src/kestrova}
IDLE=${2:-60}
RUNS=${RUNS:-11}
IDLE_RUNS=${IDLE_RUNS:-2}
[ -x "$APP" ] || { echo "no program at $APP: run tools/run.sh or give its path" >&2; exit 1; }
MAKE_VAULT=${MAKE_VAULT:-$(dirname "$APP")/../bench/make_vault}
[ -x "$MAKE_VAULT" ] || { echo "no make_vault at $MAKE_VAULT: build the target make_vault or set MAKE_VAULT" >&2; exit 1; }

tools/deps.sh bench

work=$(mktemp -d)
trap 'kill $XVFB_PID 2>/dev/null || true; rm -rf "$work"' EXIT

# The floor: a QMainWindow with a label, nothing else.
cat > "$work/minimal.cpp" <<'CPP'
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal Qt window"));
    window.setCentralWidget(new QLabel(QStringLiteral("Minimal")));
    window.resize(800, 553);
    window.show();
    return app.exec();
}
CPP
g++ -O2 -std=c++20 -fPIC "$work/minimal.cpp" -o "$work/minimal" $(pkg-config --cflags --libs Qt6Widgets)

# Starts a program and waits, without polling, for the X server to map its
# window with the given title, then for its painting to settle: the X Damage
# extension reports every drawing into each window the program makes, and
# painting has settled at the last report before a quiet half second. Prints
# the pid, the milliseconds from the start to the map and those to the last
# drawing. Polling with a helper process would take CPU time from the program
# being measured.
cat > "$work/mapwait.cpp" <<'CPP'
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <unistd.h>
using Clock = std::chrono::steady_clock;
constexpr int QuietMs = 500;
int main(int argc, char **argv)
{
    const std::string title = argv[1];
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present)
        return 1;
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(xcb_get_file_descriptor(c));
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    const auto since = [&](Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - t0).count(); };
    xcb_window_t shown = XCB_NONE;
    double mapped = 0;
    Clock::time_point last = t0;
    for (;;) {
        xcb_generic_event_t *e = xcb_poll_for_event(c);
        if (!e) {
            if (xcb_connection_has_error(c))
                return 1;
            pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
            if (shown == XCB_NONE) {
                poll(&fd, 1, -1);
                continue;
            }
            const int wait = QuietMs - int(since(Clock::now()) - since(last));
            if (wait <= 0 || poll(&fd, 1, wait) == 0) {
                printf("%d %.1f %.1f\n", int(pid), mapped, since(last));
                return 0;
            }
            continue;
        }
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Every window the program makes is watched from its start; the
            // one that shows with the title is the one that counts.
            const auto *create = reinterpret_cast<xcb_create_notify_event_t *>(e);
            xcb_damage_create(c, xcb_generate_id(c), create->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            xcb_flush(c);
        } else if (type == XCB_MAP_NOTIFY && shown == XCB_NONE) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(e);
            xcb_get_property_reply_t *name = xcb_get_property_reply(
                c, xcb_get_property(c, 0, map->window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
            const bool match = name && std::string(static_cast<const char *>(xcb_get_property_value(name)),
                                                   xcb_get_property_value_length(name)) == title;
            free(name);
            if (match) {
                shown = map->window;
                last = Clock::now();
                mapped = since(last);
            }
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && shown != XCB_NONE) {
            if (reinterpret_cast<xcb_damage_notify_event_t *>(e)->drawable == shown)
                last = Clock::now();
        }
        free(e);
    }
}
CPP
g++ -O2 -std=c++20 "$work/mapwait.cpp" -o "$work/mapwait" $(pkg-config --cflags --libs xcb xcb-damage)

DISPLAY_NUM=:97
Xvfb $DISPLAY_NUM -screen 0 1280x800x24 -noreset >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=$DISPLAY_NUM
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

# A settings folder of its own for each start: the program opens on its start screen.
export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Starts a program and waits until its window with that title is mapped and
# its painting has settled. The milliseconds to the map are left in
# $ELAPSED, those to the last drawing in $SETTLED, the pid in $PID.
start_and_wait() {
    local title=$1; shift
    local out
    out=$("$work/mapwait" "$title" "$@" 2>/dev/null) || { echo "the window of $1 did not show" >&2; exit 1; }
    read -r PID ELAPSED SETTLED <<<"$out"
}

rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
# Per-thread figures, one "tid value" line each: CPU time in nanoseconds
# (schedstat is finer than the clock ticks of /proc/PID/stat), and voluntary
# context switches, the times a thread slept and woke.
cpu_ns() {
    local f
    for f in /proc/"$1"/task/*/schedstat; do
        awk -v t="$(basename "$(dirname "$f")")" '{print t, $1}' "$f" 2>/dev/null || true
    done
}
wakeups() {
    local f
    for f in /proc/"$1"/task/*/status; do
        awk -v t="$(basename "$(dirname "$f")")" '/^voluntary_ctxt_switches/ {print t, $2}' "$f" 2>/dev/null || true
    done
}
# The growth between two such lists ($1, $2): a thread that began in between
# counts all its own; one that ended counts $3 (a wake-up to end; its last CPU
# time is not known).
growth() {
    awk -v ended="$3" 'NR == FNR {before[$1] = $2; next} {after[$1] = $2}
         END {
             for (t in after) n += after[t] - (t in before ? before[t] : 0)
             for (t in before) if (!(t in after)) n += ended
             printf "%d\n", n
         }' <(printf '%s\n' "$1") <(printf '%s\n' "$2")
}

# The largest compatible vault, offered at start (the open page), with the
# idle watch on at five minutes: it must not wake the program in the minute
# measured.
VAULT="$work/largest.kvf"
VAULT_PASSWORD=Idle-Bench-1
echo "vault: $("$MAKE_VAULT" "$VAULT" "$VAULT_PASSWORD")"
vault_config() {
    mkdir -p "$XDG_CONFIG_HOME/kestrova"
    printf '[Setting]\n1=1\n4=1\n4_1=5\n[Path]\nFileName=%s\n' "$VAULT" > "$XDG_CONFIG_HOME/kestrova/config.ini"
}

# Types the password into the window and waits until the program has
# read the vault (its access time moves; it was set back before the start).
open_vault() {
    local before wid
    before=$(stat -c %x "$VAULT")
    wid=$(xdotool search --name "^Kestrova Password Manager$" | head -1)
    # A click into the password box of the open page (the file name box has
    # the focus at start).
    xdotool mousemove --window "$wid" 174 212 click 1
    xdotool type --delay 10 "$VAULT_PASSWORD"
    xdotool key Return
    for _ in $(seq 200); do
        [ "$(stat -c %x "$VAULT")" != "$before" ] && return 0
        sleep 0.05
    done
    echo "the vault did not open" >&2
    exit 1
}

median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

# Ends a program started by start_and_wait (not a child of this shell).
stop() {
    kill "$1" 2>/dev/null || true
    while [ -e "/proc/$1" ]; do sleep 0.05; done
}

# Starts the minimal window and kestrova in turn, RUNS times each, so a change
# in the machine's load touches both alike. Leaves the medians in
# FLOOR_MS, FLOOR_SETTLED, FLOOR_RSS, APP_MS, APP_SETTLED and APP_RSS, and the
# medians of the ratios start by start in PAIRED_MAPPED and PAIRED_SETTLED.
measure_starts() {
    local ft=() fs=() fr=() at=() as=() ar=()
    # kestrova writes its config.ini at its very first start; every later
    # start finds it and writes nothing. The starts measured are such later
    # ones: each begins with the settings the first start left.
    rm -rf "$XDG_CONFIG_HOME"
    start_and_wait "Kestrova Password Manager" "$APP"
    stop "$PID"
    rm -rf "$work/first-config" && cp -a "$XDG_CONFIG_HOME" "$work/first-config"
    for _ in $(seq $RUNS); do
        rm -rf "$XDG_CONFIG_HOME"
        start_and_wait "Minimal Qt window" "$work/minimal"
        ft+=("$ELAPSED"); fs+=("$SETTLED"); sleep 0.5; fr+=("$(rss_kb "$PID")"); stop "$PID"
        rm -rf "$XDG_CONFIG_HOME" && cp -a "$work/first-config" "$XDG_CONFIG_HOME"
        start_and_wait "Kestrova Password Manager" "$APP"
        at+=("$ELAPSED"); as+=("$SETTLED"); sleep 0.5; ar+=("$(rss_kb "$PID")"); stop "$PID"
    done
    FLOOR_MS=$(printf '%s\n' "${ft[@]}" | median)
    APP_MS=$(printf '%s\n' "${at[@]}" | median)
    FLOOR_SETTLED=$(printf '%s\n' "${fs[@]}" | median)
    APP_SETTLED=$(printf '%s\n' "${as[@]}" | median)
    # Each start of kestrova beside the floor's start just before it: the
    # median of these ratios follows the machine's load less than the ratio
    # of the two medians does.
    PAIRED_MAPPED=$(paste -d' ' <(printf '%s\n' "${at[@]}") <(printf '%s\n' "${ft[@]}") | awk '{print $1 / $2}' | median)
    PAIRED_SETTLED=$(paste -d' ' <(printf '%s\n' "${as[@]}") <(printf '%s\n' "${fs[@]}") | awk '{print $1 / $2}' | median)
    FLOOR_RSS=$(printf '%s\n' "${fr[@]}" | median | awk '{printf "%.1f", $1 / 1024}')
    APP_RSS=$(printf '%s\n' "${ar[@]}" | median | awk '{printf "%.1f", $1 / 1024}')
}

# $1: "vault" to open the vault first, or "plain"; then the title and the program.
measure_idle() {
    local vault=$1 title=$2; shift 2
    rm -rf "$XDG_CONFIG_HOME"
    if [ "$vault" = vault ]; then
        vault_config
        touch -a -d @0 "$VAULT"
    fi
    start_and_wait "$title" "$@"
    [ "$vault" = vault ] && open_vault
    sleep 3 # let start-up settle
    local c0 s0 c1 s1
    c0=$(cpu_ns "$PID"); s0=$(wakeups "$PID")
    sleep "$IDLE"
    c1=$(cpu_ns "$PID"); s1=$(wakeups "$PID")
    stop "$PID"
    IDLE_MS=$(awk -v t="$(growth "$c0" "$c1" 0)" 'BEGIN {printf "%.2f", t / 1e6}')
    IDLE_WAKE=$(growth "$s0" "$s1" 1)
}

echo "Start-up and memory: median of $RUNS starts each, in turn; idle: ${IDLE} s alone, CPU time from /proc/PID/task/*/schedstat"
echo
measure_starts
printf '%-22s mapped %6s ms   settled %6s ms   RSS %6s MB\n' "minimal Qt window" "$FLOOR_MS" "$FLOOR_SETTLED" "$FLOOR_RSS"
printf '%-22s mapped %6s ms   settled %6s ms   RSS %6s MB\n' "kestrova" "$APP_MS" "$APP_SETTLED" "$APP_RSS"
awk -v a="$APP_MS" -v f="$FLOOR_MS" -v as="$APP_SETTLED" -v fs="$FLOOR_SETTLED" -v ar="$APP_RSS" -v fr="$FLOOR_RSS" \
    'BEGIN {printf "mapped %.2f x the minimal window, settled %.2f x, memory %.2f x\n", a / f, as / fs, ar / fr}'
awk -v m="$PAIRED_MAPPED" -v s="$PAIRED_SETTLED" \
    'BEGIN {printf "start by start, beside the floor'"'"'s start before it: mapped %.2f x, settled %.2f x (medians)\n", m, s}'
echo
for run in $(seq "$IDLE_RUNS"); do
    measure_idle plain "Minimal Qt window" "$work/minimal"
    printf 'idle run %d: %-34s CPU %7s ms   %4s wake-ups\n' "$run" "minimal Qt window" "$IDLE_MS" "$IDLE_WAKE"
    measure_idle vault "Kestrova Password Manager" "$APP"
    printf 'idle run %d: %-34s CPU %7s ms   %4s wake-ups\n' "$run" "kestrova, largest vault open" "$IDLE_MS" "$IDLE_WAKE"
done
