#!/bin/sh
# The man page's EDITOR section is exactly what the editor's own table of keys and mouse
# actions prints, so that the page lists what the menus and the shortcut window do; a
# difference is printed as a diff. With --write, the section is put in place instead.
# Usage: editor_keys_listed_test.sh EDITOR_KEYS MANPAGE [--write]
set -eu
printer=$1
manpage=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$printer" >"$work/table"
if [ "${3:-}" = --write ]; then
  # Everything but the section, the new section where the old one was.
  awk -v table="$work/table" '
    /^\.SH/ { if (inside && !done) { while ((getline line < table) > 0) print line; done = 1 }
              inside = ($2 == "EDITOR") }
    !inside { print }' "$manpage" >"$work/page"
  grep -q '^\.SH EDITOR$' "$work/page" || { echo "$manpage has no EDITOR section to replace" >&2; exit 1; }
  cat "$work/page" >"$manpage"
  exit 0
fi
# From ".SH EDITOR" up to the next section.
awk '/^\.SH/ { inside = ($2 == "EDITOR") } inside { print }' "$manpage" >"$work/man"
[ -s "$work/man" ] || { echo "FAIL: $manpage has no EDITOR section" >&2; exit 1; }
if ! diff -u --label "the editor's table" --label "$manpage" "$work/table" "$work/man" >"$work/diff"; then
  echo "FAIL: the EDITOR section of $manpage (+) is not the editor's table (-); write it with" >&2
  echo "cmake --build BUILD --target glyphdot_write_man_editor:" >&2
  cat "$work/diff" >&2
  exit 1
fi
echo "PASS: $(grep -c '^\.TP' "$work/table") keys and mouse actions"
