#!/usr/bin/env bash
# Builds the Debian package as Debian builds its own: in a build folder of
# its own, with the compiler and linker flags of dpkg-buildflags (stack
# protector, fortified functions, format checks, read-only relocations bound
# at start), without the tests and benchmarks. Prints the package's path.
#
#   packaging/build-deb.sh [BUILD_FOLDER [OUTPUT_FOLDER]]
#
# BUILD_FOLDER is build-deb/ unless given; the package lands in
# OUTPUT_FOLDER, by default BUILD_FOLDER/deb/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(realpath -m "${1:-build-deb}")
out_dir=$(realpath -m "${2:-$build_dir/deb}")

# The same sources give the same package, byte for byte, wherever and
# whenever they are built: every date in it (the files', the archives') is
# the last commit's, or outside a git checkout the changelog's. The build
# folder lies inside the sources, whose path the compiler leaves out
# (dpkg-buildflags' -ffile-prefix-map), and rcc records no file dates
# (desktop/CMakeLists.txt).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  else
    SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*  \([A-Z][a-z][a-z], .*\)$/\1/p' packaging/changelog.Debian.in)" +%s)
  fi
fi
export SOURCE_DATE_EPOCH

# Every hardening feature: bindnow (-z now) is not on by default.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads no CPPFLAGS, where _FORTIFY_SOURCE is: they go with the
# compiler's flags, as Debian's own CMake builds pass them. The build type
# None adds no flags of its own to these.
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
  -DZANDREL_TESTS=OFF -DZANDREL_BENCH=OFF >/dev/null
# The compiler's own lines are shown when the build fails.
if ! cmake --build "$build_dir" >"$build_dir/build.log" 2>&1; then
  cat "$build_dir/build.log" >&2
  exit 1
fi

rm -rf "$out_dir"
if ! (cd "$build_dir" && cpack -G DEB -B "$out_dir") >"$build_dir/cpack.log" 2>&1; then
  cat "$build_dir/cpack.log" >&2
  exit 1
fi
debs=("$out_dir"/zandrel_*.deb)
[ -f "${debs[0]}" ] || { echo "build-deb: cpack made no zandrel_*.deb in $out_dir" >&2; exit 1; }
echo "${debs[0]}"
