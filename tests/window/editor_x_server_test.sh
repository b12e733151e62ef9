#!/bin/sh
# glyphdot --edit on a real X server (Xvfb, no window manager), driven with real input, on a
# copy of the sample folder: it opens on A; Tab, Right, Ctrl+S moves the first point one
# unit and changes only that number; Ctrl+Z, Ctrl+S brings back the file byte for byte; a
# change on disk shows; a click adds a point and marks the title; closing asks, Escape
# cancels, Ctrl+S saves, and the next close, after a copy, ends the program at once with
# status 0. An outside change to a glyph not on view, under its edit, is not written over
# unasked. On a folder named in bytes that are not UTF-8 it opens and follows the files; on the
# installed samples beside an installed executable, Ctrl+S writes nothing and says why.
# Usage: editor_x_server_test.sh GLYPHDOT X_PROBE SAMPLE_FOLDER
set -eu

if [ -z "${GLYPHDOT_UNDER_XVFB:-}" ]; then
  GLYPHDOT_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp" sh "$0" "$@"
fi

exe=$1
probe=$2
samples=$3
work=$(mktemp -d)
app=
cleanup() {
  if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then kill "$app"; fi
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/x_helpers.sh"
title() { xdotool getwindowname "$window"; }
title_has() { title | grep -q "$1"; }
title_lacks() { ! title | grep -q "$1"; }
ink() { "$probe" ink "$window" 0 0 "$WIDTH" "$HEIGHT"; }
ink_is_not() { [ "$(ink)" -ne "$1" ]; }
same() { cmp -s "$1" "$2"; }

# With no window manager, the window gets the keyboard only when given it.
keys() {
  xdotool windowfocus --sync "$window"
  xdotool key --delay 30 "$@"
}

mkdir "$work/GLYFS"
cp "$samples"/* "$work/GLYFS/"
cp "$work/GLYFS/65" "$work/original"
glyph="$work/GLYFS/65"

"$exe" --edit "$work/GLYFS" --glyph A 2>"$work/stderr" &
app=$!
wait_for 20 has_window ' 65 A' || fail "no editor window on glyph 65 A appeared"
window=$(visible ' 65 A')
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$(ls "$work/GLYFS" | wc -l)" -eq 95 ] || fail "opening the editor changed the folder's files"

# The first point of A, one unit right: only its x changes in the file.
first=$(sed -n 2p "$glyph" | cut -d ' ' -f 1)
x=${first#\#}
sed "2s/^#$x /#$((x + 1)) /" "$work/original" >"$work/expected"
keys Tab Right ctrl+s
wait_for 5 same "$glyph" "$work/expected" || fail "Tab, Right, Ctrl+S did not move x of the first point from $x to $((x + 1)) alone: $(cmp "$glyph" "$work/expected" 2>&1)"
keys ctrl+z ctrl+s
wait_for 5 same "$glyph" "$work/original" || fail "Ctrl+Z, Ctrl+S did not bring back the file's bytes"

# A change on disk, written as editors write: a new file renamed over the old one.
before=$(ink)
awk 'BEGIN { printf "#120\r\n"; for (k = 0; k < 120; ++k) printf "#%d #%d\r\n", 2 * (k % 30), 20 + 4 * int(k / 30) }' >"$work/65.new"
mv "$work/65.new" "$glyph"
wait_for 5 ink_is_not "$before" || fail "the editor did not show the change of the file on disk"

# A click on an empty place of the view adds a point; the title marks the change.
xdotool mousemove --window "$window" $((WIDTH - 120)) $((HEIGHT / 2)) click 1
wait_for 5 title_has '\*' || fail "a click in the view did not mark the title as changed: $(title)"

# Closing asks; Escape cancels it, and the window stays with its edit.
"$probe" close "$window"
wait_for 5 has_window '^glyphdot$' || fail "closing with an unsaved edit asked nothing"
box=$(visible '^glyphdot$')
xdotool windowfocus --sync "$box"
xdotool key Escape
wait_for 5 sh -c "! xdotool search --onlyvisible --name '^glyphdot\$' | grep -qx $box" || fail "Escape did not dismiss the box"
kill -0 "$app" || fail "cancelling the close ended the program"
head -n 1 "$glyph" | grep -q '^#120' || fail "the file changed before it was saved"
keys ctrl+s
wait_for 5 title_lacks '\*' || fail "Ctrl+S did not clear the changed mark: $(title)"
head -n 1 "$glyph" | grep -q '^#121' || fail "the saved file does not count the added point: $(head -n 1 "$glyph")"

# With points on the clipboard, as after a copy: the program ends when its window has gone.
# How soon is printed, not held to a time: a loaded machine would make that a coin toss.
keys Tab ctrl+c
closed=$(date +%s%N)
"$probe" close "$window"
wait_for 5 sh -c "! kill -0 $app" || fail "glyphdot did not end when its window was closed"
ended=$(( ($(date +%s%N) - closed) / 1000000 ))
echo "ended ${ended} ms after the close"
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "glyphdot ended with status $status"
[ "$(ls "$work/GLYFS" | wc -l)" -eq 95 ] || fail "a file was left behind in the folder: $(ls "$work/GLYFS" | tr '\n' ' ')"

# stop_app: ends the editor started last, unasked.
stop_app() {
  kill "$app"
  wait "$app" || true
  app=
}


# A folder named in bytes that are not UTF-8: the editor opens on it and follows its files.
odd=$(printf '%s/f\377' "$work")
mkdir "$odd"
cp "$samples"/* "$odd/"
"$exe" --edit "$odd" --glyph A 2>"$work/stderr" &
app=$!
wait_for 20 has_window ' 65 A' || fail "no editor window on a folder named in bytes that are not UTF-8"
window=$(visible ' 65 A')
before=$(ink)
printf '#1\r\n#60 #60\r\n' >"$work/65.new"
mv "$work/65.new" "$odd/65"
wait_for 5 ink_is_not "$before" || fail "the editor did not follow a change in a folder named in bytes that are not UTF-8"
kill -0 "$app" || fail "the editor ended on a folder named in bytes that are not UTF-8"
stop_app

# The installed samples, beside an installed executable: Ctrl+S writes nothing (root or not)
# and a box says why.
mkdir -p "$work/installed/bin" "$work/installed/share/glyphdot/samples"
cp "$exe" "$work/installed/bin/glyphdot"
cp -r "$samples" "$work/installed/share/glyphdot/samples/GLYFS"
installed=$work/installed/share/glyphdot/samples/GLYFS
"$work/installed/bin/glyphdot" --edit "$installed" --glyph A 2>"$work/stderr" &
app=$!
wait_for 20 has_window ' 65 A' || fail "no editor window on the installed samples"
window=$(visible ' 65 A')
keys Tab Right ctrl+s
wait_for 5 has_window '^glyphdot$' || fail "saving into the installed samples said nothing"
sleep 0.5
diff -r "$samples" "$installed" >/dev/null || fail "the editor wrote into the installed samples"
stop_app
# An outside change to a glyph not on view, under its unsaved edit: Ctrl+S asks before it
# writes over it, and Escape (cancel) leaves the outside change in the file.
mkdir "$work/cf"
printf '#2\n#10 #40\n#20 #50\n' >"$work/cf/65"
"$exe" --edit "$work/cf" --glyph A 2>"$work/stderr" &
app=$!
wait_for 20 has_window ' 65 A' || fail "no editor window on cf"
window=$(visible ' 65 A')
keys Tab Right Next
wait_for 5 title_has ' 66 B' || fail "Page Down did not go to B: $(title)"
sed -i 's/#20 #50/#25 #50/' "$work/cf/65"
sleep 1
keys ctrl+s
wait_for 5 has_window '^glyphdot$' || fail "Ctrl+S wrote over a glyph changed on disk without asking: $(cat "$work/cf/65")"
box=$(visible '^glyphdot$')
xdotool windowfocus --sync "$box"
xdotool key Escape
wait_for 5 gone '^glyphdot$' "$box" || fail "Escape did not dismiss the box"
[ "$(cat "$work/cf/65")" = "$(printf '#2\n#10 #40\n#25 #50')" ] || fail "the outside change was lost: $(cat "$work/cf/65")"
stop_app
echo "PASS"
