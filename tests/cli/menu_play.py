#!/usr/bin/env python3
"""Plays the game from its menu through the real binary, headless.

    menu_play.py EXE WORK
    menu_play.py refused EXE WORK
    menu_play.py banner EXE WORK
    menu_play.py offline EXE WORK

The run starts where a player starts, in the menu (no --scene): START GAME, the Stage_1 button,
Stage_1's committed human-mode run to the goal (its three stars open stage 2; the hand-made
flight's two would not), QUIT in the result menu and the close button of the
interstitial that the return to the menu is due to show. Back in the menu, the report's menu
section and a screenshot of the stage selection must show the stars won; a second process on the
same data path must show them too, and a first visit shows them unlit.

    menu_play.py full-disk EXE WORK

With "refused" every sign-in is refused, so no record loads and the start-up cover stays: a tap on
it in its first seconds does nothing, a later one asks for a sign-in again through the error panel;
its retry mark lights up when it takes the tap.

With "full-disk" every write fails: a new player still gets past the cover onto the record in
memory, the error panel says that saving failed, and its retry saves again. A later run whose
writes succeed stores the record.

With "offline" there is no network: the cover offers to play offline, and Stage_1 is cleared
from the menu on the device's copy of the record. The next start, online, merges that copy with
the cloud's stage by stage: Stage_1 keeps the offline clear's stars, Stage_2 the better stars the
cloud copy already had, and the merged record is stored in the cloud. A player who asked the
cover for a sign-in may close the error panel and still take the offer.

With "banner" the menu's banner is shown when Stage_1 is entered from it: the stage takes it off
the screen, so a lift held in the bottom band where the banner was lifts the character.
"""

import json
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import menu_screen  # noqa: E402
from checks import expect, fail  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
FLIGHT = HERE.parent / "runs" / "Stage_1.human.input"
OUTCOME = json.loads((HERE.parent / "runs" / "Stage_1.human.outcome.json").read_text())

# A tap's finger ends in the frame after its down, which presses the Stage_1 button; the stage is
# live from the frame after that. Its committed run counts its frames from the stage's first.
STAGE_PRESS = 50
STAGE_FIRST_FRAME = STAGE_PRESS + 2
GOAL_FRAME = STAGE_FIRST_FRAME - 1 + OUTCOME["goalFrame"]
QUIT_PRESS = GOAL_FRAME + 30
# The interstitial's close button counts down 3 s before it takes a press.
CARD_CLOSE = QUIT_PRESS + 100
FRAMES = CARD_CLOSE + 45


def flight_lines(first_frame=STAGE_FIRST_FRAME):
    for line in FLIGHT.read_text().splitlines():
        words = line.split("#")[0].split()
        if not words or words[1] == "screen":
            continue
        yield " ".join([str(int(words[0]) + first_frame - 1)] + words[1:])


def tap(frame, at, finger=5):
    x, y = at
    return [f"{frame} down {finger} {x} {y}", f"{frame} up {finger} {x} {y}"]


def run(exe, work, name, script_lines, frames, *extra, rows=400):
    script = work / (name + ".input")
    script.write_text("\n".join(["1 screen 1920 1080", *script_lines]) + "\n")
    report = work / (name + ".json")
    shot = work / (name + ".png")
    command = [exe, "--headless", "--frames", str(frames), "--input", str(script), "--report",
               str(report), "--screenshot", str(shot), "--data-dir", str(work / "data"), *extra]
    done = subprocess.run(command, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        fail(f"{name}: exit {done.returncode}\n{done.stderr}")
    # Most checks look at the stage buttons' first row only.
    return json.loads(report.read_text()), menu_screen.read_png(shot, rows_from_top=rows)


def refused(exe, work):
    middle = (menu_screen.SCREEN[0] // 2, menu_screen.SCREEN[1] // 2)
    early, late = 60, 130  # the cover takes a tap from 4 s (frame 120) on
    panel = menu_screen.screen_box("Canvas/ErrorPanel")
    # The panel art's gold rim runs some 22 to 35 px inside its left edge.
    border = (round(panel[0]) + 28, round((panel[1] + panel[3]) / 2))
    for frames, sign_ins, shown in ((early + 30, 1, False), (late + 10, 2, True)):
        subprocess.run(["rm", "-rf", str(work / "data")], check=True)
        report, shot = run(exe, work, f"refused{frames}", tap(early, middle) + tap(late, middle),
                           frames, "--fail", "sign-in", rows=600)
        log = (work / "data" / "log.txt").read_text()
        expect(report["menu"]["signedIn"] is False, f"signed in: {report['menu']}")
        expect(log.count("Cloud_Login: sign-in started") == sign_ins,
               f"{log.count('Cloud_Login: sign-in started')} sign-ins by frame {frames}, "
               f"not {sign_ins}")
        r, g, b = shot.pixel(*border)
        expect((r > 200 and g > 170 and b < 160) == shown,
               f"by frame {frames} the error panel is {'not ' if shown else ''}shown")
    # The cover's retry mark (its art's arrowhead, the cover stretched over the screen) is dim
    # until the cover takes a tap, and lit from then on.
    mark = (round(1091 * menu_screen.SCREEN[0] / 2130), menu_screen.SCREEN[1] - 718)
    for frames, lit in ((110, False), (125, True)):
        subprocess.run(["rm", "-rf", str(work / "data")], check=True)
        _, shot = run(exe, work, f"cover{frames}", [], frames, "--fail", "sign-in", rows=800)
        r, g, b = shot.pixel(*mark)
        expect((r > 200 and g > 170 and b < 160) == lit,
               f"by frame {frames} the cover's retry mark is {(r, g, b)}, "
               f"{'not ' if lit else ''}lit")
    print("ok: a stuck start-up asks again for a sign-in when the cover is tapped")


def full_disk(exe, work):
    retry = menu_screen.centre("Canvas/ErrorPanel/RetrySave")
    dismiss = menu_screen.centre("Canvas/ErrorPanel/Dismiss")
    # The panel comes up within the first frames and arms its retry 3.5 s (105 frames) later;
    # the retry fails again and brings it back. Dismissed, it lets SETTING and SAVE through.
    setting = menu_screen.centre("Canvas/MainMenu/Setting")
    save = menu_screen.centre("Canvas/SettingMenu/Panel/Save")
    taps = tap(130, retry) + tap(140, dismiss) + tap(150, setting) + tap(160, save)
    report, _ = run(exe, work, "full-disk", taps, 180, "--fail", "write", rows=1)
    log = (work / "data" / "log.txt").read_text()
    menu = report["menu"]
    expect(report["save"]["loaded"] is True, f"the menu never opened: {report['save']}")
    expect(menu["cover"] is False, "the start-up cover is still up")
    expect(menu["errorPanel"] == "save-failed", f"the error panel says {menu['errorPanel']}")
    expect(log.count("Save Fail") == 3, f"{log.count('Save Fail')} failed writes, not 3 "
           "(the first, the retry's and SAVE's)")
    expect(report["services"]["savesCommitted"] == 0, f"stored: {report['services']}")

    again, _ = run(exe, work, "full-disk-again", [], 60, rows=1)
    expect(again["menu"]["errorPanel"] is None, f"the panel says {again['menu']['errorPanel']}")
    expect(again["services"]["savesCommitted"] == 1, f"not stored: {again['services']}")
    print("ok: a start whose writes fail plays on, says so and saves again on retry")


def record(stars, best_times):
    """A whole save record with the given stages cleared (stage number: stars, best time)."""
    count = 500
    cleared = {"stageList": [i < 1 or i in stars for i in range(count)],
               "stageBestTime": [float(best_times.get(i + 1, 0)) for i in range(count)],
               "TrophyStageBestTime": [0.0] * count,
               "stageStarCount": [stars.get(i + 1, 0) for i in range(count)],
               "TrophyStageStarCount": [0] * count}
    return dict(cleared, sensitive=3, languageSetting=1, RotationMode=True, Volume=10)


def offline(exe, work):
    # The cloud copy: Stage_1 cleared with 1 star, Stage_2 with 3.
    cloud = work / "cloud.json"
    cloud.write_text(json.dumps(record({1: 1, 2: 3}, {1: 0.5, 2: 20.0})))
    imported = subprocess.run([exe, "--import-save", str(cloud), "--data-dir", str(work / "data")],
                              capture_output=True, text=True, timeout=60)
    expect(imported.returncode == 0, f"import: {imported.stderr}")

    offer = menu_screen.centre("Canvas/Cover/OfflineOffer")
    # The sign-in is refused within the first frames; the record loads from the device a few
    # frames after the offer is taken, and the cover fades for 1 s.
    offer_tap, start_tap = 10, 60
    stage_press = start_tap + 5
    first = stage_press + 2
    quit_press = first - 1 + OUTCOME["goalFrame"] + 30
    stars = OUTCOME["stars"]
    played, _ = run(exe, work, "offline", [
        *tap(offer_tap, offer),
        *tap(start_tap, menu_screen.START_GAME),
        *tap(stage_press, menu_screen.stage_button(1)),
        *flight_lines(first),
        *tap(quit_press, menu_screen.RESULT_QUIT),
    ], quit_press + 45, "--fail", "offline", rows=1)
    log = (work / "data" / "log.txt").read_text()
    expect("the cover offers to play offline" in log, "the cover never offered to play offline")
    expect(played["scene"] == "Menu", f"the offline run ended in {played['scene']}")
    menu = played["menu"]
    expect(menu["offline"] is True and menu["signedIn"] is False, f"offline run: {menu}")
    # The device's copy starts empty (a new device), so only the offline clear counts here.
    expect(menu["stars"] == stars, f"offline, the menu counts {menu['stars']}, not {stars}")
    expect(played["services"]["savesCommitted"] >= 2, f"not kept: {played['services']}")
    expect(json.loads((work / "data" / "preferences.json").read_text())["offlineProgress"],
           "preferences.json does not say that offline progress waits")

    # The next start, online: the menu shows both stages' better stars.
    again, shot = run(exe, work, "online", tap(menu_screen.AFTER_FADE, menu_screen.START_GAME),
                      90)
    menu = again["menu"]
    expect(menu["signedIn"] is True and menu["offline"] is False, f"online run: {menu}")
    expect(menu["stars"] == stars + 3, f"after the merge the menu counts {menu['stars']}, "
           f"not {stars} + 3")
    for number, expected in ((1, stars), (2, 3)):
        lit = menu_screen.lit_stars(shot, number)
        expect(lit == expected, f"stage {number}'s button shows {lit} lit stars, not {expected}")
    expect(not json.loads((work / "data" / "preferences.json").read_text())["offlineProgress"],
           "the merged progress is still marked as waiting")
    exported = work / "exported.json"
    done = subprocess.run([exe, "--export-save", str(exported), "--data-dir", str(work / "data")],
                          capture_output=True, text=True, timeout=60)
    expect(done.returncode == 0, f"export: {done.stderr}")
    stored = json.loads(exported.read_text())
    expect(stored["stageStarCount"][:2] == [stars, 3], f"the cloud copy holds "
           f"{stored['stageStarCount'][:2]} stars for stages 1 and 2")
    expect(stored["stageBestTime"][0] > 0.5 and stored["stageBestTime"][1] == 20.0,
           f"the cloud copy holds best times {stored['stageBestTime'][:2]}")

    # A player who asked the cover for a sign-in may put the panel away and still play offline.
    subprocess.run(["rm", "-rf", str(work / "data")], check=True)
    middle = (menu_screen.SCREEN[0] // 2, menu_screen.SCREEN[1] // 2)
    dismiss = menu_screen.centre("Canvas/ErrorPanel/Dismiss")
    asked, _ = run(exe, work, "asked", tap(130, middle) + tap(140, dismiss) + tap(150, offer),
                   200, "--fail", "offline", rows=1)
    menu = asked["menu"]
    expect(menu["errorPanel"] is None and menu["offline"] is True and menu["cover"] is False,
           f"after a sign-in asked for from the cover: {menu}")
    print("ok: played offline to", stars, "stars; merged with the cloud copy at the next start")


def banner(exe, work):
    band = (menu_screen.SCREEN[0] - 200, 30)  # inside the banner's 86 px at 1920 x 1080
    held = STAGE_FIRST_FRAME + 60  # the camera's opening is over, the character is the player's
    x, y = band
    report, _ = run(exe, work, "banner", [
        *tap(menu_screen.AFTER_FADE, menu_screen.START_GAME),
        *tap(STAGE_PRESS, menu_screen.stage_button(1)),
        f"{held} down 6 {x} {y}",
    ], held + 20, rows=1)
    expect(report["scene"] == "Stage_1", f"the run ended in {report['scene']}, not Stage_1")
    lift = report["player"]["liftFinger"]
    expect(lift is not None, "a lift held at the bottom of the stage does nothing: "
           f"{report['player']}")
    expect(report["player"]["velocity"][1] > 0, f"the lift does not lift: {report['player']}")
    print("ok: the stage takes the menu's banner off the screen; the bottom band lifts")


def main():
    if sys.argv[1] in ("refused", "full-disk", "banner", "offline"):
        exe, work = sys.argv[2], pathlib.Path(sys.argv[3])
    else:
        exe, work = sys.argv[1], pathlib.Path(sys.argv[2])
    if work.exists():
        subprocess.run(["rm", "-rf", str(work)], check=True)
    work.mkdir(parents=True)
    if sys.argv[1] == "refused":
        refused(exe, work)
        return
    if sys.argv[1] == "full-disk":
        full_disk(exe, work)
        return
    if sys.argv[1] == "banner":
        banner(exe, work)
        return
    if sys.argv[1] == "offline":
        offline(exe, work)
        return
    start = menu_screen.START_GAME
    stage_1 = menu_screen.stage_button(1)

    played, shot = run(exe, work, "played", [
        *tap(menu_screen.AFTER_FADE, start),
        *tap(STAGE_PRESS, stage_1),
        *flight_lines(),
        *tap(QUIT_PRESS, menu_screen.RESULT_QUIT),
        *tap(CARD_CLOSE, menu_screen.CARD_CLOSE),
    ], FRAMES)
    stars = OUTCOME["stars"]
    expect(played["scene"] == "Menu", f"the run ended in {played['scene']}, not back in the menu")
    menu = played.get("menu", {})
    expect(menu.get("stars") == stars, f"the menu counts {menu.get('stars')} stars, not {stars}")
    expect(menu["openStages"]["stages"][:2] == [1, 2], f"open stages: {menu['openStages']}")
    expect(played["save"]["stars"] == stars, f"the saved record holds {played['save']}")
    lit = menu_screen.lit_stars(shot, 1)
    expect(lit == stars, f"stage 1's button shows {lit} lit stars, not {stars}")
    expect(menu_screen.is_open(shot, 2), "stage 2's button still shows its lock")

    # A new process on the same data path: the progress was stored, not only kept in memory.
    again, shot = run(exe, work, "again", tap(menu_screen.AFTER_FADE, start), 60)
    expect(again.get("menu", {}).get("stars") == stars, f"the restart counts {again.get('menu')}")
    lit = menu_screen.lit_stars(shot, 1)
    expect(lit == stars, f"after the restart stage 1's button shows {lit} lit stars")
    expect(menu_screen.is_open(shot, 2), "after the restart stage 2's button shows its lock")

    # What the same buttons look like to a new player: stage 1 open with no stars, 2 locked.
    subprocess.run(["rm", "-rf", str(work / "data")], check=True)
    fresh, shot = run(exe, work, "fresh", tap(menu_screen.AFTER_FADE, start), 60)
    expect(fresh["menu"]["stars"] == 0, f"a new player has {fresh['menu']}")
    expect(menu_screen.lit_stars(shot, 1) == 0, "a new player's stage 1 shows lit stars")
    expect(not menu_screen.is_open(shot, 2), "a new player's stage 2 shows no lock")
    print("ok: played from the menu to", stars, "stars; kept after a restart")


if __name__ == "__main__":
    main()
