#!/bin/bash
# Under a virtual display: flies Stage_1 in a window with keys sent by xdotool (Space: lift,
# Right: stick), recording the run with --record, then replays the recording headless and checks
# that both reports end the same (everything but the assets path and the log counts).
# Usage: keyboard-record.sh SKYROTOR WORKDIR
set -u
exe=$1
work=$2
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "SKIPPED: xvfb-run or xdotool missing"
    exit 0
fi
frames=240
rm -rf "$work" && mkdir -p "$work"
cat > "$work/fly.sh" <<INNER
#!/bin/bash
LSAN_OPTIONS="suppressions=$(dirname "$0")/window-leaks.supp" \
    SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "$exe" --scene Stage_1 --frames $frames \
    --record "$work/played.input" --data-dir "$work/window" --report "$work/window.json" \
    2>"$work/stderr.txt" &
pid=\$!
for _ in \$(seq 50); do
    win=\$(xdotool search --name Skyrotor 2>/dev/null | head -1)
    [ -n "\$win" ] && break
    sleep 0.1
done
sleep 2
xdotool windowfocus "\$win" 2>/dev/null
xdotool keydown space
sleep 1
xdotool keydown Right
sleep 1.5
xdotool keyup Right keyup space
wait \$pid
INNER
chmod +x "$work/fly.sh"
xvfb-run -a -s "-screen 0 1280x720x24" "$work/fly.sh"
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
