#!/usr/bin/env bash
# Installs what is missing, builds Sorvane and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
if [ -x build/default/app/sorvane ]; then
    exec build/default/app/sorvane "$@"
elif [ -x build/default/scanner/sorvane-scanner ]; then
    echo "There is no application window yet; running the scanner helper on ${1:-$HOME}." >&2
    exec build/default/scanner/sorvane-scanner --scan-id manual --target "${1:-$HOME}" --max-depth 6
else
    echo "Built the core library; there is no program to start yet."
fi
