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
display=${2:-}
measure=${VQ_MEASURE_S:-10}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
app_pid=""
xvfb_pid=""

cleanup() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ -n "$display" ]; then
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
else
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
fi
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start on $DISPLAY"

mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" HOME="$work"
unset VELLQUORRANT_HEADLESS
: >"$work/asound.conf"
export SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/asound.conf"
export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software} SDL_FRAMEBUFFER_ACCELERATION=${SDL_FRAMEBUFFER_ACCELERATION:-0}
cc -O2 -shared -fPIC -o "$work/present_count.so" "$here/present_count.c" -ldl || fail "cannot build the counter"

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

# A first start makes the settings store; then the windowed option.
start 1
sleep 2
stop
printf '[HKLM\\Software\\Orlisca\\Vellquorrant\\Config]\nFullscreen=dword:00000000\nFirstTimeRun=dword:00000000\n' \
  >>"$XDG_CONFIG_HOME/vellquorrant/registry.txt"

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
