#!/usr/bin/env bash
# Builds glyphdot and runs every test: the suite on a release build, warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHDOT_WERROR=ON
cmake --build build/release
ctest --test-dir build/release --output-on-failure -j "$(nproc)"
