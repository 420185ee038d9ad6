#!/usr/bin/env bash
# Soak for the batch driver: 10,000 and then 100,000 pseudo-random key names
# in one input through `zandrel32 --batch`. Reports the time and the peak
# resident memory of each run, and fails when the peak grows with the input
# (the driver holds one state line at a time, so ten times the keys must not
# need much more memory) or when a line is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
bin="$build_dir/zandrel32"
[ -x "$bin" ] || cmake --build "$build_dir" --target zandrel32 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every key name of the input format, a recall of a line that may or may not
# exist now and then, and a fixed seed so that runs compare.
keys() {
  awk -v n="$1" 'BEGIN {
    split("0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 . + - * / = H M S % R CE AC HMS UNIT CLIP", k, " ")
    srand(1997)
    for (i = 0; i < n; i++) {
      if (rand() < 0.03) printf "RECALL:%d", int(rand() * 45); else printf "%s", k[1 + int(rand() * length(k))]
      printf (i % 20 == 19) ? "\n" : " "
    }
  }'
}

run() {
  local n=$1
  keys "$n" >"$work/in-$n"
  /usr/bin/time -f '%e %M' -o "$work/time-$n" "$bin" --batch <"$work/in-$n" >"$work/out-$n"
  local lines
  lines=$(wc -l <"$work/out-$n")
  if [ "$lines" -ne $((n + 1)) ]; then
    echo "batch_soak: $n keys gave $lines lines, not $((n + 1))" >&2
    exit 1
  fi
  read -r secs kb <"$work/time-$n"
  local rate
  rate=$(awk -v n="$n" -v s="$secs" 'BEGIN { printf "%.0f", (s > 0 ? n / s : 0) }')
  echo "batch_soak: $n keys: ${secs} s (${rate} keys/s), peak ${kb} KiB, output $(du -k "$work/out-$n" | cut -f1) KiB"
  eval "peak_$n=$kb"
}

run 10000
run 100000
# Flat: allow 25% (and 2 MiB) above the smaller run for allocator noise.
awk -v a="$peak_10000" -v b="$peak_100000" 'BEGIN {
  if (b > a * 1.25 && b - a > 2048) { printf "batch_soak: memory grows: %d KiB -> %d KiB\n", a, b; exit 1 }
  printf "batch_soak: memory flat: %d KiB -> %d KiB\n", a, b
}'
