#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if ! ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"$(nproc)"; then
  # A screen reader or window test can miss its moment while every core is
  # busy with the others: what failed runs once more, alone, and fails the
  # run if it fails again.
  echo "test: the failed tests again, one at a time" >&2
  ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --rerun-failed
fi
