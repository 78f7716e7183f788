#!/usr/bin/env bash
# Builds the record decoder fuzzer (the `fuzz` preset: clang, libFuzzer, ASan + UBSan) and runs it for
# SECONDS on a scratch copy of the seed corpus. Exits non-zero on any crash, leak, sanitizer report or
# timeout; the input that caused it is kept under build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:?usage: scripts/fuzz.sh SECONDS}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target record_decoder_fuzzer -j 4

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -R core/fuzz/corpus "$work/corpus"
findings="build/fuzz/findings"
mkdir -p "$findings"

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ./build/fuzz/core/fuzz/record_decoder_fuzzer \
    -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=16384 \
    -dict=core/fuzz/record.dict -artifact_prefix="$findings/" -print_final_stats=1 \
    "$work/corpus"
