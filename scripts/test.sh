#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice: a Release build, then
# a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer.
# Installs missing Debian packages first (scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

echo "== Release build and tests" >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DEXTSCAN_BUILD_UI=ON -DEXTSCAN_BUILD_BENCH=ON -DEXTSCAN_SANITIZE=OFF
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Debian package" >&2
bash scripts/check_deb.sh build

echo "== Debug build with AddressSanitizer and UndefinedBehaviorSanitizer" >&2
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEXTSCAN_SANITIZE=ON -DEXTSCAN_BUILD_UI=ON -DEXTSCAN_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== Fuzz targets over their corpora (clang, ASan and UBSan)" >&2
bash scripts/fuzz_corpus.sh
