#!/usr/bin/env python3
"""A game started while another program holds saves.sqlite's write lock, through the real binary.

    store_locked.py EXE WORK

The first run flies Stage_1 to its goal. Then another program takes the store's write lock and
keeps it while a second run starts on the same data path: that run's open and read need no
write, so it loads the stars at once instead of waiting on the lock and failing the load. Once
the lock is let go, the record is still whole. (A save that finds the lock held waits without
stopping the frame: GameServicesTest.ALockHeldByAnotherProgramDelaysTheRequestNotTheFrame.)
"""

import json
import pathlib
import shutil
import sqlite3
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
FLIGHT = HERE.parent / "runs" / "Stage_1.human.input"  # a clear with 3 stars


def run(exe, data, *args):
    out = subprocess.run([exe, "--headless", "--report", "-", "--data-dir", str(data), *args],
                         capture_output=True, text=True, errors="replace", timeout=120)
    if out.returncode != 0:
        sys.exit(f"FAIL: skyrotor {' '.join(args)} exited {out.returncode}\n{out.stderr}")
    return json.loads(out.stdout), out.stderr


def main():
    exe, work = sys.argv[1], pathlib.Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    data = work / "data"
    flight = ("--scene", "Stage_1", "--input", str(FLIGHT), "--seconds", "15")
    report, _ = run(exe, data, *flight)
    if report["save"]["stars"] != 3:
        sys.exit(f"FAIL: the flight did not clear Stage_1: {report['save']}")

    other = sqlite3.connect(data / "saves.sqlite", isolation_level=None)
    other.execute("BEGIN IMMEDIATE")
    report, err = run(exe, data, "--scene", "Sandbox", "--frames", "60")
    if not report["save"]["loaded"] or report["save"]["stars"] != 3:
        sys.exit(f"FAIL: with the lock held the record did not load: {report['save']}\n{err}")

    other.execute("ROLLBACK")
    other.close()
    report, err = run(exe, data, "--scene", "Sandbox", "--frames", "30")
    if not report["save"]["loaded"] or report["save"]["stars"] != 3:
        sys.exit(f"FAIL: after the lock was let go the record is not whole: {report['save']}")
    print("with the lock held the record loaded")


main()
