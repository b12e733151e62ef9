#!/bin/bash
# glyphdot --check, the real executable, against folders made to trip it: glyphs swapped for
# pipes while it reads them, file descriptors running out, names and link targets holding
# control bytes, folders written with "." and "..", a byte-order mark.
# Usage: hostile_folder_test.sh GLYPHDOT [sanitized|plain]
set -u

exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
build=${2:-plain}
work=$(mktemp -d)
run_seconds=20
. "$(dirname "$0")/run_glyphdot.sh"
swapper=
trap '[ -n "$swapper" ] && kill "$swapper" 2>/dev/null; rm -rf "$work"' EXIT

# --- A folder swapped, file by file, between pipes and plain glyphs while it is checked.
# "swap" is a link to "pipes" or to "plain", turned about as fast as the shell can; every open
# of swap/K may find either. Each run must end, with each glyph read or refused as a pipe.
mkdir "$work/pipes" "$work/plain"
for k in $(seq 0 127); do
  mkfifo "$work/pipes/$k"
  printf '#1 #10 #40\n' >"$work/plain/$k"
done
ln -s plain "$work/swap"
(
  cd "$work" || exit 1
  while :; do
    ln -sfn pipes swap.new && mv -T swap.new swap
    ln -sfn plain swap.new && mv -T swap.new swap
  done
) &
swapper=$!
runs=0
refused=0
end=$(($(date +%s) + 3))
while [ "$(date +%s)" -lt "$end" ]; do
  run --check swap
  runs=$((runs + 1))
  if [ "$status" -eq 124 ]; then
    fail "the check of a folder swapped for pipes hangs (run $runs)"
    break
  fi
  bad=$(printf '%s\n' "$out" | grep -v -E '^swap/[0-9]+: error: is not a plain file$|^swap: 128 glyphs, [0-9]+ points?, 0 files missing; [0-9]+ errors?, 0 warnings$')
  if [ -n "$bad" ] || [ -n "$err" ]; then
    fail "the swapped folder: unexpected lines: $bad; standard error: $err"
    break
  fi
  case "$out" in *"is not a plain file"*) refused=$((refused + 1)) ;; esac
done
kill "$swapper"
wait "$swapper" 2>/dev/null
swapper=
[ "$refused" -gt 0 ] || fail "in $runs runs, no check ever met a pipe: the swap did not reach the open"

# --- Out of file descriptors: no glyph is blamed. At each limit the check either runs as
# usual, or stops with one line on standard error and status 2, printing no finding.
mkdir "$work/glyphs"
printf '#2\n#10 #40\n#110 #37\n' >"$work/glyphs/65"  # point 2 under Command1: a finding's place
printf '#1 #x\n' >"$work/glyphs/66"
clean_out='glyphs/65:3:1: warning: point 2 at (110, 37) lies wholly under Command1
glyphs/66:1:4: error: "#" is not followed by a number
glyphs: 2 glyphs, 2 points, 126 files missing; 1 error, 1 warning'
stopped=0
limits=$(seq 3 40)
if [ "$build" = sanitized ]; then
  # The sanitizers' own checks need descriptors (a pipe to test memory), and report their lack.
  echo "descriptor limits skipped: the sanitizers' own checks need file descriptors"
  limits=
  stopped=1
fi
for limit in $limits; do
  status=0
  (cd "$work" && ulimit -n "$limit" && exec timeout 20 "$exe" --check glyphs) >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
  case "$status" in
    127) continue ;;  # too few to load the program's own libraries
    2)
      stopped=$((stopped + 1))
      [ -z "$out" ] || fail "ulimit -n $limit: findings printed although the check stopped: $out"
      [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "ulimit -n $limit: not one line: $err"
      case "$err" in
        "glyphdot: stopped, the system is short of resources: glyphs/"*": cannot be opened: Too many open files") ;;
        *) fail "ulimit -n $limit: standard error is $err" ;;
      esac
      ;;
    *) expect "ulimit -n $limit" 1 "$clean_out" "" ;;
  esac
done
[ "$stopped" -gt 0 ] || fail "no descriptor limit made the check stop: the shortage was never reached"

# --- Control bytes in names: escaped, one finding a line, nothing sent to the terminal.
mkdir "$work/links"
ln -s "$(printf 'x\nlinks/1:1:1: error: forged\033[2J')" "$work/links/5"
run --check links
expect "a link target with a line feed and an escape" 0 'links/5: warning: is a symbolic link to "x\nlinks/1:1:1: error: forged\x1b[2J", which does not exist; it reads as an empty glyph
links: 0 glyphs, 0 points, 128 files missing; 0 errors, 1 warning' ""

odd=$(printf 'odd\nname\033]0;t\a')
mkdir "$work/$odd"
printf '#1 #x\n' >"$work/$odd/7"
run --check "$odd"
expect "a folder name with control bytes" 1 'odd\nname\x1b]0;t\a/7:1:4: error: "#" is not followed by a number
odd\nname\x1b]0;t\a: 1 glyph, 0 points, 127 files missing; 1 error, 0 warnings' ""
run --check "$odd/7"
expect "a file for a folder, with control bytes" 2 "" 'glyphdot: "odd\nname\x1b]0;t\a/7" is not a folder'

# --- Folders named as written, not normalised: "./glyphs" and "glyphs/../glyphs".
run --check ./glyphs
expect "a folder written with ./ (paths normalised)" 1 "$(printf '%s\n' "$clean_out" | sed 's|^glyphs|./glyphs|')" ""
run --check glyphs/../glyphs
expect "a folder written with .. (paths normalised)" 1 "$(printf '%s\n' "$clean_out" | sed 's|^glyphs|glyphs/../glyphs|')" ""

# --- A byte-order mark: line 1's columns count from after it.
mkdir "$work/marked"
printf '\357\273\277#1 #x\n' >"$work/marked/0"
run --check marked
expect "a file that opens with a byte-order mark" 1 'marked/0:1:4: error: "#" is not followed by a number
marked: 1 glyph, 0 points, 127 files missing; 1 error, 0 warnings' ""

[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
