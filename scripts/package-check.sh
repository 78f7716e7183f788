#!/usr/bin/env bash
# Builds the Debian package as a distribution would (the `package` preset: Debian's hardened build
# flags, no tests, no build-tree paths; then `cpack -G DEB`) and checks it as a packager would: its
# files, Depends and Recommends, lintian, the AppStream metainfo, the desktop entry, the man pages,
# stripped and hardened binaries, no file holding the build folder's path, the installed size and
# `sorvane --version`. Then, as root, installs it with apt-get and starts the installed window as a new
# account under Xvfb, where only the packaged helper exists; the package (and any sorvane installed
# before it) and the account are removed afterwards.
# Usage: scripts/package-check.sh   (builds in build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
source="$PWD"
build="$source/build/package"

out="$(mktemp -d)"
account=""
installed=0
cleanup() {
    if [ "$installed" = 1 ]; then dpkg --purge sorvane >/dev/null 2>&1 || true; fi
    if [ -n "$account" ]; then
        # A session bus started for the window may outlive it, and userdel refuses an account in use.
        pkill -KILL -u "$account" >/dev/null 2>&1 || true
        userdel --remove "$account" >/dev/null 2>&1 || true
    fi
    rm -rf "$out"
}
trap cleanup EXIT

fail() {
    echo "package check: $*" >&2
    exit 1
}

cmake --preset package >"$out/configure.log" || { cat "$out/configure.log" >&2; fail "the package build does not configure"; }
cmake --build --preset package -j4 >"$out/build.log" || { cat "$out/build.log" >&2; fail "the package build fails"; }
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log") || { cat "$out/cpack.log" >&2; fail "cpack fails"; }
package="$(ls "$out"/sorvane_*.deb)"
name="$(basename "$package")"
version="$(dpkg-deb -f "$package" Version)"
upstream="${version%-*}"
app_id="example.sorvane.Sorvane"

# Exactly the files a user needs: nothing of the build tree (tests, roads, benchmarks, libraries).
cat >"$out/expected.txt" <<EOF
./usr/bin/sorvane
./usr/libexec/sorvane/sorvane-scanner
./usr/share/applications/$app_id.desktop
./usr/share/doc/sorvane/changelog.Debian.gz
./usr/share/doc/sorvane/copyright
./usr/share/icons/hicolor/scalable/apps/sorvane.svg
./usr/share/man/man1/sorvane-scanner.1.gz
./usr/share/man/man1/sorvane.1.gz
./usr/share/metainfo/$app_id.metainfo.xml
EOF
dpkg-deb --contents "$package" | awk '$1 !~ /^d/ {print $6}' | sort >"$out/contents.txt"
diff -u "$out/expected.txt" "$out/contents.txt" >&2 || fail "$name does not hold exactly the expected files"

field_lists() {
    dpkg-deb -f "$package" "$1" | tr ',' '\n' | sed 's/^ *//; s/ .*//'
}
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libqt6dbus6 libqt6svg6 libglib2.0-0 breeze-icon-theme \
    libstdc++6 libc6; do
    field_lists Depends | grep -qxF "$needed" || fail "Depends lacks $needed: $(dpkg-deb -f "$package" Depends)"
done
field_lists Recommends | grep -qxF qt6-wayland || fail "Recommends lacks qt6-wayland"
size_kib="$(dpkg-deb -f "$package" Installed-Size)"
[ "$size_kib" -lt $((15 * 1000 * 1000 / 1024)) ] || fail "$name takes $size_kib KiB installed (15 MB at most)"

lintian --fail-on error "$package" >"$out/lintian.txt" 2>&1 ||
    { grep -v 'running with root privileges' "$out/lintian.txt" >&2; fail "lintian finds errors in $name"; }

root="$out/root"
dpkg-deb -x "$package" "$root"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >"$out/appstream.txt" ||
    { cat "$out/appstream.txt" >&2; fail "the metainfo does not validate"; }
grep -q "<release version=\"$upstream\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo names no release $upstream"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "the desktop entry does not validate"
for page in sorvane sorvane-scanner; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH ${page^^}" || fail "the man page $page(1) is not one"
done
zcat "$root/usr/share/doc/sorvane/changelog.Debian.gz" | head -1 | grep -qF "sorvane ($version)" ||
    fail "the changelog's first entry is not $version"
grep -q '^License: GPL-3.0-or-later$' "$root/usr/share/doc/sorvane/copyright" || fail "the copyright file names no licence"

# Stripped, and hardened as Debian's build flags make a binary: PIE, read-only relocations bound at
# start, the stack protector and fortified calls.
for binary in usr/bin/sorvane usr/libexec/sorvane/sorvane-scanner; do
    elf="$root/$binary"
    readelf -hlSdW --dyn-syms "$elf" >"$out/elf.txt"
    grep -q '\.symtab' "$out/elf.txt" && fail "$binary is not stripped"
    grep -q 'Type: *DYN' "$out/elf.txt" || fail "$binary is not position-independent"
    grep -q GNU_RELRO "$out/elf.txt" || fail "$binary has no read-only relocations"
    grep -q 'BIND_NOW' "$out/elf.txt" || fail "$binary binds its symbols late"
    grep -q '__stack_chk_fail' "$out/elf.txt" || fail "$binary has no stack protector"
    grep -Eq '__[a-z_]+_chk\b' "$out/elf.txt" || fail "$binary calls no fortified function"
done

# No file names the folders it was built in (an installed window must never look there for a helper).
find "$root" -type f | while read -r file; do
    if [[ "$file" == *.gz ]]; then zcat "$file"; else cat "$file"; fi | strings -a | grep -F -e "$source" -e "$build" |
        head -3 | sed "s|^|$file: |" || true
done >"$out/paths.txt"
[ ! -s "$out/paths.txt" ] || { cat "$out/paths.txt" >&2; fail "files of $name hold the build folder's path"; }

# The unattended roads (and the environment variables that start them) live only in sorvane-roads.
strings -a "$root/usr/bin/sorvane" | grep -E 'SORVANE_(WALKTHROUGH|SELF_TEST_FOLDER|SCREENSHOTS|REPORT_FIRST_FRAME)' >&2 &&
    fail "the packaged window holds the unattended roads"

# --version answers without a display.
reported="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/usr/bin/sorvane" --version)"
[ "$reported" = "sorvane $upstream" ] || fail "sorvane --version prints \"$reported\", not the package's $upstream"

# The installed window finds the installed helper: the helper runs from where the window looks.
mkdir -p "$out/tree/a" && printf 'x' >"$out/tree/a/file"
"$root/usr/bin/../libexec/sorvane/sorvane-scanner" --scan-id check --target "$out/tree" --max-depth 8 |
    grep -q "\"result\":{" || fail "the packaged helper does not scan"

if [ "$(id -u)" -ne 0 ]; then
    echo "package check: $name passed (not root: the installed package was not tried as a new account)"
    exit 0
fi
# A sorvane installed before (a check that was stopped halfway) would hide what this package lacks.
dpkg --purge sorvane >/dev/null 2>&1 || true
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$package" >"$out/install.log" 2>&1 ||
    { cat "$out/install.log" >&2; fail "apt-get cannot install $name"; }
installed=1
account="sorvane-check-$$"
useradd --create-home --shell /bin/bash "$account"
home="$(getent passwd "$account" | cut -d: -f6)"
chmod 755 "$out"
cat >"$out/as-account.sh" <<'INNER'
#!/usr/bin/env bash
# As the new account, inside one X server: the packaged helper scans the account's home, and the
# installed window starts, shows its window and quits through its Quit shortcut.
set -euo pipefail
mkdir -p "$HOME/Documents" && head -c 5000 /dev/zero >"$HOME/Documents/report.pdf"
/usr/libexec/sorvane/sorvane-scanner --scan-id account --target "$HOME" --max-depth 4 | grep -q '"result":{'
sorvane >"$HOME/window.out" 2>"$HOME/window.err" &
window_pid=$!
window="$(timeout 30 xdotool search --sync --name '^Sorvane$' | head -1)"
sleep 2
kill -0 "$window_pid"
xdotool windowfocus --sync "$window" key ctrl+q
status=0
timeout 20 tail --pid="$window_pid" -f /dev/null || status=$?
wait "$window_pid" || status=$?
cat "$HOME/window.err" >&2
exit "$status"
INNER
chmod 755 "$out/as-account.sh"
runtime="$home/.runtime"
install -d -m 700 -o "$account" "$runtime"
status=0
runuser -u "$account" -- env -i HOME="$home" USER="$account" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    XDG_RUNTIME_DIR="$runtime" timeout 120 xvfb-run -a -s "-screen 0 1600x1000x24" "$out/as-account.sh" \
    2>"$out/account.err" || status=$?
cat "$out/account.err" >&2
[ "$status" -eq 0 ] || fail "the installed window did not start and quit as the new account $account (status $status)"
if grep -E "QWidget|QPainter|QObject|QLayout|QPixmap|QFont|QIcon|QXcb|[Ww]arning" "$out/account.err" >/dev/null; then
    fail "the installed window printed warnings"
fi
echo "package check: $name passed; Depends: $(dpkg-deb -f "$package" Depends); installed size $size_kib KiB"
