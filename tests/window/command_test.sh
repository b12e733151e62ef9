#!/bin/sh
# glyphdot's commands without a window, run as a user runs them, with no display at all:
# --check on the sample folder and on a folder with one bad number and one short glyph,
# --help and --version, the folder problems and the usage errors; folder and sheet names
# that are not UTF-8, a report that cannot be written, a file size limit, no runtime folder,
# and GLYFS beside the executable.
# Usage: command_test.sh GLYPHDOT SAMPLE_FOLDER VERSION [sanitized|plain]
set -u

exe=$1
samples=$2
version=$3
build=${4:-plain}
work=$(mktemp -d)
. "$(dirname "$0")/run_glyphdot.sh"
trap 'rm -rf "$work"' EXIT
no_display_line='glyphdot: no display found (set DISPLAY, or run under xvfb-run)'

# The sample folder: clean, and left as it was.
before=$(ls -l "$samples" | md5sum)
run --check "$samples"
expect "the samples" 0 "$samples: 95 glyphs, 1,126 points, 33 files missing; 0 errors, 0 warnings" ""
[ "$(ls -l "$samples" | md5sum)" = "$before" ] || fail "the check changed the sample folder"

# One bad number, one glyph the file ends in, a good glyph between them; nothing is created.
mkdir "$work/glyphs"
printf '#2\n#10 #40\n#20 # 50\n' >"$work/glyphs/65"
printf '#1 #30 #40\n' >"$work/glyphs/66"
printf '#18\n#10 #40\n#20 #50\n' >"$work/glyphs/67"
run --check glyphs
expect "a bad folder" 1 'glyphs/65:3:5: error: "#" is not followed by a number
glyphs/67:1:1: warning: the count says 18 points, but the file ends after 2; the other 16 read as 0 and fall outside the window
glyphs: 3 glyphs, 20 points, 125 files missing; 1 error, 1 warning' ""
[ "$(ls "$work/glyphs" | tr '\n' ' ')" = "65 66 67 " ] || fail "the check created files: $(ls "$work/glyphs")"

run --check missing
expect "a missing folder" 2 "" 'glyphdot: the folder "missing" does not exist'
run --check glyphs/65
expect "a file for a folder" 2 "" 'glyphdot: "glyphs/65" is not a folder'

run --version
expect "--version" 0 "glyphdot $version" ""

run --help
[ "$status" -eq 0 ] || fail "--help: status $status"
case "$out" in "Usage: glyphdot [options] [FOLDER]"*) ;; *) fail "--help printed: $out" ;; esac
[ -z "$err" ] || fail "--help wrote to standard error: $err"

run --bogus
expect "an unknown option" 2 "" "glyphdot: unknown option 'bogus'; see glyphdot --help"
run --check a b
expect "two folders" 2 "" 'glyphdot: one folder only, but 2 were given: "a", "b"; see glyphdot --help'

run --sheet s.png --scale 1 --scale 2 glyphs
expect "two --scale options, the last one winning" 2 "" "glyphdot: one --scale only; see glyphdot --help"
run --display=:87 glyphs
expect "--display=" 2 "" "glyphdot: unknown option '--display=:87' (write -display :87); see glyphdot --help"
run --platform=offscreen glyphs
expect "--platform=" 2 "" "glyphdot: unknown option '--platform=offscreen' (write -platform offscreen); see glyphdot --help"

# Without a command, the window: which needs a display, and says so.
run glyphs
expect "the window with no display" 1 "" "$no_display_line"
# A FOLDER that is no folder is refused at once, as --check refuses it, display or not.
run glyphs/65
expect "the window on a file" 2 "" 'glyphdot: "glyphs/65" is not a folder'
run missing
expect "the window on a missing folder" 2 "" 'glyphdot: the folder "missing" does not exist'

# The empty files a press leaves for the glyphs that were missing are no glyphs: counted apart.
mkdir "$work/pressed"
cp "$samples"/* "$work/pressed/"
for k in $(seq 0 127); do [ -e "$work/pressed/$k" ] || : >"$work/pressed/$k"; done
run --check pressed
expect "a folder after a press" 0 "pressed: 95 glyphs, 1,126 points, 33 empty files, 0 files missing; 0 errors, 0 warnings" ""
rm -rf "$work/pressed"

# Names are bytes: a folder "f\377" is not "f\357\277\275" (U+FFFD, what a decoder
# would make of the byte), and a sheet "s\376.png" is written under that name.
ff=$(printf 'f\377')
fffd=$(printf 'f\357\277\275')
sheet=$(printf 's\376.png')
mkdir "$work/$ff" "$work/$fffd"
printf '#1 #30 #30 ' >"$work/$ff/0"
printf '#2\n#10 #40\n#20 #50\n' >"$work/$fffd/0"
# summary_is CASE TEXT: the summary after the folder's name, whose bytes are its own.
summary_is() {
  [ "$status" -eq 0 ] || fail "$1: status $status"
  case "$out" in *": $2") ;; *) fail "$1: the summary is $out, not ...: $2" ;; esac
  [ -z "$err" ] || fail "$1: standard error is $err"
}
run --check "$ff"
summary_is "a folder named f\\377" "1 glyph, 1 point, 127 files missing; 0 errors, 0 warnings"
run --check "$fffd"
summary_is "a folder named f and U+FFFD" "1 glyph, 2 points, 127 files missing; 0 errors, 0 warnings"
run --sheet "$sheet" "$ff"
summary_is "a sheet named s\\376.png" "1 glyph, 1 point, 127 files missing; 0 errors, 0 warnings"
[ -s "$work/$sheet" ] || fail "no sheet named s\\376.png: $(ls "$work")"
[ ! -e "$work/$(printf 's\357\277\275.png')" ] || fail "the sheet was written under U+FFFD"
# Under such a name too: a new sheet gets the umask's mode, a replaced one keeps its own, and
# a link there is refused as a link, not as something else.
mode_of() { stat -c %a "$1"; }
new_sheet=$(printf 'n\376.png')
(umask 022 && cd "$work" && env -u DISPLAY "$exe" --sheet "$new_sheet" "$ff" >/dev/null 2>&1)
[ "$(mode_of "$work/$new_sheet")" = 644 ] || fail "a new sheet n\\376.png has mode $(mode_of "$work/$new_sheet"), not 644"
chmod 640 "$work/$sheet"
run --sheet "$sheet" "$ff"
[ "$status" -eq 0 ] || fail "a replaced sheet s\\376.png: status $status"
[ "$(mode_of "$work/$sheet")" = 640 ] || fail "a replaced sheet s\\376.png has mode $(mode_of "$work/$sheet"), not 640"
link_sheet=$(printf 'l\376.png')
ln -s victim.png "$work/$link_sheet"
run --sheet "$link_sheet" "$ff"
expect "a link named l\\376.png" 2 "" "glyphdot: cannot write the sheet \"l\\xfe.png\": it is a symbolic link"
[ -L "$work/$link_sheet" ] && [ ! -e "$work/victim.png" ] || fail "the link l\\376.png was written through"

# A report that cannot be written: one line on stderr and status 2, never status 0.
# lost CASE: what the last run, its output gone, must have given.
lost() {
  [ "$status" -eq 2 ] || fail "$1: status $status, not 2"
  case "$err" in
    "glyphdot: cannot write to standard output: "*) ;;
    *) fail "$1: standard error is $err" ;;
  esac
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$1: more than one line on stderr"
}
(cd "$work" && env -u DISPLAY timeout 60 "$exe" --check "$samples" >/dev/full 2>"$work/err")
status=$? err=$(cat "$work/err")
lost "--check > /dev/full"
(cd "$work" && env -u DISPLAY timeout 60 "$exe" --check "$samples" >&- 2>"$work/err")
status=$? err=$(cat "$work/err")
lost "--check >&-"
(cd "$work" && env -u DISPLAY timeout 60 "$exe" --help >/dev/full 2>"$work/err")
status=$? err=$(cat "$work/err")
lost "--help > /dev/full"
(cd "$work" && env -u DISPLAY timeout 60 "$exe" --sheet full.png "$samples" >/dev/full 2>"$work/err")
status=$? err=$(cat "$work/err")
lost "--sheet > /dev/full"

# A sheet larger than the file size limit: the write fails and says why, nothing is left.
for big in big.png big.svg; do
  (ulimit -f 8 && run --sheet "$big" "$samples" && echo "$status" >"$work/status")
  status=$(cat "$work/status") out=$(cat "$work/out") err=$(cat "$work/err")
  [ "$status" -eq 2 ] || fail "ulimit -f, $big: status $status, not 2"
  [ "$err" = "glyphdot: cannot write the sheet \"$big\": File too large" ] ||
    fail "ulimit -f, $big: standard error is $err"
  [ -z "$(ls "$work" | grep big)" ] || fail "ulimit -f left $(ls "$work" | grep big)"
done

# Too few file descriptors for Qt to start: one line and status 2 from every command that
# starts it, never an abort. (At the lowest limits the program's own libraries cannot be
# loaded, status 127; how many descriptors a test run inherits varies.)
sheet_stopped=0
limits="4 5 6 7 8 9 10"
if [ "$build" = sanitized ]; then
  # The sanitizers' own checks need descriptors, and report their lack.
  echo "descriptor limits skipped: the sanitizers' own checks need file descriptors"
  limits=
  sheet_stopped=1
fi
for limit in $limits; do
  for command in --check --sheet --import --window --edit; do
    rm -rf "$work/few"
    case "$command" in
      --check) set -- --check "$samples" ;;
      --import)
        font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
        [ -f "$font" ] || continue
        set -- --import "$font" few
        ;;
      --sheet) set -- --sheet few.png "$samples" ;;
      --window) set -- -platform offscreen "$samples" ;;
      --edit) set -- --edit -platform offscreen "$samples" ;;
    esac
    (cd "$work" && ulimit -n "$limit" && exec env -u DISPLAY timeout 20 "$exe" "$@") >"$work/out" 2>"$work/err"
    status=$? err=$(cat "$work/err")
    case "$status" in
      127) ;;
      0)
        case "$command" in --check | --sheet | --import) ;; *) fail "ulimit -n $limit, $command: status 0" ;; esac
        ;;
      2)
        [ "$command" = --sheet ] && sheet_stopped=$((sheet_stopped + 1))
        if [ "$command" = --import ]; then  # the font, or a glyph file, that cannot be opened
          [ ! -e "$work/few" ] || fail "ulimit -n $limit, --import: status 2, and the folder was left"
          [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "ulimit -n $limit, --import: not one line: $err"
          continue
        fi
        [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "ulimit -n $limit, $command: not one line: $err"
        case "$err" in
          "glyphdot: stopped, the system is short of resources: "*) ;;
          *) fail "ulimit -n $limit, $command: standard error is $err" ;;
        esac
        ;;
      *) fail "ulimit -n $limit, $command: status $status: $err" ;;
    esac
  done
done
[ "$sheet_stopped" -gt 0 ] || fail "no descriptor limit stopped the sheet: the shortage was never reached"
rm -rf "$work/few.png" "$work/few"

# Without XDG_RUNTIME_DIR, Qt would make a runtime folder in TMPDIR and say so: a sheet
# writes its file and nothing else, and a check nothing at all.
mkdir "$work/tmp"
for command in --check --sheet; do
  if [ "$command" = --check ]; then set -- --check "$samples"; else set -- --sheet rt.png "$samples"; fi
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR \
    TMPDIR="$work/tmp" timeout 60 "$exe" "$@" >"$work/out" 2>"$work/err")
  status=$? err=$(cat "$work/err")
  [ "$status" -eq 0 ] || fail "$command without XDG_RUNTIME_DIR: status $status"
  [ -z "$err" ] || fail "$command without XDG_RUNTIME_DIR wrote to standard error: $err"
  [ -z "$(ls -A "$work/tmp")" ] || fail "$command without XDG_RUNTIME_DIR made $(ls -A "$work/tmp")"
done

# --diff of the samples against themselves, and against a copy with one point moved and a
# glyph whose file gained only a note; neither folder is changed.
cp -r "$samples" "$work/copy"
run --diff "$samples" "$samples"
expect "--diff A A" 0 "$samples and $samples: 128 glyphs the same, 0 differ, 0 fail to load" ""
sed '3s/^#\([0-9]*\) /#9\1 /' "$samples/65" >"$work/copy/65"
printf 'a note\r\n' >>"$work/copy/66"
before=$(ls -l "$work/copy" | md5sum)
run --diff "$samples" copy
expect "--diff with one point moved" 1 "copy/65: 1 point moved, the first point 2, the largest move 900 units
$samples and copy: 127 glyphs the same, 1 differs, 0 fail to load" ""
run --diff "$samples" copy --verbose
expect "--diff --verbose" 1 "copy/65: 1 point moved, the first point 2, the largest move 900 units
copy/66: the same glyph; only filler differs
$samples and copy: 127 glyphs the same, 1 differs, 0 fail to load" ""
[ "$(ls -l "$work/copy" | md5sum)" = "$before" ] || fail "--diff changed a folder"
run --diff copy
expect "--diff with one folder" 2 "" "glyphdot: --diff needs two folders, A and B, but 1 was given; see glyphdot --help"
run --diff copy missing
expect "--diff with a missing folder" 2 "" 'glyphdot: the folder "missing" does not exist'
run --diff copy copy --check
expect "--diff with --check" 2 "" "glyphdot: --diff goes with the two folders A and B, --verbose and --sheet only; see glyphdot --help"
run --verbose --check copy
expect "--verbose without --diff" 2 "" "glyphdot: --verbose goes with --diff only; see glyphdot --help"

# Without FOLDER, --check and --sheet read GLYFS beside the executable, not the one in
# the working folder.
mkdir -p "$work/app/GLYFS" "$work/GLYFS"
cp "$exe" "$work/app/glyphdot"
printf '#1 #30 #30 ' >"$work/app/GLYFS/0"
printf '#2\n#10 #40\n#20 #50\n' >"$work/GLYFS/0"
exe=$work/app/glyphdot
run --check
expect "--check beside the executable" 0 "GLYFS: 1 glyph, 1 point, 127 files missing; 0 errors, 0 warnings" ""
run --sheet beside.png
expect "--sheet beside the executable" 0 "GLYFS: 1 glyph, 1 point, 127 files missing; 0 errors, 0 warnings" ""

[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
