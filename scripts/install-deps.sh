#!/usr/bin/env bash
# Installs the Debian packages that building and testing glyphdot need.
# Only missing packages are installed; --always installs (and refreshes) every one.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config         # build
  qt6-base-dev qt6-qpa-plugins             # the window (offscreen and xcb platforms)
  qt6-svg-dev                              # the contact sheet as an SVG
  libxkbcommon-dev                         # looked for by Qt's own CMake files, which say so otherwise
  libgtest-dev                             # tests (the benchmarks need nothing more)
  clang libclang-rt-14-dev llvm-14         # sanitizer builds and the fuzzers
  xvfb xauth xdotool libx11-dev openbox    # the tests on a real X server, one under a window manager
  g++-mingw-w64-x86-64-posix wine64        # the core built for Windows, its tests under Wine
  googletest                               # GoogleTest's sources, built for Windows
  dpkg-dev file lintian                    # the Debian package: dpkg-shlibdeps, its checks
  desktop-file-utils appstream man-db      # the desktop entry, the metainfo, the man page
  libfreetype-dev                          # glyphdot --import reads fonts through FreeType
  fonts-dejavu-core xfonts-base hershey-fonts-data  # real fonts the import is tested on
  fonts-urw-base35                         # Type 1 and CFF fonts for the import benchmark and tests
)

missing=()
if [[ "${1:-}" == "--always" ]]; then
  missing=("${packages[@]}")
else
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
fi
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
