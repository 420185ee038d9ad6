#!/usr/bin/env bash
# Checks that two builds of the program answer the same: runs random key
# sequences through both programs' batch mode, once per stored mode (none,
# --hms 0, 1 and 2), and compares the output byte for byte.
#
#   scripts/compare-batch.sh OLD_PROGRAM NEW_PROGRAM [COUNT] [SEED]
#
# Use it before and after a change that must not change what the user sees,
# e.g. scripts/compare-batch.sh old/zandrel32 build/zandrel32 3000.
# JOBS (default 6) runs that many programs at once; EXTRA_KEYS adds key
# names both programs know to the random sequences.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/two-builds.sh" "OLD_PROGRAM NEW_PROGRAM [COUNT] [SEED]" 4 "$@"
count=${3:-3000}
seed=${4:-1}
jobs=${JOBS:-6}

python3 "$here/random-keys.py" "$work/keys" "$count" "$seed" --program "$old" --program "$new"

# One sequence in one mode: both programs' output and exit status, compared.
compare_one() {
  local old=$1 new=$2 keys=$3 mode=$4 work=$5
  local args=(--batch)
  [ -n "$mode" ] && args+=(--hms "$mode")
  local name
  name=$(basename "$keys" .keys)-${mode:-none}
  local a="$work/out/$name.old" b="$work/out/$name.new" rcA=0 rcB=0
  "$old" "${args[@]}" <"$keys" >"$a" 2>&1 || rcA=$?
  "$new" "${args[@]}" <"$keys" >"$b" 2>&1 || rcB=$?
  if [ "$rcA" != "$rcB" ] || ! cmp -s "$a" "$b"; then
    echo "DIFFERENT: $keys ${args[*]} (exit $rcA vs $rcB)"
    cp "$keys" "$work/diff/$name.keys"
    return 1
  fi
  rm -f "$a" "$b"
}
export -f compare_one
mkdir -p "$work/out" "$work/diff"

status=0
for mode in none 0 1 2; do
  [ "$mode" = none ] && mode=""
  find "$work/keys" -name '*.keys' | sort |
    xargs -P "$jobs" -I{} bash -c 'compare_one "$@"' _ "$old" "$new" {} "$mode" "$work" || status=1
done

runs=$((count * 4))
different=$(find "$work/diff" -name '*.keys' | wc -l)
lines=$(cat "$work"/keys/*.keys | wc -w)
if [ "$status" -ne 0 ] || [ "$different" -ne 0 ]; then
  kept=$(mktemp -d /tmp/compare-batch.XXXXXX)
  cp "$work"/diff/*.keys "$work"/out/* "$kept"/ 2>/dev/null || true
  echo "compare-batch: $different of $runs runs differ; inputs and outputs kept in $kept" >&2
  exit 1
fi
echo "compare-batch: $runs runs ($count sequences of $lines keys in all, 4 stored modes) identical"
