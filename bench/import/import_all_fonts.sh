#!/bin/bash
# Times `glyphdot --import` over every font of a set of Debian font packages, one process a
# font, each into a fresh folder on the disk the folders are made on, and prints the total.
# Builds given together are run in turn, round after round, so that they share the machine's
# moods alike:
#
#   bench/import/import_all_fonts.sh [-r ROUNDS] [-c CPU] [-d DIR] GLYPHDOT...
#
# -r: rounds (3); -c: the CPU every import is pinned to with taskset (none); -d: where the
# folders are made ($TMPDIR or /tmp; each round's are taken away after it). Not run by CI:
# a round takes half a minute or more.
set -euo pipefail

rounds=3
cpu=
dir=${TMPDIR:-/tmp}
while getopts "r:c:d:" option; do
  case $option in
    r) rounds=$OPTARG ;;
    c) cpu=$OPTARG ;;
    d) dir=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -eq 0 ]; then
  echo "usage: $0 [-r ROUNDS] [-c CPU] [-d DIR] GLYPHDOT..." >&2
  exit 2
fi

packages="fonts-dejavu-core xfonts-base xfonts-75dpi fonts-urw-base35 fonts-terminus-otb
fonts-freefont-otf fonts-liberation2"
mapfile -t fonts < <(for package in $packages; do dpkg -L "$package"; done |
  grep -E '\.(ttf|otf|otb|t1|pfb|pcf|pcf\.gz|bdf|bdf\.gz)$' | sort -u |
  while read -r file; do [ -f "$file" ] && [ ! -L "$file" ] && echo "$file"; done)
if [ ${#fonts[@]} -eq 0 ]; then
  echo "none of the packages' fonts is installed: $packages" >&2
  exit 2
fi
pin=()
[ -n "$cpu" ] && pin=(taskset -c "$cpu")
echo "${#fonts[@]} fonts, $rounds rounds${cpu:+, CPU $cpu}, folders in $dir"

for ((round = 1; round <= rounds; round++)); do
  for program in "$@"; do
    scratch=$(mktemp -d "$dir/import-all-fonts.XXXXXX")
    failed=0
    start=$(date +%s%N)
    for ((i = 0; i < ${#fonts[@]}; i++)); do
      "${pin[@]}" "$program" --import "${fonts[i]}" "$scratch/$i" >/dev/null 2>&1 || failed=$((failed + 1))
    done
    end=$(date +%s%N)
    made=$(find "$scratch" -mindepth 1 -maxdepth 1 -type d | wc -l)
    rm -rf "$scratch"
    printf 'round %d  %-50s %7.2f s  (%d folders, %d non-zero exits)\n' \
      "$round" "$program" "$(((end - start) / 1000000))e-3" "$made" "$failed"
  done
done
