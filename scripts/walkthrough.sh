#!/usr/bin/env bash
# Drives the real sorvane window under Xvfb (xcb platform) along its main roads on a generated home
# folder, with the real helper, a real Trash and real settings, then proves that quitting or being
# killed mid-work and damaged saved files leave the application sound. Every road is a list of stages of
# app/roads/Walkthrough.cpp (run by sorvane-roads); a screenshot is saved after each stage.
# Usage: scripts/walkthrough.sh [BUILD_DIR] [SCREENSHOT_FOLDER]   (defaults build/ci, BUILD_DIR/walkthrough)
#
# The application's home folder is the user database's, not $HOME: scripts/with-fixture-home.sh makes
# the scratch home that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build/ci}")"
shots="$(realpath -m "${2:-$build/walkthrough}")"

if [ "${WALKTHROUGH_INSIDE:-}" != 1 ]; then
    # Not below /tmp: the cleanup rules rightly take everything under a "/tmp/" folder for temporary
    # files, which would make the whole home folder one recommendation.
    scratch="$(mktemp -d "$build/walkthrough-home.XXXXXX")"
    trap 'chmod -R u+rwX "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
    status=0
    WALKTHROUGH_INSIDE=1 WALKTHROUGH_SCRATCH="$scratch" scripts/with-fixture-home.sh "$scratch" \
        "$PWD/scripts/walkthrough.sh" "$build" "$scratch/home/.walkthrough-shots" || status=$?
    mkdir -p "$shots"
    cp -r "$scratch/home/.walkthrough-shots/." "$shots/" 2>/dev/null || true
    echo "walkthrough: screenshots in $shots"
    exit "$status"
fi

# --- Inside: the scratch home is the user's home.
scratch="$WALKTHROUGH_SCRATCH"
home="$scratch/home"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home/.runtime"
unset XDG_DOWNLOAD_DIR XDG_DATA_DIRS_OVERRIDE DISK_SCANNER_RUST_BIN
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
logs="$home/.walkthrough-logs"
mkdir -p "$logs"
eval "$(python3 scripts/make-fixture-home.py "$home" | sed 's/^/fixture_/')"
config="$XDG_CONFIG_HOME/Sorvane"
data="$XDG_DATA_HOME/Sorvane"
trash="$XDG_DATA_HOME/Trash"

fail() {
    echo "walkthrough: $*" >&2
    exit 1
}

# Paths below the home folder, except what the application itself writes and the logs.
listing() {
    (cd "$home" && find . -path ./.walkthrough-logs -prune -o -path ./.walkthrough-shots -prune -o -path ./.config/Sorvane -prune \
        -o -path ./.local/share/Sorvane -prune -o -path ./.local/share/Trash -prune -o -path ./.runtime -prune \
        -o -print 2>/dev/null || true) | sort
}

helpers_left() {
    pgrep -f -- "--target $home" >/dev/null
}

# Runs one road; its output is in $logs/NAME.out and .err.
road() {
    local name="$1" stages="$2" status=0
    mkdir -p "$shots_dir/$name"
    SORVANE_WALKTHROUGH="$stages" SORVANE_WALKTHROUGH_SHOTS="$shots_dir/$name" \
        SORVANE_WALKTHROUGH_LARGEST="$fixture_LARGEST" \
        timeout 300 xvfb-run -a -s "-screen 0 1600x1000x24" "$build/app/sorvane-roads" -platform xcb \
        >"$logs/$name.out" 2>"$logs/$name.err" || status=$?
    cat "$logs/$name.out"
    if [ "$status" -ne 0 ]; then
        cat "$logs/$name.err" >&2
        fail "road $name: sorvane exited with status $status"
    fi
    if grep -E "QWidget|QPainter|QObject|QLayout|QPixmap|QFont|QIcon|QXcb|[Ww]arning" "$logs/$name.err" >&2; then
        fail "road $name: Qt printed warnings"
    fi
    for _ in $(seq 50); do helpers_left || break; sleep 0.1; done
    helpers_left && fail "road $name: a scanner helper outlived the window"
    no_partial_files "$name"
}

# What the application keeps: settings, saved scans, their lock and the free-space history. Anything
# else there (a temporary file of an interrupted write) is a partly written file.
no_partial_files() {
    local stray
    stray="$( (cd "$config" 2>/dev/null && find . -type f | sed 's|^\.|config|'
        cd "$data" 2>/dev/null && find . -type f | sed 's|^\.|data|') |
        grep -Ev '^(config/Sorvane\.conf|data/free-space-history\.json|data/ScanHistory/recents\.json(\.lock)?|data/ScanHistory/snapshots/[A-Za-z0-9_-]+\.json)$' || true)"
    [ -z "$stray" ] || fail "road $1: partly written files left: $stray"
}

shots_dir="$2"
mkdir -p "$shots_dir"
listing >"$logs/before.txt"

# 1-5: first launch, Overview, a Home scan in the Analyzer and its browser, a second scan compared,
# the browser's cleanup, Old & Large, Junk, Duplicates, Smart Scan, Trash and Downloads, a setting, quit.
road first-launch onboarding,overview,scanHome,analyzerShown,browseFolders,rescanHome,browserComparison,browserCleanup,oldLarge,junk,duplicates,smartScan,trashAndDownloads,changeSetting,quit

# Every move moved exactly what was confirmed, into the Trash with its info file.
listing >"$logs/after.txt"
grep '^walkthrough: moved ' "$logs/first-launch.out" | sed 's/^walkthrough: moved //' >"$logs/moved.txt"
[ -s "$logs/moved.txt" ] || fail "nothing was moved to the Trash"
python3 - "$home" "$trash" "$logs/before.txt" "$logs/after.txt" "$logs/moved.txt" <<'EOF' || exit 1
import os, sys, urllib.parse
home, trash, before, after, moved = sys.argv[1:]
read = lambda name: [line.rstrip("\n") for line in open(name, encoding="utf-8", errors="surrogateescape")]
gone = set(read(before)) - set(read(after))
moved = [os.path.relpath(path, home) for path in read(moved)]
inside = lambda path: any(path == "./" + m or path.startswith("./" + m + "/") for m in moved)
unexpected = sorted(path for path in gone if not inside(path))
if unexpected:
    sys.exit("walkthrough: the move removed what was not confirmed: " + ", ".join(unexpected[:5]))
for m in moved:
    if "./" + m not in gone:
        sys.exit(f"walkthrough: {m} was confirmed but is still in place")
    infos = {}
    for info in os.listdir(os.path.join(trash, "info")):
        lines = open(os.path.join(trash, "info", info), encoding="utf-8").read().splitlines()
        fields = dict(line.split("=", 1) for line in lines[1:] if "=" in line)
        if lines[0] == "[Trash Info]" and "DeletionDate" in fields:
            infos[urllib.parse.unquote(fields["Path"])] = info[: -len(".trashinfo")]
    original = os.path.join(home, m)
    if original not in infos or not os.path.lexists(os.path.join(trash, "files", infos[original])):
        sys.exit(f"walkthrough: {original} is not in the Trash with a matching .trashinfo")
print(f"walkthrough: {len(moved)} confirmed item(s) in the Trash, nothing else changed")
EOF

# A second launch: the setting and the saved scans are kept.
road restart settingKept,savedScansShown,quit

# Quitting mid-work: a home folder large enough to be still at work when the quit comes.
python3 - "$home/.cache/bulk" <<'EOF'
import os, sys
root = sys.argv[1]
for folder in range(200):
    os.makedirs(f"{root}/f{folder}", exist_ok=True)
    for index in range(200):
        with open(f"{root}/f{folder}/{index}.bin", "wb") as out:
            out.write(folder.to_bytes(2, "little") * 2048 + index.to_bytes(4, "little"))
EOF
road quit-during-scan quitDuringScan
road quit-during-smart-scan quitDuringSmartScan
road quit-during-duplicates quitDuringDuplicates

# Killed during a scan: the saved scans, the settings and the history stay readable and whole. A save
# may have come first (a new snapshot and index), but what was saved before is all still there.
( cd "$data" && sha256sum ScanHistory/snapshots/*.json ) >"$logs/saved.sha"
cp "$config/Sorvane.conf" "$logs/settings.before"
# One scanner thread, so that the scan outlasts the moment between its first progress and the kill.
RUST_SCANNER_THREADS=1 SORVANE_WALKTHROUGH=holdScan timeout 120 xvfb-run -a -s "-screen 0 1600x1000x24" "$build/app/sorvane-roads" \
    -platform xcb >"$logs/killed.out" 2>"$logs/killed.err" &
runner=$!
for _ in $(seq 1500); do grep -q '^walkthrough: scanning' "$logs/killed.out" && break; sleep 0.02; done
grep -q '^walkthrough: scanning' "$logs/killed.out" || { cat "$logs/killed.out" "$logs/killed.err" >&2; fail "the scan to be killed did not get going"; }
kill -KILL "$(sed -n 's/^walkthrough: pid //p' "$logs/killed.out")"
helpers_left && echo "walkthrough: killed sorvane while its helper was at work"
wait "$runner" || true
for _ in $(seq 300); do helpers_left || break; sleep 0.1; done
( cd "$data" && sha256sum -c --quiet "$logs/saved.sha" ) || fail "a saved scan changed when sorvane was killed"
cmp -s "$config/Sorvane.conf" "$logs/settings.before" || fail "the settings changed when sorvane was killed"
python3 - "$data" "$logs/saved.sha" <<'EOF_CHECK' || exit 1
import json, re, sys
data, saved = sys.argv[1:]
listed = {entry["id"] for entry in json.load(open(f"{data}/ScanHistory/recents.json"))}
before = {re.sub(r".*/(.*)\.json$", r"\1", line.split()[1]) for line in open(saved)}
if not before <= listed:
    sys.exit(f"walkthrough: saved scans {sorted(before - listed)} are no longer listed after the kill")
json.load(open(f"{data}/free-space-history.json"))
EOF_CHECK
road after-kill settingKept,savedScansShown,quit

# Damaged files: a saved scan that is not JSON and settings of the wrong types. The window starts, the
# good saved scans show, the bad one is reported when opened.
oldest="$(ls -tr "$data/ScanHistory/snapshots/" | head -1)"
printf '{"scanId": 12, "root": [' >"$data/ScanHistory/snapshots/$oldest"
sed -i 's/^notificationsEnabled=.*/notificationsEnabled=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1f)/' "$config/Sorvane.conf"
printf 'lowDiskThresholdGB=plenty\nappearance=42\nignoredPaths=7\n' >>"$config/Sorvane.conf"
road damaged-files savedScansShown,openSavedScans,quit
grep -q '^walkthrough: opened [1-9][0-9]* saved scans, 1 damaged$' "$logs/damaged-files.out" ||
    fail "the damaged saved scan was not the one refused"
# A truncated index: the window still starts.
head -c 40 "$data/ScanHistory/recents.json" >"$logs/truncated" && cp "$logs/truncated" "$data/ScanHistory/recents.json"
road truncated-index overview,quit
[ "$(grep -c 'is damaged and cannot be read' "$logs/truncated-index.err")" -eq 1 ] ||
    fail "the damaged list of saved scans was not reported exactly once"

echo "walkthrough: passed"
