#!/usr/bin/python3
"""The browser tests of the web build, in Debian's headless Chromium over the DevTools protocol.

  tests/web/run.py --build build-web [--only flights,touch,reload,shots,figures]

flights  every committed flight (tests/runs/*.input) played as scripted input in the page
         reaches its goal on the recorded frame, with the recorded stars and remaining time
         (the frame before the goal is not yet a clear), and the recorded state hash there
touch    Stage_1's flight sent as real touch events (two fingers) between frames reaches the
         goal with the recorded stars and remaining time
reload   a clear survives a reload of the page: the menu shows its stars
shots    a picture of the menu and of Stage_1 (test-output/*.png)
figures  the first drawn menu frame after the page began loading, the frame times of Stage_1
         at 1280x720, and the download's size (gzip); written to test-output/figures.json

Exits 1 when a check fails, naming it and what differed.
"""

import argparse
import gzip
import json
import os
import pathlib
import statistics
import sys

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


def headless_flight(browser, server, scene, run, frames):
    return run_page(browser, server,
                    "headless&scene=%s&input=/runs/%s.input&frames=%d&report=/tmp/report.json"
                    "&data-dir=/tmp/flight" % (scene, run, frames))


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
        run = report.get("run", {})
        got = {"goalFrame": report.get("frames") if run.get("GameClear") else None,
               "stars": run.get("stars"), "remainingTime": run.get("Timer"),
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
    # A fresh start: the saved games of earlier runs go, from a page of the same origin that
    # holds no connection to them.
    browser.open(server.url + "/licenses/")
    browser.wait_for("document.readyState === 'complete'", 30)
    browser.evaluate("new Promise(done => { const r = indexedDB.deleteDatabase('/data');"
                     " r.onsuccess = r.onerror = r.onblocked = () => done(true); })")
    expected = json.loads((RUNS / "Stage_1.outcome.json").read_text())
    first = run_page(browser, server, "headless&scene=Stage_1&input=/runs/Stage_1.input"
                     "&frames=%d" % (expected["goalFrame"] + 60))
    check("reload: the flight's run ended", first["status"] == 0, "status %s" % first["status"])
    browser.wait_for("window.skyrotor.saved > 0 && !window.skyrotor.saving", 30)
    menu = run_page(browser, server, "headless&scene=Menu&frames=10&report=/tmp/report.json")
    stars = ((menu.get("report") or {}).get("menu") or {}).get("stars")
    figures["reload"] = {"menuStars": stars}
    check("reload: the menu shows the clear's stars", stars == expected["stars"],
          "menu stars %s, expected %s" % (stars, expected["stars"]))
    # What the page's "Export save" button runs, on the record that came back.
    exported = browser.evaluate(
        "(() => { if (Module.callMain(['--export-save', '/tmp/export.json']) !== 0) return null;"
        " FS.chmod('/tmp/export.json', 0o644);"
        " return JSON.parse(FS.readFile('/tmp/export.json', {encoding: 'utf8'})); })()")
    first_stars = (exported or {}).get("stageStarCount", [None])[0]
    check("reload: the exported record holds the clear", first_stars == expected["stars"],
          "exported %s" % (str(exported)[:200]))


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
    print("first menu frame %.0f ms; Stage_1 frames p50 %.2f ms, max %.2f ms; download %.2f MB"
          " gzip" % (first, figures["stage1FrameMs"]["p50"], figures["stage1FrameMs"]["max"],
                     figures["download"]["all"]["gzip"] / 1e6))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=str(ROOT / "build-web"))
    parser.add_argument("--only", default="flights,touch,reload,shots,figures")
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    out = build / "test-output"
    out.mkdir(exist_ok=True)
    wanted = args.only.split(",")
    server = cdp.PageServer(build, {"/runs": str(RUNS)})
    browser = cdp.Browser(1920, 1080)
    figures = {}
    try:
        if "flights" in wanted:
            flights(browser, server, figures)
        if "touch" in wanted:
            touch(browser, server, figures)
        if "reload" in wanted:
            reload(browser, server, figures)
        if "shots" in wanted:
            shots(browser, server, out)
        if "figures" in wanted:
            browser.call("Emulation.setDeviceMetricsOverride", width=1280, height=720,
                         deviceScaleFactor=1, mobile=False)
            measure(browser, server, build, figures)
    finally:
        browser.close()
        server.close()
        (out / "figures.json").write_text(json.dumps(figures, indent=2) + "\n")
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
