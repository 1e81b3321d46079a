#!/usr/bin/env python3
"""Damages saves.sqlite one random byte at a time and counts the runs that lose the progress.

    tests/durability/flips.py SKYROTOR [FLIPS (default 100)] [SEED (default 1)]

Flies Stage_1 to its goal once with its human-mode run (3 stars), then for each flip starts from that data path again,
changes one byte anywhere in saves.sqlite to another value, runs the game headless for 30 frames
and reads the stars from its report. Prints each run that lost them and the count.
"""
import json
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile

root = pathlib.Path(__file__).resolve().parents[2]
exe = sys.argv[1]
flips = int(sys.argv[2]) if len(sys.argv) > 2 else 100
rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)


def run(data, *args):
    out = subprocess.run([exe, "--headless", "--report", "-", "--data-dir", str(data), *args],
                         capture_output=True, text=True,
                         errors="replace")
    return out.returncode, (json.loads(out.stdout) if out.stdout.strip() else None), out.stderr


with tempfile.TemporaryDirectory() as work:
    work = pathlib.Path(work)
    cleared = work / "cleared"
    status, report, err = run(cleared, "--scene", "Stage_1", "--input",
                              str(root / "tests/runs/Stage_1.human.input"), "--seconds", "15")
    if status != 0 or report["save"]["stars"] != 3:
        sys.exit(f"the flight did not clear Stage_1: {status}\n{err}")
    size = (cleared / "saves.sqlite").stat().st_size
    lost = 0
    for i in range(flips):
        data = work / f"flip{i}"
        shutil.copytree(cleared, data)
        store = data / "saves.sqlite"
        contents = bytearray(store.read_bytes())
        at = rng.randrange(len(contents))
        contents[at] ^= rng.randrange(1, 256)
        store.write_bytes(contents)
        status, report, err = run(data, "--scene", "Sandbox", "--frames", "30")
        stars = report["save"]["stars"] if report else None
        if stars != 3:
            lost += 1
            print(f"flip {i} at byte {at} of {size}: exit {status}, stars {stars}, "
                  f"warnings {report['warnings'] if report else '-'}")
        shutil.rmtree(data)
    print(f"{lost} of {flips} flips lost the stars")
