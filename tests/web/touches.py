"""Plays an input script's fingers into the page as real touch events, frame by frame."""

import collections


def read_script(path):
    """The script's finger lines by frame: {frame: [(action, finger, x, y)]}, and its screen."""
    frames = collections.defaultdict(list)
    screen = (1920, 1080)
    for line in open(path):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        frame, action = int(words[0]), words[1]
        if action == "screen":
            screen = (int(words[2]), int(words[3]))
        elif action in ("down", "move", "up"):
            frames[frame].append((action, int(words[2]), float(words[3]), float(words[4])))
        else:
            raise ValueError("%s: %s lines are not played as touches" % (path, action))
    return frames, screen


def open_stepped(browser, server, scene, frames, query="", runs=[0]):
    """Opens SCENE in the page with the frames left to the test (skyrotor.step), recording
    what the game was given to /tmp/played.input, ending after FRAMES frames with the report
    in /tmp/report.json. Each run has a data folder of its own, so what earlier tests stored
    (a record that has seen stages, which may bring an advert) is not in its way."""
    runs[0] += 1
    query += "&data-dir=/tmp/stepped-%d" % runs[0]
    browser.call("Emulation.setFocusEmulationEnabled", enabled=True)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    browser.open(server.url + "/index.html?step=1&scene=%s&record=/tmp/played.input&frames=%d"
                 "&report=/tmp/report.json%s" % (scene, frames, query))
    browser.wait_for("window.skyrotor && window.skyrotor.ready", 60)


def step(browser, frame):
    if browser.evaluate("window.skyrotor.step(1)") != 1:
        raise RuntimeError("the game ended at frame %d" % frame)


def finish(browser):
    """Ends the stepped run; gives window.skyrotor, with what the game was given."""
    browser.evaluate("window.skyrotor.step(1)")  # ends the run: the report is written
    browser.wait_for("window.skyrotor.status !== null", 30)
    result = browser.evaluate("window.skyrotor")
    result["played"] = browser.evaluate(
        "FS.readFile('/tmp/played.input', {encoding: 'utf8'})")
    return result


def play(browser, server, script, last_frame, hooks=None, query="&fullscreen=0"):
    """Runs the script's scene in the page, one frame at a time, sending each frame's finger
    lines as touch events before it, up to LAST_FRAME; HOOKS {frame: f(browser)} run before
    their frame's touches. Gives window.skyrotor after the last frame."""
    frames, (width, height) = read_script(script)
    open_stepped(browser, server, script.name.split(".")[0], last_frame,
                 "&size=%dx%d%s" % (width, height, query))
    # Script positions count from the bottom-left corner; the page's from the top-left, and the
    # canvas is shown at its own size from the page's corner.
    origin = browser.evaluate("(() => { const r = document.getElementById('canvas')"
                              ".getBoundingClientRect(); return [r.left, r.top, r.width]; })()")
    if origin[2] != width:
        raise RuntimeError("the canvas is shown %s pixels wide, not %d" % (origin[2], width))
    down = {}
    for frame in range(1, last_frame + 1):
        if hooks and frame in hooks:
            hooks[frame](browser)
        for action, finger, x, y in frames.get(frame, []):
            point = {"x": origin[0] + x, "y": origin[1] + height - y, "id": finger,
                     "radiusX": 1, "radiusY": 1, "force": 1}
            # A press or a move lists every finger on the screen (the browser tells the page which
            # one changed); a lift lists the finger lifted.
            if action == "up":
                down.pop(finger, None)
                browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[point])
            else:
                kind = "touchStart" if finger not in down else "touchMove"
                down[finger] = point
                browser.call("Input.dispatchTouchEvent", type=kind,
                             touchPoints=list(down.values()))
        step(browser, frame)
    if down:  # the browser would hold them into the next page
        browser.call("Input.dispatchTouchEvent", type="touchCancel", touchPoints=[])
    return finish(browser)
