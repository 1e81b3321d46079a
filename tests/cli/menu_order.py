#!/usr/bin/env python3
"""The normal series played from the menu in order, through the real binary, headless, on one
fresh data path:

    menu_order.py EXE WORK

For each stage 1 to 24: START GAME, the stage's button, and its committed human-mode run
(tests/runs/Stage_N.human.input), or its hand-made flight while tests/runs/awaited-runs.txt
lists its human-mode run as awaited, to the goal with the stars its outcome file pins. Then,
back in the menu of a new process, the next stage's button must show it open exactly when its
own rule (its `AllowOrNot` and `SpecialCount` in the menu scene, the star rule of
docs/stages.md) opens it, the rule must open it, and the trophy panel must open exactly when the
stars reach 45, which must happen before stage 21. Nothing here pins a stage's stars: they come
from the runs' outcome files and the gates from the menu scene.
"""

import json
import pathlib
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import menu_screen  # noqa: E402
from checks import expect, fail  # noqa: E402

RUNS = pathlib.Path(__file__).resolve().parent.parent / "runs"
STAGES = 24
TROPHY_STARS = 45
TROPHY_BY = 20  # the trophy panel opens before stage 21
STAGE_PRESS = 50
STAGE_FIRST_FRAME = STAGE_PRESS + 2


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def gate(number):
    """The stage button's own gate in the menu scene: (AllowOrNot, SpecialCount)."""
    for node in menu_screen._chain(menu_screen.MENU["objects"],
                                   f"Canvas/StageMenu/Stages/Stage_{number}"):
        pass
    manager = next(c for c in node["components"] if c["type"] == "StageManager")
    return manager.get("AllowOrNot", False), int(manager.get("SpecialCount", 0))


def rule_opens(number, stars_before):
    """The star rule as the game computes it, in single precision."""
    allow, special = gate(number)
    if not allow:
        return True
    return f32(f32(f32(number - 1) * f32(2.7)) + f32(special)) <= stars_before


def awaited_human_runs():
    awaited = set()
    for line in (RUNS / "awaited-runs.txt").read_text().splitlines():
        words = line.split("#")[0].split()
        if len(words) == 2 and words[1] == "human":
            awaited.add(words[0])
    return awaited


def run_of(scene, awaited):
    """The run a player from the menu flies: the human-mode run, or the flight while it waits."""
    stem = scene if scene in awaited else scene + ".human"
    return RUNS / (stem + ".input"), json.loads((RUNS / (stem + ".outcome.json")).read_text())


def tap(frame, at, finger=5):
    x, y = at
    return [f"{frame} down {finger} {x} {y}", f"{frame} up {finger} {x} {y}"]


def run(exe, work, name, lines, frames, rows=1):
    script = work / (name + ".input")
    script.write_text("\n".join(["1 screen 1920 1080", *lines]) + "\n")
    report, shot = work / (name + ".json"), work / (name + ".png")
    done = subprocess.run([exe, "--headless", "--frames", str(frames), "--input", str(script),
                           "--report", str(report), "--screenshot", str(shot), "--data-dir",
                           str(work / "data")], capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        fail(f"{name}: exit {done.returncode}\n{done.stderr}")
    return json.loads(report.read_text()), menu_screen.read_png(shot, rows_from_top=rows)


def flight_lines(path):
    for line in path.read_text().splitlines():
        words = line.split("#")[0].split()
        if not words or words[1] == "screen":
            continue
        yield " ".join([str(int(words[0]) + STAGE_FIRST_FRAME - 1)] + words[1:])


def play(exe, work, number, awaited):
    scene = f"Stage_{number}"
    flight, outcome = run_of(scene, awaited)
    goal = STAGE_FIRST_FRAME - 1 + outcome["goalFrame"]
    report, _ = run(exe, work, scene, [
        *tap(menu_screen.AFTER_FADE, menu_screen.START_GAME),
        *tap(STAGE_PRESS, menu_screen.stage_button(number)),
        *flight_lines(flight),
    ], goal + 10)
    expect(report["scene"] == scene, f"the button of {scene} opened {report['scene']}")
    result = report["run"]
    expect(result["GameClear"] is True, f"{flight.name} played from the menu: {result}")
    expect(result["stars"] == outcome["stars"],
           f"{flight.name} from the menu earns {result['stars']} stars, its outcome file "
           f"{outcome['stars']}")
    return outcome["stars"]


# The stage buttons' three rows lie in the top 760 rows of the screen.
BUTTON_ROWS = 760


def menu(exe, work, name, extra=()):
    start = tap(menu_screen.AFTER_FADE, menu_screen.START_GAME)
    return run(exe, work, name, [*start, *extra], STAGE_PRESS + 10, rows=BUTTON_ROWS)


def main():
    exe, work = sys.argv[1], pathlib.Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    awaited = awaited_human_runs()

    # A new player: the second stage's button is shut and a press on it stays in the menu.
    fresh, _ = menu(exe, work, "fresh", tap(STAGE_PRESS, menu_screen.stage_button(2)))
    expect(fresh["scene"] == "Menu", f"a new player's stage 2 button opened {fresh['scene']}")

    stars, trophies_at = 0, None
    for number in range(1, STAGES + 1):
        stars += play(exe, work, number, awaited)
        report, shot = menu(exe, work, f"menu-after-{number}")
        counted = report["menu"]["stars"]
        expect(counted == stars, f"after stage {number} the menu counts {counted} stars, the "
               f"runs {stars}")
        if number < STAGES:
            following = number + 1
            opens = rule_opens(following, stars)
            expect(opens, f"{stars} stars after stage {number} do not open stage {following} "
                   f"by its rule {gate(following)}")
            expect(menu_screen.is_open(shot, following) == opens,
                   f"after stage {number} stage {following}'s button shows "
                   f"{'its lock' if opens else 'no lock'}")
        panel, _ = menu(exe, work, f"trophies-after-{number}",
                        tap(STAGE_PRESS, menu_screen.centre("Canvas/StageMenu/Bronze")))
        shown = panel["menu"]["panel"] == "trophies"
        expect(shown == (stars >= TROPHY_STARS),
               f"after stage {number} with {stars} stars the trophy panel is "
               f"{'open' if shown else 'shut'}")
        if shown and trophies_at is None:
            trophies_at = number
        print(f"stage {number}: {stars} stars" + (", trophy panel open" if shown else ""))
    expect(trophies_at is not None and trophies_at <= TROPHY_BY,
           f"the trophy panel opened after stage {trophies_at}, not by stage {TROPHY_BY}")
    print(f"ok: the normal series played in order from the menu; {stars} stars, the trophy "
          f"panel open after stage {trophies_at}")


if __name__ == "__main__":
    main()
