# Sourced by the shell tests that run glyphdot as a user runs it, with no display named.
# Before sourcing: $exe, the program; $work, the folder it runs in; optionally $outputs, where
# its output is kept (default $work); $run_seconds, how long a run may take (default 60).
failed=0

# fail TEXT: notes a failure; the test goes on and ends with status 1.
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# run ARGS...: runs glyphdot from $work; sets $status, $out and $err.
run() {
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout "${run_seconds:-60}" \
    "$exe" "$@" >"${outputs:-$work}/out" 2>"${outputs:-$work}/err")
  status=$?
  out=$(cat "${outputs:-$work}/out")
  err=$(cat "${outputs:-$work}/err")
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
