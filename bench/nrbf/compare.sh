#!/usr/bin/env bash
# The formatter's times beside ours on the same formatter-written 1,000-entry items file.
# Needs mcs and mono (scripts/setup installs them) and a built bench_nrbf (BUILD_DIR, default build/).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${BUILD_DIR:-$root/build}" && pwd)" # absolute: the formatter runs from its own folder
work="$build/bench/formatter"
mkdir -p "$work"
interop="$root/tests/engine/nrbf/interop"
mcs -nologo -warn:0 -target:library -out:"$work/engine.dll" "$interop/Engine.cs"
mcs -nologo -warn:0 -target:library -out:"$work/quorvel.Runtime.dll" "$interop/Framework.cs"
mcs -nologo -warn:0 -target:library -out:"$work/Assembly-CSharp.dll" -r:"$work/engine.dll" "$interop/Game.cs"
mcs -nologo -warn:0 -out:"$work/FormatterTimes.exe" -r:"$work/quorvel.Runtime.dll" -r:"$work/Assembly-CSharp.dll" \
    "$root/bench/nrbf/FormatterTimes.cs"
formatter="$(cd "$work" && mono FormatterTimes.exe "$work/items.bin")"
ours="$(NRBF_FORMATTER_FILE="$work/items.bin" "$build/bench/bench_nrbf" --benchmark_filter=FormatterFile \
    --benchmark_min_time=0.5 --benchmark_format=csv 2>/dev/null)"
us() { echo "$ours" | awk -F, -v n="\"$1\"" '$1 == n { printf "%.1f", $4 }'; }
read -r bytes < <(echo "$formatter" | awk '$1 == "file_bytes" { print $2 }')
fw="$(echo "$formatter" | awk '$1 == "formatter_serialize_us" { print $2 }')"
fr="$(echo "$formatter" | awk '$1 == "formatter_deserialize_us" { print $2 }')"
ow="$(us EncodeFormatterFileTyped)"
or="$(us DecodeFormatterFileTyped)"
echo "items file of $bytes bytes, microseconds per file (CPU)"
printf "%-12s %12s %12s %8s\n" "" formatter ours faster
printf "%-12s %12s %12s %7.1fx\n" serialize "$fw" "$ow" "$(echo "$fw / $ow" | bc -l)"
printf "%-12s %12s %12s %7.1fx\n" deserialize "$fr" "$or" "$(echo "$fr / $or" | bc -l)"
