#!/usr/bin/env bash
# Builds the Debian package glyphdot_<version>_amd64.deb as Debian builds its packages: the
# hardening flags of dpkg-buildflags, prefix /usr, stripped as Debian strips, the
# dependencies worked out by dpkg-shlibdeps. Prints the package's path last.
# Usage: scripts/package.sh [BUILD_FOLDER]   (default build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
scripts/install-deps.sh
(
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  eval "$(dpkg-buildflags --export=sh)"
  # CMake reads no CPPFLAGS.
  export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_STRIP="$PWD/dist/debian/strip-as-debian.sh" -DGLYPHDOT_WERROR=ON \
    -DGLYPHDOT_TESTS=OFF -DGLYPHDOT_BENCHMARKS=OFF
)
cmake --build "$build"
rm -f "$build"/glyphdot_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/glyphdot_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "package.sh: cpack made no $deb" >&2; exit 1; }
echo "$deb"
