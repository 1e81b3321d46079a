# Sourced by the keyboard tests. skip_without_window_tools ends the test as skipped when there is
# no virtual display; play_with_keys EXE WORK SETTLE HOLD ARGS... runs EXE ARGS in a window under
# xvfb-run, waits SETTLE seconds for the stage, holds Space (lift), adds Right (stick) a second
# later, lets both go HOLD seconds after that, and waits for the run to end. Standard error goes to
# WORK/stderr.txt.
skip_without_window_tools() {
    if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
        echo "SKIPPED: xvfb-run or xdotool missing"
        exit 0
    fi
}

play_with_keys() {
    local exe=$1 work=$2 settle=$3 hold=$4
    shift 4
    local here
    here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
    cat > "$work/fly.sh" <<INNER
#!/bin/bash
LSAN_OPTIONS="suppressions=$here/window-leaks.supp" \
    SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy $(printf '%q ' "$exe" "$@") \
    2>"$work/stderr.txt" &
pid=\$!
for _ in \$(seq 50); do
    win=\$(xdotool search --name Skyrotor 2>/dev/null | head -1)
    [ -n "\$win" ] && break
    sleep 0.1
done
sleep $settle
xdotool windowfocus "\$win" 2>/dev/null
xdotool keydown space
sleep 1
xdotool keydown Right
sleep $hold
xdotool keyup Right keyup space
wait \$pid
INNER
    chmod +x "$work/fly.sh"
    xvfb-run -a -s "-screen 0 1280x720x24" "$work/fly.sh"
}
