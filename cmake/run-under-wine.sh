#!/usr/bin/env bash
# run-under-wine.sh PREFIX PROGRAM [ARGUMENT...]: runs a Windows console program under Wine in
# the prefix PREFIX, which is made on first use; Wine's own messages are kept out of the output.
set -euo pipefail
export WINEPREFIX=$(realpath -m "$1")  # Wine takes absolute prefixes only
shift

wine=/usr/lib/wine/wine64  # Debian's wine64 puts it here, off the PATH
[[ -x $wine ]] || wine=$(command -v wine64 || command -v wine)
wineserver=$(dirname "$wine")/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)

export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs .NET or HTML, and Wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Console programs need no display, and without one Wine opens no window while it sets up.
unset DISPLAY WAYLAND_DISPLAY

# Tests start in parallel, so one at a time here: the first makes the prefix, and whoever finds
# Wine's server down starts it, and the services Wine runs beside every program, with no output
# attached. Started by a test they would inherit its output and hold it open, and CTest waits
# for that, seconds after the test has ended. The server stays up a few seconds after the last
# program has ended, for the next test.
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    log=$(mktemp)
    if ! { "$wine" wineboot --init && "$wineserver" --wait; } </dev/null >"$log" 2>&1 9>&-; then
      cat "$log" >&2
      rm -f "$log"
      exit 1
    fi
    rm -f "$log"
  fi
  # Exits at once, with status 2, when a server is running already. What stays running must
  # not hold the lock.
  if "$wineserver" -p5 </dev/null >/dev/null 2>&1 9>&-; then
    "$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$WINEPREFIX.lock"

exec "$wine" "$@"
