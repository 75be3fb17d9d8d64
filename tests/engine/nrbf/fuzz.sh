#!/usr/bin/env bash
# Fuzzes the NRBF reader with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer for a
# fixed number of runs, seeded with the formatter-written fixtures. Not part of ctest: it builds
# with clang and takes about half a minute. Usage: tests/engine/nrbf/fuzz.sh [RUNS] (default 300000).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
runs="${1:-300000}"
out="${BUILD_DIR:-$root/build-nrbf}/fuzz"
cxx="$(command -v clang++-14 || command -v clang++)"
mkdir -p "$out"
"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" "$root"/engine/nrbf/*.cpp "$root/tests/engine/nrbf/fuzz/ReaderFuzzer.cpp" -o "$out/nrbf_reader_fuzzer"
corpus="$out/corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
cp "$root"/tests/engine/nrbf/fixtures/*.bin "$corpus/"
cd "$out"
./nrbf_reader_fuzzer -runs="$runs" -max_len=32768 -seed=1 -print_final_stats=1 "$corpus"
