#!/bin/sh
# The bash completion, run as bash runs it on a folder of known files: what each place on
# the command line offers.
# Usage: bash_completion_test.sh COMPLETION
set -eu
completion=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/glyphs" "$work/my font"
: >"$work/sheet.png"
: >"$work/Sheet.SVG"
: >"$work/notes.txt"
: >"$work/font.ttf"
: >"$work/font.bdf"
: >"$work/font.H"

# offers EXPECTED WORD...: completing the last WORD of "glyphdot WORD..." offers EXPECTED,
# the candidates sorted and joined by "|".
status=0
offers() {
  expected=$1
  shift
  got=$(cd "$work" && bash -c 'set -e; . "$1"; shift; COMP_WORDS=(glyphdot "$@"); COMP_CWORD=$#; _glyphdot
                                printf "%s\n" "${COMPREPLY[@]}"' sh "$completion" "$@" |
          grep -v '^$' | LC_ALL=C sort | paste -sd '|' -)
  if [ "$got" != "$expected" ]; then
    echo "FAIL: glyphdot $* offers \"$got\", not \"$expected\"" >&2
    status=1
  fi
}

offers 'Sheet.SVG|glyphs|my font|sheet.png' --sheet ''
offers 'sheet.png' --sheet 's'
offers 'Sheet.SVG|glyphs|my font|sheet.png' --sheet = ''
offers 'glyphs|my font' ''
offers 'glyphs|my font' --check ''
offers 'glyphs|my font' --edit ''
offers 'Sheet.SVG|font.H|font.bdf|font.ttf|glyphs|my font|notes.txt|sheet.png' --import ''
offers 'glyphs|my font' --import font.ttf ''
offers '' --scale ''
offers '' --glyph ''
offers 'fit' --size ''
offers 'fit' --size 'f'
offers '' --size '1'
offers '' --pitch ''
offers '' --text ''
offers 'Sheet.SVG|glyphs|my font|sheet.png' --text HELLO ''
offers 'glyphs|my font' --text HELLO sheet.png ''
offers 'Sheet.SVG|font.H|font.bdf|glyphs|my font' --export ''
offers 'font.H|font.bdf' --export 'f'
offers '' --spacing ''
offers '--help' --he
offers '--scale|--sheet|--size|--spacing' --s
exit "$status"
