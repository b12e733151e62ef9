#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time.
#   fuzz/run.sh BUILD_DIR SECONDS
# SECONDS is the time for all targets together, split evenly between them. New inputs go to
# a fresh temporary folder, the seeds (testkit/inputs, the sample glyphs, the test fixtures, and
# for the Hershey reader Debian's Hershey fonts) are read after it. Exits non-zero on any
# finding, printing the input's path and its bytes in hex.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -ne 2 ]]; then
  echo "usage: fuzz/run.sh BUILD_DIR SECONDS" >&2
  exit 2
fi
build=$1
seconds=$2

configure() {
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DGLYPHDOT_FUZZ=ON -DGLYPHDOT_GUI="$1" -DGLYPHDOT_TESTS=OFF \
    -DGLYPHDOT_BENCHMARKS=OFF -DGLYPHDOT_WERROR=ON >/dev/null
}
# The loader's three targets, the Hershey reader's and the editor's, and where Qt is there
# the Qt layer's three: the command line's parser, the exports and the contact sheet's drawing.
targets=(one-file many-files nested hershey edit)
if configure ON 2>/dev/null; then
  targets+=(command-line export sheet)
else
  echo "== no Qt: the command line's and the sheet's targets are left out"
  configure OFF
fi
target_of() {
  case $1 in
    hershey | edit | command-line | export | sheet) echo "fuzz_${1//-/_}" ;;
    *) echo "fuzz_load_${1//-/_}" ;;
  esac
}
cmake --build "$build" --target $(for mode in "${targets[@]}"; do target_of "$mode"; done)

work=$(mktemp -d "${TMPDIR:-/tmp}/glyphdot-fuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work  # the targets' scratch glyph folders go here too
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}

each=$(( seconds / ${#targets[@]} ))
(( each >= 1 )) || each=1
status=0
findings=$build/fuzz-findings
# The whole sample folder as one input: its files 0 to 127 joined by the separator.
sample_folder() {
  for k in $(seq 0 127); do
    if [[ -f samples/GLYFS/$k ]]; then cat "samples/GLYFS/$k"; fi
    if (( k < 127 )); then printf '\xff'; fi
  done
}
for mode in "${targets[@]}"; do
  target=$(target_of "$mode")
  dict=fuzz/glyph.dict
  corpus=$mode
  # The same inputs, another way to load them; for the sheet, its first two bytes the scale.
  [[ $mode == nested || $mode == sheet || $mode == export ]] && corpus=many-files
  seeds=(testkit/inputs/"$corpus")
  [[ -d tests/fixtures/fuzz/$mode ]] && seeds+=(tests/fixtures/fuzz/"$mode")
  mkdir -p "$work/$mode/new" "$work/$mode/found" "$work/$mode/samples"
  # One glyph file of up to 4 KiB holds every kind of run there is (the longest seed, 20 KB of
  # digits, is cut to runs of 4,000, still far past what the reader keeps whole); longer inputs
  # only cost time. The other targets take their length from their seeds.
  limits=()
  [[ $mode == one-file ]] && limits=(-max_len=4096)
  # The loader's targets are held to flat memory. The editor's keeps every edit's bytes to
  # undo them, and ASan holds 64 MB of freed blocks besides: it grows to some 300 to 400 MB
  # over minutes, and has libFuzzer's own limit.
  rss=256
  [[ $mode == edit ]] && rss=2048
  if [[ $mode == hershey ]]; then  # fonts, not glyph files
    dict=fuzz/hershey.dict
    [[ -d /usr/share/hershey-fonts ]] && seeds+=(/usr/share/hershey-fonts)
  elif [[ $mode == command-line ]]; then  # argument lists, not glyph files
    dict=fuzz/command_line.dict
  elif [[ -d samples/GLYFS && ( $mode == one-file || $mode == edit ) ]]; then
    seeds+=(samples/GLYFS)
  elif [[ -d samples/GLYFS && $mode == export ]]; then
    # The sample folder at its own lattice and at a pitch of 4.
    { printf '\x00'; sample_folder; } >"$work/$mode/samples/folder-lattice"
    { printf '\x83'; sample_folder; } >"$work/$mode/samples/folder-pitch-4"
    seeds+=("$work/$mode/samples")
  elif [[ -d samples/GLYFS && $mode == sheet ]]; then
    # The sample folder at the smallest scale and at about 4 (the PNG at 0.5), both as PNGs,
    # and at about 4 as an SVG (the lowest bit of the scale's two bytes).
    { printf '\x00\x00'; sample_folder; } >"$work/$mode/samples/folder-small"
    { printf '\x00\x80'; sample_folder; } >"$work/$mode/samples/folder-large"
    { printf '\x01\x80'; sample_folder; } >"$work/$mode/samples/folder-svg"
    seeds+=("$work/$mode/samples")
  elif [[ -d samples/GLYFS ]]; then
    sample_folder >"$work/$mode/samples/folder"
    seeds+=("$work/$mode/samples")
  fi
  echo "== $target for ${each}s"
  failed=0
  "$build/fuzz/$target" "$work/$mode/new" "${seeds[@]}" -dict="$dict" ${limits[@]+"${limits[@]}"} \
    -max_total_time="$each" -timeout=10 -rss_limit_mb="$rss" -print_final_stats=1 \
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
