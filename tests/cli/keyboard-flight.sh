#!/bin/bash
# Under a virtual display: opens Stage_1 in a window, holds Space (lift) and Right (stick) with
# xdotool, and checks that the run started (the character left the start zone) and that the
# screenshot was written. Usage: keyboard-flight.sh SKYROTOR WORKDIR
set -u
exe=$1
work=$2
source "$(dirname "${BASH_SOURCE[0]}")/window-keys.sh"
skip_without_window_tools
rm -rf "$work" && mkdir -p "$work"
play_with_keys "$exe" "$work" "$work/data/log.txt" 2 --scene Stage_1 --seconds 7 \
    --screenshot "$work/shot.png" --data-dir "$work/data" --report "$work/report.json" || exit 1
# The run started: it is still going, or it ended in a death whose reset followed.
if ! grep -q '"GameStart": true' "$work/report.json" &&
   ! grep -qE '"deaths": [1-9]' "$work/report.json"; then
    echo "FAIL: the run did not start"; cat "$work/report.json" "$work/stderr.txt"; exit 1
fi
[ -s "$work/shot.png" ] || { echo "FAIL: no screenshot"; exit 1; }
echo "PASS"
