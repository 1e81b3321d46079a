#!/usr/bin/env python3
"""A stage source with a mistake is refused by scripts/make-stage-scenes: the message names the
file, the line and the field, the exit status is not 0, and no scene is written."""

import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
GOOD = """stage 40
timer 40
gold 26
silver 16
start 2,0
goal 38,0
room -2 42 0 12
"""

# (what is wrong, the lines after GOOD or a whole text, the expected end of the message)
CASES = [
    ("a misspelt setting", GOOD + "balloon 9 0 heigth=3\n",
     ':8: field "heigth": balloon has no setting heigth (settings: height, name)'),
    ("a word for a number", GOOD + "train 7 0.6 to=17,0.6 speed=fast\n",
     ':8: field "speed": expected a number, got "fast"'),
    ("a point without its comma", GOOD + "train 7 0.6 to=17\n",
     ':8: field "to": expected x,y, got "17"'),
    ("a required setting left out", GOOD + "train 7 0.6\n", ':8: field "to": train needs to='),
    ("an unknown object kind", GOOD + "baloon 9 0\n",
     ':8: field "baloon": not a setting, a wall or an object kind'),
    ("an unknown flag", GOOD + "balloon 9 0 shieldd\n",
     ':8: field "shieldd": balloon has no flag shieldd (flags: shielded)'),
    ("a position with one number", GOOD + "rock 12\n",
     ':8: field "rock": expected x y, then settings; got 1 plain values'),
    ("two objects of one name", GOOD + "rock 12 0.8 name=A\nwood 8 1.2 name=A\n",
     ':9: field "name": a second object named "A"'),
    ("a wall drawn backwards", GOOD + "wall 15 0 13 2\n",
     ':8: field "wall": expected x1 < x2 and y1 < y2'),
    ("a halt zone for no monster", GOOD + "halt 1 1 to=3,3 for=Spinner\n",
     ':8: field "for": no rotation monster named "Spinner"'),
    ("thresholds out of order", GOOD.replace("gold 26", "gold 12"),
     ':3: field "gold": expected 0 < silver < gold < timer'),
    ("a missing goal", GOOD.replace("goal 38,0\n", ""), ': field "goal": missing'),
    ("a setting given twice", GOOD + "timer 50\n", ':8: field "timer": set twice (first on line 2)'),
    ("the wrong file name", GOOD.replace("stage 40", "stage 41"),
     ':1: field "stage": describes Stage_41, but the file is named Stage_40.stage'),
]


def main():
    failures = 0
    for what, text, expected in CASES:
        with tempfile.TemporaryDirectory() as temp:
            source = pathlib.Path(temp) / "Stage_40.stage"
            source.write_text(text, encoding="utf-8")
            out = pathlib.Path(temp) / "out"
            run = subprocess.run([sys.executable, ROOT / "scripts" / "make-stage-scenes",
                                  "--out", out, source], capture_output=True, text=True)
            message = run.stderr.strip()
            problems = []
            if run.returncode == 0:
                problems.append("was accepted")
            if not message.startswith(str(source) + ":") or not message.endswith(expected):
                problems.append(f"said {message!r}, expected {str(source) + expected!r}")
            if out.exists() and any(out.iterdir()):
                problems.append("wrote a scene")
            if problems:
                failures += 1
                print(f"FAIL {what}: " + "; ".join(problems))
    # The same source without its mistake is accepted, so the cases fail for their mistake.
    with tempfile.TemporaryDirectory() as temp:
        source = pathlib.Path(temp) / "Stage_40.stage"
        source.write_text(GOOD + "balloon 9 0 height=3 shielded\ntrain 7 0.6 to=17,0.6\n")
        run = subprocess.run([sys.executable, ROOT / "scripts" / "make-stage-scenes", "--out",
                              pathlib.Path(temp) / "out", source], capture_output=True, text=True)
        if run.returncode != 0 or not (pathlib.Path(temp) / "out" / "Stage_40.json").exists():
            failures += 1
            print("FAIL the good source was refused: " + run.stderr.strip())
    if not failures:
        print("every bad source refused as expected")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
