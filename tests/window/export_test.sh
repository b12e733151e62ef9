#!/bin/sh
# glyphdot --export run as a user runs it, with no display: real fonts imported and exported,
# each export read back by what reads it elsewhere (glyphdot's own FreeType import for BDF,
# a C program for the header, an XML parser for the SVG font, the Hershey import for .jhf),
# point for point what the folder holds; a text set with --text; the refusals, and the
# messages for glyphs left out.
# Usage: export_test.sh GLYPHDOT SOURCE_DIR
set -u

exe=$1
here=$2/tests/window
base=$(mktemp -d)
trap 'chmod -R u+rwx "$base"; rm -rf "$base"' EXIT
work=$base/work
mkdir "$work"
run_seconds=120
outputs=$base
. "$here/run_glyphdot.sh"
fixed=/usr/share/fonts/X11/misc/6x13.pcf.gz
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
hershey=/usr/share/hershey-fonts/rowmans.jhf
for font in "$fixed" "$dejavu" "$hershey"; do
  [ -f "$font" ] || { echo "FAIL: $font is missing; scripts/install-deps.sh installs it" >&2; exit 1; }
done
cc=${CC:-cc}
cxx=${CXX:-c++}

# same_points A B: every glyph file of A and B holds the same points and lifts (all but the
# first line, which names the font it came from); a missing file is an empty glyph.
same_points() {
  for k in $(seq 0 127); do
    a=$(tail -n +3 "$work/$1/$k" 2>/dev/null)
    b=$(tail -n +3 "$work/$2/$k" 2>/dev/null)
    [ "$a" = "$b" ] || { fail "$1/$k and $2/$k hold different points"; return; }
  done
}

# import NAME FONT ARGS...: a clean import.
import() {
  import_name=$1 import_font=$2
  shift 2
  run --import "$import_font" "$import_name" "$@"
  [ "$status" -eq 0 ] && [ -z "$err" ] || fail "import of $import_font: status $status, $err"
}

# export OUT FOLDER: a clean export, which prints what --check prints.
export_clean() {
  run --export "$1" "$2"
  [ "$status" -eq 0 ] && [ -z "$err" ] || fail "export to $1: status $status, $err"
  case "$out" in *"$2: "*"; 0 errors, 0 warnings") ;; *) fail "export to $1 printed $out" ;; esac
  [ -s "$work/$1" ] || fail "export to $1 wrote nothing"
}

# header_points_of FOLDER: each glyph with points (or a width note), its code and then its
# points and lifts as its file holds them after the count (its lifts only where it is stroked).
header_points_of() {
  for k in $(seq 0 127); do
    [ -f "$work/$1/$k" ] || continue
    # The files end their lines with CR LF; the header's points are printed with LF.
    tr -d '\r' <"$work/$1/$k" >"$work/lines"
    if [ "$(sed -n 2p "$work/lines")" = '#0' ] && ! head -n 1 "$work/lines" | grep -q 'glyphdot width'; then continue; fi
    echo "$k"
    if head -n 1 "$work/lines" | grep -q '\[glyphdot strokes\]'; then
      tail -n +3 "$work/lines"
    else  # a glyph of dots: its lines "pen up" lift nothing
      tail -n +3 "$work/lines" | grep -v '^pen up$'
    fi
  done
}

# A bitmap font and a rendered one: BDF and back through FreeType, the same points; the
# header's bitmap drawn back by a C program, the same pixels; the SVG font read back by an
# XML parser, the same dots.
for font in fixed dejavu; do
  eval "path=\$$font"
  import "$font" "$path"
  export_clean "$font.bdf" "$font"
  grep -q '^CHARSET_REGISTRY "ISO10646"$' "$work/$font.bdf" && grep -q '^CHARSET_ENCODING "1"$' "$work/$font.bdf" ||
    fail "$font.bdf names no Unicode charset"
  import "$font-again" "$work/$font.bdf"
  same_points "$font" "$font-again"
  [ "$(head -n 1 "$work/$font/65" | sed 's/.*\[/[/')" = "$(head -n 1 "$work/$font-again/65" | sed 's/.*\[/[/')" ] ||
    fail "$font-again/65 has other notes: $(head -n 1 "$work/$font-again/65")"

  export_clean "$font.h" "$font"
  printf '#include "%s.h"\nint main(void) { return 0; }\n' "$font" >"$work/$font-use.c"
  (cd "$work" && $cc -std=c99 -Wall -Wextra -Werror -c "$font-use.c" -o c.o) || fail "$font.h is not clean C99"
  (cd "$work" && $cxx -x c++ -Wall -Wextra -Werror -c "$font-use.c" -o cxx.o) || fail "$font.h is not clean C++"
  (cd "$work" && $cc -std=c99 -Wall -Wextra -Werror -include "$font.h" "-DFONT=${font}_gfx" \
     "$here/gfx_pixels.c" -o gfx_pixels) || fail "the C program does not build on $font.h"
  "$work/gfx_pixels" | sort >"$base/header-pixels"
  python3 "$here/export_readback.py" pixels "$work/$font" | sort -u >"$base/folder-pixels"
  [ -s "$base/folder-pixels" ] && cmp -s "$base/header-pixels" "$base/folder-pixels" ||
    fail "the bitmap of $font.h is not the folder's: $(diff "$base/header-pixels" "$base/folder-pixels" | head -n 5)"

  # The points, through the index, as the folder's files hold them.
  (cd "$work" && $cc -std=c99 -Wall -Wextra -Werror -include "$font.h" "-DNAME(x)=${font}##x" \
     "$here/header_points.c" -o header_points) || fail "the points reader does not build on $font.h"
  "$work/header_points" >"$base/header-points"
  header_points_of "$font" >"$base/folder-points"
  cmp -s "$base/header-points" "$base/folder-points" ||
    fail "the points of $font.h are not the folder's: $(diff "$base/header-points" "$base/folder-points" | head -n 5)"

  export_clean "$font.svg" "$font"
  python3 "$here/export_readback.py" svg "$work/$font.svg" "$work/$font" || fail "$font.svg is not the folder's"
done

# A Hershey font at one glyph unit to a Hershey unit: out as .jhf and in again, the same points
# and lifts, for every Hershey font installed (their lines across the gaps of points dropped at
# joins, their corners, their steps moved off the line); its SVG font the same strokes.
import rowmans "$hershey" --size 8
export_clean rowmans.jhf rowmans
import rowmans-again "$work/rowmans.jhf" --size 8
same_points rowmans rowmans-again
for font in /usr/share/hershey-fonts/*.jhf; do
  name=$(basename "$font" .jhf)
  [ "$name" = rowmans ] && continue
  import "h-$name" "$font" --size 8
  export_clean "h-$name.jhf" "h-$name"
  import "h-$name-again" "$work/h-$name.jhf" --size 8
  same_points "h-$name" "h-$name-again"
done
# At 11 px a Hershey unit is 1.375 units: the .jhf holds the folder's own units (these fonts
# fit the form at 11 px with no divisor), so read back at one unit to one unit it gives the
# same points and lifts. (The gothic "u" at 11 px has a line across a gap that no whole-unit
# steps fill.)
for name in rowmans gothgbt; do
  import "$name-11" "/usr/share/hershey-fonts/$name.jhf" --size 11
  export_clean "$name-11.jhf" "$name-11"
  import "$name-11-again" "$work/$name-11.jhf" --size 8
  same_points "$name-11" "$name-11-again"
done
export_clean rowmans.svg rowmans
python3 "$here/export_readback.py" svg "$work/rowmans.svg" "$work/rowmans" || fail "rowmans.svg is not the folder's"

# A folder of lifts and notes written by hand: strokes in the SVG font as its lifts have them.
mkdir "$work/hand"
printf 'strokes [glyphdot strokes] [glyphdot width 40 origin 0 50]\n#4\n#0 #50\n#10 #40\npen up\n#20 #50\n#30 #40\n' >"$work/hand/65"
printf 'dots [glyphdot origin 0 50]\n#2\n#4 #50\npen up\n#8 #50\n' >"$work/hand/66"
run --export hand.svg hand
[ "$status" -eq 0 ] || fail "hand.svg: status $status"
printf '%s\n' "$out" | grep -q '^hand/66:4:1: warning: "pen up" lifts nothing: the glyph is drawn in dots' ||
  fail "no warning for a lift in a glyph of dots: $out"
run --export hand.h hand
[ "$status" -eq 0 ] || fail "hand.h: status $status"
(cd "$work" && $cc -std=c99 -Wall -Wextra -Werror -include hand.h "-DNAME(x)=hand##x" \
   "$here/header_points.c" -o header_points) || fail "the points reader does not build on hand.h"
[ "$("$work/header_points")" = "$(header_points_of hand)" ] || fail "the points of hand.h: $("$work/header_points")"
grep -q 'glyph-name="uni0041" horiz-adv-x="40" d="M0 0 L10 10 M20 0 L30 10"' "$work/hand.svg" ||
  fail "the strokes of hand/65: $(grep uni0041 "$work/hand.svg")"
grep -q 'glyph-name="uni0042" horiz-adv-x="[0-9]*" d="M4 0 L4 0 M8 0 L8 0"' "$work/hand.svg" ||
  fail "the dots of hand/66: $(grep uni0042 "$work/hand.svg")"

# A glyph with an error is left out and named as --check names it, the rest written: status 1.
mkdir "$work/broken"
printf '#1\n#4 #4\n' >"$work/broken/65"
printf '#2\n#1.2.3 #4\n' >"$work/broken/66"
run --export broken.bdf broken
[ "$status" -eq 1 ] || fail "broken.bdf: status $status, not 1"
printf '%s\n' "$out" | grep -q '^broken/66:2:1: error: ' || fail "broken.bdf names no error: $out"
grep -q '^ENCODING 65$' "$work/broken.bdf" && ! grep -q '^ENCODING 66$' "$work/broken.bdf" ||
  fail "broken.bdf does not hold 65 alone"

# Points off the pitch asked for: put on the nearest pixel, with a warning naming the glyph.
mkdir "$work/off"
printf '#3\n#0 #0\n#4 #0\n#5 #4\n' >"$work/off/65"
run --export off.bdf off --pitch 4
[ "$status" -eq 0 ] || fail "off.bdf: status $status"
printf '%s\n' "$out" | grep -q "^off/65: warning: glyph 65 'A': 1 point lies off the lattice of 4 units a pixel" ||
  fail "off.bdf names no point off the lattice: $out"

# A glyph beyond the GFXfont layout: left out of the bitmap, named, status 1; the header
# written all the same.
mkdir "$work/wide"
printf '#2\n#0 #0\n#300 #0\n' >"$work/wide/65"
printf '#2\n#0 #0\n#3 #0\n' >"$work/wide/66"
run --export wide.h wide --pitch 1
[ "$status" -eq 1 ] || fail "wide.h: status $status, not 1"
printf '%s\n' "$out" | grep -q "^wide/65: error: glyph 65 'A' is left out of the GFXfont bitmap: it is 301 x 1 pixels" ||
  fail "wide.h names no glyph too wide: $out"
(cd "$work" && printf '#include "wide.h"\nint main(void) { return wide_gfx.last - 66; }\n' >wide.c &&
  $cc -std=c99 -Wall -Wextra -Werror wide.c -o wide-c && ./wide-c) || fail "wide.h does not build or has not 66 last"

# A glyph whose bitmap FreeType would refuse (more than 64 KiB): left out of the BDF, named,
# status 1, and the font still one FreeType opens.
mkdir "$work/vast"
printf '#2\n#-1000 #1000\n#0 #0\n' >"$work/vast/65"
printf '#2\n#0 #0\n#3 #0\n' >"$work/vast/66"
run --export vast.bdf vast
[ "$status" -eq 1 ] || fail "vast.bdf: status $status, not 1"
printf '%s\n' "$out" | grep -q "^vast/65: error: glyph 65 'A' is left out of the BDF font: it is 1001 x 1001 pixels" ||
  fail "vast.bdf names no glyph too large: $out"
import vast-again "$work/vast.bdf"
[ -f "$work/vast-again/66" ] && [ ! -f "$work/vast-again/65" ] || fail "vast.bdf does not hold its B alone"

# Too large for the Hershey form: one scale for the font, said; the glyphs still all there.
run --export wide.jhf wide
[ "$status" -eq 0 ] || fail "wide.jhf: status $status"
printf '%s\n' "$out" | grep -q "^wide: warning: the glyphs are too large for the Hershey form (-50 to 44): every coordinate is divided by 7$" ||
  fail "wide.jhf says no scale: $out"
[ "$(sed -n 34p "$work/wide.jhf")" = "   65  4R}RR R}R" ] || fail "wide.jhf's A is $(sed -n 34p "$work/wide.jhf")"

# --text: each glyph drawn where its width puts it, on the one baseline, the lines a line
# height apart; a character with no glyph a box and a warning.
run --text 'HI\nH' text.svg fixed
[ "$status" -eq 0 ] && [ -z "$err" ] || fail "--text: status $status, $err"
python3 - "$work/text.svg" "$work/fixed" <<'PYEOF' || fail "the circles of text.svg"
import re, sys
svg = open(sys.argv[1]).read()
circles = [(float(x), float(y)) for x, y in re.findall(r'<circle cx="([-0-9.]+)" cy="([-0-9.]+)"', svg)]
def points(code):
    return sum(1 for line in open("%s/%d" % (sys.argv[2], code)).read().split("\n")[2:] if line.startswith("#"))
h, i = points(72), points(73)
assert len(circles) == 2 * h + i, (len(circles), h, i)
first, second = circles[:h], circles[h + i:]
dy = second[0][1] - first[0][1]
assert dy > 0 and all(b == (a[0], a[1] + dy) for a, b in zip(first, second)), "the second H is not the first one line down"
widths = re.search(r"width (\d+)", open("%s/72" % sys.argv[2]).readline())
assert circles[h][0] - first[0][0] >= int(widths.group(1)) * 2 - 2 * 4, "the I is not a width on"
PYEOF
run --text 'A~' text.png fixed --scale 2
[ "$status" -eq 0 ] || fail "--text PNG: status $status"
[ "$(head -c 4 "$work/text.png" | od -An -c | tr -d ' ')" = '211PNG' ] || fail "text.png is no PNG"
mkdir "$work/one"
printf '#1\n#10 #60\n' >"$work/one/65"
run --text AB one.svg one
[ "$status" -eq 0 ] || fail "--text with a missing glyph: status $status"
printf '%s\n' "$out" | grep -q "^one/66: warning: the text's character 66 'B' has no glyph to draw: a box stands in its place$" ||
  fail "--text names no missing glyph: $out"
grep -q '<rect' "$work/one.svg" || fail "one.svg has no box"

# boxes SVG: the boxes of a --text picture, its paper left out.
boxes() { grep '<rect' "$work/$1" | grep -cv '<rect x="0" y="0"'; }
[ "$(boxes one.svg)" -eq 1 ] || fail "one.svg has $(boxes one.svg) boxes, not 1"
# A glyph whose file loads with no point and no width note (a space of "#0") is a blank as
# wide as the folder's usual advance, the middle of its glyphs' widths (A 20, E 30, I 24):
# no box and no warning. A missing file, an empty one (as a press leaves for a glyph never
# drawn) and one that fails to load are each a box, with a warning.
mkdir "$work/gaps"
for glyph in 65:20 69:30 73:24; do
  printf '[glyphdot width %s]\n#1\n#10 #60\n' "${glyph#*:}" >"$work/gaps/${glyph%:*}"
done
printf '#0\n' >"$work/gaps/32"
: >"$work/gaps/67"
printf '#1\n#x #1\n' >"$work/gaps/68"
run --text 'A A' gaps.svg gaps
[ "$status" -eq 1 ] || fail "--text of a blank: status $status (68 fails to load)"
case "$out" in *"gaps/32:"*) fail "--text warns about the blank: $out" ;; esac
[ "$(boxes gaps.svg)" -eq 0 ] || fail "gaps.svg draws the blank as a box"
xs=$(sed -n 's/.*<circle cx="\([-0-9.]*\)".*/\1/p' "$work/gaps.svg" | tr '\n' ' ')
[ "$xs" = "12 100 " ] || fail "the A after the blank is not 20 + 24 units on: circles at $xs"
run --text 'ABCD' gaps.svg gaps
for k in 66 67 68; do
  printf '%s\n' "$out" | grep -q "^gaps/$k: warning: the text's character $k '.' has no glyph to draw: a box stands in its place$" ||
    fail "--text names no box for $k: $out"
done
[ "$(boxes gaps.svg)" -eq 3 ] || fail "gaps.svg has $(boxes gaps.svg) boxes, not 3"

# refused CASE ERR ARGS...: status 2, one line on stderr, OUT not touched.
refused() {
  case_name=$1 expected=$2
  shift 2
  run "$@"
  [ "$status" -eq 2 ] || fail "$case_name: status $status, not 2"
  [ "$err" = "$expected" ] || fail "$case_name: standard error is $err"
}
echo keep >"$work/kept.txt"
ln -s kept.txt "$work/link.bdf"
refused "a link at OUT" 'glyphdot: cannot write the export "link.bdf": it is a symbolic link' --export link.bdf fixed
[ "$(cat "$work/kept.txt")" = keep ] || fail "the link's target was written"
mkdir "$work/dir.svg"
refused "a folder at OUT" 'glyphdot: cannot write the export "dir.svg": it is a folder' --export dir.svg fixed
refused "an unknown ending" 'glyphdot: the export "font.ttf" must end in .svg, .bdf, .h or .jhf; see glyphdot --help' --export font.ttf fixed
refused "no folder" 'glyphdot: the folder "nowhere" does not exist' --export x.bdf nowhere
[ ! -e "$work/x.bdf" ] || fail "an export of no folder wrote x.bdf"
refused "a pitch of 0" 'glyphdot: the pitch "0" is not a whole number from 1 to 1000; see glyphdot --help' --export x.bdf fixed --pitch 0
refused "--pitch alone" 'glyphdot: --pitch goes with --export only; see glyphdot --help' --pitch 4 fixed
ln -s kept.txt "$work/link.png"
refused "--text to a link" 'glyphdot: cannot write the picture "link.png": it is a symbolic link' --text A link.png fixed
refused "--text to a .bdf" 'glyphdot: the picture "t.bdf" must end in .png or .svg; see glyphdot --help' --text A t.bdf fixed
refused "--text of no ASCII" 'glyphdot: the text "é" is not printable ASCII (\n starts a new line); see glyphdot --help' --text é t.png fixed
refused "--text without OUT" 'glyphdot: --text TEXT needs the picture to write, OUT; see glyphdot --help' --text A
refused "with --check" 'glyphdot: --export goes with FOLDER and --pitch only (it prints the check too); see glyphdot --help' --export x.svg --check fixed

exit $failed
