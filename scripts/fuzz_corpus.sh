#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan and UBSan, in build-fuzz/) and
# runs each once over its corpus in tests/fuzz/corpus/<target>/: every input
# there, the cases fuzzing found among them, must pass again. This is no
# fuzzing run; bench/README.md says how to start one.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset fuzz >/dev/null
targets=()
for dir in tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"
for t in "${targets[@]}"; do
  echo "-- fuzz_$t over $(ls "tests/fuzz/corpus/$t" | wc -l) inputs" >&2
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/tests/fuzz/fuzz_$t" -runs=0 "tests/fuzz/corpus/$t"/* >"build-fuzz/fuzz_$t.log" 2>&1 ||
    { cat "build-fuzz/fuzz_$t.log" >&2; echo "fuzz_$t failed on its corpus" >&2; exit 1; }
done
