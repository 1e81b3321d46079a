#!/bin/bash
# Under a virtual display: opens Stage_1 in a window, holds Space (lift) and Right (stick) with
# xdotool, and checks that the run started (the character left the start zone) and that the
# screenshot was written. Usage: keyboard-flight.sh SKYROTOR WORKDIR
set -u
exe=$1
work=$2
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "SKIPPED: xvfb-run or xdotool missing"
    exit 0
fi
rm -rf "$work" && mkdir -p "$work"
cat > "$work/fly.sh" <<INNER
#!/bin/bash
LSAN_OPTIONS="suppressions=$(dirname "$0")/window-leaks.supp" \
    SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "$exe" --scene Stage_1 --seconds 7 \
    --screenshot "$work/shot.png" --data-dir "$work/data" --report "$work/report.json" \
    2>"$work/stderr.txt" &
pid=\$!
for _ in \$(seq 50); do
    win=\$(xdotool search --name Skyrotor 2>/dev/null | head -1)
    [ -n "\$win" ] && break
    sleep 0.1
done
sleep 3
xdotool windowfocus "\$win" 2>/dev/null
xdotool keydown space
sleep 1
xdotool keydown Right
sleep 2
xdotool keyup space keyup Right
wait \$pid
INNER
chmod +x "$work/fly.sh"
xvfb-run -a -s "-screen 0 1280x720x24" "$work/fly.sh"
# The run started: it is still going, or it ended in a death whose reset followed.
if ! grep -q '"GameStart": true' "$work/report.json" &&
   ! grep -qE '"deaths": [1-9]' "$work/report.json"; then
    echo "FAIL: the run did not start"; cat "$work/report.json" "$work/stderr.txt"; exit 1
fi
[ -s "$work/shot.png" ] || { echo "FAIL: no screenshot"; exit 1; }
echo "PASS"
