#!/bin/sh
# glyphdot --import run as a user runs it, with no display: real Debian fonts (TrueType,
# compressed PCF, Hershey) imported, checked clean and drawn on a sheet; the refusals, each
# one line on stderr with status 2 and nothing touched; and the usage errors.
# Usage: import_test.sh GLYPHDOT
set -u

exe=$1
base=$(mktemp -d)
trap 'chmod -R u+rwx "$base"; rm -rf "$base"' EXIT
work=$base/work  # the folder glyphdot runs in; its output is kept beside it
mkdir "$work"
run_seconds=120
outputs=$base
. "$(dirname "$0")/run_glyphdot.sh"
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
fixed=/usr/share/fonts/X11/misc/6x13.pcf.gz
hershey=/usr/share/hershey-fonts/rowmans.jhf

for font in "$dejavu" "$fixed" "$hershey"; do
  [ -f "$font" ] || { echo "FAIL: $font is missing; scripts/install-deps.sh installs it" >&2; exit 1; }
done

# snapshot PATH: every name below PATH with its bytes, its mode and its time.
snapshot() {
  (cd "$work" && find "$1" -exec ls -ld --time-style=full-iso {} + && find "$1" -type f -exec md5sum {} +) 2>&1
}

# The three real fonts: a clean check, the exact summary, and a sheet of each.
import_clean() {
  name=$1 font=$2 summary=$3
  run --import "$font" "$name"
  expect "import of $font" 0 "$name: $summary; 0 errors, 0 warnings" ""
  run --sheet "$name.png" "$name"
  expect "sheet of $font" 0 "$name: $summary; 0 errors, 0 warnings" ""
  [ -s "$work/$name.png" ] || fail "no sheet of $font"
}
import_clean dejavu "$dejavu" "95 glyphs, 1,626 points, 33 files missing"
import_clean fixed "$fixed" "96 glyphs, 1,376 points, 32 files missing"
import_clean hershey "$hershey" "96 glyphs, 2,255 points, 32 files missing"
# Every file the program writes ends its lines with CR LF.
head -n 1 "$work/dejavu/65" | grep -q "^DejaVu Sans Book, character 65 .A., 12 px, 4 units a pixel$(printf '\r')\$" ||
  fail "the header line of dejavu/65 is $(head -n 1 "$work/dejavu/65")"
if grep -l '#' "$work"/*/* | xargs -r head -qn 1 | grep -q '#'; then fail "a header line holds a #"; fi

# Other sizes and spacings, and an empty folder made beforehand.
mkdir "$work/empty"
run --import "$hershey" empty --size 16 --spacing 6
case "$out" in "empty: 96 glyphs, "*"; 0 errors, 0 warnings") ;; *) fail "--size 16 --spacing 6: $out" ;; esac
[ "$status" -eq 0 ] || fail "--size 16 --spacing 6: status $status"
run --import "$dejavu" dejavu-16 --size 16
[ "$status" -eq 0 ] && [ -z "$err" ] || fail "--size 16: status $status, $err"

# Too large to fit: a warning naming each glyph that does not, and still no error.
run --import "$dejavu" huge --size 40
[ "$status" -eq 0 ] || fail "--size 40: status $status"
printf '%s\n' "$out" | grep -q "^huge/87: warning: the character 87 'W' of DejaVu Sans Book does not fit the drawing area at 40 px, 4 units a pixel: " ||
  fail "--size 40 names no W: $out"

# refused CASE ERR ARGS...: status 2, one line on stderr, nothing on stdout, nothing touched.
refused() {
  name=$1 line=$2
  shift 2
  before=$(snapshot .)
  run "$@"
  expect "$name" 2 "" "$line"
  [ "$(snapshot .)" = "$before" ] || fail "$name: the files changed"
}

refused "a folder that is not empty" \
  'glyphdot: the folder "dejavu" is not empty; --import writes into a new or empty folder only' \
  --import "$fixed" dejavu
printf 'my notes\n' >"$work/notes"
refused "a file for the folder" \
  'glyphdot: "notes" exists and is not a folder; --import writes a new folder' --import "$dejavu" notes
refused "a file that is not a font" \
  "glyphdot: notes: is not a font FreeType can read (invalid stream operation), or is damaged; a Hershey font's name ends in .jhf" \
  --import notes out
head -c 100000 "$dejavu" >"$work/cut.ttf"
refused "a truncated TrueType font" \
  "glyphdot: cut.ttf: is not a font FreeType can read (unknown file format), or is damaged; a Hershey font's name ends in .jhf" \
  --import cut.ttf out
head -c 2000 "$fixed" >"$work/cut.pcf.gz"
refused "a truncated compressed PCF font" \
  "glyphdot: cut.pcf.gz: is not a font FreeType can read (unknown file format), or is damaged; a Hershey font's name ends in .jhf" \
  --import cut.pcf.gz out
head -c 3010 "$hershey" >"$work/cut.jhf"
refused "a truncated Hershey font" \
  "glyphdot: cut.jhf, line 85, column 1: glyph 85: the file ends after 4 of its 9 vertices" \
  --import cut.jhf out
: >"$work/nothing.ttf"
refused "an empty file" "glyphdot: nothing.ttf: is empty, not a font" --import nothing.ttf out
refused "a missing font" "glyphdot: missing.ttf: does not exist" --import missing.ttf out
refused "a folder for the font" "glyphdot: empty: is a folder, not a font" --import empty out
cp "$dejavu" "$work/locked.ttf"
chmod 000 "$work/locked.ttf"
if ! cat "$work/locked.ttf" >/dev/null 2>&1; then  # root reads it anyway
  refused "an unreadable font" "glyphdot: locked.ttf: cannot be opened: Permission denied" \
    --import locked.ttf out
fi
refused "--spacing for an outline font" \
  "glyphdot: $dejavu: --spacing is for Hershey stroke fonts (.jhf) only, and this is not one" \
  --import "$dejavu" out --spacing 4
refused "a size the bitmap font does not have" \
  "glyphdot: $fixed: is a bitmap font with bitmaps 13 pixels high, none of them 20 (--size)" \
  --import "$fixed" out --size 20

refused "--size without --import" "glyphdot: --size and --spacing go with --import only; see glyphdot --help" \
  --size 12 dejavu
refused "--spacing without --import" "glyphdot: --size and --spacing go with --import only; see glyphdot --help" \
  --check --spacing 4 dejavu
refused "--import without a folder" \
  "glyphdot: --import FONT needs the folder to write, OUTFOLDER; see glyphdot --help" --import "$dejavu"
refused "--import with --check" \
  "glyphdot: --import goes with neither --check nor --sheet (it prints the check too); see glyphdot --help" \
  --import "$dejavu" out --check
refused "a size of 0" 'glyphdot: the size "0" is not a whole number from 4 to 255; see glyphdot --help' \
  --import "$dejavu" out --size 0
refused "a size in words" 'glyphdot: the size "big" is not a whole number from 4 to 255; see glyphdot --help' \
  --import "$dejavu" out --size big
refused "a fractional spacing" 'glyphdot: the spacing "2.5" is not a whole number from 2 to 100; see glyphdot --help' \
  --import "$hershey" out --spacing 2.5
refused "a spacing of 1" 'glyphdot: the spacing "1" is not a whole number from 2 to 100; see glyphdot --help' \
  --import "$hershey" out --spacing 1
refused "two sizes" 'glyphdot: one --size only; see glyphdot --help' --import "$hershey" out --size 8 --size 9

run --help
case "$out" in *"--import <FONT>"*"--size <PX>"*"--spacing <U>"*) ;; *) fail "--help names no --import: $out" ;; esac

exit $failed
