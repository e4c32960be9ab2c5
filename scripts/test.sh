#!/usr/bin/env bash
# Builds everything and runs the whole test suite: a Release build with the
# tests and the benchmarks (which are built, not run), the Debian package's
# check, a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer,
# a ThreadSanitizer build of core and extscan-cli with their tests (the
# window's tests stay out: Qt's own code is not built with ThreadSanitizer
# and its threads would be reported; the mount tests skip there, as a user
# namespace refuses the process ThreadSanitizer's own thread makes
# multi-threaded),
# and the fuzz targets over their corpora. The builds are the presets of
# CMakePresets.json. Installs missing Debian packages first
# (scripts/setup.sh --test).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test

jobs=$(nproc 2>/dev/null || echo 2)

echo "== Release build and tests" >&2
cmake --preset test
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"

echo "== Debian package" >&2
bash scripts/check_deb.sh build

echo "== Debug build with AddressSanitizer and UndefinedBehaviorSanitizer" >&2
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== ThreadSanitizer build of core and extscan-cli, their tests" >&2
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"

echo "== Fuzz targets over their corpora (clang, ASan and UBSan)" >&2
bash scripts/fuzz_corpus.sh
