#!/usr/bin/env bash
# The CPU share of the real program on a still screen (the game scene after
# the intro, windowed) under a virtual X server, with vsync asked for and
# refused: for each, the program runs for a settling time and then
# $VQ_MEASURE_S (10) seconds, over which its CPU time and its presented
# frames are read. Goal: at most a quarter of one core, at about the
# display's rate, either way.
# Usage: still_screen_cpu.sh <vellquorrant executable> [display, e.g. :75]
# Without a display a free one is picked. The per-user folders live in a
# temporary folder; SDL_RENDER_DRIVER (software by default) chooses the
# presenter. Prints one line per vsync setting; exits 1 when a goal fails.
set -uo pipefail

exe=$(realpath "$1")
xvfb_display=${2:-}
measure=${VQ_MEASURE_S:-10}
here=$(cd "$(dirname "$0")" && pwd)
screen_size=1024x768
driver=${SDL_RENDER_DRIVER:-software}
acceleration=${SDL_FRAMEBUFFER_ACCELERATION:-0}
# shellcheck source=tests/smoke/xvfb.sh
source "$here/../tests/smoke/xvfb.sh"
# shellcheck source=tests/smoke/drive.sh
source "$here/../tests/smoke/drive.sh"
export SDL_RENDER_DRIVER=$driver SDL_FRAMEBUFFER_ACCELERATION=$acceleration
cc -O2 -shared -fPIC -o "$work/present_count.so" "$here/present_count.c" -ldl || fail "cannot build the counter"

# Starts the program with vsync $1 (1 asked for, 0 refused), counting its
# presents; sets app_pid and wid.
start() {
  (cd "$(dirname "$exe")" && exec env LD_PRELOAD="$work/present_count.so" VQ_PRESENT_COUNT="$work/presents" \
    SDL_RENDER_VSYNC="$1" "$exe") >"$work/app.log" 2>&1 &
  app_pid=$!
  wid=$(timeout 20 xdotool search --sync --name '^Vellquorrant$' 2>/dev/null | head -n1)
  [ -n "$wid" ] || fail "no window titled Vellquorrant"
}
stop() {
  kill -TERM "$app_pid"
  wait "$app_pid" 2>/dev/null
  app_pid=""
}
# User plus system CPU time of the program in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
presents() { cat "$work/presents" 2>/dev/null || echo 0; }

store_windowed

hz=$(getconf CLK_TCK)
status=0
for vsync in 1 0; do
  start "$vsync"
  sleep 1
  xdotool mousemove --window "$wid" 300 300 click 1  # skips the intro
  sleep 4                                            # the game scene fades in
  c0=$(cpu_ticks) f0=$(presents) t0=$(date +%s.%N)
  sleep "$measure"
  c1=$(cpu_ticks) f1=$(presents) t1=$(date +%s.%N)
  threads=$(ls "/proc/$app_pid/task" | wc -l)
  stop
  line=$(awk -v c="$((c1 - c0))" -v f="$((f1 - f0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" -v v="$vsync" \
    -v th="$threads" 'BEGIN { s = t1 - t0; share = c / hz / s; rate = f / s
      missed = (share > 0.25 || rate < 50) ? "  (goal missed)" : ""
      printf "vsync %s: CPU %.1f%% of one core, %.1f frames/s, %d threads%s\n", (v ? "on" : "off"), 100 * share,
        rate, th, missed }')
  echo "$line"
  case $line in *"goal missed"*) status=1 ;; esac
done
exit $status
