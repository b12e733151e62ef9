#!/bin/sh
# glyphdot's commands without a window, run as a user runs them, with no display at all:
# --check on the sample folder and on a folder with one bad number and one short glyph,
# --help and --version, the folder problems and the usage errors.
# Usage: command_test.sh GLYPHDOT SAMPLE_FOLDER VERSION
set -u

exe=$1
samples=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
no_display_line='glyphdot: no display found (set DISPLAY, or run under xvfb-run)'

fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# run ARGS...: runs glyphdot from $work with no display named; sets $status, $out and $err.
run() {
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 "$exe" "$@" \
    >"$work/out" 2>"$work/err")
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

# expect CASE STATUS OUT ERR: what the last run gave.
expect() {
  [ "$status" -eq "$2" ] || fail "$1: status $status, not $2"
  [ "$out" = "$3" ] || fail "$1: standard output is
$out
and not
$3"
  [ "$err" = "$4" ] || fail "$1: standard error is
$err
and not
$4"
}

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

# Without a command, the window: which needs a display, and says so.
run glyphs
expect "the window with no display" 1 "" "$no_display_line"

[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
