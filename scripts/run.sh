#!/usr/bin/env bash
# Builds glyphdot and opens the viewer beside the sample glyph folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release --target glyphdot glyphdot_sample_glyphs
exec build/release/bin/glyphdot
