#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (or $ASAN_BUILD_DIR) and runs the whole test suite there. Any
# sanitizer report, a leak included, fails a test and so this script.
# The GUI tests are part of the run when Qt 6 is installed and they exist.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
build_dir=${ASAN_BUILD_DIR:-build-asan}

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DZANDREL_SANITIZE=address,undefined -DZANDREL_BENCH=OFF >/dev/null
cmake --build "$build_dir"

# abort_on_error: a report ends the test at once with a failing status.
# LeakSanitizer suppressions cover only leaks inside Qt and system libraries.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$repo/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen

ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" -LE "xvfb|wayland"
# On a real X server, libxkbcommon-x11 reads its keymap names with strndup
# from buffers that are not NUL-terminated (within the bound it gives), which
# strict string checks report although nothing is read past the bound.
ASAN_OPTIONS=${ASAN_OPTIONS/strict_string_checks=1/strict_string_checks=0} \
  ctest --test-dir "$build_dir" --output-on-failure -L xvfb
# On Wayland, Qt sets up EGL through Mesa's driver, which keeps an allocation
# until exit and is unloaded before the leak check, so the report has no
# frames a suppression could name: that run checks memory errors only.
ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0} \
  ctest --test-dir "$build_dir" --output-on-failure -L wayland

# The batch driver is a program of its own: feed it a mixed session.
printf '1 3 0 0 + 4 5 0 0 = HMS R %% CLIP RECALL:0 UNIT AC\n' |
  "$build_dir/zandrel32" --batch >/dev/null
printf '2\n' | "$build_dir/zandrel16" --batch --hms 2 >/dev/null
echo "sanitize: no reports"
