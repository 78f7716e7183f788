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
cmake --build --preset "$preset" --target sorvane

out="$(realpath -m "${1:-build/screenshots}")"
mkdir -p "$out"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/fixture/Documents" "$scratch/fixture/Pictures" "$scratch/runtime"
chmod 700 "$scratch/runtime"
head -c 300000 /dev/zero >"$scratch/fixture/Documents/report.pdf"
head -c 900000 /dev/zero >"$scratch/fixture/Pictures/holiday.jpg"
# What the Smart Scan finds: caches, a log and an installer, all inside the scratch home.
mkdir -p "$scratch/cache/thumbnails/large" "$scratch/cache/pip/wheels" "$scratch/state/editor/log" \
    "$scratch/home/Downloads"
for i in 1 2 3 4 5 6 7; do head -c $((i * 40000)) /dev/zero >"$scratch/cache/thumbnails/large/$i.png"; done
head -c 2500000 /dev/zero >"$scratch/cache/pip/wheels/numpy.whl"
head -c 120000 /dev/zero >"$scratch/state/editor/log/session.log"
head -c 4000000 /dev/zero >"$scratch/home/Downloads/debian-live.iso"
# The cleanup view's fixture: downloads, archives and logs in a folder outside /tmp, since the cleanup
# rules take anything under a "/tmp/" folder for one temporary file.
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
XDG_RUNTIME_DIR="$scratch/runtime" SORVANE_SCREENSHOTS="$out" SORVANE_SCREENSHOTS_SCAN="$scratch/fixture" \
SORVANE_SCREENSHOTS_CLEANUP="$cleanup_fixture" \
    xvfb-run -a -s "-screen 0 1600x1000x24" "build/$preset/app/sorvane" -platform xcb
ls "$out"
