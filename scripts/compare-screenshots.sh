#!/usr/bin/env bash
# Checks that two builds draw the same: takes the --screenshot of both
# programs after the same keys in every stored mode (the main window, with
# History and the About box where the keys open them) and compares them
# pixel for pixel (ImageMagick's compare, AE 0).
#
#   scripts/compare-screenshots.sh OLD_PROGRAM NEW_PROGRAM
set -euo pipefail
. "$(dirname "$0")/two-builds.sh" "OLD_PROGRAM NEW_PROGRAM" 2 "$@"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

sequences=(
  ""
  "1 3 0 0 + 4 5 0 0 ="
  "HIS 1 2 + 3 4 = 5 *"
  "ABOUT"
  "9 9 9 9 9 9 9 9 9 * 9 9 9 ="
  "5 / 0 ="
  "UNIT 5 H 3 0 M HIS"
  "HMS 2 R % - 3 ="
  "TIME"
)
status=0 runs=0
for hms in 0 1 2; do
  for i in "${!sequences[@]}"; do
    keys=${sequences[$i]}
    [ "$keys" = TIME ] && continue  # the clock shows the time of day
    runs=$((runs + 1))
    "$old" --screenshot "$work/old.png" --hms "$hms" --keys "$keys" >/dev/null 2>&1
    "$new" --screenshot "$work/new.png" --hms "$hms" --keys "$keys" >/dev/null 2>&1
    differing=$(compare -metric AE "$work/old.png" "$work/new.png" null: 2>&1 || true)
    if [ "$differing" != 0 ]; then
      echo "DIFFERENT ($differing pixels): --hms $hms --keys \"$keys\"" >&2
      status=1
    fi
  done
done
[ "$status" -eq 0 ] && echo "compare-screenshots: $runs screenshots identical"
exit "$status"
