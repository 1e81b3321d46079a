#!/usr/bin/env python3
"""No output flag may write over the files the game keeps under its data path.

    protected_outputs.py EXE WORK

A data path with a stored record and a log; each output flag aimed at the store, its two
companions or the log, however the path is spelled (a symbolic link, a hard link, a detour
through another folder, a companion not made yet), must be refused with a message that names the
flag and the path, and leave the store and the log as they were. An ordinary file still works.
"""

import hashlib
import os
import pathlib
import subprocess
import sys
from checks import fail


def run(exe, *args):
    return subprocess.run([exe, *map(str, args)], capture_output=True, text=True, timeout=60)


def digest(path):
    return hashlib.sha256(path.read_bytes()).hexdigest() if path.is_file() else None


def main():
    exe, work = sys.argv[1], pathlib.Path(sys.argv[2])
    subprocess.run(["rm", "-rf", str(work)], check=True)
    data = work / "data"
    (work / "detour").mkdir(parents=True)
    # A new player's first run stores the defaults.
    made = run(exe, "--headless", "--frames", 30, "--data-dir", data)
    if made.returncode != 0 or not (data / "saves.sqlite").exists():
        fail(f"no store to guard: {made.stderr}")
    run(exe, "--headless", "--frames", 1, "--data-dir", data)
    store, log = data / "saves.sqlite", data / "log.txt"
    if not log.exists():
        fail("the run wrote no log")
    (work / "store-link").symlink_to(store)
    (work / "wal-link").symlink_to(data / "saves.sqlite-wal")
    os.link(store, work / "store-hard")

    def snapshot():
        return {str(p.relative_to(data)): digest(p) for p in data.rglob("*") if p.is_file()}

    kept = snapshot()
    targets = [store, work / "store-link", work / "store-hard", work / "wal-link",
               work / "detour" / ".." / "data" / "saves.sqlite", data / "saves.sqlite-shm",
               log, data / "log.1.txt", data / "preferences.json", data / "skyrotor.lock",
               data / "saved-games" / "file.dat", data / "saved-games" / "file.dat.damaged-9",
               data / "saves.damaged-9.sqlite"]
    flags = [("--export-save", []), ("--report", ["--headless", "--frames", 1]),
             ("--screenshot", ["--headless", "--frames", 1]), ("--record", ["--frames", 1])]
    for flag, extra in flags:
        for target in targets:
            done = run(exe, *extra, "--data-dir", data, flag, target)
            if done.returncode == 0:
                fail(f"{flag} {target}: exit 0: {done.stderr.strip()}")
            if f"{flag} {target}" not in done.stderr:
                fail(f"{flag} {target}: the message does not name both: {done.stderr.strip()}")
            if snapshot() != kept:
                fail(f"{flag} {target} changed the data path: {kept} became {snapshot()}")

    out = work / "out.json"
    done = run(exe, "--data-dir", data, "--export-save", out)
    if done.returncode != 0 or not out.exists():
        fail(f"an ordinary file is refused: {done.stderr.strip()}")
    print("ok: every output flag aimed at the store or the log is refused; others still work")


if __name__ == "__main__":
    main()
