#!/usr/bin/env bash
# Kills a process in the middle of repeated saves, again and again, and checks after each kill
# that the stored record is whole and no older than the last save whose completion arrived.
#   tests/durability/sigkill.sh SAVE_WRITER [ROUNDS (default 1000)] [SEED (default 1)]
# CI runs a bounded count through ctest (durability.sigkill).
set -euo pipefail

writer=${1:?usage: sigkill.sh SAVE_WRITER [ROUNDS] [SEED]}
rounds=${2:-1000}
RANDOM=${3:-1}

dir=$(mktemp -d "${TMPDIR:-/tmp}/skyrotor-durability-XXXXXX")
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data"

kills=0
previous=0  # the record stored after the last round; each writer goes on from it
for ((round = 1; round <= rounds; round++)); do
    "$writer" write "$dir/data" >"$dir/out" 2>"$dir/err" &
    pid=$!
    # Somewhere in the first 150 ms: some kills land before the first commit, most among them.
    sleep "0.$(printf '%03d' $((RANDOM % 150)))"
    if kill -KILL "$pid" 2>/dev/null; then kills=$((kills + 1)); fi
    wait "$pid" 2>/dev/null || true
    if [ -s "$dir/err" ]; then
        echo "round $round: the writer failed: $(cat "$dir/err")" >&2
        exit 1
    fi

    # The last line may be cut off by the kill; only whole lines count.
    completed=$({ grep -E '^committed [0-9]+$' "$dir/out" || true; } | tail -n 1 | cut -d' ' -f2)
    completed=${completed:-$previous}
    if ! stored=$("$writer" check "$dir/data" 2>"$dir/err"); then
        echo "round $round: $(cat "$dir/err")" >&2
        exit 1
    fi
    # A commit can be stored a moment before its completion is printed, never after.
    if ((stored < completed || stored > completed + 1)); then
        echo "round $round: stored record $stored, last completed save $completed" >&2
        exit 1
    fi
    previous=$stored
done
echo "durability: $rounds rounds, $kills kills, the record was whole and current after each"
