#!/usr/bin/env bash
# Builds the Debian package of a build folder (`cpack -G DEB`) and checks it: the window, its helper
# where the window looks for it (../libexec/sorvane beside bin/), the desktop entry and the icon, and
# a Depends line naming the libraries' packages and those loaded at run time.
# Usage: scripts/package-check.sh [BUILD_DIR]   (default build/ci)
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build/ci}")"
cmake --build "$build" --target sorvane sorvane-scanner >/dev/null
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log") || { cat "$out/cpack.log" >&2; exit 1; }
package="$(ls "$out"/sorvane_*.deb)"

fail() {
    echo "package check: $*" >&2
    exit 1
}

dpkg-deb --contents "$package" | awk '{print $6}' >"$out/contents.txt"
for path in ./usr/bin/sorvane ./usr/libexec/sorvane/sorvane-scanner \
    ./usr/share/applications/sorvane.desktop ./usr/share/icons/hicolor/scalable/apps/sorvane.svg; do
    grep -qx "$path" "$out/contents.txt" || fail "$(basename "$package") lacks $path"
done
# Nothing of the build tree (tests, benchmarks, static libraries) travels with it.
if grep -Ev '/$|^\./usr/(bin/sorvane|libexec/sorvane/sorvane-scanner|share/applications/sorvane\.desktop|share/icons/hicolor/scalable/apps/sorvane\.svg)$' "$out/contents.txt"; then
    fail "$(basename "$package") holds files it should not"
fi

depends="$(dpkg-deb -f "$package" Depends)"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libqt6dbus6 libqt6svg6 libglib2.0-0 breeze-icon-theme \
    libstdc++6 libc6; do
    tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$needed" || fail "Depends lacks $needed: $depends"
done

# The installed window finds the installed helper: the helper runs from where the window looks.
dpkg-deb -x "$package" "$out/root"
mkdir -p "$out/tree/a" && printf 'x' >"$out/tree/a/file"
"$out/root/usr/bin/../libexec/sorvane/sorvane-scanner" --scan-id check --target "$out/tree" --max-depth 8 |
    grep -q "\"result\":{" || fail "the packaged helper does not scan"
echo "package check: $(basename "$package") passed; Depends: $depends"
