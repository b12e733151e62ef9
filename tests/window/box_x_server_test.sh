#!/bin/sh
# The "ok" box and the error box on a real X server (Xvfb), with a window manager or without
# one: the box's frame, title bar and borders included, comes up clear of the window's frame
# by the set gap, below the window where the screen has room for it and above it where it
# has none, so that no pixel of the window is hidden. (Above, the gap may be a few pixels
# wider where the box's frame is not known in time: it is then taken to be the window's,
# whose lower edge a dialog's frame may lack.)
# Usage: box_x_server_test.sh GLYPHDOT X_PROBE [WINDOW_MANAGER]
set -eu

if [ -z "${GLYPHDOT_UNDER_XVFB:-}" ]; then
  GLYPHDOT_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" sh "$0" "$@"
fi

exe=$1
probe=$2
manager=${3:-}
work=$(mktemp -d)
app=
wm=
cleanup() {
  if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then kill "$app"; fi
  if [ -n "$wm" ] && kill -0 "$wm" 2>/dev/null; then kill "$wm"; fi
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/x_helpers.sh"

# The gap the boxes keep from the window (kBoxGap), and how much wider it may come out.
gap=8
slack=8
screen_height=768

managed() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
if [ -n "$manager" ]; then
  "$manager" >"$work/manager.log" 2>&1 &
  wm=$!
  wait_for 10 managed || fail "$manager did not start"
fi

# frame WINDOW: sets LEFT, TOP, RIGHT and BOTTOM (the first column and row past it) of what
# WINDOW takes on the screen, its window manager's frame included.
frame() {
  set -- $("$probe" frame "$1")
  LEFT=$1 TOP=$2 RIGHT=$(($1 + $3)) BOTTOM=$(($2 + $4))
}

# press: clicks Command1, at 224, 24 in the window's client area, 57 x 33.
press() {
  x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print $4 }')
  y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { print $4 }')
  xdotool mousemove $((x + 252)) $((y + 40)) click 1
}

# next_box [NOT]: waits for a box, which must not be NOT, and prints its id.
next_box() {
  wait_for 10 sh -c "xdotool search --onlyvisible --name '^glyphdot\$' | grep -vx '${1:-none}'" ||
    fail "no box appeared"
  xdotool search --onlyvisible --name '^glyphdot$' | grep -vx "${1:-none}" | head -n 1
}

dismiss() {
  xdotool windowfocus --sync "$1"
  xdotool key Return
  wait_for 5 gone '^glyphdot$' "$1" || fail "Return did not dismiss the box"
}

# placed BOX below|above: whether BOX's frame starts at the window frame's left edge and lies
# the gap below or above the window's frame.
placed() {
  frame "$window"
  w_left=$LEFT w_top=$TOP w_bottom=$BOTTOM
  frame "$1"
  [ "$LEFT" -eq "$w_left" ] || return 1
  case $2 in
    below) [ "$TOP" -eq $((w_bottom + gap)) ] ;;
    above) [ "$BOTTOM" -le $((w_top - gap)) ] && [ "$BOTTOM" -ge $((w_top - gap - slack)) ] ;;
  esac
}

# expect_box SIDE: the next box must come up on SIDE of the window; it is then dismissed.
expect_box() {
  box=$(next_box "${last:-none}")
  if ! wait_for 5 placed "$box" "$1"; then
    frame "$window"
    w="$LEFT,$TOP to $RIGHT,$BOTTOM"
    frame "$box"
    fail "the box's frame $LEFT,$TOP to $RIGHT,$BOTTOM is not $1 the window's frame $w${manager:+ under $manager}"
  fi
  dismiss "$box"
  last=$box
}

mkdir "$work/glyphs"
printf '#2\n#10 #40\n#20 #50\n' >"$work/glyphs/0"
printf '# 5' >"$work/glyphs/1"  # an error: a "#" with no number after it
(cd / && exec "$exe" "$work/glyphs" 2>"$work/stderr") &
app=$!
wait_for 20 has_window '^Form1$' || fail "no window named Form1 appeared"
window=$(visible '^Form1$')
frame "$window"
[ "$BOTTOM" -le $((screen_height - 200)) ] || fail "the window came up too low to test: $TOP to $BOTTOM"

# Where the window came up, the screen has room below it: the "ok" box and then the error
# box go there.
press
expect_box below
expect_box below

# With the window at the bottom of the screen there is no room below it: above.
xdotool windowmove "$window" 100 $((screen_height - 240))
wait_for 5 sh -c "[ \$('$probe' frame $window | awk '{ print \$2 + \$4 }') -gt $((screen_height - 100)) ]" ||
  fail "the window could not be moved to the bottom of the screen"
press
expect_box above
expect_box above

"$probe" close "$window"
wait_for 5 sh -c "! kill -0 $app" || fail "glyphdot did not end after its window was closed"
echo "PASS"
