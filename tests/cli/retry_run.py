#!/usr/bin/env python3
"""A retry is the run again, through the real binary, headless.

    retry_run.py EXE WORK

Stage_1 with the lift held into the ceiling until the time over: the reset after it must leave
the character where a loaded stage has it, frame for frame (the bodies' state hash after the
reset equals a fresh load's, first frame on), and the run must not start by itself. Then the
committed flight, played from the reset on, must reach the goal as it did after the load: the
goal frame moved by the reset frame, and the same remaining time, stars and state hash, exactly.
Two lift starts put the reset on frames of different physics-step phase.
"""

import json
import pathlib
import subprocess
import sys
import tempfile
from checks import fail

HERE = pathlib.Path(__file__).resolve().parent
FLIGHT = HERE.parent / "runs" / "Stage_1.input"
OUTCOME = json.loads((HERE.parent / "runs" / "Stage_1.outcome.json").read_text())

# (frame the lift goes down, frame of the reset after the time over)
CEILING_RUNS = [(60, 1379), (61, 1380)]
LIFT_UP = 1300  # during the time over, when the controls are off


def run(exe, work, name, lines, frames):
    script = work / (name + ".input")
    script.write_text("\n".join(lines) + "\n")
    data = pathlib.Path(tempfile.mkdtemp(dir=work))
    done = subprocess.run(
        [exe, "--headless", "--scene", "Stage_1", "--input", str(script), "--frames", str(frames),
         "--report", "-", "--data-dir", str(data)],
        capture_output=True, text=True)
    if done.returncode != 0:
        fail(f"{name} at frame {frames} exited {done.returncode}:\n{done.stderr}")
    report = json.loads(done.stdout)
    if report["warnings"] or report["errors"]:
        fail(f"{name} at frame {frames} logged warnings or errors:\n{done.stderr}")
    return report


def ceiling(lift, lifted=True):
    lines = ["1 screen 1920 1080", f"{lift} down 1 1560 300"]
    return lines + [f"{LIFT_UP} up 1 1560 300"] if lifted else lines


def shifted_flight(by):
    lines = []
    for line in FLIGHT.read_text().splitlines():
        words = line.split("#")[0].split()
        if not words or words[1] == "screen":
            continue
        lines.append(" ".join([str(int(words[0]) + by)] + words[1:]))
    return lines


def check_reset_frame(exe, work, lift, reset):
    before = run(exe, work, f"ceiling{lift}", ceiling(lift), reset - 1)["run"]
    at = run(exe, work, f"ceiling{lift}", ceiling(lift), reset)["run"]
    if before["timeOvers"] != 1 or before["resets"] != 0 or at["resets"] != 1:
        fail(f"lift from frame {lift}: the time over's reset is no longer at frame {reset} "
             f"(frame {reset - 1}: {before}, frame {reset}: {at}); update CEILING_RUNS")


def check_still_at_start(exe, work, lift, reset):
    # Frame 1 and 2 after the reset step as a load's first two frames; 40 is past the camera's
    # intro, 150 is 5 s of standing still, long enough for a fling to have carried it away. The
    # lift may still be held: a finger down before the reset does not lift after it.
    for after, lifted in ((1, True), (2, True), (40, True), (150, True), (31, False)):
        fresh = run(exe, work, "fresh", ["1 screen 1920 1080"], after)
        retried = run(exe, work, f"ceiling{lift}", ceiling(lift, lifted), reset + after)
        if retried["stateHash"] != fresh["stateHash"]:
            fail(f"lift from frame {lift}: {after} frames after the reset the bodies are not as "
                 f"{after} frames after a load: player {retried['player']} against "
                 f"{fresh['player']}")
        if retried["run"]["GameStart"]:
            fail(f"lift from frame {lift}: the run started by itself {after} frames after the "
                 f"reset: {retried['run']}")


def check_flight_replays(exe, work, lift, reset):
    lines = ceiling(lift) + shifted_flight(reset)
    goal = OUTCOME["goalFrame"] + reset
    before = run(exe, work, f"retry{lift}", lines, goal - 1)
    at = run(exe, work, f"retry{lift}", lines, goal)
    if before["run"]["GameClear"] or not at["run"]["GameClear"]:
        fail(f"lift from frame {lift}: the flight after the reset does not reach the goal at "
             f"frame {goal} (frame {goal - 1}: {before['run']}, frame {goal}: {at['run']})")
    got = {"remainingTime": at["run"]["Timer"], "stars": at["run"]["stars"],
           "stateHash": at["stateHash"]}
    want = {key: OUTCOME[key] for key in got}
    if got != want:
        fail(f"lift from frame {lift}: the retried flight ends {got}, the first try {want}")


def main():
    exe, work = sys.argv[1], pathlib.Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    for lift, reset in CEILING_RUNS:
        check_reset_frame(exe, work, lift, reset)
        check_still_at_start(exe, work, lift, reset)
        check_flight_replays(exe, work, lift, reset)
    print("retried runs are the first try again")


if __name__ == "__main__":
    main()
