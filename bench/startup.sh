#!/usr/bin/env bash
# Startup against the toolkit floor, measured by the shared referee
# (startup.py: own Xvfb without a window manager, private session bus, no
# network, interleaved runs): time to the window mapped, to its first frame
# and to visually complete, idle memory, CPU, as ratios to the floor. The
# referee runs through bench/startup/referee.py, which adds Private_Dirty
# (the memory this program alone pays) beside RSS. Instructions to the first
# frame, which the load on the machine does not move: bench/startup/instructions.py.
#
#   bench/startup.sh [BUILD_DIR] [RUNS] [-- extra startup.py options]
#
# Rows: the Qt floor (reference), zandrel32 with no settings file, and
# zandrel32 with a settings file that opens the History window at start.
# Each zandrel32 runs from a copy in a folder of its own, so it reads and
# writes no settings file in the build folder. BENCH_DIR names the referee
# folder (default ../shared/bench from the repository).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-15}
shift $(( $# > 2 ? 2 : $# ))
[ "${1:-}" = -- ] && shift
referee=${BENCH_DIR:-$(cd .. && pwd)/shared/bench}
. bench/bench-deps.sh
[ -x "$build/zandrel32" ] || { echo "missing $build/zandrel32: build first" >&2; exit 2; }
floor=$(FLOOR_BUILD_DIR=${FLOOR_BUILD_DIR:-/tmp/calc-bench-floor} "$referee/floor/build.sh" | grep '/qt_floor$')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/plain" "$work/history"
cp "$build/zandrel32" "$work/plain/zandrel32"
cp "$build/zandrel32" "$work/history/zandrel32"
printf '[INIT_MODE]\nHIS=1\n' >"$work/history/zandrel32.INI"

BENCH_DIR=$referee python3 bench/startup/referee.py -n "$runs" "$@" \
  --cmd qt_floor "$floor" \
  --cmd zandrel32 "$work/plain/zandrel32" \
  --cmd zandrel32+history "$work/history/zandrel32"
