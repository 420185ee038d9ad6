#!/usr/bin/env bash
# Startup benchmark: time from process start to the first paint of the main
# window, and resident memory after idling, for zandrel32, for the toolkit
# floor (a window of the same size with a label and 25 push buttons in the
# default font: what any Qt Widgets window costs) and for the bare window
# with the main window's own widgets and fonts (what the program's widgets and
# fonts cost without its drawings and calculator); medians of several
# interleaved runs under Xvfb.
#
#   bench/startup/measure.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build, RUNS to 15. Uses the X server in DISPLAY when
# BENCH_USE_DISPLAY=1, otherwise starts its own Xvfb. Exits 1 when a target
# (first paint and memory each within 1.10 times the floor's) is missed.
set -euo pipefail

build=${1:-build}
runs=${2:-15}
idle_ms=${ZANDREL_REPORT_IDLE_MS:-1000}
program=$build/zandrel32
bare=$build/bench/startup/bare_window
floor=$build/bench/startup/floor_window
for f in "$program" "$bare" "$floor"; do
  [ -x "$f" ] || { echo "missing $f: build first" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ "${BENCH_USE_DISPLAY:-0}" != 1 ]; then
  display=:$((90 + RANDOM % 9))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
fi
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb ZANDREL_REPORT_FIRST_PAINT=1 ZANDREL_REPORT_IDLE_MS=$idle_ms

# A copy in a folder of its own, so no settings file of an earlier run is read.
cp "$program" "$work/zandrel32"
program=$work/zandrel32

# One run: prints "<ms to first paint> <resident kB>".
run_once() {
  local start out paint rss
  start=$(date +%s%N)
  out=$("$1")
  paint=$(awk '/^first-paint-ns/ {print $2}' <<<"$out")
  rss=$(awk '/^rss-kb/ {print $2}' <<<"$out")
  [ -n "$paint" ] && [ -n "$rss" ] || { echo "no report from $1" >&2; exit 2; }
  echo "$(( (paint - start) / 1000 )) $rss"
}

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : int((v[NR/2] + v[NR/2+1]) / 2)}'; }

run_once "$program" >/dev/null  # warm the file cache for both
run_once "$bare" >/dev/null
run_once "$floor" >/dev/null
: >"$work/program" && : >"$work/bare" && : >"$work/floor"
for _ in $(seq "$runs"); do
  run_once "$floor" >>"$work/floor"
  run_once "$program" >>"$work/program"
  run_once "$bare" >>"$work/bare"
done

p_paint=$(cut -d' ' -f1 "$work/program" | median)
p_rss=$(cut -d' ' -f2 "$work/program" | median)
b_paint=$(cut -d' ' -f1 "$work/bare" | median)
b_rss=$(cut -d' ' -f2 "$work/bare" | median)
f_paint=$(cut -d' ' -f1 "$work/floor" | median)
f_rss=$(cut -d' ' -f2 "$work/floor" | median)

awk -v pp="$p_paint" -v pr="$p_rss" -v bp="$b_paint" -v br="$b_rss" -v fp="$f_paint" -v fr="$f_rss" \
    -v n="$runs" 'BEGIN {
  printf "median of %d runs       first paint     resident memory   paint/floor  memory/floor\n", n
  printf "toolkit floor          %8.1f ms     %8d kB        %8.3f      %8.3f\n", fp / 1000, fr, 1, 1
  printf "zandrel32              %8.1f ms     %8d kB        %8.3f      %8.3f\n", pp / 1000, pr, pp / fp, pr / fr
  printf "bare window            %8.1f ms     %8d kB        %8.3f      %8.3f\n", bp / 1000, br, bp / fp, br / fr
  printf "zandrel32 / bare window %7.3f        %8.3f\n", pp / bp, pr / br
  printf "target: zandrel32 <= 1.10 x floor for both\n"
  exit !(pp <= 1.10 * fp && pr <= 1.10 * fr)
}'
