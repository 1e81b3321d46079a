#!/usr/bin/env bash
# A second game on a data path in use is refused with a message naming it, and so is an import;
# an export runs beside the game. Once the first game has ended, however it ended (SIGKILL
# included), the data path is free again.
#   second-game.sh SKYROTOR WORK
set -uo pipefail
exe=${1:?usage: second-game.sh SKYROTOR WORK}
work=${2:?usage: second-game.sh SKYROTOR WORK}
rm -rf "$work"
mkdir -p "$work"
data="$work/data"
fail() {
    echo "FAIL: $*"
    [ -n "${first:-}" ] && kill -KILL "$first" 2>/dev/null
    exit 1
}

# A game that runs until it is told to stop, once its log.txt shows the line $1.
start_first() {
    rm -f "$data/log.txt"
    "$exe" --headless --scene Sandbox --seconds 1000000 --data-dir "$data" \
        >/dev/null 2>"$work/first-stderr" &
    first=$!
    for _ in $(seq 200); do
        grep -q "$1" "$data/log.txt" 2>/dev/null && return 0
        kill -0 "$first" 2>/dev/null || fail "the first game ended early: $(cat "$work/first-stderr")"
        sleep 0.1
    done
    fail "the first game logged no \"$1\" in 20 s"
}

start_first "Save Success"
"$exe" --headless --scene Sandbox --frames 30 --data-dir "$data" >/dev/null 2>"$work/second"
status=$?
[ "$status" = 1 ] || fail "a second game on $data exited $status, not 1"
grep -q "the data path $data is in use by another skyrotor (process $first)" "$work/second" ||
    fail "the second game's message does not name the data path: $(cat "$work/second")"

"$exe" --export-save "$work/save.json" --data-dir "$data" 2>"$work/export" ||
    fail "an export beside the game failed: $(cat "$work/export")"
grep -q '"stageList"' "$work/save.json" || fail "the export beside the game wrote no record"
"$exe" --import-save "$work/save.json" --data-dir "$data" 2>"$work/import" &&
    fail "an import beside the game was let through"
grep -q "is in use by another skyrotor" "$work/import" ||
    fail "the refused import does not say why: $(cat "$work/import")"

kill -TERM "$first"
wait "$first"
status=$?
[ "$status" = 0 ] || fail "the first game exited $status after SIGTERM"
"$exe" --headless --scene Sandbox --frames 30 --data-dir "$data" >/dev/null 2>"$work/second" ||
    fail "a game after the first had ended was refused: $(cat "$work/second")"

start_first "opened for loading"
kill -KILL "$first"
wait "$first" 2>/dev/null
first=
"$exe" --headless --scene Sandbox --frames 30 --data-dir "$data" >/dev/null 2>"$work/second" ||
    fail "a game after the first was killed was refused: $(cat "$work/second")"
echo "a second game and an import were refused, an export ran beside the game"
