#!/usr/bin/env bash
# Starts the real sorvane window under Xvfb (xcb platform), scans a small fixture folder through the
# real helper, visits every section through the Go menu and quits. Fails on a non-zero status or on
# any warning from Qt. Usage: scripts/window-smoke.sh [BUILD_DIR]   (default build/ci)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/ci}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/fixture/docs/deeper" "$scratch/fixture/media" "$scratch/runtime"
chmod 700 "$scratch/runtime"
head -c 200000 /dev/zero >"$scratch/fixture/media/clip.mp4"
printf 'notes\n' >"$scratch/fixture/docs/notes.txt"
printf 'more\n' >"$scratch/fixture/docs/deeper/more.md"
ln -s ../media/clip.mp4 "$scratch/fixture/docs/link"

# Settings, history and the quick scans of the sections stay in the scratch folder.
status=0
XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" \
XDG_STATE_HOME="$scratch/state" XDG_RUNTIME_DIR="$scratch/runtime" XDG_DOWNLOAD_DIR="$scratch/downloads" \
SORVANE_SELF_TEST_FOLDER="$scratch/fixture" \
    timeout 90 xvfb-run -a -s "-screen 0 1600x1000x24" "$build/app/sorvane-roads" -platform xcb \
    >"$scratch/out.txt" 2>"$scratch/err.txt" || status=$?
cat "$scratch/out.txt"
cat "$scratch/err.txt" >&2
if [ "$status" -ne 0 ]; then
    echo "window smoke test: sorvane exited with status $status" >&2
    exit 1
fi
if grep -E "QWidget|QPainter|QObject|QLayout|QPixmap|QFont|QIcon|QXcb|[Ww]arning" "$scratch/err.txt" >/dev/null; then
    echo "window smoke test: Qt printed warnings" >&2
    exit 1
fi
grep -q "self-test: Duplicates shows screen.duplicates" "$scratch/out.txt"
echo "window smoke test: passed"
