#!/bin/bash
# Under a virtual display: flies Stage_1 in a window with keys sent by xdotool (Space: lift,
# Right: stick), recording the run with --record, then replays the recording headless and checks
# that both reports end the same (everything but the assets path and the log counts).
# Usage: keyboard-record.sh SKYROTOR WORKDIR
set -u
exe=$1
work=$2
source "$(dirname "${BASH_SOURCE[0]}")/window-keys.sh"
skip_without_window_tools
frames=240
rm -rf "$work" && mkdir -p "$work"
play_with_keys "$exe" "$work" 2 1.5 --scene Stage_1 --frames $frames --record "$work/played.input" \
    --data-dir "$work/window" --report "$work/window.json"
[ -s "$work/window.json" ] || { echo "FAIL: the window run wrote no report"; cat "$work/stderr.txt"; exit 1; }
grep -qE '^[0-9]+ down ' "$work/played.input" ||
    { echo "FAIL: no key reached the recording"; cat "$work/played.input"; exit 1; }
grep -q '"GameStart": true\|"deaths": [1-9]' "$work/window.json" ||
    { echo "FAIL: the run did not start"; cat "$work/window.json"; exit 1; }
"$exe" --headless --scene Stage_1 --frames $frames --input "$work/played.input" \
    --data-dir "$work/headless" --report "$work/headless.json" 2>"$work/replay-stderr.txt" ||
    { echo "FAIL: the replay failed"; cat "$work/replay-stderr.txt"; exit 1; }
same() { grep -vE '"(assets|warnings|errors)"' "$1"; }
if ! diff <(same "$work/window.json") <(same "$work/headless.json"); then
    echo "FAIL: the replay ends elsewhere than the window run"; exit 1
fi
echo "PASS: $(grep stateHash "$work/window.json")"
