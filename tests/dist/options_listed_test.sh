#!/bin/sh
# The options "glyphdot --help" lists are exactly those the man page describes under OPTIONS
# and those the bash completion offers, both ways; a difference is printed as a diff.
# Usage: options_listed_test.sh GLYPHDOT MANPAGE COMPLETION (the man page plain or gzipped)
set -eu
exe=$1
manpage=$2
completion=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --help: the first column of the lines under "Options:", up to the blank line after them.
"$exe" --help >"$work/help.txt"
sed -n '/^Options:$/,/^$/p' "$work/help.txt" |
  sed -n 's/^  \(-[^ ].*\)$/\1/p' | sed 's/   *.*$//' |
  grep -o -- '--\{0,1\}[a-z][a-z-]*' | grep '^-' | sort -u >"$work/help"
[ -s "$work/help" ] || { echo "FAIL: no options found in glyphdot --help" >&2; exit 1; }

# The man page: the line after each .TP of the OPTIONS section, \- read as -.
case $manpage in
  *.gz) gzip -dc "$manpage" ;;
  *) cat "$manpage" ;;
esac | sed 's/\\-/-/g' |
  awk '/^\.SH/ { inside = ($2 == "OPTIONS") } inside && tagged { print } { tagged = inside && /^\.TP/ }' |
  grep -o -- '--\{0,1\}[a-z][a-z-]*' | grep '^-' | sort -u >"$work/man"

# The completion: what it offers for a lone "-".
bash -c '. "$1"; COMP_WORDS=(glyphdot -); COMP_CWORD=1; _glyphdot; printf "%s\n" "${COMPREPLY[@]}"' \
  sh "$completion" | sort -u >"$work/completion"

status=0
for other in man completion; do
  if ! diff -u --label "glyphdot --help" --label "$other" "$work/help" "$work/$other" >"$work/diff"; then
    echo "FAIL: the options of glyphdot --help (-) and of the $other (+) differ:" >&2
    cat "$work/diff" >&2
    status=1
  fi
done
[ "$status" -ne 0 ] || echo "PASS: $(tr '\n' ' ' <"$work/help")"
exit "$status"
