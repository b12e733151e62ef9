#!/bin/sh
# glyphdot on a real X server (Xvfb, no window manager), driven with real input: the
# window's title and size, Command1 clicked with the mouse, each "ok" dismissed with Return,
# the glyphs on the screen, the files created; a long glyph complete on the screen when the
# next box comes up and when the load is over; then a close request in the middle of a
# long glyph, seen growing on the screen, which must end the program at once with status 0;
# and the window on a FOLDER whose name is not UTF-8, on the display named by Qt's -display
# alone.
# Usage: x_server_test.sh GLYPHDOT X_PROBE
set -eu

if [ -z "${GLYPHDOT_UNDER_XVFB:-}" ]; then
  GLYPHDOT_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 640x480x24 -nolisten tcp" sh "$0" "$@"
fi

exe=$1
probe=$2
work=$(mktemp -d)
app=
cleanup() {
  if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then kill "$app"; fi
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/x_helpers.sh"
ink() { "$probe" ink "$window" "$@"; }
has_ink() { [ "$(ink "$@")" -gt 0 ]; }
ink_is() { want=$1; shift; [ "$(ink "$@")" -eq "$want" ]; }

# raster N: a glyph of N points row by row over the part of the window left of the button,
# every point 2 pixels from the one before, each row 2 pixels below the one before.
raster() {
  awk -v n="$1" 'BEGIN { print "#" n; for (k = 0; k < n; ++k) print "#" (k % 94) " #" (17 + int(k / 94) % 106) }'
}

# start [ARGUMENT...]: starts the program copied into a fresh folder beside GLYFS from
# elsewhere, so that it can only find the glyphs through its own folder or the arguments;
# with $without_display set, DISPLAY is not passed on to it.
start() {
  (cd / && exec env ${without_display:+-u DISPLAY} "$work/app/glyphdot" "$@" 2>"$work/stderr") &
  app=$!
  wait_for 20 has_window '^Form1$' || fail "no window named Form1 appeared"
  window=$(visible '^Form1$')
}

# ok_box: waits for the next "ok" box, which must not be the one given, and prints its id.
ok_box() {
  wait_for 10 sh -c "xdotool search --onlyvisible --name '^glyphdot\$' | grep -vx '${1:-none}'" ||
    fail "no message box appeared"
  xdotool search --onlyvisible --name '^glyphdot$' | grep -vx "${1:-none}" | head -n 1
}

# dismiss BOX: presses Return as the user would. With no window manager the box may not
# get the keyboard focus by itself, so it is given it first.
dismiss() {
  xdotool windowfocus --sync "$1"
  xdotool key Return
  wait_for 5 gone '^glyphdot$' "$1" || fail "Return did not dismiss the box"
}

# ends_with_status_0: the program must end within a few seconds, cleanly.
ends_with_status_0() {
  wait_for 5 sh -c "! kill -0 $app" || fail "glyphdot did not end after its window was closed"
  status=0
  wait "$app" || status=$?
  app=
  [ "$status" -eq 0 ] || fail "glyphdot ended with status $status"
}

mkdir -p "$work/app/GLYFS"
cp "$exe" "$work/app/glyphdot"
printf '#2\n#10 #40\n#20 #50\n' >"$work/app/GLYFS/0"  # circles at 53,47 and 73,67 px
printf '#1 #30 #30 ' >"$work/app/GLYFS/3"              # a circle at 93,27 px
printf '#3' >"$work/app/GLYFS/9"                       # stored, not shown

start
[ "$("$probe" titles "$window")" = "$(printf 'Form1\nForm1')" ] ||
  fail "titles (WM_NAME, _NET_WM_NAME): $("$probe" titles "$window" | tr '\n' ' ')"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 312 ] && [ "$HEIGHT" = 213 ] || fail "client area ${WIDTH}x$HEIGHT, not 312x213"
[ "$(ink 0 0 220 213)" -eq 0 ] || fail "the window is not blank before the first press"

# Command1 sits at 224, 24 and is 57 x 33.
xdotool mousemove $((X + 252)) $((Y + 40)) click 1
first=$(ok_box)
[ "$(ink 45 39 34 34)" -eq 0 ] || fail "glyph 0 was drawn before its box was dismissed"
dismiss "$first"
second=$(ok_box "$first")
# The first glyph stays on the window while the next box is up.
has_ink 48 42 11 11 || fail "the first circle of glyph 0 is not on the window"
dismiss "$second"

wait_for 10 test -e "$work/app/GLYFS/127" || fail "the load did not reach file 127"
wait_for 5 has_ink 88 22 11 11 || fail "the circle of glyph 3 is not on the window"
[ "$(ink 45 39 34 34)" -eq 0 ] || fail "glyph 0 was not cleared before glyph 3"
! has_window '^glyphdot$' || fail "a box came up for glyph 9, which has nothing after its count"
[ "$(ls "$work/app/GLYFS" | wc -l)" -eq 128 ] || fail "the missing glyph files were not all created"
[ ! -s "$work/app/GLYFS/1" ] || fail "a created glyph file is not empty"

"$probe" close "$window"
ends_with_status_0

# A long glyph is on the screen in full while the next box is up, however little of it the
# last frame showed: the same as the same glyph once the load is over.
rm -f "$work/app/GLYFS"/*
raster 5000 >"$work/app/GLYFS/0"
cp "$work/app/GLYFS/0" "$work/app/GLYFS/1"
start
xdotool mousemove $((X + 252)) $((Y + 40)) click 1
first=$(ok_box)
dismiss "$first"
second=$(ok_box "$first")
at_box=$(ink 0 0 220 213)
[ "$at_box" -gt 0 ] || fail "glyph 0 is not on the window while the next box is up"
dismiss "$second"
wait_for 10 test -e "$work/app/GLYFS/127" || fail "the load did not reach file 127"
wait_for 5 ink_is "$at_box" 0 0 220 213 ||
  fail "the glyph had $at_box dark pixels while the next box was up, $(ink 0 0 220 213) at the end"
"$probe" close "$window"
ends_with_status_0

# Closing while a long glyph is being drawn: the probe watches it grow on the screen, frame
# by frame, and asks the window to close as soon as it has.
rm -f "$work/app/GLYFS"/*
raster 16383 >"$work/app/GLYFS/0"
printf '#2\n#10 #40\n#20 #50\n' >"$work/app/GLYFS/1"
start
xdotool mousemove $((X + 252)) $((Y + 40)) click 1
box=$(ok_box)
"$probe" close-once-grown "$window" 0 0 220 213 >/dev/null &
watcher=$!
dismiss "$box"
wait "$watcher" || fail "glyph 0 was not seen growing on the screen"
ends_with_status_0
[ ! -e "$work/app/GLYFS/2" ] || fail "the load went on after the window was closed"

# glyphdot FOLDER opens the window on FOLDER, here "f\377", byte for byte: not on GLYFS,
# and not on "f\357\277\275", the folder a decoder's U+FFFD for the byte would name. The
# display is named by -display only, which the program must see and hand to Qt.
ff="$work/$(printf 'f\377')"
fffd="$work/$(printf 'f\357\277\275')"
mkdir "$ff" "$fffd"
printf '#1 #30 #30 ' >"$ff/0"
rm -f "$work/app/GLYFS"/*
without_display=yes
start -display "$DISPLAY" "$ff"
xdotool mousemove $((X + 252)) $((Y + 40)) click 1
dismiss "$(ok_box)"
wait_for 10 test -e "$ff/127" || fail "the load did not reach file 127 of the folder given"
wait_for 5 has_ink 88 22 11 11 || fail "the circle of the folder's glyph 0 is not on the window"
"$probe" close "$window"
ends_with_status_0
[ -z "$(ls -A "$fffd")" ] || fail "files were created in the folder named with U+FFFD"
[ -z "$(ls -A "$work/app/GLYFS")" ] || fail "files were created in GLYFS beside the executable"
echo "PASS"
