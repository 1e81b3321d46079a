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
play_with_keys "$exe" "$work" "$work/window/log.txt" 1.5 --scene Stage_1 --frames $frames \
    --record "$work/played.input" --data-dir "$work/window" --report "$work/window.json" || exit 1
[ -s "$work/window.json" ] || { echo "FAIL: the window run wrote no report"; cat "$work/stderr.txt"; exit 1; }
grep -qE '^[0-9]+ down ' "$work/played.input" ||
    { echo "FAIL: no key reached the recording"; cat "$work/played.input"; exit 1; }
# The keys were sent once the character had control, so the first one lands after that frame.
control=$(sed -n 's/.*frame \([0-9]*\): the character takes control.*/\1/p' "$work/window/log.txt" | head -1)
first=$(sed -n 's/^\([0-9]*\) down .*/\1/p' "$work/played.input" | head -1)
[ -n "$control" ] && [ "$first" -gt "$control" ] ||
    { echo "FAIL: the first key (frame $first) came before control (frame $control)"; exit 1; }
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
