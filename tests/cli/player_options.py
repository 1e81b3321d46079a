#!/usr/bin/env python3
"""The player's options of the settings page MORE through the real binary, each set by taps on
the page in one start and seen in the next (a restart on the same data path).

    player_options.py MODE EXE WORK

    left_handed   the stick on the right half, the lift on the left: Stage_1's flight with each
                  finger moved to the other half clears as the committed flight does, the
                  unmoved one does not; the pause button and the timer change sides
    size_opacity  LARGE and 50 %: the stick's base, knob and the lift marker, the knob's travel
                  (joystickLimit) and their opacity; SMALL; the flight still lands on its time
    volumes       music and effects each under the volume: the menu's music and click at once,
                  a stage's after a restart
    tilt_level    SET with the device rolled: tilt mode then flies as with the device upright
    remap         keys and gamepad buttons assigned on the controls page, a key another action
                  has refused, a reset; in a window (a virtual display) the assigned key plays
    safe_area     --safe-area: the stage's pause button and the menu's controls inside it
    languages     the page in each of the four languages, its captions each their own
"""

import json
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import menu_screen  # noqa: E402
from checks import expect, fail  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
SCREEN = menu_screen.SCREEN
MORE = "MorePage/Panel/"
FLIGHT = ROOT / "tests" / "runs" / "Stage_1.input"
OUTCOME = json.loads((ROOT / "tests" / "runs" / "Stage_1.outcome.json").read_text())


def taps(steps, first=menu_screen.AFTER_FADE, every=4, head=()):
    lines = [f"1 screen {SCREEN[0]} {SCREEN[1]}", *head]
    frame = first
    for step in steps:
        x, y = menu_screen.centre("Canvas/" + step)
        lines += [f"{frame} down 5 {x} {y}", f"{frame} up 5 {x} {y}"]
        frame += every
    return "\n".join(lines) + "\n", frame


def run(exe, work, name, script, frames, data, scene=None, shot=False):
    (work / (name + ".input")).write_text(script)
    report = work / (name + ".json")
    command = [exe, "--headless", "--frames", str(frames), "--input", str(work / (name + ".input")),
               "--report", str(report), "--data-dir", str(data)]
    if scene:
        command += ["--scene", scene]
    if shot:
        command += ["--screenshot", str(work / (name + ".png"))]
    done = subprocess.run(command, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        fail(f"{name}: exit {done.returncode}\n{done.stdout}\n{done.stderr}")
    result = json.loads(report.read_text())
    expect(result["errors"] == 0 and result["warnings"] == 0, f"{name}: the log has warnings")
    return result, (menu_screen.read_png(work / (name + ".png")) if shot else None)


def on_the_page(exe, work, name, data, steps, head=()):
    """One start in the menu: SETTING, MORE, then `steps` on the page."""
    script, last = taps(["MainMenu/Setting", "SettingMenu/Panel/More"] +
                        [MORE + s for s in steps], head=head)
    report, _ = run(exe, work, name, script, last + 2, data)
    expect(report["menu"]["panel"] == "more", f"{name}: the page is not in front: {report['menu']}")
    stored = json.loads((data / "preferences.json").read_text())
    expect(stored == report["options"], f"{name}: the file holds {stored}, the game "
                                         f"{report['options']}")
    return report


def moved(flight):
    """The flight with each finger on the other half of the screen, moving as it moved."""
    out = []
    for line in flight.read_text().splitlines():
        words = line.split()
        if len(words) == 5 and words[1] in ("down", "move", "up"):
            x = float(words[3])
            words[3] = str(x + 960 if x < 960 else x - 960)
        out.append(" ".join(words))
    return "\n".join(out) + "\n"


def cleared_as_committed(report):
    run = report["run"]
    return (run["GameClear"] and run["stars"] == OUTCOME["stars"] and
            run["Timer"] == OUTCOME["remainingTime"])


def dark(image, box):
    """Most of the box is the dark of a button, not the sky."""
    pixels = image.region(box)
    return sum(1 for p in pixels if max(p) < 120) > len(pixels) // 3


def pause_bars(image, box):
    """The middle of the box shows the pause button's two white bars: the timer's dark backing,
    which can stand in the same corner, has white only on its thin rim."""
    x0, y0, x1, y1 = box
    inset_x, inset_y = (x1 - x0) * 0.2, (y1 - y0) * 0.2
    pixels = image.region((x0 + inset_x, y0 + inset_y, x1 - inset_x, y1 - inset_y))
    return sum(1 for p in pixels if min(p) > 225) > len(pixels) * 0.15


def left_handed(exe, work):
    data = work / "data"
    report = on_the_page(exe, work, "set", data, ["LeftHanded/Toggle"])
    expect(report["options"]["leftHanded"] is True, f"not left-handed: {report['options']}")
    frames = OUTCOME["goalFrame"] + 5

    flown, _ = run(exe, work, "moved", moved(FLIGHT), frames, data, "Stage_1")
    expect(flown["controls"]["stickSide"] == "right", f"the stick is {flown['controls']}")
    expect(cleared_as_committed(flown), f"the moved flight did not clear as the committed one "
                                        f"does ({OUTCOME}): {flown['run']}")
    unmoved, _ = run(exe, work, "unmoved", FLIGHT.read_text(), frames, data, "Stage_1")
    expect(not unmoved["run"]["GameClear"], "the committed flight still clears left-handed")

    # Mid-flight: the pause button top left, the timer top right.
    _, image = run(exe, work, "mid", moved(FLIGHT), 100, data, "Stage_1", shot=True)
    pause = menu_screen.screen_box("StageInterface/PauseButton", [menu_screen.STAGE_INTERFACE])
    width = SCREEN[0]
    mirrored = (width - pause[2], pause[1], width - pause[0], pause[3])
    expect(pause_bars(image, mirrored), "no pause button at the top left")
    expect(not pause_bars(image, pause), "a pause button is still at the top right")

    # And back: the page's toggle undoes it.
    report = on_the_page(exe, work, "unset", data, ["LeftHanded/Toggle"])
    expect(report["options"]["leftHanded"] is False, f"still left-handed: {report['options']}")
    flown, _ = run(exe, work, "again", FLIGHT.read_text(), frames, data, "Stage_1")
    expect(cleared_as_committed(flown), f"right-handed again, the flight fails: {flown['run']}")
    print("ok: left-handed controls swap the thumbs, the pause button and the timer")


def size_opacity(exe, work):
    frames = 100  # the stick is held then
    designed, _ = run(exe, work, "designed", FLIGHT.read_text(), frames, work / "plain",
                      "Stage_1")
    base = designed["controls"]
    expect(base["stickSide"] == "left", f"designed controls: {base}")

    data = work / "data"
    report = on_the_page(exe, work, "large", data, ["ControlSize/Up"] + ["Opacity/Down"] * 5)
    expect((report["options"]["controlSize"], report["options"]["controlOpacity"]) == (3, 5),
           f"options {report['options']}")
    large, _ = run(exe, work, "flown-large", FLIGHT.read_text(), frames, data, "Stage_1")
    controls = large["controls"]
    for part in ("stickBase", "knob", "liftMarker"):
        expect(controls[part] == [v * 1.25 for v in base[part]],
               f"{part} is {controls[part]}, designed {base[part]}")
    expect(controls["joystickLimit"] == base["joystickLimit"] * 1.25,
           f"the knob travels {controls['joystickLimit']}, designed {base['joystickLimit']}")
    expect(all(abs(a - b * 0.5) < 1e-6 for a, b in zip(controls["opacity"], base["opacity"])),
           f"opacity {controls['opacity']}, designed {base['opacity']}")

    on_the_page(exe, work, "small", data, ["ControlSize/Down"] * 3)
    small, _ = run(exe, work, "flown-small", FLIGHT.read_text(), OUTCOME["goalFrame"] + 5, data,
                   "Stage_1")
    expect(small["controls"]["joystickLimit"] == base["joystickLimit"] * 0.75,
           f"small: the knob travels {small['controls']}")
    expect(cleared_as_committed(small), f"with small controls the flight differs: {small['run']}")
    print("ok: control size and opacity, with the knob's travel following the size")


def volumes(exe, work):
    plain_menu, _ = run(exe, work, "plain-menu", taps([])[0], 60, work / "plain")

    data = work / "data"
    # The record's volume at 5 and saved (the master), then music at 6 and effects at 5.
    script, last = taps(["MainMenu/Setting"] + ["SettingMenu/Panel/Volume/Down"] * 5 +
                        ["SettingMenu/Panel/Save", "SettingMenu/Panel/More"] +
                        [MORE + "Music/Down"] * 4 + [MORE + "Effects/Down"] * 5)
    menu, _ = run(exe, work, "set", script, last + 2, data)
    expect((menu["options"]["musicVolume"], menu["options"]["effectsVolume"]) == (6, 5),
           f"options {menu['options']}")

    def expect_scaled(report, plain, where):
        for sound, share in (("music", 0.6), ("click", 0.5)):
            want = plain["sounds"][sound] * 0.5 * share
            expect(abs(report["sounds"][sound] - want) < 1e-6,
                   f"{where}: {sound} at {report['sounds'][sound]}, not {want} "
                   f"({plain['sounds'][sound]} × volume 5 × its share)")

    expect_scaled(menu, plain_menu, "the menu at once")
    # Entered from the menu, as a player enters it, so the stored record's volume applies.
    enter, last = taps(["MainMenu/StartGame", "StageMenu/Stages/Stage_1"])
    stage, _ = run(exe, work, "stage", enter, last + 10, data)
    expect(stage["scene"] == "Stage_1", f"the restart ended in {stage['scene']}")
    plain_stage, _ = run(exe, work, "plain-stage", enter, last + 10, work / "plain")
    expect_scaled(stage, plain_stage, "Stage_1 after a restart")
    print("ok: music and effects each take their share under the volume")


def tilt_level(exe, work):
    # Rolled 30 degrees while flying: gravity swung to one side.
    rolled = "1 tilt 0.5 -0.8660254 0"
    upright_line = "1 tilt 0 -1 0"
    lift = "\n".join(["1 screen 1920 1080", "{tilt}", "54 down 1 1560 300", "150 up 1 1560 300"])
    settings = ["MainMenu/Setting", "SettingMenu/Panel/TiltMode/Toggle", "SettingMenu/Panel/Save"]

    def flight(name, tilt, data):
        report, _ = run(exe, work, name, lift.format(tilt=tilt) + "\n", 150, data, "Stage_1")
        return report["player"]["position"]

    upright = work / "upright"
    run(exe, work, "upright-mode", taps(settings)[0], 90, upright)
    data = work / "data"
    script, last = taps(settings + ["SettingMenu/Panel/More", MORE + "TiltLevel/Set"],
                        head=[rolled])
    report, _ = run(exe, work, "set", script, last + 2, data)
    level = report["options"]["tiltLevel"]
    expect(abs(abs(level) - 30) < 0.01, f"the level taken is {level}, not 30 degrees")

    held_upright = flight("held-upright", upright_line, upright)
    rolled_plain = flight("rolled-plain", rolled, upright)
    rolled_level = flight("rolled-level", rolled, data)
    expect(abs(rolled_plain[0] - held_upright[0]) > 0.5,
           f"rolling without a level does not steer: {rolled_plain} against {held_upright}")
    expect(rolled_level == held_upright,
           f"rolled to the level, the character flies to {rolled_level}, not {held_upright}")
    print("ok: the tilt level makes the device's roll as held the upright of tilt mode")


def window_keys(exe, work, data, held):
    """Stage_1 in a window on a virtual display of its own, with the key `held` held from the
    frame the character takes control to the run's end (xdotool, played on what the game logs,
    never on the clock alone); its report."""
    report = work / f"window-{held}.json"
    log = data / "log.txt"
    log.unlink(missing_ok=True)
    run_dir = work / f"window-{held}"
    run_dir.mkdir(exist_ok=True)
    script = (f'source "{HERE / "window-keys.sh"}"\n'
              f'WINDOW_KEYS={held} WINDOW_HOLD_FROM=control play_with_keys "{exe}" "{run_dir}" '
              f'"{log}" end --scene Stage_1 --seconds 8 --data-dir "{data}" --report "{report}"\n')
    done = subprocess.run(["bash", "-c", script], timeout=600, capture_output=True, text=True)
    if done.returncode != 0 or not report.exists():
        fail(f"the window run holding {held} did not end well (exit {done.returncode}): "
             f"{done.stdout}{done.stderr}")
    return json.loads(report.read_text())


def remap(exe, work):
    data = work / "data"
    keys = "KeysPage/Panel/"
    to_keys = ["MainMenu/Setting", "SettingMenu/Panel/More", "MorePage/Panel/LeftHanded/Keys"]
    # Lift to J; then J for back too, which is refused; the gamepad's x steers left.
    lines = [f"1 screen {SCREEN[0]} {SCREEN[1]}"]
    frame = menu_screen.AFTER_FADE
    for step in to_keys + [keys + "lift/Key", "key J", keys + "back/Key", "key J",
                           keys + "stickLeft/Pad", "key K", "button x"]:
        if step.startswith(("key ", "button ")):
            lines.append(f"{frame} {step}")
        else:
            x, y = menu_screen.centre("Canvas/" + step)
            lines += [f"{frame} down 5 {x} {y}", f"{frame} up 5 {x} {y}"]
        frame += 4
    report, _ = run(exe, work, "assign", "\n".join(lines) + "\n", frame + 2, data)
    options = report["options"]
    expect(report["menu"]["panel"] == "controls", f"not on the controls page: {report['menu']}")
    expect(options["keys"] == {"lift": "J"}, f"keys {options['keys']}")
    expect(options["buttons"] == {"stickLeft": "x"},
           f"a key pressed while a gamepad button was asked for counts: {options['buttons']}")
    expect("controls: J stays with lift, not back" in (data / "log.txt").read_text(),
           "the refused key is not said")
    expect(json.loads((data / "preferences.json").read_text()) == options, "not written")

    if shutil.which("Xvfb") and shutil.which("xdotool"):
        with_j = window_keys(exe, work, data, "j")
        with_space = window_keys(exe, work, data, "space")
        expect(with_j["player"]["position"][1] > with_space["player"]["position"][1] + 1,
               f"J does not lift where Space did: {with_j['player']} against "
               f"{with_space['player']}")
        print("ok: in a window J lifts and Space no longer does")
    else:
        print("(no virtual display: the window part is left out)")

    script, last = taps(to_keys + [keys + "Reset"])
    report, _ = run(exe, work, "reset", script, last + 2, data)
    expect(report["options"]["keys"] == {} and report["options"]["buttons"] == {},
           f"reset leaves {report['options']}")
    print("ok: keys and gamepad buttons assigned on the page, a taken key refused, a reset")


def safe_area(exe, work):
    insets = (200, 60, 150, 0)  # left, top, right, bottom
    flag = ["--safe-area", ",".join(map(str, insets))]
    pause = menu_screen.screen_box("StageInterface/PauseButton", [menu_screen.STAGE_INTERFACE])
    inside = (pause[0] - insets[2], pause[1] - insets[1], pause[2] - insets[2],
              pause[3] - insets[1])
    shots = {}
    for name, extra in (("whole", []), ("notched", flag)):
        done = subprocess.run([exe, "--headless", "--scene", "Stage_1", "--frames", "5",
                               "--data-dir", str(work / name), "--screenshot",
                               str(work / (name + ".png")), *extra],
                              capture_output=True, text=True, timeout=120)
        expect(done.returncode == 0, f"{name}: exit {done.returncode}: {done.stderr}")
        shots[name] = menu_screen.read_png(work / (name + ".png"))
    expect(dark(shots["whole"], pause), "no pause button at the top right")
    expect(not dark(shots["notched"], pause), "the pause button stays under the notch")
    expect(dark(shots["notched"], inside), "the pause button is not inside the safe area")

    # The menu's buttons take their taps where they are drawn: the settings' back control,
    # moved right by the left inset and down by the top one, leads back to the main menu.
    back = menu_screen.screen_box("Canvas/SettingMenu/Back")
    x, y = round((back[0] + back[2]) / 2) + insets[0], round((back[1] + back[3]) / 2) - insets[1]
    # SETTING sits in the middle, moved by half the difference of the side insets.
    sx, sy = menu_screen.centre("Canvas/MainMenu/Setting")
    sx, sy = sx + (insets[0] - insets[2]) / 2, sy - insets[1] / 2
    first, last = menu_screen.AFTER_FADE, menu_screen.AFTER_FADE + 4
    script = [f"1 screen {SCREEN[0]} {SCREEN[1]}", f"{first} down 5 {sx} {sy}",
              f"{first} up 5 {sx} {sy}", f"{last} down 5 {x} {y}", f"{last} up 5 {x} {y}"]
    (work / "menu.input").write_text("\n".join(script) + "\n")
    report = work / "menu.json"
    done = subprocess.run([exe, "--headless", "--frames", str(last + 4), "--input",
                           str(work / "menu.input"), "--data-dir", str(work / "menu"),
                           "--report", str(report), *flag], capture_output=True, text=True,
                          timeout=120)
    expect(done.returncode == 0, f"menu: exit {done.returncode}: {done.stderr}")
    panel = json.loads(report.read_text())["menu"]["panel"]
    expect(panel == "main", f"the back control inside the safe area took no tap: {panel}")
    print("ok: with a safe area the interface keeps inside it, and its buttons take their taps")


CAPTIONS = ["LeftHanded/Caption", "ControlSize/Caption", "ControlSize/Value", "Opacity/Caption",
            "Music/Caption", "Effects/Caption", "TiltLevel/Caption", "TiltLevel/Set/Label",
            "TiltHint"]
# Texts that read the same in both Chinese scripts.
SAME_IN_CHINESE = {"LeftHanded/Caption", "ControlSize/Value", "Opacity/Caption",
                   "Effects/Caption"}


def languages(exe, work):
    seen = {}
    for language in (1, 2, 3, 4):
        steps = ["MainMenu/Setting"] + ["SettingMenu/Panel/Language/Up"] * (language - 1) + [
            "SettingMenu/Panel/More"]
        script, last = taps(steps)
        report, image = run(exe, work, f"language{language}", script, last + 2,
                            work / f"data{language}", shot=True)
        expect(report["menu"]["panel"] == "more" and report["menu"]["language"] == language,
               f"language {language}: {report['menu']}")
        texts = {c: menu_screen.text_pixels(image, "Canvas/" + MORE + c) for c in CAPTIONS}
        for caption, (pixels, _) in texts.items():
            expect(len(pixels) > 50, f"language {language}: {caption} draws nothing")
        for other, other_texts in seen.items():
            for caption in CAPTIONS:
                same = caption in SAME_IN_CHINESE and {other, language} == {3, 4}
                expect((texts[caption] == other_texts[caption]) == same,
                       f"{caption} draws {'otherwise' if same else 'the same'} in languages "
                       f"{other} and {language}")
        seen[language] = texts
    print("ok: the page MORE draws in four languages, each its own")


def main():
    mode, exe, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    modes = {"left_handed": left_handed, "size_opacity": size_opacity, "volumes": volumes,
             "tilt_level": tilt_level, "languages": languages, "remap": remap,
             "safe_area": safe_area}
    if mode not in modes:
        fail(f"unknown mode {mode}")
    modes[mode](exe, work)


if __name__ == "__main__":
    main()
