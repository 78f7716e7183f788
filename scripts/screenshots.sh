#!/usr/bin/env bash
# Renders the onboarding pages (a first launch), then the main window with its navigation rail in every
# section and state (idle, scanning, finished, failed), and the Settings window, to PNG files, for a
# reviewer to look at. Usage: scripts/screenshots.sh [OUTPUT_FOLDER]   (default build/screenshots)
# SORVANE_PRESET names the CMake preset whose build is used (default: default).
# Runs under Xvfb with the xcb platform; settings and history go to a scratch folder, never the user's.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
preset="${SORVANE_PRESET:-default}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target sorvane-roads

out="$(realpath -m "${1:-build/screenshots}")"
mkdir -p "$out"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/fixture/Documents" "$scratch/fixture/Pictures" "$scratch/runtime"
chmod 700 "$scratch/runtime"
head -c 300000 /dev/zero >"$scratch/fixture/Documents/report.pdf"
head -c 900000 /dev/zero >"$scratch/fixture/Pictures/holiday.jpg"
# Old & Large: old files of a project, an archive and an AppImage (kept whole), none older than a year,
# so that the longest age shows the screen without matches.
mkdir -p "$scratch/fixture/Projects/site/media" "$scratch/fixture/Applications"
head -c 2400000 /dev/zero >"$scratch/fixture/Projects/site/media/intro.mov"
head -c 700000 /dev/zero >"$scratch/fixture/Projects/site/backup.sql"
head -c 1500000 /dev/zero >"$scratch/fixture/Applications/Editor-2.1.AppImage"
head -c 500000 /dev/zero >"$scratch/fixture/Documents/taxes-2024.zip"
touch -d "200 days ago" "$scratch/fixture/Projects/site/media/intro.mov" "$scratch/fixture/Applications/Editor-2.1.AppImage" \
    "$scratch/fixture/Documents/report.pdf"
touch -d "120 days ago" "$scratch/fixture/Projects/site/backup.sql" "$scratch/fixture/Documents/taxes-2024.zip"
# What the Analyzer groups into items: a Docker disk (sparse, so it costs no space), a model file, a video
# and an Android emulator image.
mkdir -p "$scratch/fixture/.docker/desktop/vms/0/data" "$scratch/fixture/models" "$scratch/fixture/Videos" \
    "$scratch/fixture/.android/avd/Pixel_7.avd"
truncate -s 6400000000 "$scratch/fixture/.docker/desktop/vms/0/data/Docker.raw"
truncate -s 4100000000 "$scratch/fixture/models/Llama-3-8B-Instruct-Q4.gguf"
truncate -s 1800000000 "$scratch/fixture/.android/avd/Pixel_7.avd/userdata-qemu.img"
head -c 2500000 /dev/zero >"$scratch/fixture/Videos/trip.mov"
# What the Smart Scan finds: caches, a log and an installer, all inside the scratch home.
mkdir -p "$scratch/cache/thumbnails/large" "$scratch/cache/pip/wheels" "$scratch/state/editor/log" \
    "$scratch/home/Downloads"
for i in 1 2 3 4 5 6 7; do head -c $((i * 40000)) /dev/zero >"$scratch/cache/thumbnails/large/$i.png"; done
head -c 2500000 /dev/zero >"$scratch/cache/pip/wheels/numpy.whl"
head -c 120000 /dev/zero >"$scratch/state/editor/log/session.log"
head -c 4000000 /dev/zero >"$scratch/home/Downloads/debian-live.iso"
head -c 900000 /dev/zero >"$scratch/home/Downloads/editor_2.1_amd64.deb"
head -c 700000 /dev/zero >"$scratch/home/Downloads/editor-2.1.x86_64.rpm"
head -c 1100000 /dev/zero >"$scratch/home/Downloads/Editor-2.1.AppImage"
# Its developer places: build tools' dependency caches, debuggers' symbols and an Android emulator.
mkdir -p "$scratch/home/.gradle/caches/modules-2" "$scratch/home/.m2/repository/org" \
    "$scratch/cache/debuginfod_client/4f2a9c" "$scratch/home/.android/avd/Pixel_7.avd"
head -c 1200000 /dev/zero >"$scratch/home/.gradle/caches/modules-2/guava.jar"
head -c 800000 /dev/zero >"$scratch/home/.m2/repository/org/junit.jar"
head -c 600000 /dev/zero >"$scratch/cache/debuginfod_client/4f2a9c/debuginfo"
head -c 1500000 /dev/zero >"$scratch/home/.android/avd/Pixel_7.avd/userdata-qemu.img"
# The Junk screen's caches, kept apart because the Smart Scan empties the scratch caches before the Junk
# stage runs: browsers, developer tools, an application identifier and one more, of telling sizes.
junk="$scratch/junk-cache"
mkdir -p "$junk/google-chrome/Default/Cache" "$junk/mozilla/firefox" "$junk/pip/http" "$junk/npm/_cacache" \
    "$junk/com.example.Editor" "$junk/thumbnails/normal" "$junk/fontconfig"
head -c 9000000 /dev/zero >"$junk/google-chrome/Default/Cache/data_1"
head -c 3500000 /dev/zero >"$junk/mozilla/firefox/cache2"
head -c 5200000 /dev/zero >"$junk/pip/http/wheel"
head -c 2100000 /dev/zero >"$junk/npm/_cacache/index"
head -c 1600000 /dev/zero >"$junk/com.example.Editor/state"
head -c 2800000 /dev/zero >"$junk/thumbnails/normal/a.png"
head -c 40000 /dev/zero >"$junk/fontconfig/cache-1"
# What the duplicate search of the home's Documents finds: a photo three times (one under another
# name), a PDF and a song twice, and a file without an extension twice; one file has no copy.
dupes="$scratch/home/Documents"
mkdir -p "$dupes/Backup" "$dupes/Music"
head -c 900000 /dev/urandom >"$dupes/IMG_1.JPG"
cp "$dupes/IMG_1.JPG" "$dupes/IMG_1 copy.JPG"
cp "$dupes/IMG_1.JPG" "$dupes/Backup/IMG_1.JPG"
head -c 300000 /dev/urandom >"$dupes/invoice.pdf"
cp "$dupes/invoice.pdf" "$dupes/Backup/invoice.pdf"
head -c 500000 /dev/urandom >"$dupes/Music/song.mp3"
cp "$dupes/Music/song.mp3" "$dupes/Backup/song.mp3"
head -c 40000 /dev/urandom >"$dupes/notes"
cp "$dupes/notes" "$dupes/Backup/notes"
head -c 70000 /dev/urandom >"$dupes/unique.txt"
# The cleanup view's fixture: downloads, archives and logs, in the build folder.
mkdir -p build
cleanup_fixture="$(mktemp -d -p "$PWD/build" cleanup-fixture.XXXXXX)"
trap 'rm -rf "$scratch" "$cleanup_fixture"' EXIT
mkdir -p "$cleanup_fixture/Downloads" "$cleanup_fixture/Projects/build/logs"
for name in photos-2024 backup-old sources; do head -c 1800000 /dev/zero >"$cleanup_fixture/Downloads/$name.zip"; done
head -c 3200000 /dev/zero >"$cleanup_fixture/Downloads/installer.iso"
head -c 250000 /dev/zero >"$cleanup_fixture/Downloads/notes.txt"
for i in 1 2 3 4 5 6 7; do head -c $((i * 30000)) /dev/zero >"$cleanup_fixture/Projects/build/logs/run-$i.log"; done
# Three weeks of made-up free-space readings, with gaps, for the volume of the home folder, so that the
# Overview's history chart has something to draw; the run adds today's real reading.
home_volume="$(findmnt -n -o TARGET -T "$(getent passwd "$(id -u)" | cut -d: -f6)" || echo /)"
mkdir -p "$scratch/data/Sorvane"
{
    printf '{"%s":[' "$home_volume"
    sep=""
    for days in 24 23 21 20 19 16 14 13 12 9 8 6 5 3 2 1; do
        printf '%s{"date":"%s","free":%d,"total":500000000000}' "$sep" "$(date -d "-$days days" +%F)" \
            $(((40 + (days * 7) % 23) * 1000000000))
        sep=","
    done
    printf ']}'
} >"$scratch/data/Sorvane/free-space-history.json"

HOME="$scratch/home" XDG_STATE_HOME="$scratch/state" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" \
XDG_RUNTIME_DIR="$scratch/runtime" SORVANE_SCREENSHOTS="$out" SORVANE_SCREENSHOTS_SCAN="$scratch/fixture" SORVANE_SCREENSHOTS_CACHES="$junk" \
SORVANE_SCREENSHOTS_CLEANUP="$cleanup_fixture" \
    xvfb-run -a -s "-screen 0 1600x1000x24" "build/$preset/app/sorvane-roads" -platform xcb
ls "$out"
