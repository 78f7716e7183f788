#!/usr/bin/env bash
# Installs what is missing, builds Sorvane and opens its window. Arguments go to the application
# (Qt's own, such as -platform xcb).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target sorvane
exec build/default/app/sorvane "$@"
