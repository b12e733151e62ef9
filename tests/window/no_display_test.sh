#!/bin/sh
# glyphdot with no display to show its window on: one plain line on stderr and status 1,
# whether no display is named or the one named cannot be reached, by DISPLAY or by Qt's own
# -display argument.
# Usage: no_display_test.sh GLYPHDOT
set -u

exe=$1
line='glyphdot: no display found (set DISPLAY, or run under xvfb-run)'
failed=0

# run CASE EXPECT_EXACTLY_ONE_LINE VAR=VALUE...
run() {
  name=$1
  exact=$2
  shift 2
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 30 "$exe" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 1 ]; then
    echo "FAIL ($name): status $status, not 1" >&2
    failed=1
  elif [ "$exact" = yes ] && [ "$out" != "$line" ]; then
    echo "FAIL ($name): stderr is not exactly the one line:" >&2
    printf '%s\n' "$out" >&2
    failed=1
  elif [ "$(printf '%s\n' "$out" | tail -n 1)" != "$line" ]; then
    echo "FAIL ($name): stderr does not end with the line:" >&2
    printf '%s\n' "$out" >&2
    failed=1
  fi
}

run "no display named" yes
# Qt notes why it cannot connect before the program's own line.
run "a display that is not there" no DISPLAY=:4711

# -display names a display too: the one Qt then fails to reach, not none at all.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 30 "$exe" -display :4711 2>&1 >/dev/null)
status=$?
if [ "$status" -ne 1 ] || [ "$(printf '%s\n' "$out" | tail -n 1)" != "$line" ]; then
  echo "FAIL (-display): status $status, stderr:" >&2
  printf '%s\n' "$out" >&2
  failed=1
fi
case "$out" in
  *":4711"*) ;;
  *) echo "FAIL (-display): the display named was not tried: $out" >&2; failed=1 ;;
esac
[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
