#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a
# bounded time (FUZZ_SECONDS, 60 by default) on a working copy of its corpus.
#
# The committed corpus, fuzz/corpus/<target>/, holds small seed inputs and
# regression inputs only; what the fuzzer generates stays in
# build-fuzz/corpus/<target>/ and out of git. When a target finds a crash,
# the script fails and leaves the input as build-fuzz/artifacts/<target>/crash-*:
# reproduce it with `build-fuzz/fuzz/<target>_fuzz <file>`, fix the fault, and
# copy the file into fuzz/corpus/<target>/ (named for what it caught) so that
# every later run replays it first.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
targets=(${FUZZ_TARGETS:-keys settings batch})

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found" >&2
  exit 1
fi

CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZANDREL_FUZZ=ON -DZANDREL_GUI=OFF -DZANDREL_TESTS=OFF -DZANDREL_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target "${targets[@]/%/_fuzz}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
for t in "${targets[@]}"; do
  work="$build_dir/corpus/$t"
  artifacts="$build_dir/artifacts/$t"
  mkdir -p "$work" "$artifacts"
  echo "fuzz: $t for ${seconds}s"
  # -timeout: an input that takes this long counts as a hang.
  if ! "$build_dir/fuzz/${t}_fuzz" "$work" fuzz/corpus/"$t" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 \
        >"$build_dir/$t.log" 2>&1; then
    echo "fuzz: $t FAILED; see $build_dir/$t.log and $artifacts/" >&2
    tail -n 40 "$build_dir/$t.log" >&2
    status=1
  else
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$build_dir/$t.log" | sed "s/^/fuzz: $t /"
  fi
done
exit $status
