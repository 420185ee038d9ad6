#!/usr/bin/env bash
# The startup benchmark: zandrel32 against the toolkit floor, in two parts.
#  1. The shared referee (startup.py: own Xvfb without a window manager,
#     private session bus, no network, interleaved runs): time to the window
#     mapped, to its first frame and to visually complete, idle memory, CPU,
#     as ratios to the floor. It runs through bench/startup/referee.py, which
#     adds Private_Dirty (the memory this program alone pays) beside RSS.
#  2. Instructions from exec to the first flushed frame, counted by callgrind
#     (bench/startup/instructions.py), which the load on the machine does not
#     move. INSTRUCTIONS=0 skips it; INSTRUCTION_RUNS (default 3) runs each.
#
#   bench/startup.sh [BUILD_DIR] [RUNS] [-- extra startup.py options]
#
# Rows: the Qt floor (reference), zandrel32 with no settings file, zandrel32
# with a settings file that opens the History window at start, and the bare
# window (bench/startup/bare_window: the main window's widgets and fonts
# without the calculator, its drawings or a settings file). BEFORE=DIR adds
# the zandrel32 of another build folder (the same two rows, "before:"), so
# that a change is judged in one run. Each zandrel32 runs from a copy in a
# folder of its own, so it reads and writes no settings file in the build
# folder. BENCH_DIR names the referee folder (default ../shared/bench from
# the repository).
#
# Targets, as ratios to the floor: instructions <= 1.22, first frame <= 1.12,
# Private_Dirty <= 1.05, with and without the History window.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-15}
shift $(( $# > 2 ? 2 : $# ))
[ "${1:-}" = -- ] && shift
referee=${BENCH_DIR:-$(cd .. && pwd)/shared/bench}
. bench/bench-deps.sh
[ -x "$build/zandrel32" ] || { echo "missing $build/zandrel32: build first" >&2; exit 2; }
build=$(realpath "$build")
floor=$(FLOOR_BUILD_DIR=${FLOOR_BUILD_DIR:-/tmp/calc-bench-floor} "$referee/floor/build.sh" | grep '/qt_floor$')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
commands=(--cmd qt_floor "$floor")
# Two copies of a program: LABEL without a settings file, LABEL+history
# with one that opens the History window.
add_program() {
  local label=$1 program=$2 dir=$work/${#commands[@]}
  mkdir -p "$dir/plain" "$dir/history"
  cp "$program" "$dir/plain/zandrel32"
  cp "$program" "$dir/history/zandrel32"
  printf '[INIT_MODE]\nHIS=1\n' >"$dir/history/zandrel32.INI"
  # Written to disk now: a freshly copied file's pages stay dirty in the page
  # cache for half a minute, and smaps counts them as the program's own
  # Private_Dirty until then.
  sync "$dir/plain/zandrel32" "$dir/history/zandrel32"
  commands+=(--cmd "$label" "$dir/plain/zandrel32" --cmd "$label+history" "$dir/history/zandrel32")
}
if [ -n "${BEFORE:-}" ]; then
  [ -x "$BEFORE/zandrel32" ] || { echo "missing $BEFORE/zandrel32" >&2; exit 2; }
  add_program before:zandrel32 "$BEFORE/zandrel32"
fi
add_program zandrel32 "$build/zandrel32"
[ -x "$build/bench/startup/bare_window" ] && commands+=(--cmd bare_window "$build/bench/startup/bare_window")

BENCH_DIR=$referee python3 bench/startup/referee.py -n "$runs" "$@" "${commands[@]}"

if [ "${INSTRUCTIONS:-1}" != 0 ]; then
  echo
  # The floor is the instruction counter's own first row.
  BENCH_DIR=$referee python3 bench/startup/instructions.py --runs "${INSTRUCTION_RUNS:-3}" --floor "$floor" \
    "${commands[@]:3}"
fi
