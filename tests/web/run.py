#!/usr/bin/python3
"""The browser tests of the web build, in Debian's headless Chromium over the DevTools protocol.

  tests/web/run.py --build build-web [--only fullscreen,flights,touch,reload,saves,tilt,pause,shots,figures]

flights  every committed flight (tests/runs/*.input) played as scripted input in the page
         reaches its goal on the recorded frame, with the recorded stars and remaining time
         (the frame before the goal is not yet a clear), and the recorded state hash there
touch    Stage_1's flight sent as real touch events (two fingers) between frames reaches the
         goal with the recorded stars and remaining time
reload   a clear survives a reload of the page: the menu shows its stars
saves    a save record imported through the page's file chooser replaces the stored one; a
         damaged file is refused with what is wrong with it, and the stored record is kept
tilt     the device's orientation (DevTools' override) reaches the game as the accelerometer,
         turned with the screen, and only after the player allowed it where the browser asks
pause    a tab sent to the background pauses Stage_1 as the phone's home key does: the same
         frames, timer and position as the scripted focus loss, paused until the player goes on
fullscreen  the first tap asks for fullscreen and landscape, unless the page is told not to
shots    a picture of the menu and of Stage_1 (test-output/*.png)
figures  the first drawn menu frame after the page began loading, the frame times of Stage_1
         at 1280x720, and the download's size (gzip); written to test-output/figures.json

Exits 1 when a check fails, naming it and what differed.
"""

import argparse
import gzip
import json
import math
import os
import pathlib
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import touches  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
RUNS = ROOT / "tests" / "runs"
failures = []


def check(name, condition, detail=""):
    print(("ok    " if condition else "FAIL  ") + name + ("" if condition else ": " + detail))
    if not condition:
        failures.append(name)


def run_page(browser, server, query, seconds=180):
    browser.open(server.url + "/index.html?" + query)
    browser.wait_for("window.skyrotor && window.skyrotor.status !== null", seconds)
    return browser.evaluate("window.skyrotor")


FLIGHTS_PER_PAGE = 20


def headless_flight(browser, server, scene, run, frames, count=[0]):
    """Plays a committed flight headless in the page, as the page's own start does: the game's
    main with the flight's flags, each run with its own data folder. A page plays a few runs,
    one after the other, as a process on the desktop plays a session after another; then the
    page is loaded again."""
    if count[0] % FLIGHTS_PER_PAGE == 0:
        run_page(browser, server, "headless&scene=Menu&frames=1&data-dir=/tmp/menu")
    count[0] += 1
    return browser.evaluate(
        "(async () => { const r = await fetch('/runs/%s.input');"
        " if (!r.ok) return {status: 'no input'};"
        " FS.writeFile('/tmp/run.input', new Uint8Array(await r.arrayBuffer()));"
        " const status = Module.callMain(['--headless', '--scene', '%s', '--input',"
        " '/tmp/run.input', '--frames', '%d', '--report', '/tmp/report.json', '--data-dir',"
        " '/tmp/flight-%d']);"
        " return {status, report: status === 0 ?"
        " JSON.parse(FS.readFile('/tmp/report.json', {encoding: 'utf8'})) : null}; })()"
        % (run, scene, frames, count[0]))


def flights(browser, server, figures):
    table = []
    for script in sorted(RUNS.glob("*.input")):
        # Stage_1.input is the hand-made flight, Stage_1.solver.input and Stage_1.human.input
        # the solver's runs of the same stage.
        run = script.name[:-len(".input")]
        scene = run.split(".")[0]
        expected = json.loads((RUNS / (run + ".outcome.json")).read_text())
        goal = expected["goalFrame"]
        at_goal = headless_flight(browser, server, scene, run, goal)
        before = headless_flight(browser, server, scene, run, goal - 1)
        report = at_goal.get("report") or {}
        state = report.get("run", {})
        got = {"goalFrame": report.get("frames") if state.get("GameClear") else None,
               "stars": state.get("stars"), "remainingTime": state.get("Timer"),
               "stateHash": report.get("stateHash")}
        if (before.get("report") or {}).get("run", {}).get("GameClear"):
            got["goalFrame"] = "before %d" % goal
        table.append({"flight": run, "expected": expected, "browser": got})
        check("run %s" % run, at_goal["status"] == 0 and before["status"] == 0,
              "status %s and %s" % (at_goal["status"], before["status"]))
        goal_keys = ("goalFrame", "stars", "remainingTime")
        check("goal %s" % run, all(got[k] == expected[k] for k in goal_keys),
              "got %s, expected %s" % ({k: got[k] for k in goal_keys},
                                       {k: expected[k] for k in goal_keys}))
        check("hash %s" % run, got["stateHash"] == expected["stateHash"],
              "%s, native %s" % (got["stateHash"], expected["stateHash"]))
    figures["flights"] = table
    print("      %-28s %5s %5s %9s  %-16s %s" % ("flight", "frame", "stars", "left s",
                                                "state hash", "as natively"))
    for row in table:
        got, want = row["browser"], row["expected"]
        same = all(got[k] == want[k] for k in got)
        print("      %-28s %5s %5s %9.3f  %-16s %s" % (row["flight"], got["goalFrame"],
                                                      got["stars"], got["remainingTime"] or 0,
                                                      got["stateHash"], "yes" if same else "NO"))


def touch(browser, server, figures):
    expected = json.loads((RUNS / "Stage_1.outcome.json").read_text())
    result = touches.play(browser, server, RUNS / "Stage_1.input", expected["goalFrame"])
    run = (result.get("report") or {}).get("run", {})
    got = {"GameClear": run.get("GameClear"), "stars": run.get("stars"),
           "remainingTime": run.get("Timer")}
    want = {"GameClear": True, "stars": expected["stars"],
            "remainingTime": expected["remainingTime"]}
    figures["touch"] = {"expected": want, "browser": got}
    check("touch Stage_1 by real touch events", got == want, "got %s, expected %s" % (got, want))


def reload(browser, server, figures):
    fresh_storage(browser, server)
    first, expected = store_clear(browser, server)
    check("reload: the flight's run ended", first["status"] == 0, "status %s" % first["status"])
    menu = run_page(browser, server, "headless&scene=Menu&frames=10&report=/tmp/report.json")
    stars = ((menu.get("report") or {}).get("menu") or {}).get("stars")
    figures["reload"] = {"menuStars": stars}
    check("reload: the menu shows the clear's stars", stars == expected["stars"],
          "menu stars %s, expected %s" % (stars, expected["stars"]))
    # The store keeps two copies; both must come back readable (files the page's storage
    # gave back without their permissions were the second copy lost).
    unread = [line for line in menu.get("log", []) if "cannot be read" in line]
    check("reload: both copies of the record come back readable", not unread,
          "; ".join(unread))
    # What the page's "Export save" button runs, on the record that came back.
    record = exported(browser)
    first_stars = (record or {}).get("stageStarCount", [None])[0]
    check("reload: the exported record holds the clear", first_stars == expected["stars"],
          "exported %s" % (str(record)[:200]))


def fresh_storage(browser, server):
    """Forgets the saved games of earlier runs, from a page of the same origin that holds no
    connection to them."""
    browser.open(server.url + "/licenses/")
    browser.wait_for("document.readyState === 'complete'", 30)
    browser.evaluate("new Promise(done => { const r = indexedDB.deleteDatabase('/data');"
                     " r.onsuccess = r.onerror = r.onblocked = () => done(true); })")


def store_clear(browser, server):
    """Plays Stage_1's flight to its clear and waits until the page has kept it."""
    expected = json.loads((RUNS / "Stage_1.outcome.json").read_text())
    first = run_page(browser, server, "headless&scene=Stage_1&input=/runs/Stage_1.input"
                     "&frames=%d" % (expected["goalFrame"] + 60))
    browser.wait_for("window.skyrotor.saved > 0 && !window.skyrotor.saving", 30)
    return first, expected


def exported(browser):
    saved = browser.evaluate("window.skyrotor.exportSave()")
    return json.loads(saved["text"]) if "text" in saved else None


def saves(browser, server, scratch, figures):
    fresh_storage(browser, server)
    store_clear(browser, server)
    browser.open(server.url + "/index.html?scene=Menu&fullscreen=0")
    browser.wait_for("window.skyrotor && window.skyrotor.ready", 60)
    kept = exported(browser)
    better = json.loads(json.dumps(kept))
    better["stageStarCount"][1] = 2
    good = scratch / "better-save.json"
    good.write_text(json.dumps(better))
    text = json.dumps(kept)
    broken = dict(kept, stageStarCount="three")
    cases = [  # (file, what it holds, words the refusal must hold)
        ("cut-short.json", text[:len(text) // 2], ["cut-short.json"]),
        ("wrong-field.json", json.dumps(broken), ["wrong-field.json", "stageStarCount"]),
    ]
    browser.call("Page.setInterceptFileChooserDialog", enabled=True)
    try:
        for name, content, words in cases:
            (scratch / name).write_text(content)
            choose_file(browser, scratch / name)
            notice = browser.wait_for("window.skyrotor.notice", 30)
            check("saves: %s refused, saying why" % name,
                  notice.startswith("Not imported") and all(w in notice for w in words),
                  "the page said %r" % notice)
            browser.evaluate("window.skyrotor.notice = ''")
            check("saves: after %s the stored record is as it was" % name,
                  exported(browser) == kept, "the record changed")
        browser.evaluate("window.beforeImport = true")
        choose_file(browser, good)
        browser.wait_for("!window.beforeImport && window.skyrotor && window.skyrotor.ready", 60)
    finally:
        browser.call("Page.setInterceptFileChooserDialog", enabled=False)
    after = exported(browser)
    figures["saves"] = {"imported": (after or {}).get("stageStarCount", [])[:3]}
    check("saves: the imported record is the stored one after the page's reload",
          after == better, "stored %s" % str(after)[:300])


def choose_file(browser, path):
    """Clicks the page's "Import save" and picks PATH in the file chooser it opens."""
    box = browser.evaluate("(() => { const r = document.querySelector('#saves label')"
                           ".getBoundingClientRect(); return [r.left + r.width / 2,"
                           " r.top + r.height / 2]; })()")
    for kind in ("mousePressed", "mouseReleased"):
        browser.call("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left",
                     clickCount=1)
    chooser = browser.wait_event("Page.fileChooserOpened", 30)
    browser.call("DOM.setFileInputFiles", files=[str(path)],
                 backendNodeId=chooser["params"]["backendNodeId"])


def tilt_lines(played):
    """The tilt lines of a recorded script: [(frame, (x, y, z))]."""
    lines = []
    for line in played.splitlines():
        words = line.split("#", 1)[0].split()
        if len(words) == 5 and words[1] == "tilt":
            lines.append((int(words[0]), tuple(float(w) for w in words[2:])))
    return lines


def tilt(browser, server, figures):
    r = math.sqrt(3) / 2
    cases = [  # (case, screen turn, answer the question here, [(frame, beta, gamma, pull on screen)])
        ("portrait", 0, False, [(5, 90, 0, (0, -1, 0)), (15, 0, 30, (0.5, 0, -r))]),
        ("landscape", 90, True, [(5, 0, -90, (0, -1, 0)), (15, 30, -90, (0.5, -r, 0))]),
    ]
    # Where the browser asks the player first (iOS, this Chromium), the page asks at the first
    # gesture (a key here), and a reading before it must not reach the game. The second case
    # answers the question itself, to see that it was asked.
    ask = ("DeviceOrientationEvent.requestPermission = () =>"
           " { window.tiltAsked = true; return Promise.resolve('granted'); };")
    table = []
    for name, turn, asks, readings in cases:
        script = None
        if asks:
            script = browser.call("Page.addScriptToEvaluateOnNewDocument", source=ask)
        browser.call("Emulation.setDeviceMetricsOverride", width=1280, height=720,
                     deviceScaleFactor=1, mobile=False,
                     screenOrientation={"type": "landscapePrimary" if turn else "portraitPrimary",
                                        "angle": turn})
        try:
            touches.open_stepped(browser, server, "Menu", 30, "&fullscreen=0")
            gesture = 10 if browser.evaluate("window.skyrotor.tilt") != "given" else 0
            at = {frame: (beta, gamma) for frame, beta, gamma, _ in readings}
            # The browser sends a reading on one of its next turns: the frame waits for the
            # page to have handed it on (once it listens).
            def reading_after(seen):
                browser.wait_for("window.skyrotor.tiltReadings > %d" % seen, 10)

            for frame in range(1, 31):
                seen = browser.evaluate("window.skyrotor.tiltReadings")
                if frame in at:
                    browser.call("DeviceOrientation.setDeviceOrientationOverride", alpha=0,
                                 beta=at[frame][0], gamma=at[frame][1])
                    if frame >= gesture:
                        reading_after(seen)
                if frame == gesture:
                    for kind in ("keyDown", "keyUp"):
                        browser.call("Input.dispatchKeyEvent", type=kind, key="Shift",
                                     code="ShiftLeft", windowsVirtualKeyCode=16)
                    browser.wait_for("window.skyrotor.tilt === 'granted'", 10)
                    reading_after(seen)  # the one a new listener is sent
                touches.step(browser, frame)
            result = touches.finish(browser)
        finally:
            browser.call("DeviceOrientation.clearDeviceOrientationOverride")
            browser.call("Emulation.setDeviceMetricsOverride", width=1920, height=1080,
                         deviceScaleFactor=1, mobile=False)
            if script:
                browser.call("Page.removeScriptToEvaluateOnNewDocument",
                             identifier=script["identifier"])
        got = tilt_lines(result["played"])
        table.append({"case": name, "recorded": got})
        for frame, beta, gamma, pull in readings:
            reached = max(frame, gesture)
            # A reading sent before a frame is read in it.
            first = next((v for f, v in got if f >= reached), None)
            check("tilt %s: beta %g, gamma %g reads %s" % (name, beta, gamma, pull),
                  first is not None and all(abs(a - b) < 1e-4 for a, b in zip(first, pull)),
                  "recorded %s" % got)
            if frame < gesture:
                check("tilt %s: nothing before the player allowed it" % name,
                      all(f >= gesture for f, _ in got), "recorded %s" % got)
        if asks:
            check("tilt %s: the page asked" % name, browser.evaluate("!!window.tiltAsked"),
                  "requestPermission was not called")
    figures["tilt"] = table


def pause(browser, server, scratch, figures):
    # The flight up to a third of its way, well after the timer started; then the tab goes to
    # the background for 60 frames and comes back, and 29 frames more are played.
    expected = json.loads((RUNS / "Stage_1.outcome.json").read_text())
    hide_at = expected["goalFrame"] // 3
    last = hide_at + 90
    def before_hiding(line):
        words = line.split("#", 1)[0].split()
        return not words or int(words[0]) <= hide_at

    lines = list(filter(before_hiding, (RUNS / "Stage_1.input").read_text().splitlines()))
    part = scratch / "Stage_1.input"
    part.write_text("\n".join(lines) + "\n")

    def visibility(hidden):
        def change(b):
            b.evaluate("(() => { Object.defineProperty(document, 'hidden', {value: %s,"
                       " configurable: true}); Object.defineProperty(document,"
                       " 'visibilityState', {value: '%s', configurable: true});"
                       " document.dispatchEvent(new Event('visibilitychange')); })()"
                       % ("true" if hidden else "false", "hidden" if hidden else "visible"))
        return change

    page = touches.play(browser, server, part, last,
                        hooks={hide_at + 1: visibility(True), hide_at + 61: visibility(False)})
    played = page["played"]
    # The page's first frame sees the window's focus come and go once (SDL's start in a
    # browser); it changes nothing and is not the tab's.
    focus = [line.split()[:3] for line in played.splitlines()
             if " focus " in line and int(line.split()[0]) > 1]
    want = [[str(hide_at + 1), "focus", "lost"], [str(hide_at + 61), "focus", "gained"]]
    check("pause: the hidden tab reached the game as the focus lost and gained", focus == want,
          "recorded %s, expected %s" % (focus, want))
    # The same as a script, headless: what the phone does when the home key is pressed.
    scripted = scratch / "Stage_1.pause.input"
    scripted.write_text(part.read_text() + "%d focus lost\n%d focus gained\n" %
                        (hide_at + 1, hide_at + 61))
    native = run_page(browser, server, "headless&scene=Stage_1&input=/scratch/%s&frames=%d"
                      "&report=/tmp/report.json" % (scripted.name, last))
    frozen = run_page(browser, server, "headless&scene=Stage_1&input=/scratch/%s&frames=%d"
                      "&report=/tmp/report.json" % (part.name, hide_at))
    timer = {"hidden tab": (page.get("report") or {}).get("run", {}).get("Timer"),
             "scripted focus loss": (native.get("report") or {}).get("run", {}).get("Timer"),
             "at the frame before": (frozen.get("report") or {}).get("run", {}).get("Timer")}
    figures["pause"] = {"hideAt": hide_at, "timer": timer}
    check("pause: the timer stopped while hidden and stays stopped after coming back",
          timer["hidden tab"] is not None and timer["hidden tab"] == timer["at the frame before"],
          "timer %s" % timer)
    check("pause: the same timer as the scripted focus loss",
          timer["hidden tab"] == timer["scripted focus loss"], "timer %s" % timer)
    where = [((r.get("report") or {}).get("player") or {}).get("position")
             for r in (page, native)]
    check("pause: the character where the scripted focus loss leaves it",
          None not in where and all(abs(a - b) < 1e-3 for a, b in zip(*where)),
          "positions %s" % where)


def fullscreen(browser, server, figures):
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    table = {}
    for query, asked in (("", True), ("&fullscreen=0", False)):
        browser.open(server.url + "/index.html?scene=Menu&data-dir=/tmp/fullscreen" + query)
        browser.wait_for("window.skyrotor && window.skyrotor.frames > 2", 60)
        point = {"x": 3, "y": 3, "id": 1, "radiusX": 1, "radiusY": 1, "force": 1}
        browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[point])
        browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[point])
        # A headless browser may leave the request unanswered: that it was made is what counts.
        if asked:
            browser.wait_for("window.skyrotor.fullscreen !== 'not asked'", 10)
        time.sleep(0.3)
        state = browser.evaluate("[window.skyrotor.fullscreen, window.skyrotor.landscape,"
                                 " !!document.fullscreenElement]")
        table[query or "default"] = state
        check("fullscreen%s: %s at the first tap" % (query, "asked" if asked else "not asked"),
              (state[0] != "not asked") == asked, "fullscreen %s, landscape %s" % tuple(state[:2]))
    figures["fullscreen"] = table
    print("      fullscreen at the first tap: %s; landscape: %s" % (table["default"][0],
                                                                   table["default"][1]))


def shots(browser, server, out):
    for name, query, frames in (("menu", "scene=Menu", 90), ("stage", "scene=Stage_1", 150)):
        browser.open(server.url + "/index.html?" + query)
        browser.wait_for("window.skyrotor && window.skyrotor.frames >= %d" % frames, 60)
        path = out / (name + ".png")
        browser.screenshot(str(path))
        check("shot %s" % name, path.stat().st_size > 10000, "%s is nearly empty" % path)


def sizes(build):
    total = {}
    for name in ("skyrotor.wasm", "skyrotor.data", "skyrotor.js", "index.html", "page.js"):
        data = (build / name).read_bytes()
        total[name] = {"bytes": len(data), "gzip": len(gzip.compress(data, 9))}
    total["all"] = {key: sum(v[key] for v in total.values()) for key in ("bytes", "gzip")}
    return total


def measure(browser, server, build, figures):
    # The first frame as on a first visit: nothing from the browser's cache.
    browser.call("Network.enable")
    browser.call("Network.setCacheDisabled", cacheDisabled=True)
    browser.open(server.url + "/index.html")
    first = browser.wait_for("window.skyrotor && window.skyrotor.firstFrameMs", 60)
    browser.open(server.url + "/index.html?scene=Stage_1&input=/runs/Stage_1.input"
                 "&record=/tmp/record.input&size=1280x720&frames=400")
    browser.wait_for("window.skyrotor && window.skyrotor.status !== null", 120)
    times = browser.evaluate("window.skyrotor.frameMs")[1:]
    figures["firstMenuFrameMs"] = round(first, 1)
    figures["stage1FrameMs"] = {"frames": len(times), "p50": round(statistics.median(times), 3),
                                "max": round(max(times), 3)}
    figures["download"] = sizes(build)
    size = figures["download"]
    print("      first drawn menu frame %.0f ms after the page began loading (goal 1500 ms)"
          % first)
    print("      Stage_1 at 1280x720: frame time p50 %.2f ms, max %.2f ms over %d frames"
          " (goal p50 4 ms)" % (figures["stage1FrameMs"]["p50"], figures["stage1FrameMs"]["max"],
                                len(times)))
    print("      download %.2f MB gzip (goal 8 MB): wasm %.2f, data %.2f, script %.3f MB"
          % (size["all"]["gzip"] / 1e6, size["skyrotor.wasm"]["gzip"] / 1e6,
             size["skyrotor.data"]["gzip"] / 1e6, size["skyrotor.js"]["gzip"] / 1e6))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=str(ROOT / "build-web"))
    parser.add_argument("--only",
                        default="fullscreen,flights,touch,reload,saves,tilt,pause,shots,figures")
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    out = build / "test-output"
    out.mkdir(exist_ok=True)
    wanted = args.only.split(",")
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="skyrotor-web-test-"))
    server = cdp.PageServer(build, {"/runs": str(RUNS), "/scratch": str(scratch)})
    browser = cdp.Browser(1920, 1080)
    figures = {}
    try:
        # First: after a page driven by stepped touch events, this Chromium's touch emulation
        # no longer delivers a tap to the next page.
        if "fullscreen" in wanted:
            fullscreen(browser, server, figures)
        if "flights" in wanted:
            flights(browser, server, figures)
        if "touch" in wanted:
            touch(browser, server, figures)
        if "reload" in wanted:
            reload(browser, server, figures)
        if "saves" in wanted:
            saves(browser, server, scratch, figures)
        if "tilt" in wanted:
            tilt(browser, server, figures)
        if "pause" in wanted:
            pause(browser, server, scratch, figures)
        if "shots" in wanted:
            shots(browser, server, out)
        if "figures" in wanted:
            browser.call("Emulation.setDeviceMetricsOverride", width=1280, height=720,
                         deviceScaleFactor=1, mobile=False)
            measure(browser, server, build, figures)
    finally:
        browser.close()
        server.close()
        shutil.rmtree(scratch, ignore_errors=True)
        (out / "figures.json").write_text(json.dumps(figures, indent=2) + "\n")
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
