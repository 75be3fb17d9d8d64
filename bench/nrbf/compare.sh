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
# ROUNDS (default 1) alternates the two programs that many times and prints every round and the
# medians: on a shared host one round can land in a busy moment for one program and not the other.
rounds="${ROUNDS:-1}"
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "compare: ROUNDS must be a whole number from 1"; exit 2; }
field() { awk -v k="$1" '$1 == k { print $2 }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
fws=() frs=() ows=() ors=()
for ((round = 1; round <= rounds; ++round)); do
    formatter="$(cd "$work" && mono FormatterTimes.exe "$work/items.bin")"
    ours="$(NRBF_FORMATTER_FILE="$work/items.bin" "$build/bench/bench_nrbf" --benchmark_filter=FormatterFile \
        --benchmark_min_time=0.5 --benchmark_format=csv 2>/dev/null)"
    us() { echo "$ours" | awk -F, -v n="\"$1\"" '$1 == n { printf "%.1f", $4 }'; }
    bytes="$(echo "$formatter" | field file_bytes)"
    fws+=("$(echo "$formatter" | field formatter_serialize_us)")
    frs+=("$(echo "$formatter" | field formatter_deserialize_us)")
    ows+=("$(us EncodeFormatterFileTyped)")
    ors+=("$(us DecodeFormatterFileTyped)")
    if ((rounds > 1)); then
        i=$((round - 1))
        printf "round %d: serialize %s vs %s us (%.1fx), deserialize %s vs %s us (%.1fx)\n" "$round" \
            "${fws[$i]}" "${ows[$i]}" "$(echo "${fws[$i]} / ${ows[$i]}" | bc -l)" \
            "${frs[$i]}" "${ors[$i]}" "$(echo "${frs[$i]} / ${ors[$i]}" | bc -l)"
    fi
done
fw="$(printf "%s\n" "${fws[@]}" | median)"
fr="$(printf "%s\n" "${frs[@]}" | median)"
ow="$(printf "%s\n" "${ows[@]}" | median)"
or="$(printf "%s\n" "${ors[@]}" | median)"
if ((rounds > 1)); then
    echo "items file of $bytes bytes, medians of $rounds rounds, microseconds per file (CPU)"
else
    echo "items file of $bytes bytes, microseconds per file (CPU)"
fi
printf "%-12s %12s %12s %8s\n" "" formatter ours faster
printf "%-12s %12s %12s %7.1fx\n" serialize "$fw" "$ow" "$(echo "$fw / $ow" | bc -l)"
printf "%-12s %12s %12s %7.1fx\n" deserialize "$fr" "$or" "$(echo "$fr / $or" | bc -l)"
