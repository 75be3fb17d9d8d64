#!/usr/bin/env bash
# A player's progress survives a restart: the first run of the game starts from defaults and writes
# its save files; the second run reads them (no saveable falls back to defaults), resumes at the
# saved level, and savetool shows the file the game wrote.
set -euo pipefail
game="$1" savetool="$2" content="$3" data="$4"
rm -rf "$data"
first=$("$game" --headless --frames 60 --content "$content" --data-dir "$data")
grep -q "WITH DEFAULT VALUE" <<<"$first" || { echo "first run did not start from defaults"; exit 1; }
file=$(ls "$data"/saves/save/*.save | head -n 1)
[ -n "$file" ] || { echo "no save file written"; exit 1; }
level=$(grep -o 'Level loaded: [^ ]*' <<<"$first" | tail -n 1)
second=$("$game" --headless --frames 5 --content "$content" --data-dir "$data")
if grep -q "WITH DEFAULT VALUE" <<<"$second"; then echo "second run did not read the saves"; exit 1; fi
grep -q "$level" <<<"$second" || { echo "second run did not resume at '$level'"; exit 1; }
"$savetool" dump "$file" | grep -q '"quorvel.Runtime.Saving.AdaptableSave+Entry"' || { echo "savetool cannot show $file"; exit 1; }
echo "resumed at ${level#Level loaded: }"
