#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time.
#   fuzz/run.sh BUILD_DIR SECONDS
# SECONDS is the time for all targets together. New inputs go to a fresh temporary folder,
# the seeds (fuzz/corpus, the sample glyphs, the test fixtures, and for the Hershey reader
# Debian's Hershey fonts) are read after it. Exits non-zero on any finding, printing the
# input's path and its bytes in hex.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -ne 2 ]]; then
  echo "usage: fuzz/run.sh BUILD_DIR SECONDS" >&2
  exit 2
fi
build=$1
seconds=$2

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DGLYPHDOT_FUZZ=ON -DGLYPHDOT_GUI=OFF -DGLYPHDOT_TESTS=OFF \
  -DGLYPHDOT_BENCHMARKS=OFF -DGLYPHDOT_WERROR=ON >/dev/null
cmake --build "$build" --target fuzz_load_one_file fuzz_load_many_files fuzz_load_nested fuzz_hershey \
  fuzz_edit

work=$(mktemp -d "${TMPDIR:-/tmp}/glyphdot-fuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work  # the targets' scratch glyph folders go here too
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}

targets=(one-file many-files nested hershey edit)
each=$(( seconds / ${#targets[@]} ))
(( each >= 1 )) || each=1
status=0
findings=$build/fuzz-findings
for mode in "${targets[@]}"; do
  target=fuzz_load_${mode//-/_}
  dict=fuzz/glyph.dict
  [[ $mode == edit ]] && target=fuzz_edit
  corpus=$mode
  [[ $mode == nested ]] && corpus=many-files  # the same inputs, another way to load them
  seeds=(fuzz/corpus/"$corpus")
  [[ -d tests/fixtures/fuzz/$mode ]] && seeds+=(tests/fixtures/fuzz/"$mode")
  mkdir -p "$work/$mode/new" "$work/$mode/found" "$work/$mode/samples"
  if [[ $mode == hershey ]]; then  # fonts, not glyph files
    target=fuzz_hershey
    dict=fuzz/hershey.dict
    [[ -d /usr/share/hershey-fonts ]] && seeds+=(/usr/share/hershey-fonts)
  elif [[ -d samples/GLYFS && ( $mode == one-file || $mode == edit ) ]]; then
    seeds+=(samples/GLYFS)
  elif [[ -d samples/GLYFS ]]; then
    # The whole sample folder as one input: its files 0 to 127 joined by the separator.
    for k in $(seq 0 127); do
      if [[ -f samples/GLYFS/$k ]]; then cat "samples/GLYFS/$k"; fi
      if (( k < 127 )); then printf '\xff'; fi
    done >"$work/$mode/samples/folder"
    seeds+=("$work/$mode/samples")
  fi
  echo "== $target for ${each}s"
  failed=0
  "$build/fuzz/$target" "$work/$mode/new" "${seeds[@]}" -dict="$dict" \
    -max_total_time="$each" -timeout=10 -rss_limit_mb=256 -print_final_stats=1 \
    -artifact_prefix="$work/$mode/found/" >"$work/$mode/log" 2>&1 || failed=1
  tail -n 8 "$work/$mode/log"
  for input in "$work/$mode/found"/*; do
    [[ -e $input ]] || continue
    failed=1
    mkdir -p "$findings/$mode"
    cp "$input" "$findings/$mode/"
    kept=$findings/$mode/$(basename "$input")
    echo "== FINDING of $target: $kept ($(stat -c %s "$input") bytes; first 1024 in hex)"
    od -A d -t x1 -v "$input" | head -n 64
    echo "   replay: $build/fuzz/$target '$kept'"
    echo "   keep it as a fixture: cp '$kept' tests/fixtures/fuzz/$mode/"
  done
  if (( failed )); then
    status=1
    echo "== $target failed; its log without the progress lines:"
    grep -v -E '^#[0-9]+' "$work/$mode/log" | tail -n 80
  fi
done
exit $status
