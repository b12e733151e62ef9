#!/usr/bin/env bash
# The packaging stage: builds the Debian package with scripts/package.sh; installs the same
# build into a DESTDIR and checks exactly what lands there; runs the installed program on the
# installed samples without a display, and its window under xvfb-run; validates the desktop
# entry, the metainfo and the man page; checks the package and runs lintian on it; installs
# it and runs it, for real as root in CI (a throwaway machine), otherwise into a scratch root.
# Usage: scripts/package-test.sh [BUILD_FOLDER]   (default build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
work=$(mktemp -d)
installed_here=
cleanup() {
  # The package installed on this machine goes again, even when a check failed.
  if [ -n "$installed_here" ]; then apt-get purge -y glyphdot >/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0

step() { printf '\n== %s\n' "$*"; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

step "building the package"
scripts/package.sh "$build"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

# expected_files: every file the install puts under its prefix /usr, sorted.
expected_files() {
  {
    printf '%s\n' /usr/bin/glyphdot \
      /usr/share/applications/org.glyphdot.glyphdot.desktop \
      /usr/share/bash-completion/completions/glyphdot \
      /usr/share/doc/glyphdot/changelog.gz \
      /usr/share/doc/glyphdot/copyright \
      /usr/share/icons/hicolor/256x256/apps/org.glyphdot.glyphdot.png \
      /usr/share/icons/hicolor/scalable/apps/org.glyphdot.glyphdot.svg \
      /usr/share/man/man1/glyphdot.1.gz \
      /usr/share/metainfo/org.glyphdot.glyphdot.metainfo.xml
    for code in $(seq 0 127); do echo "/usr/share/glyphdot/samples/GLYFS/$code"; done
  } | LC_ALL=C sort
}

step "installing into a DESTDIR"
dest=$work/destdir
DESTDIR=$dest cmake --install "$build" >/dev/null
expected_files >"$work/expected"
(cd "$dest" && find . ! -type d | sed 's|^\.||' | LC_ALL=C sort) >"$work/installed"
diff -u --label expected --label installed "$work/expected" "$work/installed" ||
  fail "the installed files are not those expected"
[ -z "$(find "$dest" -type f ! -path "$dest/usr/bin/glyphdot" ! -perm 644)" ] ||
  fail "installed data files not 0644: $(find "$dest" -type f ! -path "$dest/usr/bin/glyphdot" ! -perm 644)"
[ "$(stat -c %a "$dest/usr/bin/glyphdot")" = 755 ] || fail "the installed executable is not 0755"
# The samples whole: the 95 committed files as they are, the other 33 empty.
for code in $(seq 0 127); do
  installed=$dest/usr/share/glyphdot/samples/GLYFS/$code
  if [ -e "samples/GLYFS/$code" ]; then
    cmp -s "samples/GLYFS/$code" "$installed" || fail "the installed sample $code differs"
  else
    [ -f "$installed" ] && [ ! -s "$installed" ] || fail "the installed sample $code is not an empty file"
  fi
done
echo "$(wc -l <"$work/installed") files, as expected"

# Pipes end in grep >/dev/null rather than grep -q, which may stop reading early and fail
# the pipe with SIGPIPE under pipefail.

# check_installed ROOT: the program installed under ROOT, run on its installed samples with
# no display: --help, --version, --check and --sheet; its man page; nothing created.
check_installed() {
  local root=${1%/}
  local exe=$root/usr/bin/glyphdot samples=$root/usr/share/glyphdot/samples/GLYFS
  local quiet=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
  "${quiet[@]}" "$exe" --help | grep -- '--check' >/dev/null || fail "$exe --help lists no --check"
  [ "$("${quiet[@]}" "$exe" --version)" = "glyphdot $version" ] || fail "$exe --version is not $version"
  "${quiet[@]}" "$exe" --check "$samples" >"$work/check.txt" || fail "$exe --check failed: $(cat "$work/check.txt")"
  grep -qx "$samples: 95 glyphs, 1,126 points, 33 empty files, 0 files missing; 0 errors, 0 warnings" "$work/check.txt" ||
    fail "$exe --check said: $(cat "$work/check.txt")"
  rm -f "$work/sheet.png" "$work/sheet.svg"
  "${quiet[@]}" "$exe" --sheet "$work/sheet.png" "$samples" >/dev/null || fail "$exe --sheet PNG failed"
  file "$work/sheet.png" | grep 'PNG image data' >/dev/null || fail "no PNG sheet: $(file "$work/sheet.png")"
  "${quiet[@]}" "$exe" --sheet "$work/sheet.svg" "$samples" >/dev/null || fail "$exe --sheet SVG failed"
  file "$work/sheet.svg" | grep 'SVG' >/dev/null || fail "no SVG sheet: $(file "$work/sheet.svg")"
  [ "$(ls "$samples" | wc -l)" -eq 128 ] || fail "running the program changed the installed samples"
  MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/glyphdot.1.gz" >"$work/man.txt" 2>"$work/man-warnings"
  [ ! -s "$work/man-warnings" ] || fail "the man page renders with warnings: $(cat "$work/man-warnings")"
  grep -q '^OPTIONS' "$work/man.txt" && grep -q '^EXIT STATUS' "$work/man.txt" || fail "the man page lacks its sections"
  bash -c '. "$1" && complete -p glyphdot' sh "$root/usr/share/bash-completion/completions/glyphdot" >/dev/null ||
    fail "the bash completion does not load"
  echo "the program under ${root:-/}: --help, --version, --check, --sheet, man page and completion work"
}

step "the installed program"
check_installed "$dest"

step "the installed program's window under xvfb-run"
scripts/installed-window-test.sh "$dest"

step "validating the desktop entry, the metainfo and the man page"
desktop-file-validate "$dest/usr/share/applications/org.glyphdot.glyphdot.desktop" >"$work/desktop.txt" 2>&1 ||
  { cat "$work/desktop.txt"; fail "desktop-file-validate"; }
[ ! -s "$work/desktop.txt" ] || { cat "$work/desktop.txt"; fail "desktop-file-validate has remarks"; }
appstreamcli validate --no-net --pedantic --explain "$dest/usr/share/metainfo/org.glyphdot.glyphdot.metainfo.xml"
appstreamcli validate-tree --no-net --explain "$dest"
# Every version the files name is the program's.
grep -q "^\.TH GLYPHDOT 1 .* \"glyphdot $version\"" dist/glyphdot.1 || fail "the man page names another version than $version"
grep -q "<release version=\"$version\"" dist/org.glyphdot.glyphdot.metainfo.xml || fail "the metainfo has no release $version"
[ "$(dpkg-parsechangelog -l dist/debian/changelog -S Version)" = "$version" ] ||
  fail "the Debian changelog's version is not $version"
if ! sh tests/dist/options_listed_test.sh "$dest/usr/bin/glyphdot" "$dest/usr/share/man/man1/glyphdot.1.gz" \
  "$dest/usr/share/bash-completion/completions/glyphdot"; then
  failures=$((failures + 1))
fi

step "the Debian package"
deb=$build/glyphdot_${version}_amd64.deb
[ -f "$deb" ] || fail "cpack made no $deb: $(ls "$build"/*.deb 2>/dev/null)"
dpkg-deb -f "$deb" Depends | grep 'libqt6widgets6' >/dev/null || fail "the package's Depends lack Qt: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | LC_ALL=C sort >"$work/packaged"
diff -u --label expected --label packaged "$work/expected" "$work/packaged" || fail "the package holds other files"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
# Every tag counts, the informational and pedantic ones too.
if ! lintian --fail-on error,warning,info,pedantic --display-info --pedantic "$deb" >"$work/lintian.txt" 2>&1; then
  grep -v 'root privileges' "$work/lintian.txt" >&2 || true
  fail "lintian has remarks on $deb"
fi
echo "lintian: nothing to say"

if [[ $(id -u) -eq 0 && "${CI:-}" == true ]]; then
  step "installing the package on this machine (root in CI)"
  export DEBIAN_FRONTEND=noninteractive
  installed_here=1
  apt-get install -y "$(realpath "$deb")"
  [ "$(command -v glyphdot)" = /usr/bin/glyphdot ] || fail "glyphdot is not /usr/bin/glyphdot in PATH"
  check_installed /
  man -P cat glyphdot | grep '^NAME' >/dev/null || fail "man glyphdot shows no page"
  apt-get purge -y glyphdot
  installed_here=
else
  step "installing the package into a scratch root"
  scratch=$work/root
  mkdir -p "$scratch/var/lib/dpkg/updates" "$scratch/var/lib/dpkg/info"
  : >"$scratch/var/lib/dpkg/status"
  # The scratch root has none of the libraries: they are this machine's, which dpkg is not
  # asked about; the package has no maintainer scripts to run.
  dpkg --root="$scratch" --log=/dev/null --force-not-root --force-depends --force-script-chrootless \
    -i "$deb" >"$work/dpkg.txt" 2>&1 || { cat "$work/dpkg.txt"; fail "dpkg could not install $deb"; }
  dpkg --root="$scratch" -L glyphdot >"$work/listed"
  grep -qx /usr/bin/glyphdot "$work/listed" || fail "dpkg did not install the program"
  check_installed "$scratch"
fi

if [ "$failures" -ne 0 ]; then
  echo "FAIL: the packaging stage found $failures problem(s) above" >&2
  exit 1
fi
echo "PASS: the packaging stage"
