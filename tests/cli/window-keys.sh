# Sourced by the keyboard tests. skip_without_window_tools ends the test as skipped when there is
# no virtual display. play_with_keys EXE WORK LOG HOLD ARGS... runs EXE ARGS in a window on a
# virtual X server of its own and plays on what the game logs to LOG (its log.txt), never on the
# clock alone: once the character takes control it holds Space (lift), adds Right (stick) a
# second later, and once the run has started lets both go HOLD seconds after that; then it waits
# for the run to end and gives its exit status. Each wait gives up after a while with a FAIL line
# that says what never came. Standard error goes to WORK/stderr.txt. WINDOW_KEYS names other keys
# to hold (the first at control, the rest a second later); WINDOW_HOLD_FROM=control counts HOLD
# from the taking of control instead, for keys that may never start the run; HOLD end holds them
# until the game ends.
skip_without_window_tools() {
    if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
        echo "SKIPPED: Xvfb or xdotool missing"
        exit 0
    fi
}

# A loaded machine may take a minute where an idle one takes a second.
window_wait_tenths=1200

play_with_keys() {
    local exe=$1 work=$2 log=$3 hold=$4
    shift 4
    local here
    here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
    # The server picks a free display itself and writes its number once it takes clients, so
    # tests running side by side never share one (xvfb-run -a can hand two runs the same).
    Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.txt" &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null' EXIT
    game=
    for _ in $(seq $window_wait_tenths); do
        [ -s "$work/display" ] && break
        kill -0 $xvfb 2>/dev/null || window_give_up "Xvfb did not start: $(cat "$work/xvfb.txt")"
        sleep 0.1
    done
    [ -s "$work/display" ] || window_give_up "Xvfb took no display in $((window_wait_tenths / 10)) s"
    export DISPLAY=":$(cat "$work/display")"
    LSAN_OPTIONS="suppressions=$here/window-leaks.supp" SDL_RENDER_DRIVER=software \
        SDL_AUDIODRIVER=dummy "$exe" "$@" 2>"$work/stderr.txt" &
    game=$!
    local win=
    for _ in $(seq $window_wait_tenths); do
        win=$(xdotool search --pid $game --name Skyrotor 2>/dev/null | head -1)
        [ -n "$win" ] && break
        kill -0 $game 2>/dev/null || window_give_up "the game ended before its window opened"
        sleep 0.1
    done
    [ -n "$win" ] || window_give_up "no window opened in $((window_wait_tenths / 10)) s"
    window_await_line "$log" ": the character takes control"
    grep -q "drawing in a window (x11)" "$log" || window_give_up "the game drew into no X window"
    timeout 60 xdotool windowfocus --sync "$win" || window_give_up "the window took no focus"
    local keys=(${WINDOW_KEYS:-space Right})
    xdotool keydown "${keys[0]}"
    if [ ${#keys[@]} -gt 1 ]; then
        sleep 1
        for key in "${keys[@]:1}"; do xdotool keydown "$key"; done
    fi
    [ "${WINDOW_HOLD_FROM:-run}" = control ] || window_await_line "$log" ": the run starts"
    local status
    if [ "$hold" = end ]; then
        wait $game
        status=$?
    else
        sleep "$hold"
        for key in "${keys[@]}"; do xdotool keyup "$key"; done
        wait $game
        status=$?
    fi
    kill $xvfb
    wait $xvfb 2>/dev/null
    return $status
}

window_await_line() {
    for _ in $(seq $window_wait_tenths); do
        grep -q "$2" "$1" 2>/dev/null && return 0
        kill -0 $game 2>/dev/null || window_give_up "the game ended before it logged \"$2\""
        sleep 0.1
    done
    window_give_up "the game logged no \"$2\" in $((window_wait_tenths / 10)) s"
}

window_give_up() {
    echo "FAIL: $1"
    if [ -n "$game" ]; then
        kill $game 2>/dev/null
        wait $game 2>/dev/null
        cat "$work/stderr.txt"
    fi
    kill $xvfb 2>/dev/null
    exit 1
}
