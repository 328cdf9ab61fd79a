# Sourced by the smoke scripts after they set exe (the program) and
# screen_size: a work folder removed at the end, a virtual X server on a
# free display (or on $xvfb_display when set), the per-user folders inside the work folder, a machine
# without a sound card and SDL's software renderer; fail, and starting and
# ending the program.
work=$(mktemp -d)
app_pid=""
xvfb_pid=""
smoke_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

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

# Starts the program in folder $1; sets app_pid and wid.
start() {
  (cd "$1" && exec "$exe") >"$work/app.log" 2>&1 &
  app_pid=$!
  wid=$(timeout 20 xdotool search --sync --name '^Vellquorrant$' 2>/dev/null | head -n1)
  [ -n "$wid" ] || fail "no window titled Vellquorrant"
}

# Ends the running program with key $1 (or the signal TERM) and expects 0.
finish_with() {
  if [ "$1" = TERM ]; then
    kill -TERM "$app_pid"
  else
    timeout 10 xdotool windowfocus --sync "$wid" || fail "the window cannot take the keyboard"
    xdotool key "$1"
  fi
  wait_exit 15 "$app_pid"
  local code=$?
  [ $code -eq 124 ] || app_pid=""
  [ $code -eq 0 ] || fail "$1 ended the program with $code"
}

if [ -n "${xvfb_display:-}" ]; then
  # A display asked for (e.g. :75).
  Xvfb "$xvfb_display" -screen 0 "${screen_size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$xvfb_display
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start on $DISPLAY"
else
  # The server picks a free display and writes its number when it is ready.
  Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
fi

mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" HOME="$work"
unset VELLQUORRANT_HEADLESS
# A machine without a sound card: ALSA knows no device, so the program plays
# on its silent sink.
: >"$work/asound.conf"
export SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/asound.conf"
# The virtual display has no GPU; SDL's software renderer presents without
# the GL driver, whose start-up allocation stays behind in a library that is
# unloaded before the leak check can name it.
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
# Leaks inside the desktop libraries that SDL loads are not ours.
export LSAN_OPTIONS="suppressions=$smoke_dir/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
