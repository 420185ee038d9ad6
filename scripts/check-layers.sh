#!/usr/bin/env bash
# Fails when the engine reaches outside its layer: a Qt header, or a header
# of the desktop side or of the programs.
set -euo pipefail
cd "$(dirname "$0")/.."
if bad=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]*|Qt[A-Za-z]*/[^>"]*|desktop/[^>"]*|app/[^>"]*)[>"]' \
           engine/*.h engine/*.cpp); then
  echo "check-layers: the engine must not include Qt, desktop/ or app/ headers:" >&2
  echo "$bad" >&2
  exit 1
fi
if grep -nE 'Qt6|Qt::' engine/CMakeLists.txt >&2; then
  echo "check-layers: the engine target must not link Qt" >&2
  exit 1
fi
echo "check-layers: engine/ is free of Qt and of higher layers"
