#!/usr/bin/env bash
# Measures the window at rest, under Xvfb: the time from start to a shown
# window, the resident memory after start, and the CPU time and context
# switches of 30 seconds left alone. A minimal Qt 6 Widgets window, built by
# this script, is measured the same way as the floor.
#
#   bench/idle.sh [path/to/kestrova] [seconds idle, default 30]
#
# Needs xvfb and x11-utils (installed when missing) and a built kestrova
# (default: build/release/src/kestrova, as tools/run.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."

APP=${1:-build/release/src/kestrova}
IDLE=${2:-30}
RUNS=5
[ -x "$APP" ] || { echo "no program at $APP: run tools/run.sh or give its path" >&2; exit 1; }

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xwininfo >/dev/null || need+=(x11-utils)
if [ ${#need[@]} -gt 0 ]; then
    SUDO=(); [ "$(id -u)" -ne 0 ] && SUDO=(sudo)
    "${SUDO[@]}" apt-get install -y --no-install-recommends "${need[@]}"
fi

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

DISPLAY_NUM=:97
Xvfb $DISPLAY_NUM -screen 0 1280x800x24 -noreset >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=$DISPLAY_NUM
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

# A fresh settings folder for each start: the program opens on its start screen.
export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

now_ms() { date +%s%3N; }

# Starts a program and waits until a window with that title is viewable. The
# milliseconds it took are left in $ELAPSED, the pid in $PID.
start_and_wait() {
    local title=$1; shift
    local t0; t0=$(now_ms)
    "$@" >/dev/null 2>&1 &
    PID=$!
    until xwininfo -name "$title" 2>/dev/null | grep -q 'Map State: IsViewable'; do
        kill -0 "$PID" 2>/dev/null || { echo "the program ended before its window showed" >&2; exit 1; }
        sleep 0.005
    done
    ELAPSED=$(( $(now_ms) - t0 ))
}

rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
# CPU time of every thread in nanoseconds (schedstat is finer than the clock
# ticks of /proc/PID/stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {printf "%d", s}'; }
switches() {
    local total=0 n
    for f in /proc/"$1"/task/*/status; do
        n=$(awk '/ctxt_switches/ {s += $2} END {print s}' "$f")
        total=$((total + n))
    done
    echo "$total"
}

median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

measure_start() {
    local title=$1; shift
    local times=() rss=()
    for _ in $(seq $RUNS); do
        rm -rf "$XDG_CONFIG_HOME"
        start_and_wait "$title" "$@"
        times+=("$ELAPSED")
        sleep 1
        rss+=("$(rss_kb "$PID")")
        kill "$PID"; wait "$PID" 2>/dev/null || true
    done
    START_MS=$(printf '%s\n' "${times[@]}" | median)
    RSS_MB=$(printf '%s\n' "${rss[@]}" | median | awk '{printf "%.1f", $1 / 1024}')
}

measure_idle() {
    local title=$1; shift
    rm -rf "$XDG_CONFIG_HOME"
    start_and_wait "$title" "$@"
    sleep 3 # let start-up settle
    local c0 s0 c1 s1
    c0=$(cpu_ns "$PID"); s0=$(switches "$PID")
    sleep "$IDLE"
    c1=$(cpu_ns "$PID"); s1=$(switches "$PID")
    kill "$PID"; wait "$PID" 2>/dev/null || true
    IDLE_CPU=$(awk -v t=$((c1 - c0)) 'BEGIN {printf "%.4f", t / 1e9}')
    IDLE_PCT=$(awk -v t=$((c1 - c0)) -v s="$IDLE" 'BEGIN {printf "%.3f", 100 * t / 1e9 / s}')
    IDLE_SW=$((s1 - s0))
    IDLE_RATE=$(awk -v n="$IDLE_SW" -v s="$IDLE" 'BEGIN {printf "%.1f", n / s}')
}

echo "Start-up and memory: median of $RUNS starts; idle: ${IDLE} s alone, CPU time from /proc/PID/task/*/schedstat"
echo
measure_start "Minimal Qt window" "$work/minimal"
floor_ms=$START_MS; floor_rss=$RSS_MB
measure_idle "Minimal Qt window" "$work/minimal"
printf '%-22s start %5s ms   RSS %6s MB   idle CPU %7s s (%s %% of a core)   %5s context switches (%s/s)\n' \
    "minimal Qt window" "$floor_ms" "$floor_rss" "$IDLE_CPU" "$IDLE_PCT" "$IDLE_SW" "$IDLE_RATE"

measure_start "Kestrova Password Manager" "$APP"
app_ms=$START_MS; app_rss=$RSS_MB
measure_idle "Kestrova Password Manager" "$APP"
printf '%-22s start %5s ms   RSS %6s MB   idle CPU %7s s (%s %% of a core)   %5s context switches (%s/s)\n' \
    "kestrova" "$app_ms" "$app_rss" "$IDLE_CPU" "$IDLE_PCT" "$IDLE_SW" "$IDLE_RATE"
echo
awk -v a="$app_ms" -v f="$floor_ms" -v ar="$app_rss" -v fr="$floor_rss" \
    'BEGIN {printf "start-up %.2f x the minimal window (goal 1.3), memory %.2f x (goal 1.5)\n", a / f, ar / fr}'
