#!/usr/bin/env bash
# Measures the processor time of the idle main menu's main thread on a
# virtual X display against a minimal OpenGL program paced at the same frame
# rate in a window of the same size: the share of one core each thread takes,
# over several windows of time, and their medians.
#   scripts/idle-menu-cpu.sh [build folder, default build] [runs, default 5] [seconds a run, default 10]
# Needs xvfb and xdotool; the build needs the benchmarks (KESTROV_BENCH).
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-5}
seconds=${3:-10}
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "Please install xvfb and xdotool." >&2; exit 1; }
done
if [[ -z "${KESTROV_IDLE_DISPLAY:-}" ]]; then
  exec env KESTROV_IDLE_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs" "$seconds"
fi

ticks=$(getconf CLK_TCK)
# The user and system time of a thread, in clock ticks.
thread_ticks() {
  awk '{ print $14 + $15 }' "/proc/$1/task/$2/stat"
}
# The share of a core that the thread takes in each run, in per cent, then
# the median.
measure() {
  local name=$1 pid=$2 shares=()
  for ((run = 0; run < runs; ++run)); do
    local before after
    before=$(thread_ticks "$pid" "$pid")
    sleep "$seconds"
    after=$(thread_ticks "$pid" "$pid")
    shares+=("$(((after - before) * 100 / (ticks * seconds)))")
  done
  local sorted
  sorted=$(printf '%s\n' "${shares[@]}" | sort -n | tr '\n' ' ')
  echo "$name main thread, % of a core: $sorted median $(printf '%s\n' "${shares[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")"
}

user=$(mktemp -d)
XDG_DATA_HOME=$user SDL_AUDIODRIVER=dummy "$build/bin/Kestrov" >/dev/null 2>&1 &
game=$!
minimal=
trap 'kill $game $minimal 2>/dev/null; wait; rm -rf "$user"' EXIT

# The logo, the prologue and the name entry, as a player passes them.
window=$(xdotool search --sync --name Zentharo | head -n 1)
xdotool mousemove 640 512
sleep 8
xdotool click 1
sleep 3
xdotool key Escape
sleep 6
xdotool type --delay 15 pilot
xdotool key Return
# The pointer rests beside the buttons, as on an idle screen.
xdotool mousemove 1270 1010
sleep 5
measure "Idle main menu" "$game"
eval "$(xdotool getwindowgeometry --shell "$window")"
kill "$game"
wait "$game" 2>/dev/null || true

"$build/bin/kestrov_minimal_gl" "$WIDTH" "$HEIGHT" 100 &
minimal=$!
sleep 3
measure "Minimal OpenGL program (${WIDTH}x$HEIGHT)" "$minimal"
