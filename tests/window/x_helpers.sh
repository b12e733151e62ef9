# Sourced by the tests that drive glyphdot's windows on a real X server with xdotool.
# Before sourcing: $work, where the program's stderr is kept as $work/stderr.

# fail TEXT: the test fails now, showing what the program said on stderr.
fail() {
  echo "FAIL: $*" >&2
  if [ -s "$work/stderr" ]; then sed 's/^/glyphdot: /' "$work/stderr" >&2; fi
  exit 1
}

# wait_for SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds.
wait_for() {
  tries=$(($1 * 20))
  shift
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}

# The first visible window named NAME; whether there is one; whether window ID is gone.
visible() { xdotool search --onlyvisible --name "$1" | head -n 1; }
has_window() { [ -n "$(visible "$1")" ]; }
gone() { ! xdotool search --onlyvisible --name "$1" | grep -qx "$2"; }
