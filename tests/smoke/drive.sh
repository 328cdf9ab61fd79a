# Sourced by the smoke scripts after xvfb.sh, once $wid is known or before
# start: keys, clicks and pictures of the program's window.
# $screens is docs/screens; $scale and $max_error set how pictures compare.
screens=$(cd "$smoke_dir/../../docs/screens" && pwd)

# The windowed option and a first run done, added to the store as the
# options scene stores them (the program adds its product key if missing).
store_windowed() {
  mkdir -p "$XDG_CONFIG_HOME/vellquorrant"
  printf '[HKLM\\Software\\Orlisca\\Vellquorrant\\Config]\n%s\n%s\n' \
    Fullscreen=dword:00000000 FirstTimeRun=dword:00000000 >>"$XDG_CONFIG_HOME/vellquorrant/registry.txt"
}

press() {
  timeout 10 xdotool windowfocus --sync "$wid" || fail "the window cannot take the keyboard"
  xdotool key "$@"
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }

# The window's picture into $1 (a PPM is written ten times faster than a PNG).
shot() { import -window "$wid" "$1" 2>/dev/null; }

# The error between the window's picture and docs/screens/$1.png, polled
# until it is below the limit (frames may not be presented yet, fades run);
# with $3 (WxH+X+Y) only that part of both is compared. With
# VQ_SMOKE_UPDATE=1 the whole reference is written ${2:-8} seconds later
# (unless only a part is compared).
check_picture() {
  local reference=$screens/$1.png error=1 deadline=$((SECONDS + 20)) area=()
  [ -n "${3:-}" ] && area=(-crop "$3" +repage)
  if [ "${VQ_SMOKE_UPDATE:-0}" = 1 ] && [ -z "${3:-}" ]; then
    sleep "${2:-8}"
    import -window "$wid" "$reference" && echo "wrote $reference"
    return
  fi
  convert "$reference" "${area[@]}" -scale "$scale" "$work/reference.png" || fail "no reference picture $reference"
  while [ $SECONDS -lt $deadline ]; do
    shot "$work/shot.ppm" && convert "$work/shot.ppm" "${area[@]}" -scale "$scale" "$work/small.png" ||
      { sleep 0.2; continue; }
    error=$(compare -metric RMSE "$work/small.png" "$work/reference.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
    if awk -v e="$error" -v m="$max_error" 'BEGIN { exit !(e != "" && e < m) }'; then
      echo "picture $1: error $error (limit $max_error)"
      return
    fi
    sleep 0.2
  done
  local kept=${TMPDIR:-/tmp}/vellquorrant-smoke-$1.png
  convert "$work/shot.ppm" "$kept"
  fail "the window's picture differs from $reference (error $error, limit $max_error); it is in $kept"
}

# Ends the game through the quit dialog and expects 0; the dialog is
# compared with docs/screens/quit-dialog.png (only the box itself with
# $1 = box, for a dialog over another round than the reference's).
quit_by_dialog() {
  press Escape
  if [ "${1:-}" = box ]; then
    check_picture quit-dialog 0 300x140+170+182
  else
    check_picture quit-dialog
  fi
  press y
  wait_exit 15 "$app_pid"
  local code=$?
  [ $code -eq 124 ] || app_pid=""
  [ $code -eq 0 ] || fail "the quit dialog's first choice ended the program with $code"
}
