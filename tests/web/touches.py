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


def play(browser, server, script, goal_frame):
    """Runs the script's scene in the page, one frame at a time, sending each frame's finger
    lines as touch events before it; gives window.skyrotor after the goal frame."""
    frames, (width, height) = read_script(script)
    scene = script.stem
    browser.call("Emulation.setFocusEmulationEnabled", enabled=True)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    browser.open(server.url + "/index.html?step=1&fullscreen=0&scene=%s&size=%dx%d&record=/tmp/"
                 "touch.input&frames=%d&report=/tmp/report.json" % (scene, width, height,
                                                                    goal_frame))
    browser.wait_for("window.skyrotor && window.skyrotor.ready", 60)
    # Script positions count from the bottom-left corner; the page's from the top-left, and the
    # canvas is shown at its own size from the page's corner.
    origin = browser.evaluate("(() => { const r = document.getElementById('canvas')"
                              ".getBoundingClientRect(); return [r.left, r.top, r.width]; })()")
    if origin[2] != width:
        raise RuntimeError("the canvas is shown %s pixels wide, not %d" % (origin[2], width))
    down = {}
    for frame in range(1, goal_frame + 1):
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
        if browser.evaluate("window.skyrotor.step(1)") != 1:
            raise RuntimeError("the game ended at frame %d" % frame)
    browser.evaluate("window.skyrotor.step(1)")  # ends the run: the report is written
    browser.wait_for("window.skyrotor.status !== null", 30)
    return browser.evaluate("window.skyrotor")
