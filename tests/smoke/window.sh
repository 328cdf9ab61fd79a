#!/usr/bin/env bash
# The real program under a virtual X server, started from the folder of its
# containers unless said otherwise:
# - the first start (no settings yet) creates the settings store, runs full
#   screen, survives a machine without sound (silent sink, no message box),
#   plays the intro (which a first start cannot skip) and ends with 0 on
#   SIGTERM;
# - with the windowed option stored, the window is titled "Vellquorrant" with
#   a 794 x 575 client area; a click skips to the intro's final picture, the
#   game scene follows, H, O and N open the help, options and statistics
#   scenes and their keys close them again, Escape opens the quit dialog,
#   N answers it and the game goes on, Escape and Y quit with 0; each picture
#   is compared with its reference in docs/screens/; a second start exits at
#   once with 0;
# - started from another folder it still finds its containers beside the
#   executable, and SIGTERM ends it with 0 the way the close box does;
# - a copy without its containers asks for their folder, and SIGTERM at the
#   box or at the file chooser ends the dialog and the program with 0.
# - on an audio output written to a file its music is heard, and with music
#   in which no time passes it runs, stays silent and ends with 0 through the
#   quit dialog and on SIGTERM.
# Usage: window.sh <path of the vellquorrant executable>
# With VQ_SMOKE_UPDATE=1 the reference pictures are written from this run.
set -uo pipefail

exe=$(realpath "$1")
bin=$(dirname "$exe")
here=$(cd "$(dirname "$0")" && pwd)
screen_size=1024x768
# A picture and its reference are compared at one eighth of their size, which
# averages away the anti-aliasing of text and picture edges; a missing text
# line moves the error to about 0.01, a missing picture well above that.
scale=12.5%
max_error=0.006
# shellcheck source=tests/smoke/xvfb.sh
source "$here/xvfb.sh"
# shellcheck source=tests/smoke/drive.sh
source "$here/drive.sh"

# Waits up to 20 seconds until a visible window's name matches $1 and prints
# its id, or with $2 = gone until none does; a search that meets a window
# going away fails with an X error and is made again.
await_window() {
  local found deadline=$((SECONDS + 20))
  while [ $SECONDS -lt $deadline ]; do
    found=$(xdotool search --onlyvisible --name "$1" 2>"$work/search.err" | head -n1)
    if [ ! -s "$work/search.err" ]; then
      [ "${2:-}" = gone ] && [ -z "$found" ] && return 0
      [ "${2:-}" != gone ] && [ -n "$found" ] && echo "$found" && return 0
    fi
    sleep 0.2
  done
  return 1
}

# Waits up to 15 seconds for the program's log to hold $1 (the sound starts
# after the window shows).
logged() {
  local deadline=$((SECONDS + 15))
  until grep -q "$1" "$work/app.log"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}
# Waits until the audio output has written $1 bytes.
wait_audio() {
  local deadline=$((SECONDS + 20))
  while [ "$(stat -c %s "$capture" 2>/dev/null || echo 0)" -lt "$1" ]; do
    [ $SECONDS -ge $deadline ] && fail "the audio output wrote less than $1 bytes"
    sleep 0.2
  done
}

# The largest sample the audio output wrote (16-bit, native byte order).
peak() { od -An -v -td2 -w2 "$capture" | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }'; }
# Only the synthesizer's dither (one step at most) was written.
silent() { [ "$(peak)" -le 1 ]; }

client_size() { xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: *//p'; }

# No error, warning or message box is open.
no_boxes() {
  local boxes
  boxes=$(xdotool search --onlyvisible --name '^(Error|Warning|Message)$' 2>/dev/null)
  [ -z "$boxes" ] || fail "a message box is open"
}

# Skips the intro with a click and waits for the game scene's picture.
to_game() {
  sleep 1
  click 300 300
  check_picture intro-final 1
  check_picture game 8
}

mkdir -p "$work/elsewhere"
store=$XDG_CONFIG_HOME/vellquorrant/registry.txt

# First start: nothing stored yet.
start "$bin"
[ -f "$store" ] || fail "no settings store at $store"
grep -qxF '[HKLM\Software\Orlisca\Vellquorrant]' "$store" || fail "the store lacks the product's key"
[ "$(client_size)" = $screen_size ] || fail "the first start is not full screen: '$(client_size)'"
no_boxes
logged 'playing silently' || fail "the sound did not fall back to the silent sink"
finish_with TERM

# The windowed option, as the options scene stores it, after a first run.
store_windowed
start "$bin"
[ "$(client_size)" = 794x575 ] || fail "client area is '$(client_size)', not 794x575"
no_boxes
timeout 15 "$exe" >"$work/second.log" 2>&1
second=$?
[ $second -eq 0 ] || { cat "$work/second.log" >&2; fail "second start exited with $second"; }
kill -0 "$app_pid" 2>/dev/null || fail "the first instance ended when the second started"
to_game
# The overlays over the paused game, each closed by its own key.
for overlay in "h help Escape" "o options Escape" "n statistics Return"; do
  set -- $overlay
  press "$1"
  check_picture "$2"
  press "$3"
  check_picture game
done
# The quit dialog: N goes back to the game, Y quits.
press Escape
check_picture quit-dialog
press n
check_picture game
no_boxes
quit_by_dialog

# From another folder the containers are found beside the executable.
start "$work/elsewhere"
to_game
no_boxes
finish_with TERM
# A copy of the program without its containers asks for their folder; a
# SIGTERM at that box, or at the file chooser after it, ends the dialog and
# the program with 0.
mkdir -p "$work/lone"
cp "$exe" "$work/lone/"
for at in box chooser; do
  (cd "$work/lone" && exec "./$(basename "$exe")") >"$work/app.log" 2>&1 &
  app_pid=$!
  box=$(await_window '^Message$') || fail "no box asks for the containers' folder"
  if [ $at = chooser ]; then
    timeout 10 xdotool windowfocus --sync "$box" || fail "the box cannot take the keyboard"
    xdotool key Return
    await_window '^Open$' >/dev/null || fail "no file chooser after the box"
  fi
  finish_with TERM
  await_window '^(Message|Warning|Open)$' gone || fail "a dialog stays open after SIGTERM at the $at"
done
# Music on an audio output that writes to a file (in real time). The
# shipped title music is heard within a few seconds.
capture=$work/audio.raw
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$capture
second_of_audio=$((22050 * 4))
start "$bin"
deadline=$((SECONDS + 15))
until [ -s "$capture" ] && [ "$(peak)" -gt 100 ]; do
  [ $SECONDS -ge $deadline ] && fail "no music was heard"
  sleep 0.2
done
finish_with TERM

# A copy of the asset container whose every 'midi' chunk holds one track of
# only its end marker (the rest of the chunk follows that track, unread).
quiet=$work/quiet
mkdir -p "$quiet"
cp "$bin/vellquorrassets.mm" "$bin/vellquorrdata00.mm" "$quiet/"
music_at=$(grep -obUaF MThd "$quiet/vellquorrassets.mm" | cut -d: -f1)
[ -n "$music_at" ] || fail "the asset container holds no music"
for at in $music_at; do
  printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk\x00\x00\x00\x04\x00\xff\x2f\x00' |
    dd of="$quiet/vellquorrassets.mm" bs=1 seek="$at" conv=notrunc status=none
done
# Its sounds are spoilt too (each a form that is not a RIFF), so that any
# sample heard would be music: the scenes run on without them.
for at in $(grep -obUaF RIFF "$quiet/vellquorrassets.mm" | cut -d: -f1); do
  printf 'XXXX' | dd of="$quiet/vellquorrassets.mm" bs=1 seek="$at" conv=notrunc status=none
done
for end in dialog TERM; do
  rm -f "$capture"
  start "$quiet"
  wait_audio $((3 * second_of_audio))
  silent || fail "music in which no time passes was heard"
  no_boxes
  if [ $end = dialog ]; then
    to_game
    quit_by_dialog
  else
    finish_with TERM
  fi
done
echo "PASS: store made, full screen first, silent sink, window 794x575, intro, game, help, options and" \
  "statistics, the quit dialog both ways, second start 0, containers found from another folder, SIGTERM 0," \
  "SIGTERM at a dialog 0, music heard, music of no time silent and quit 0 and SIGTERM 0 with it"
