#!/bin/sh
# The installed program's window on a real X server (Xvfb), driven as a user would: started
# with no arguments from its installed bin folder, where no GLYFS lies beside it, the first
# press shows the viewer's own message and creates nothing; on the installed samples, which
# its user cannot write, a press shows every glyph and creates nothing either. As root the
# program runs as the user nobody, for whom the samples are read-only as they are for any user.
# Usage: installed-window-test.sh ROOT   (ROOT holds usr/bin/glyphdot, as a DESTDIR install)
set -eu

if [ -z "${GLYPHDOT_UNDER_XVFB:-}" ]; then
  # -ac: the user nobody may use the server too, without the cookie.
  GLYPHDOT_UNDER_XVFB=1 exec xvfb-run -a -s "-ac -screen 0 640x480x24 -nolisten tcp" sh "$0" "$@"
fi

work=$(mktemp -d)
app=
cleanup() {
  if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then kill "$app"; fi
  chmod -R u+w "$work"
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
# A copy of the installed tree, the samples made read-only as a package installs them for
# anyone but root.
cp -a "$1/usr" "$work/usr"
chmod -R a-w "$work/usr/share/glyphdot/samples/GLYFS"
exe=$work/usr/bin/glyphdot
samples=$work/usr/share/glyphdot/samples/GLYFS
mkdir "$work/home"
as_user=
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$work/home"
  as_user="setpriv --reuid=65534 --regid=65534 --clear-groups --"
fi

. "$(dirname "$0")/../tests/window/x_helpers.sh"

# start ARGUMENT...: the installed program, started from / as its user would.
start() {
  (cd / && exec env -u XAUTHORITY HOME="$work/home" $as_user "$exe" "$@" 2>"$work/stderr") &
  app=$!
  wait_for 20 has_window '^Form1$' || fail "no window named Form1 appeared"
  window=$(visible '^Form1$')
  eval "$(xdotool getwindowgeometry --shell "$window")"
}
press() { xdotool mousemove $((X + 252)) $((Y + 40)) click 1; }
# dismiss_box SECONDS: waits that long for a box and dismisses it with Return; fails without one.
dismiss_box() {
  wait_for "$1" has_window '^glyphdot$' || return 1
  box=$(visible '^glyphdot$')
  xdotool windowfocus --sync "$box"
  xdotool key Return
  wait_for 5 gone '^glyphdot$' "$box" || fail "Return did not dismiss the box"
}
# The window's own closing is tested elsewhere; here the program only has to go.
stop() {
  kill "$app"
  { wait "$app"; } 2>/dev/null || true
  app=
}

# No GLYFS beside the installed executable: the first press says so, and creates nothing.
start
press
wait_for 10 has_window '^glyphdot$' || fail "the first press showed no message"
[ -z "${GLYPHDOT_SCREENSHOT:-}" ] || import -window root "$GLYPHDOT_SCREENSHOT"
dismiss_box 1 || fail "the message went away by itself"
[ "$(ls "$work/usr/bin")" = glyphdot ] || fail "a press created something beside the executable: $(ls "$work/usr/bin")"
stop

# The installed samples, read-only: every glyph is shown, one box each, and nothing is created.
start "$samples"
press
boxes=0
while dismiss_box 3; do boxes=$((boxes + 1)); done
[ "$boxes" -gt 90 ] || fail "only $boxes glyphs were shown from the samples"
[ "$(ls "$samples" | wc -l)" -eq 128 ] || fail "a press on the read-only samples changed their files: $(ls "$samples" | wc -l)"
stop
echo "PASS: no GLYFS beside the installed program gives its message; $boxes sample glyphs shown, nothing created"
