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
import_clean hershey "$hershey" "96 glyphs, 1,740 points, 32 files missing"
# Every file the program writes ends its lines with CR LF.
head -n 1 "$work/dejavu/65" | grep -q "^DejaVu Sans Book, character 65 .A., 12 px, 4 units a pixel \\[glyphdot width 32 origin 19 86 ascent 48 descent 12 pitch 4\\]$(printf '\r')\$" ||
  fail "the header line of dejavu/65 is $(head -n 1 "$work/dejavu/65")"
if grep -l '#' "$work"/*/* | xargs -r head -qn 1 | grep -q '#'; then fail "a header line holds a #"; fi

# Other sizes and spacings, and an empty folder made beforehand.
mkdir "$work/empty"
run --import "$hershey" empty --size 16 --spacing 6
case "$out" in "empty: 96 glyphs, "*"; 0 errors, 0 warnings") ;; *) fail "--size 16 --spacing 6: $out" ;; esac
[ "$status" -eq 0 ] || fail "--size 16 --spacing 6: status $status"
run --import "$dejavu" dejavu-16 --size 16
[ "$status" -eq 0 ] && [ -z "$err" ] || fail "--size 16: status $status, $err"

# Too large to fit: a warning naming each glyph that does not, the first saying the largest
# size at which every glyph fits; the warnings counted in the summary, and still status 0.
run --import "$dejavu" huge --size 40
[ "$status" -eq 0 ] || fail "--size 40: status $status"
printf '%s\n' "$out" | grep -q "^huge/87: warning: the character 87 'W' of DejaVu Sans Book does not fit the drawing area at 40 px, 4 units a pixel: .* are left out; a smaller --size fits more$" ||
  fail "--size 40 names no W: $out"
[ "$(printf '%s\n' "$out" | head -n 1)" = "huge/33: warning: the character 33 '!' of DejaVu Sans Book does not fit the drawing area at 40 px, 4 units a pixel: 20 of its 100 points are left out; every glyph fits at --size 25, the largest such size (--size fit takes it)" ] ||
  fail "--size 40: the first warning is $(printf '%s\n' "$out" | head -n 1)"
warnings=$(printf '%s\n' "$out" | grep -c ': warning: ')
[ "$(printf '%s\n' "$out" | tail -n 1)" = "huge: 95 glyphs, 14,652 points, 33 files missing; 0 errors, $warnings warnings" ] ||
  fail "--size 40: the summary counts not the $warnings warnings: $(printf '%s\n' "$out" | tail -n 1)"
run --import "$dejavu" huge-255 --size 255
[ "$status" -eq 0 ] && [ -z "$err" ] || fail "--size 255: status $status, $err"
case "$out" in *"; 0 errors, 94 warnings") ;; *) fail "--size 255: $(printf '%s\n' "$out" | tail -n 1)" ;; esac
# --size fit takes that size, and every glyph fits; as it does for a Hershey and a bitmap font.
run --import "$dejavu" fit --size fit
expect "--size fit" 0 "fit: 95 glyphs, 6,786 points, 33 files missing; 0 errors, 0 warnings" ""
head -n 1 "$work/fit/65" | grep -q '^DejaVu Sans Book, character 65 .A., 25 px, 4 units a pixel \[glyphdot width [0-9]* origin ' ||
  fail "--size fit: the header line of fit/65 is $(head -n 1 "$work/fit/65")"
run --import "$hershey" fit-hershey --size fit
case "$out" in "fit-hershey: 96 glyphs, "*"; 0 errors, 0 warnings") ;; *) fail "--size fit of $hershey: $out" ;; esac
run --import "$fixed" fit-fixed --size=fit
expect "--size fit of $fixed" 0 "fit-fixed: 96 glyphs, 1,376 points, 32 files missing; 0 errors, 0 warnings" ""


# --- The folder is written whole or not at all, and never through a link. ---------------------

# gone CASE NAME: nothing named NAME is left, nor a temporary folder beside it.
gone() {
  [ ! -e "$work/$2" ] || fail "$1: $2 was left, holding $(ls -A "$work/$2" | wc -l) files"
  [ -z "$(ls -A "$(dirname "$work/$2")" | grep -F ".$(basename "$2").glyphdot-")" ] ||
    fail "$1: a temporary folder was left beside $2"
}

# limited BLOCKS ARGS...: runs glyphdot with files limited to BLOCKS of 1,024 bytes, its
# stderr read through a pipe, which the limit does not stop; sets $status and $err.
limited() {
  blocks=$1
  shift
  said=$( (cd "$work" && env -u DISPLAY timeout 60 sh -c 'ulimit -f "$0" && exec "$@"' "$blocks" "$exe" "$@" 2>&1 >/dev/null
    echo "status $?") )
  status=$(printf '%s\n' "$said" | tail -n 1 | sed 's/^status //')
  err=$(printf '%s\n' "$said" | sed '$d')
}

# A write stopped by the file size limit: one line naming the file and why, status 2, and no
# folder, not even a short one; an empty folder the user made stays empty.
limited 0 --import "$dejavu" limit0
[ "$status" -eq 2 ] || fail "ulimit -f 0: status $status"
[ "$err" = 'glyphdot: "limit0/32" cannot be written: File too large' ] || fail "ulimit -f 0: $err"
gone "ulimit -f 0" limit0
limited 1 --import "$dejavu" limit1 --size 255
[ "$status" -eq 2 ] || fail "ulimit -f 1 --size 255: status $status"
case "$err" in 'glyphdot: "limit1/'*'" cannot be written: File too large') ;; *) fail "ulimit -f 1 --size 255: $err" ;; esac
gone "ulimit -f 1 --size 255" limit1
mkdir "$work/made-empty"
limited 1 --import "$dejavu" made-empty --size 255
[ "$status" -eq 2 ] && [ -d "$work/made-empty" ] && [ -z "$(ls -A "$work/made-empty")" ] ||
  fail "ulimit -f 1 into an empty folder: status $status, left $(ls -A "$work/made-empty" | wc -l) files"
rmdir "$work/made-empty"
gone "ulimit -f 1 into an empty folder" made-empty

# A full file system (a tmpfs of 64 KiB, where root may mount one).
mkdir "$work/small"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=64k tmpfs "$work/small" 2>/dev/null; then
  run --import "$dejavu" small/out
  umount "$work/small"
  [ "$status" -eq 2 ] || fail "a full file system: status $status"
  case "$err" in 'glyphdot: "small/out/'*'" cannot be written: No space left on device') ;; *) fail "a full file system: $err" ;; esac
else
  echo "a full file system skipped: only root mounts a small tmpfs"
fi
rmdir "$work/small"

# OUTFOLDER a link to an empty folder is refused as --sheet refuses a link at OUT.
mkdir "$work/link-target"
ln -s link-target "$work/linked"
run --import "$dejavu" linked
expect "OUTFOLDER a link" 2 "" 'glyphdot: "linked" is a symbolic link; --import writes a new folder, never through a link'
[ -z "$(ls -A "$work/link-target")" ] || fail "the import wrote through the link OUTFOLDER"
rm "$work/linked"
rmdir "$work/link-target"

# A link planted in OUTFOLDER while the import runs is never written through: the folder
# written is renamed over an empty one only, and nothing is written in OUTFOLDER itself.
printf 'the victim' >"$work/victim"
for delay in 0 0.005 0.01 0.02 0.04; do
  mkdir "$work/planted"
  (cd "$work" && exec env -u DISPLAY "$exe" --import "$dejavu" planted >/dev/null 2>&1) &
  importer=$!
  sleep "$delay"
  ln -s ../victim "$work/planted/90" 2>/dev/null
  wait "$importer"
  [ "$(cat "$work/victim")" = "the victim" ] || fail "a link planted after $delay s was written through"
  rm -rf "$work/planted"
done
rm "$work/victim"

# Killed at any moment, the import leaves OUTFOLDER as it was (missing, or the empty folder
# made for it) or whole, with no errors; a temporary folder it leaves is named for what it
# is, and the next import beside it goes as usual.
whole=0 untouched=0
for try in $(seq 1 30); do
  rm -rf "$work/killed"
  [ $((try % 2)) -eq 0 ] && mkdir "$work/killed"
  (cd "$work" && exec env -u DISPLAY "$exe" --import "$dejavu" killed >/dev/null 2>&1) &
  importer=$!
  sleep "$(printf '0.%03d' $(($(od -An -N1 -tu1 /dev/urandom) % 60)))"
  kill -KILL "$importer" 2>/dev/null
  wait "$importer" 2>/dev/null
  if [ -d "$work/killed" ] && [ -n "$(ls -A "$work/killed")" ]; then
    whole=$((whole + 1))
    run --check killed
    expect "killed at try $try, the folder left" 0 "killed: 95 glyphs, 1,626 points, 33 files missing; 0 errors, 0 warnings" ""
  elif [ $((try % 2)) -eq 0 ]; then
    untouched=$((untouched + 1))
    [ -d "$work/killed" ] || fail "killed at try $try: the empty folder made for it is gone"
  else
    untouched=$((untouched + 1))
    [ ! -e "$work/killed" ] || fail "killed at try $try: something not a folder is left"
  fi
done
echo "killed imports: $whole left the folder whole, $untouched left it as it was"
for stale in $(ls -A "$work" | grep -F ".killed.glyphdot-"); do
  case "$stale" in .killed.glyphdot-import-[0-9]*) ;; *) fail "a temporary folder named $stale" ;; esac
done
rm -rf "$work/killed"
run --import "$dejavu" killed
expect "an import beside stale temporary folders" 0 "killed: 95 glyphs, 1,626 points, 33 files missing; 0 errors, 0 warnings" ""
rm -rf "$work/killed" "$work"/.killed.glyphdot-*

# Names are bytes: an OUTFOLDER that is not UTF-8 is written under its own name.
bytes_folder=$(printf 'o\377')
run --import "$dejavu" "$bytes_folder"
[ "$status" -eq 0 ] || fail "OUTFOLDER o\\377: status $status, $err"
[ "$(ls "$work/$bytes_folder" | wc -l)" -eq 95 ] || fail "OUTFOLDER o\\377 holds $(ls "$work/$bytes_folder" | wc -l) files"
rm -rf "$work/$bytes_folder"

# refused CASE ERR ARGS...: status 2, one line on stderr, nothing on stdout, nothing touched.
refused() {
  name=$1 line=$2
  shift 2
  before=$(snapshot .)
  run "$@"
  expect "$name" 2 "" "$line"
  [ "$(snapshot .)" = "$before" ] || fail "$name: the files changed"
}

# The Hershey times roman bold, large: a glyph that loses one point is named too.
times=/usr/share/hershey-fonts/timesrb.jhf
run --import "$times" times-35 --size 35
printf '%s\n' "$out" | grep -q "^times-35/38: warning: the character 38 '&' of timesrb.jhf (Hershey) does not fit the drawing area at 35 px, points at most 4 units apart: 1 of its [0-9]* points is left out; a smaller --size fits more$" ||
  fail "--size 35 names no '&' losing one point: $out"
# Two dots 102 units apart at 16 px (51 Hershey units), as tall as the drawing area's clear
# part: one on its top row, one on its lowest, and both kept.
printf '    1  4JZR9 RRl\n' >"$work/two.jhf"
run --import two.jhf two --size 16
expect "dots on the top and lowest rows" 0 "two: 1 glyph, 2 points, 127 files missing; 0 errors, 0 warnings" ""
[ "$(grep '^#' "$work/two/32" | tr -d '\r' | tail -n 2)" = "$(printf '#39 #19\n#39 #121')" ] || fail "the two dots are $(tail -n 3 "$work/two/32")"
# A name ending in capitals is a Hershey font all the same.
cp "$times" "$work/TIMESRB.JHF"
run --import "$times" times
expected=$(printf '%s\n' "$out" | sed 's/^times:/TIMES:/')
run --import TIMESRB.JHF TIMES
expect "TIMESRB.JHF" 0 "$expected" ""
(cd "$work" && for f in times/*; do [ "$(tail -n +2 "$f")" = "$(tail -n +2 "TIMES/${f#times/}")" ] || echo "$f"; done) | grep -q . &&
  fail "TIMESRB.JHF gives other points than timesrb.jhf"

# A glyph that needs more points than a file holds is refused, and nothing is written: one
# stroke back and forth 998 times, and one of exactly 16,384 points.
zigzag="    1999EW"
i=0
while [ $i -lt 499 ]; do zigzag="${zigzag}4RpR"; i=$((i + 1)); done
printf '%s\n' "$zigzag" >"$work/zigzag.jhf"
refused "a glyph of 44,866 points" \
  "glyphdot: zigzag.jhf, line 1, column 1: its character 32 (space) would need 44,866 points, more than a glyph file holds (16,383); a larger --spacing or a smaller --size gives fewer" \
  --import zigzag.jhf out --spacing 2
exact="    1383=h"
i=0
while [ $i -lt 191 ]; do exact="${exact}=RhR"; i=$((i + 1)); done
printf '%s\n' "$exact" >"$work/exact.jhf"
refused "a glyph of 16,384 points" \
  "glyphdot: exact.jhf, line 1, column 1: its character 32 (space) would need 16,384 points, more than a glyph file holds (16,383); a larger --spacing or a smaller --size gives fewer" \
  --import exact.jhf out --size 16 --spacing 2
# 96 glyphs of 2.1 million points each at 255 px: counted, not made, so refused at once and
# in little memory (it once took 18 s and 2.3 GB).
line="    1999JZ"
i=0
while [ $i -lt 499 ]; do line="$line  ~~"; i=$((i + 1)); done
i=0
while [ $i -lt 96 ]; do printf '%s\n' "$line"; i=$((i + 1)); done >"$work/huge.jhf"
run_seconds=10
refused "a Hershey font of huge glyphs" \
  "glyphdot: huge.jhf, line 1, column 1: its character 32 (space) would need 2,112,644 points, more than a glyph file holds (16,383); a larger --spacing or a smaller --size gives fewer" \
  --import huge.jhf out --size 255 --spacing 2
# Under a limit of address space far below the 2.3 GB (where the program starts at all under it).
if (ulimit -v 1000000 && "$exe" --version >/dev/null 2>&1; started=$?; exit $started) 2>/dev/null; then
  (cd "$work" && ulimit -v 1000000 && env -u DISPLAY "$exe" --import huge.jhf out --size 255 --spacing 2 >/dev/null 2>"$base/err")
  status=$?
  [ "$status" -eq 2 ] && grep -q "^glyphdot: huge.jhf, line 1, column 1: its character 32 (space) would need" "$base/err" ||
    fail "a Hershey font of huge glyphs under ulimit -v: status $status, $(cat "$base/err")"
fi
run_seconds=120

refused "a folder that is not empty" \
  'glyphdot: the folder "dejavu" is not empty; --import writes into a new or empty folder only' \
  --import "$fixed" dejavu
printf 'my notes\n' >"$work/notes"
refused "a file for the folder" \
  'glyphdot: "notes" exists and is not a folder; --import writes a new folder' --import "$dejavu" notes
refused "a file that is not a font" \
  "glyphdot: notes: is not a font FreeType can read (invalid stream operation), or is damaged; a Hershey font's name ends in .jhf" \
  --import notes out
# A TrueType font cut short: FreeType alone drops the table that runs past the end.
head -c 100000 "$dejavu" >"$work/cut.ttf"
refused "a truncated TrueType font" \
  "glyphdot: cut.ttf: is truncated or damaged: the table 'glyf' ends at byte 614156, past the end of the file at byte 100000" \
  --import cut.ttf out
whole=$(wc -c <"$dejavu")
for cut in 1 100 1000; do
  head -c -$cut "$dejavu" >"$work/cut.ttf"
  refused "a TrueType font $cut bytes short" \
    "glyphdot: cut.ttf: is truncated or damaged: the table 'prep' ends at byte $whole, past the end of the file at byte $((whole - cut))" \
    --import cut.ttf out
done
nimbus=/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf
if [ -f "$nimbus" ]; then
  head -c -1 "$nimbus" >"$work/cut.otf"
  run --import cut.otf out
  case "$err" in "glyphdot: cut.otf: is truncated or damaged: the table "*) ;; *) fail "a cut OpenType font: $err" ;; esac
  [ "$status" -eq 2 ] && [ ! -e "$work/out" ] || fail "a cut OpenType font: status $status"
fi

# A pipe for the font is refused at once, not opened and waited on.
mkfifo "$work/f.ttf" "$work/f.jhf"
run_seconds=10
refused "a pipe for a font" "glyphdot: f.ttf: is not a plain file" --import f.ttf out
refused "a pipe for a Hershey font" "glyphdot: f.jhf: is not a plain file" --import f.jhf out
run_seconds=120
rm "$work/f.ttf" "$work/f.jhf"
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
refused "a size of 0" 'glyphdot: the size "0" is neither "fit" nor a whole number from 4 to 255; see glyphdot --help' \
  --import "$dejavu" out --size 0
refused "a size in words" 'glyphdot: the size "big" is neither "fit" nor a whole number from 4 to 255; see glyphdot --help' \
  --import "$dejavu" out --size big
refused "a fractional spacing" 'glyphdot: the spacing "2.5" is not a whole number from 2 to 100; see glyphdot --help' \
  --import "$hershey" out --spacing 2.5
refused "a spacing of 1" 'glyphdot: the spacing "1" is not a whole number from 2 to 100; see glyphdot --help' \
  --import "$hershey" out --spacing 1
refused "two sizes" 'glyphdot: one --size only; see glyphdot --help' --import "$hershey" out --size 8 --size 9

run --help
case "$out" in *"--import <FONT>"*"--size <PX>"*"--spacing <U>"*) ;; *) fail "--help names no --import: $out" ;; esac

exit $failed
