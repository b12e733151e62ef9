#!/usr/bin/env bash
# Builds glyphdot and runs every test: the suite on a release build, warnings as errors;
# the core's suite without its x86-64 vector paths; the suite again under the sanitizers;
# then a minute of fuzzing the loader, the Hershey font reader, the editor's model, the
# command line and the contact sheet; the core without its window built for Windows and its
# tests run under Wine; last, the install and the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# CMAKE_BUILD_PARALLEL_LEVEL sets the build's jobs (cmake --build reads it itself) and
# CTEST_PARALLEL_LEVEL the tests'; without it, every core runs a test.
ctest_jobs=(-j "${CTEST_PARALLEL_LEVEL:-$(nproc)}")

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHDOT_WERROR=ON
cmake --build build/release
ctest --test-dir build/release --output-on-failure "${ctest_jobs[@]}"

# The core again with the x86-64 vector paths left out (SSE2's macro undefined), as targets
# without them build it: the reader's 64-bit-word scan and the portable rounding are then the
# program's own, and must pass the same tests.
cmake -S . -B build/portable -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHDOT_GUI=OFF \
  -DGLYPHDOT_BENCHMARKS=OFF -DGLYPHDOT_WERROR=ON -DCMAKE_CXX_FLAGS=-U__SSE2__
cmake --build build/portable
ctest --test-dir build/portable --output-on-failure "${ctest_jobs[@]}"

# The suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer: any report,
# a leak of the program's own included, fails it. Leaks inside Qt itself are suppressed,
# each for a stated reason, in tests/lsan.supp. The window tests pick their platform
# themselves (offscreen; Xvfb for the one on a real X server).
(
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
  CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DGLYPHDOT_SANITIZE=ON -DGLYPHDOT_BENCHMARKS=OFF -DGLYPHDOT_WERROR=ON
  cmake --build build/asan
  ctest --test-dir build/asan --output-on-failure "${ctest_jobs[@]}"
)

# About a minute of fuzzing, split between the targets: the loader, the Hershey font reader,
# the editor's model, and (Qt being installed) the command line and the contact sheet; seeded
# with the samples, the test inputs and Debian's Hershey fonts. Any finding fails it and is
# printed in hex.
fuzz/run.sh build/fuzz 60

# The core built for Windows with MinGW-w64, statically, and its headless tests run under Wine
# (cmake/mingw-w64.cmake; the Wine prefix lives in the build folder). Qt for Windows is not to
# be had here, so the window is left out.
cmake -S . -B build/windows -G Ninja --toolchain cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGLYPHDOT_GUI=OFF -DGLYPHDOT_BENCHMARKS=OFF -DGLYPHDOT_WERROR=ON
cmake --build build/windows
# Under load, Wine now and then starts a test binary that prints nothing and fails at once
# (seen here at -j 8 beside other builds); such a test is run once more, and one that fails
# twice is a failure.
ctest --test-dir build/windows --output-on-failure "${ctest_jobs[@]}" --repeat until-pass:2

# What is installed and packaged: a DESTDIR install checked file by file, the installed
# program run, the desktop files and the man page validated, the Debian package built,
# checked by lintian, installed and run (see the script).
scripts/package-test.sh build/package
