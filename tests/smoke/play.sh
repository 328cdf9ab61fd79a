#!/usr/bin/env bash
# The first two starter levels won in the real program as a player wins
# them: windowed, the intro skipped by a click, each level's solution (its
# "# push <s> <x> <y> <N|E|S|W>" lines) played by moving the mouse to the
# launcher's place and pressing the arrow key at its time from the round
# start, which the script sees as the moment the start message goes. Each
# won round is compared with docs/screens/won-<level>.png, the game goes on
# to the next level by itself, the options open and close over it, and the
# quit dialog ends the program with 0.
# Usage: play.sh <path of the vellquorrant executable>
# With VQ_SMOKE_UPDATE=1 the won pictures are written from this run.
set -uo pipefail

exe=$(realpath "$1")
bin=$(dirname "$exe")
here=$(cd "$(dirname "$0")" && pwd)
levels=$(cd "$here/../../data/levels" && pwd)
screen_size=1024x768
# A won round is compared where it stays the same until the next level
# comes: the board's message band and the panel's level box with its name
# and "Solved" (the board below changes as the bonus rows come and go and
# the score counts up, which under load can outlast the comparison). At
# one eighth of the size they differ from their references by about 0.005;
# another message line or another level's name give more than 0.02.
scale=12.5%
max_error=0.007
# shellcheck source=tests/smoke/xvfb.sh
source "$here/xvfb.sh"
# shellcheck source=tests/smoke/drive.sh
source "$here/drive.sh"

# The band of the board's messages ("Start your engines!" and the others),
# and the panel's word "Solved" under the level's name, in client pixels.
message_band=200x24+225+10
solved_word=60x16+693+462
won_message=640x40+0+0
level_box=140x110+652+380
# The band's mean red with a message in it; the grass alone is near 0.36.
message_red=0.40
window_origin_x=3
window_origin_y=13

now() { echo "${EPOCHREALTIME/,/.}"; }

# 0 when the message band shows a text; $shot_time is when its picture
# was taken, which under load can be well before the check ends.
message_shown() {
  shot_time=$(now)
  shot "$work/band.ppm" || return 1
  local red
  red=$(convert "$work/band.ppm" -crop "$message_band" +repage -format '%[fx:mean.r]' info:)
  awk -v r="$red" -v m="$message_red" 'BEGIN { exit !(r > m) }'
}

# 0 when the panel says the level is solved.
level_solved() {
  shot "$work/panel.ppm" || return 1
  convert "$work/panel.ppm" -crop "$solved_word" +repage "$work/word.png"
  local error
  error=$(compare -metric RMSE "$work/word.png" "$work/solved.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
  awk -v e="$error" 'BEGIN { exit !(e != "" && e < 0.05) }'
}

# Polls the check $2 until it holds ($3 = yes) or not ($3 = no), for up to $1 s.
await() {
  local deadline=$((SECONDS + $1))
  while [ $SECONDS -lt $deadline ]; do
    if $2; then [ "$3" = yes ] && return 0; else [ "$3" = no ] && return 0; fi
    sleep 0.05
  done
  return 1
}

# Waits for the message of the round before to go, then for the start
# message of the next round to come and go; the moment of the first
# picture without it is left in $round_start.
await_round_start() {
  await 20 message_shown no || fail "the last round's message stayed"
  await 40 message_shown yes || fail "no start message came"
  await 20 message_shown no || fail "the start message stayed"
  round_start=$shot_time
}

# Plays the push lines of level source $1 from the round start $2.
play_pushes() {
  local start=$2 time x y direction key
  timeout 10 xdotool windowfocus --sync "$wid" || fail "the window cannot take the keyboard"
  while read -r time x y direction; do
    case $direction in N) key=Up ;; E) key=Right ;; S) key=Down ;; W) key=Left ;; esac
    xdotool mousemove --window "$wid" $((x - window_origin_x)) $((y - window_origin_y))
    local wait
    wait=$(awk -v s="$start" -v t="$time" -v n="$(now)" 'BEGIN { d = s + t - n; print (d > 0 ? d : 0) }')
    sleep "$wait"
    xdotool key "$key"
  done < <(sed -n 's/^# push \([0-9.]*\) \([0-9]*\) \([0-9]*\) \([NESW]\).*/\1 \2 \3 \4/p' "$1")
}

# Compares the won round of level $1 with its reference (or writes it).
won_picture() {
  if [ "${VQ_SMOKE_UPDATE:-0}" = 1 ]; then
    check_picture "won-$1" 0
    return
  fi
  check_picture "won-$1" 0 "$won_message"
  check_picture "won-$1" 0 "$level_box"
}

# Wins level source $1 (a lost round starts the level again; up to three
# tries) and compares the won round with docs/screens/won-<name>.png.
win_level() {
  local name try
  name=$(basename "$1" .lvl)
  name=${name#[0-9][0-9]-}
  for try in 1 2 3; do
    await_round_start
    play_pushes "$1" "$round_start"
    if await 40 level_solved yes; then
      won_picture "$name"
      echo "won $name (try $try)"
      return
    fi
    echo "$name not won at try $try" >&2
  done
  fail "$name was not won in three tries"
}

store_windowed
convert "$screens/won-first-push.png" -crop "$solved_word" +repage "$work/solved.png" ||
  fail "no picture of a won round"
start "$bin"
sleep 1
click 300 300
win_level "$levels/00-first-push.lvl"
win_level "$levels/01-turn-by-turn.lvl"
press o
check_picture options
press Escape
# Back in the game: the panel's buttons as in the game's picture.
check_picture game 0 140x85+652+488
quit_by_dialog box
echo "PASS: the first two levels won by their pushes through the mouse and keys, each won round as" \
  "its picture, the options open and close, the quit dialog ends with 0"
