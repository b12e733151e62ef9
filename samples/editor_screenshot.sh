#!/bin/sh
# Draws docs/editor.png: DejaVu Sans (Debian's fonts-dejavu-core) imported at 24 pixels, whose
# notes give a pitch of 4, opened in the editor on a 1024 x 768 Xvfb screen under openbox, and
# the window taken from the screen with its frame (editor_screenshot).
# Usage: editor_screenshot.sh GLYPHDOT EDITOR_SCREENSHOT OUT.png
set -eu

if [ -z "${GLYPHDOT_UNDER_XVFB:-}" ]; then
  GLYPHDOT_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" sh "$0" "$@"
fi

exe=$1
screenshot=$2
out=$3
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
work=$(mktemp -d)
wm=
cleanup() {
  if [ -n "$wm" ] && kill -0 "$wm" 2>/dev/null; then kill "$wm"; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$exe" --import "$font" "$work/DejaVuSans" --size 24 >/dev/null
openbox >"$work/openbox.log" 2>&1 &
wm=$!
tries=100
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries - 1))
  [ "$tries" -gt 0 ] || { echo "editor_screenshot.sh: openbox did not start" >&2; exit 1; }
  sleep 0.05
done
# From the folder's parent, so that the title names the folder as a user's would.
case $out in /*) ;; *) out=$(pwd)/$out ;; esac
cd "$work"
XDG_CONFIG_HOME=$work/config "$screenshot" DejaVuSans "$out"
