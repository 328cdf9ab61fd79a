#!/usr/bin/env bash
# The board in the real program under a virtual X server: windowed, after
# the intro (skipped by a click), the game scene on the first starter level
# shows its road links once they are revealed, lined up on the node grid as in
# docs/screens/board-revealed.png (the launcher resting below the top
# loop's dent); the up arrow then fires the first push of the level's
# solution, which flips that cell as in docs/screens/board-pushed.png.
# Usage: board.sh <path of the vellquorrant executable>
# With VQ_SMOKE_UPDATE=1 the two pictures are written from this run.
set -uo pipefail

exe=$(realpath "$1")
bin=$(dirname "$exe")
here=$(cd "$(dirname "$0")" && pwd)
screen_size=1024x768
# The board's part of the client area between its top and bottom rows,
# where the level's cars drive only some 6 s into the round, scaled to a
# quarter: a link that is shown or hidden moves the error above 0.03, the
# launcher or a missile alone above 0.005. The reference pictures are the
# whole window.
board_area=280x200+185+187
scale=25%
max_error=0.003
# shellcheck source=tests/smoke/xvfb.sh
source "$here/xvfb.sh"
# shellcheck source=tests/smoke/drive.sh
source "$here/drive.sh"

# The board's area of the window's picture, scaled, into $1.
board_picture() {
  import -window "$wid" "$work/shot.png" 2>/dev/null &&
    convert "$work/shot.png" -crop "$board_area" +repage -scale "$scale" "$1"
}

# Polls until the board looks like the reference picture $1 (the reveal and
# the push take a moment), running the rest of the arguments before each look.
# When updating, the picture is taken $2 seconds after the call.
check_board() {
  local reference=$1 settle=$2 error=1 deadline=$((SECONDS + 25))
  shift 2
  if [ "${VQ_SMOKE_UPDATE:-0}" = 1 ]; then
    sleep "$settle"
    "$@"
    sleep 1
    import -window "$wid" "$reference" && echo "wrote $reference"
    return
  fi
  convert "$reference" -crop "$board_area" +repage -scale "$scale" "$work/reference.png" ||
    fail "cannot read $reference"
  while [ $SECONDS -lt $deadline ]; do
    "$@"
    board_picture "$work/small.png" || { sleep 0.2; continue; }
    error=$(compare -metric RMSE "$work/small.png" "$work/reference.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
    if awk -v e="$error" -v m="$max_error" 'BEGIN { exit !(e != "" && e < m) }'; then
      echo "$(basename "$reference"): error $error (limit $max_error)"
      return
    fi
    sleep 0.2
  done
  local kept=${TMPDIR:-/tmp}/vellquorrant-board-shot.png
  cp "$work/shot.png" "$kept"
  fail "the board differs from $reference (error $error, limit $max_error); it is in $kept"
}

store_windowed
start "$bin"
sleep 1
xdotool mousemove --window "$wid" 300 300 click 1
# The first push of "First Push": the launcher at layout (296, 329), less
# the window's origin (3, 13), fired north. The pointer is put there until
# the game scene runs and its launcher follows.
check_board "$screens/board-revealed.png" 5 xdotool mousemove --window "$wid" 293 316
timeout 10 xdotool windowfocus --sync "$wid" || fail "the window cannot take the keyboard"
# The flags and the cars come after the reveal, and the launcher fires only
# once the start countdown has ended, some 4 s into the level: the up arrow
# goes again every 3 s, longer than a missile takes to flip the cell, until
# the cell has flipped.
last_fired=-10
fire_until_flipped() {
  if [ $((SECONDS - last_fired)) -ge 3 ]; then
    xdotool key Up
    last_fired=$SECONDS
  fi
}
check_board "$screens/board-pushed.png" 1 fire_until_flipped
finish_with TERM
echo "PASS: the board revealed on the node grid, a scripted push flips its cell"
