#!/usr/bin/env bash
# Installs the Debian packages Sorvane needs to build, test and benchmark.
# Idempotent: does nothing when everything is already there.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev
    libglib2.0-dev libsimdjson-dev rapidjson-dev libicu-dev libssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang clang-format libfuzzer-14-dev libclang-rt-14-dev
    xvfb xauth dbus breeze-icon-theme
    dpkg-dev lintian appstream desktop-file-utils xdotool
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
