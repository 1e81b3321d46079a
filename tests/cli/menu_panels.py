#!/usr/bin/env python3
"""The menu's panels and buttons against a player's own progress, through the real binary,
headless.

    menu_panels.py locked EXE WORK
        Stage 4 is open in the record, but 2 stars of stages 1 to 3 are short of the 4 the star
        rule asks for, so its button is locked: a press on it stays in the menu and shakes the
        lock.
    menu_panels.py name EXE WORK
        45 stars show the player's name on the bronze trophy: a 24-character name stays inside
        its box, clear of the trophy icon and of the panel beside it.
    menu_panels.py back EXE WORK
        The back key closes the open panel (the settings, the stage selection, the trophy panel
        over it); on the main menu it does nothing.

Each run starts from a record made by the game itself (exported from a first start, changed and
imported), and the player's display name is the local game services' profile entry.
"""

import json
import pathlib
import shutil
import sqlite3
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import menu_screen  # noqa: E402
from checks import expect, fail  # noqa: E402

LONG_NAME = "Maximilian_Featherstone7"
assert len(LONG_NAME) == 24


def call(command):
    done = subprocess.run(command, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        fail(f"{' '.join(map(str, command))}: exit {done.returncode}\n{done.stderr}")
    return done


def prepare(exe, work, change, name=None):
    """A fresh data path holding the game's new record as `change` leaves it, and `name` as the
    player's display name."""
    data = work / "data"
    shutil.rmtree(data, ignore_errors=True)
    call([exe, "--headless", "--frames", "20", "--data-dir", str(data)])
    record = work / "record.json"
    call([exe, "--export-save", str(record), "--data-dir", str(data)])
    fields = json.loads(record.read_text())
    change(fields)
    record.write_text(json.dumps(fields))
    call([exe, "--import-save", str(record), "--data-dir", str(data)])
    if name is not None:
        with sqlite3.connect(data / "saves.sqlite") as db:
            db.execute("INSERT OR REPLACE INTO profile (key, value) VALUES ('display_name', ?)",
                       (name,))


def run(exe, work, name, lines, frames, rows=None):
    script = work / (name + ".input")
    script.write_text("\n".join(["1 screen 1920 1080", *lines]) + "\n")
    report, shot = work / (name + ".json"), work / (name + ".png")
    call([exe, "--headless", "--frames", str(frames), "--input", str(script), "--report",
          str(report), "--screenshot", str(shot), "--data-dir", str(work / "data")])
    return json.loads(report.read_text()), menu_screen.read_png(shot, rows_from_top=rows)


def tap(frame, at, finger=5):
    x, y = at
    return [f"{frame} down {finger} {x} {y}", f"{frame} up {finger} {x} {y}"]


def locked(exe, work):
    def stage_4_open_with_2_stars(record):
        record["stageStarCount"][0] = 2
        for i in range(4):
            record["stageList"][i] = True

    prepare(exe, work, stage_4_open_with_2_stars)
    start = tap(menu_screen.AFTER_FADE, menu_screen.START_GAME)
    press = 50
    lock = menu_screen.screen_box("Canvas/StageMenu/Stages/Stage_4/Locked")
    box = (lock[0] - 20, lock[1] - 10, lock[2] + 20, lock[3] + 10)
    still, shot_still = run(exe, work, "still", start, press + 4)
    expect(not menu_screen.is_open(shot_still, 4), "stage 4's button shows no lock")
    pressed, shot = run(exe, work, "pressed", start + tap(press, menu_screen.stage_button(4)),
                        press + 4)
    expect(pressed["scene"] == "Menu", f"a press on the locked stage 4 opened {pressed['scene']}")
    expect(shot.region(box) != shot_still.region(box), "the lock does not shake when pressed")
    # Once the lock has shaken it is back where it was.
    later, shot_later = run(exe, work, "later", start + tap(press, menu_screen.stage_button(4)),
                            press + 40)
    expect(later["scene"] == "Menu", f"the locked stage 4 opened {later['scene']} later")
    still_later, shot_still_later = run(exe, work, "still-later", start, press + 40)
    expect(shot_later.region(box) == shot_still_later.region(box),
           "the lock does not come back to rest")
    print("ok: a locked stage refuses a press and shakes its lock")


def name(exe, work):
    def bronze(record):
        for i in range(15):
            record["stageStarCount"][i] = 3
            record["stageList"][i] = True

    start = tap(menu_screen.AFTER_FADE, menu_screen.START_GAME)
    box = menu_screen.screen_box("Canvas/StageMenu/Bronze/UserName")
    shots = {}
    for player in (LONG_NAME, ""):
        prepare(exe, work, bronze, player)
        report, shot = run(exe, work, "name" + str(len(player)), start, 60)
        expect(report["menu"]["stars"] == 45, f"the menu counts {report['menu']}")
        shots[player] = shot
    left, bottom, right, top = (int(v) for v in box)
    band = (0, bottom - 20, menu_screen.SCREEN[0], top + 20)
    differs = [(x, y) for y in range(band[1], band[3]) for x in range(band[0], band[2])
               if shots[LONG_NAME].pixel(x, y) != shots[""].pixel(x, y)]
    expect(differs, "the long name draws nothing")
    outside = [(x, y) for x, y in differs if not (left <= x < right and bottom <= y < top)]
    expect(not outside, f"the name draws {len(outside)} pixels outside its box "
           f"({left}..{right} × {bottom}..{top}), from x {min(p[0] for p in outside)} "
           f"to {max(p[0] for p in outside)}" if outside else "")
    print("ok: a 24-character name stays in its box on the trophy")


def back(exe, work):
    def bronze(record):
        for i in range(15):
            record["stageStarCount"][i] = 3
            record["stageList"][i] = True

    prepare(exe, work, bronze)
    first = menu_screen.AFTER_FADE
    rows = [
        # taps before the back key, the panel they open, the panel the back key leaves open
        ([], "main", "main"),
        (["Canvas/MainMenu/Setting"], "settings", "main"),
        (["Canvas/MainMenu/StartGame"], "stages", "main"),
        (["Canvas/MainMenu/StartGame", "Canvas/StageMenu/Bronze"], "trophies", "stages"),
    ]
    for taps, shown, after in rows:
        lines, frame = [], first
        for path in taps:
            lines += tap(frame, menu_screen.centre(path))
            frame += 4
        before, _ = run(exe, work, "before", lines, frame + 2, rows=1)
        report, _ = run(exe, work, "back", lines + [f"{frame + 2} back"], frame + 6, rows=1)
        what = " then ".join(taps) or "the main menu"
        expect(before["menu"]["panel"] == shown,
               f"after {what} the menu shows {before['menu']['panel']}, not {shown}")
        expect(report["scene"] == "Menu" and report["frames"] == frame + 6,
               f"after {what} the back key left the menu: {report['scene']}")
        expect(report["menu"]["panel"] == after,
               f"after {what} the back key leaves {report['menu']['panel']} open, not {after}")
    print("ok: the back key closes the open panel and leaves the main menu be")


def main():
    mode, exe, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    {"locked": locked, "name": name, "back": back}[mode](exe, work)


if __name__ == "__main__":
    main()
