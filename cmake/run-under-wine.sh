#!/usr/bin/env bash
# run-under-wine.sh PREFIX PROGRAM [ARGUMENT...]: runs a Windows console program under Wine in
# the prefix PREFIX, which is made on first use; Wine's own messages are kept out of the output.
set -euo pipefail
export WINEPREFIX=$1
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

if [[ ! -f $WINEPREFIX/system.reg ]]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Tests start in parallel: one of them makes the prefix, the others wait for it.
  (
    flock 9
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
      log=$(mktemp)
      if ! { "$wine" wineboot --init && "$wineserver" --wait; } >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        exit 1
      fi
      rm -f "$log"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

exec "$wine" "$@"
