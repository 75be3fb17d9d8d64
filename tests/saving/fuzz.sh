#!/usr/bin/env bash
# Fuzzes what the game does with a save file it finds (decode, then read into the saveables and the
# save records) with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer, seeded with
# the formatter-written and the hostile fixtures. Not part of ctest.
# Usage: tests/saving/fuzz.sh [RUNS per job] [JOBS]   (default 4000000 runs on each of 3 jobs)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runs="${1:-4000000}"
jobs="${2:-3}"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUORVEL_SANITIZE=ON -DQUORVEL_FUZZ=ON >/dev/null
fi
cmake --build "$build" --target save_file_fuzzer --parallel "${FUZZ_BUILD_JOBS:-6}"
out="$build/save-fuzz"
rm -rf "$out/corpus"
mkdir -p "$out/corpus"
cp "$root"/tests/engine/nrbf/fixtures/*.bin "$root"/tests/engine/nrbf/fixtures/hostile/*.bin "$out/corpus/"
cd "$out"
"$build/tests/saving/save_file_fuzzer" -runs="$runs" -jobs="$jobs" -workers="$jobs" -max_len=65536 \
    -rss_limit_mb=2048 -timeout=10 -seed=1 -print_final_stats=1 corpus
grep -h "stat::number_of_executed_units\|ERROR\|SUMMARY" fuzz-*.log || true
