#!/usr/bin/env bash
# Configuring without Qt's development files, as on a machine that lacks
# them (CMake is told that no Qt 6 package is there): CMake stops at once
# and says what to install, or how to build without the desktop program;
# with -DZANDREL_GUI=OFF the tree configures without Qt, and both programs
# build, answer --batch and refuse --screenshot.
#
#   without_qt_test.sh SOURCE_DIR CMAKE [GENERATOR]
set -euo pipefail
source_dir=$1
cmake=$2
generator=${3:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/zandrel-without-qt-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
configure() {
  local dir=$1
  shift
  env -u CMAKE_GENERATOR "$cmake" -S "$source_dir" -B "$dir" ${generator:+-G "$generator"} \
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON "$@"
}

echo "== configured without Qt"
if configure "$work/no-qt" >"$work/no-qt.log" 2>&1; then
  fail "configuring without Qt succeeded"
fi
# The first error is this one, and it says what to install.
first_error=$(awk '/^CMake Error/ { getline; print; exit }' "$work/no-qt.log")
grep -q 'Qt 6 Widgets not found: install qt6-base-dev' <<<"$first_error" ||
  fail "the first error does not say to install qt6-base-dev: $first_error"
grep -q -- '-DZANDREL_GUI=OFF' "$work/no-qt.log" || fail "the error does not name -DZANDREL_GUI=OFF"
for f in build.ninja Makefile; do
  [ ! -e "$work/no-qt/$f" ] || fail "configuring without Qt generated $f"
done
[ "$failures" -eq 0 ] || cat "$work/no-qt.log"

echo "== configured without Qt, -DZANDREL_GUI=OFF"
if configure "$work/off" -DZANDREL_GUI=OFF >"$work/off.log" 2>&1 &&
  "$cmake" --build "$work/off" --target zandrel32 zandrel16 --parallel 4 >>"$work/off.log" 2>&1; then
  for program in zandrel32 zandrel16; do
    out=$(echo "1 3 0 0 + 4 5 0 0 =" | "$work/off/$program" --batch | tail -1)
    grep -qF '"disp":"     °58’00.00”' <<<"$out" || fail "$program --batch: $out"
    # Started as the desktop program, it says it has no window.
    out=$("$work/off/$program" 2>&1) || fail "$program without options ended with status $?"
    [ "$out" = "$program: this build has no desktop window; use --batch" ] || fail "$program without options: $out"
    # A screenshot it cannot take is a failure, and no file.
    if out=$("$work/off/$program" --screenshot "$work/shot.png" 2>&1); then
      fail "$program --screenshot succeeded without a window"
    fi
    [ "$out" = "$program: this build has no desktop window to take a screenshot of" ] ||
      fail "$program --screenshot: $out"
    [ ! -e "$work/shot.png" ] || fail "$program --screenshot wrote a file"
  done
else
  tail -30 "$work/off.log"
  fail "configuring and building zandrel32 and zandrel16 with -DZANDREL_GUI=OFF"
fi

if [ "$failures" -gt 0 ]; then
  echo "without Qt: $failures failure(s)"
  exit 1
fi
echo "without Qt: all passed"
