#!/usr/bin/env bash
# Fails when the engine reaches outside its layer: a Qt header, or a header
# of the desktop side or of the programs.
set -euo pipefail
cd "$(dirname "$0")/.."
if bad=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]*|Qt[A-Za-z]*/[^>"]*|desktop/[^>"]*|app/[^>"]*)[>"]' \
           $(find engine -name '*.h' -o -name '*.cpp')); then
  echo "check-layers: the engine must not include Qt, desktop/ or app/ headers:" >&2
  echo "$bad" >&2
  exit 1
fi
if grep -nE 'Qt6|Qt::' $(find engine -name CMakeLists.txt) >&2; then
  echo "check-layers: the engine target must not link Qt" >&2
  exit 1
fi
# Only the session holds the ports: the calculation, the conversions, the
# arithmetic, the keypad, the display and the tape know nothing of them.
if bad=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"engine/session/' \
           $(find engine/number engine/duration engine/calc engine/keypad engine/display engine/tape engine/clipboard engine/speech \
                  -name '*.h' -o -name '*.cpp')); then
  echo "check-layers: only engine/session/ may reach the ports:" >&2
  echo "$bad" >&2
  exit 1
fi
echo "check-layers: engine/ is free of Qt and of higher layers; only the session reaches the ports"
