#!/usr/bin/env bash
# The real program under a virtual X server: its window opens titled
# "Vellquorrant" with a 794 x 575 client area, a second start exits at once
# with 0, and SIGTERM ends the program with 0 the way the close box does.
# Usage: window.sh <path of the vellquorrant executable>
set -uo pipefail

exe=$1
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

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/app.log" ] && sed 's/^/  program: /' "$work/app.log" >&2
  exit 1
}

# Waits up to $1 seconds for process $2 to end; its exit code, or 124.
wait_exit() {
  local deadline=$((SECONDS + $1))
  while kill -0 "$2" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && return 124
    sleep 0.1
  done
  wait "$2"
}

# The server picks a free display and writes its number when it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" HOME="$work"
export SDL_AUDIODRIVER=dummy
unset VELLQUORRANT_HEADLESS
# Leaks inside the desktop libraries that SDL loads are not ours.
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

"$exe" >"$work/app.log" 2>&1 &
app_pid=$!

wid=$(timeout 20 xdotool search --sync --name '^Vellquorrant$' 2>/dev/null | head -n1)
[ -n "$wid" ] || fail "no window titled Vellquorrant"

size=$(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: *//p')
[ "$size" = 794x575 ] || fail "client area is '$size', not 794x575"

timeout 15 "$exe" >"$work/second.log" 2>&1
second=$?
[ $second -eq 0 ] || { cat "$work/second.log" >&2; fail "second start exited with $second"; }
kill -0 "$app_pid" 2>/dev/null || fail "the first instance ended when the second started"

kill -TERM "$app_pid"
wait_exit 15 "$app_pid"
code=$?
[ $code -eq 124 ] || app_pid=""
[ $code -eq 0 ] || fail "closing ended the program with $code"
echo "PASS: window 794x575, second start 0, close 0"
