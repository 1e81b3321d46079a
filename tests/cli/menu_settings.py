#!/usr/bin/env python3
"""The menu's settings through the real binary.

    menu_settings.py languages EXE WORK
        Headless: the settings panel in each of the four languages. Every caption, the save
        button's label and the language's name must draw something, and no two languages may
        draw a caption alike.
    menu_settings.py window EXE WORK LEAKS
        In a window on a virtual display (skipped without xvfb-run), started the way a player
        starts it, with no scene named: the menu opens; SETTING, the next language, tilt mode on
        and SAVE; a second start on the same data path opens with those settings and changes the
        language without saving, which a third start (headless, for speed) does not show.

Taps land where the scene places the buttons (menu_screen). Window runs record, so their frames
advance 1/30 s each as headless ones do and the taps meet the menu in the same state.
"""

import json
import os
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import menu_screen  # noqa: E402
from checks import expect, fail  # noqa: E402

CAPTIONS = ["Language/Caption", "Language/Value", "TiltMode/Caption", "Volume/Caption",
            "Sensitive/Caption", "Save/Label"]
WINDOW = (1280, 720)
# Half the reference screen: the captions still draw at 28 px, in a quarter of the pixels.
SMALL = (960, 540)
# Captions that read the same in two languages, and so must draw the same.
SAME = {("Volume/Caption", 3, 4), ("Save/Label", 3, 4)}


def taps(screen, steps, first=menu_screen.AFTER_FADE, every=4):
    """The script of `steps`, each the path of a button below the menu's canvas, one tap every
    few frames from `first`."""
    lines = [f"1 screen {screen[0]} {screen[1]}"]
    frame = first
    for step in steps:
        x, y = menu_screen.centre("Canvas/" + step, screen=screen)
        lines += [f"{frame} down 5 {x} {y}", f"{frame} up 5 {x} {y}"]
        frame += every
    return "\n".join(lines) + "\n", frame


def run(command, work, name, script, frames, env=None):
    (work / (name + ".input")).write_text(script)
    report, shot = work / (name + ".json"), work / (name + ".png")
    command = command + ["--frames", str(frames), "--input", str(work / (name + ".input")),
                         "--report", str(report), "--screenshot", str(shot), "--data-dir",
                         str(work / "data")]
    done = subprocess.run(command, capture_output=True, text=True, timeout=120, env=env)
    if done.returncode != 0:
        fail(f"{name}: exit {done.returncode}\n{done.stdout}\n{done.stderr}")
    return json.loads(report.read_text()), menu_screen.read_png(shot)


def captions(image, screen):
    return {c: menu_screen.text_pixels(image, "Canvas/SettingMenu/Panel/" + c, screen)
            for c in CAPTIONS}


def fresh(work):
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)


def languages(exe, work):
    seen = {}
    screen = SMALL
    for language in (1, 2, 3, 4):
        shutil.rmtree(work / "data", ignore_errors=True)
        steps = ["MainMenu/Setting"] + ["SettingMenu/Panel/Language/Up"] * (language - 1)
        script, last = taps(screen, steps)
        report, image = run([exe, "--headless", "--size", f"{screen[0]}x{screen[1]}"], work,
                            f"language{language}", script, last + 2)
        expect(report["menu"]["language"] == language, f"language {report['menu']}")
        expect(not tilt_shown(image, screen), "stick mode, the default, shows the tilt mark")
        texts = captions(image, screen)
        for caption, (pixels, _) in texts.items():
            expect(len(pixels) > 50, f"language {language}: {caption} draws nothing")
        for other, other_texts in seen.items():
            for caption in CAPTIONS:
                same = (caption, other, language) in SAME
                expect((texts[caption] == other_texts[caption]) == same,
                       f"{caption} draws {'otherwise' if same else 'the same'} in languages "
                       f"{other} and {language}")
        seen[language] = texts
    print("ok: the settings captions draw in four languages, each its own")


def window(exe, work, leaks):
    xvfb = shutil.which("xvfb-run")
    if not xvfb:
        print("SKIPPED: xvfb-run is not installed (Debian package xvfb), so no window can open")
        return
    env = dict(os.environ, SDL_RENDER_DRIVER="software", SDL_AUDIODRIVER="dummy",
               LSAN_OPTIONS="suppressions=" + leaks)
    # No --scene: the run command as the README gives it, with what the test needs.
    command = [xvfb, "-a", "-s", f"-screen 0 {WINDOW[0]}x{WINDOW[1]}x24", exe, "--size",
               f"{WINDOW[0]}x{WINDOW[1]}", "--record", str(work / "played.input")]

    script, last = taps(WINDOW, ["MainMenu/Setting", "SettingMenu/Panel/Language/Up",
                                 "SettingMenu/Panel/TiltMode/Toggle", "SettingMenu/Panel/Save"])
    saved, shot = run(command, work, "saved", script, last + 15, env)
    log = (work / "data" / "log.txt").read_text()
    expect("drawing in a window (x11)" in log, "no window was opened")
    expect(saved["scene"] == "Menu", f"the window opened {saved['scene']}, not the menu")
    expect(saved["menu"]["language"] == 2, f"the language is {saved['menu']}")
    expect(tilt_shown(shot), "tilt mode on shows no mark")

    # The restart opens the settings and moves the language on, but does not save.
    script, last = taps(WINDOW, ["MainMenu/Setting", "SettingMenu/Panel/Language/Up"])
    again, shot2 = run(command, work, "again", script, last + 2, env)
    expect(again["menu"]["language"] == 3, f"after a restart the language is {again['menu']}")
    expect(tilt_shown(shot2), "after a restart tilt mode shows no mark")
    # Only SAVE stores the settings: the change of the second run is gone in a third.
    script, last = taps(WINDOW, ["MainMenu/Setting"])
    third, shot3 = run([exe, "--headless", "--size", f"{WINDOW[0]}x{WINDOW[1]}"], work, "third",
                       script, last + 2)
    expect(third["menu"]["language"] == 2, f"an unsaved change came back: {third['menu']}")
    expect(tilt_shown(shot3), "after two restarts tilt mode shows no mark")
    for caption in CAPTIONS:
        expect(menu_screen.text_pixels(shot3, "Canvas/SettingMenu/Panel/" + caption, WINDOW) ==
               menu_screen.text_pixels(shot, "Canvas/SettingMenu/Panel/" + caption, WINDOW),
               f"after the restarts {caption} draws otherwise than where it was saved")
    print("ok: the window opens the menu; language and tilt mode are saved and come back")


def tilt_shown(image, screen=WINDOW):
    box = menu_screen.screen_box("Canvas/SettingMenu/Panel/TiltMode/Toggle/Box", screen=screen)
    return sum(1 for p in image.region(box) if min(p) > 200) > 100


def main():
    mode, exe, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    fresh(work)
    if mode == "languages":
        languages(exe, work)
    else:
        window(exe, work, sys.argv[4])


if __name__ == "__main__":
    main()
