"""Reads a stage source (Assets/Stages/<Scene>.stage) and builds its scene.

The source says what a designer decides: the stage's number, its timer and thresholds, where
the start and the goal stand, the walls, and each object with its place and its few settings.
Everything else is filled in here: the start line, the goal, the camera rig and the interface
(the StageRun template), every reference an object needs to the character, the camera, the
interface and the start line, and the reset callers. All resettable objects are placed under one
scene object, "Objects", that carries the caller of every kind present, and the start line binds
each caller; so no object can miss its reset. The format is described in docs/stage-sources.md.
"""

import math
import shlex

RUN = "StageRun"
CHARACTER = RUN + "/Character/MainBody"
CAMERA = RUN + "/CameraRig/CameraPosition"
INTERFACE = RUN + "/Interface"
START = RUN + "/StartZone"
OBJECTS = "Objects"


class SourceError(Exception):
    """A mistake in a source: its file, line and field, then what is wrong."""

    def __init__(self, file, line, field, message):
        where = f"{file}:{line}" if line else file
        super().__init__(f'{where}: field "{field}": {message}' if field else f"{where}: {message}")


# --- values ----------------------------------------------------------------------------------

def number(text):
    try:
        value = float(text)
    except ValueError:
        raise ValueError(f'expected a number, got "{text[:40]}"') from None
    if not math.isfinite(value):
        raise ValueError(f'expected a finite number, got "{text[:40]}"')
    return int(value) if value.is_integer() and "." not in text else value


def whole(text):
    value = number(text)
    if not isinstance(value, int):
        raise ValueError(f'expected a whole number, got "{text[:40]}"')
    return value


def point(text):
    parts = text.split(",")
    if len(parts) != 2:
        raise ValueError(f'expected x,y, got "{text[:40]}"')
    return [number(p) for p in parts]


def name(text):
    if not text or "/" in text or text in (".", ".."):
        raise ValueError(f'"{text[:40]}" is not a name (no "/", not empty)')
    return text


PAD_DIRECTIONS = {
    "right": ((False, False, False, True), 0), "left": ((False, False, True, False), 180),
    "up": ((True, False, False, False), 90), "down": ((False, True, False, False), -90),
    "up-right": ((True, False, False, True), 45), "down-right": ((False, True, False, True), -45),
    "up-left": ((True, False, True, False), 135), "down-left": ((False, True, True, False), -135),
}


def direction(text):
    if text not in PAD_DIRECTIONS:
        raise ValueError(f'expected one of {", ".join(PAD_DIRECTIONS)}, got "{text[:40]}"')
    return text


# Each object kind: its template, the reset callers it needs ("wood" stands for the start line's
# wood list, which holds objects, not a caller), its settings (key: reader, default) and its flags.
KINDS = {
    "balloon": {"template": "Balloon", "callers": ["BallonEventCaller"],
                "keys": {"height": (number, None)}, "flags": ["shielded"]},
    "iron-balloon": {"template": "IronBalloon",
                     "callers": ["BallonEventCaller", "IronEventCaller"],
                     "keys": {"height": (number, None)}, "flags": ["shielded"]},
    "lion": {"template": "Lion", "callers": ["LionEventCaller"],
             "keys": {"speed": (number, None), "phase": (number, 0)}, "flags": []},
    "chained-lion": {"template": "ChainedLion",
                     "callers": ["LionEventCaller", "BallonEventCaller"],
                     "keys": {"phase": (number, 0)}, "flags": []},
    "spawner": {"template": "LionSpawner", "callers": ["InstantiaterEventCaller"],
                "keys": {"drop": (point, [0, 4])}, "flags": []},
    "train": {"template": "Train", "callers": ["TrainEventCaller"],
              "keys": {"to": (point, None), "speed": (number, 4), "delay": (number, 1),
                       "offset": (number, 0)}, "flags": [], "required": ["to"]},
    "pad": {"template": "SpeedPad", "callers": [], "keys": {"dir": (direction, "right")},
            "flags": []},
    "rotation": {"template": "RotationMonster", "callers": ["rotationEventCaller"],
                 "keys": {"offset": (number, 0), "speed": (number, None)},
                 "flags": ["spinning"]},
    "halt": {"template": None, "callers": [], "keys": {"to": (point, None), "for": (name, None)},
             "flags": [], "required": ["to", "for"]},
    "rock": {"template": "Rock", "callers": ["ChildFinderForRock"], "keys": {}, "flags": []},
    "wood": {"template": "Wood", "callers": ["wood"],
             "keys": {"limit": (number, 3), "multiplier": (number, 1)}, "flags": []},
    "needle": {"template": "Needle", "callers": ["NeedleEventCaller"],
               "keys": {"rotation": (number, 0)}, "flags": []},
    "spike": {"template": "Spike", "callers": [], "keys": {"rotation": (number, 0)},
              "flags": []},
    "dragon": {"template": "Dragon", "callers": ["DragonEventCaller"],
               "keys": {"offset": (number, 0), "speed": (number, 1)}, "flags": []},
    "iron": {"template": "IronBlock", "callers": ["IronEventCaller"], "keys": {}, "flags": []},
    "monster": {"template": "WallMonster", "callers": [], "keys": {"speed": (number, 2)},
                "flags": ["left"]},
    "gate": {"template": "LockedGate", "callers": [], "keys": {"key": (point, [-5, 0])},
             "flags": []},
}

# The start line's field for each caller, in the order the reset calls them.
CALLER_FIELDS = {
    "ChildFinderForRock": "childForRockScriptHere", "LionEventCaller": "lionObjectList",
    "BallonEventCaller": "ballonObjectList", "IronEventCaller": "IronObjectList",
    "DragonEventCaller": "dragonObjectList", "NeedleEventCaller": "needleObjectList",
    "rotationEventCaller": "rotationObjectList", "TrainEventCaller": "trainObjectList",
    "InstantiaterEventCaller": "instantiaterObjectList",
}

STAGE_KEYS = {"stage": whole, "trophy": whole, "timer": number, "gold": number,
              "silver": number, "start": point, "goal": point, "next": str}


class Stage:
    def __init__(self, file):
        self.file = file
        self.settings = {}
        self.lines = {}
        self.walls = []    # (line, name, tag, x1, y1, x2, y2)
        self.objects = []  # (line, kind, name, x, y, settings, flags)

    def fail(self, line, field, message):
        raise SourceError(self.file, line, field, message)


def read_value(stage, line, field, reader, text):
    try:
        return reader(text)
    except ValueError as e:
        stage.fail(line, field, str(e))


def parse(text, file):
    stage = Stage(file)
    names = set()
    for number_, raw in enumerate(text.splitlines(), 1):
        try:
            words = shlex.split(raw, comments=True)
        except ValueError as e:
            stage.fail(number_, None, f"cannot read the line: {e}")
        if not words:
            continue
        word, rest = words[0], words[1:]
        if word in STAGE_KEYS:
            if word in stage.settings:
                stage.fail(number_, word, f"set twice (first on line {stage.lines[word]})")
            if len(rest) != 1:
                stage.fail(number_, word, f"expected one value, got {len(rest)}")
            stage.settings[word] = read_value(stage, number_, word, STAGE_KEYS[word], rest[0])
            stage.lines[word] = number_
        elif word == "room":
            if len(rest) != 4:
                stage.fail(number_, "room", "expected x1 x2 y1 y2")
            x1, x2, y1, y2 = (read_value(stage, number_, "room", number, v) for v in rest)
            if not (x1 < x2 and y1 < y2):
                stage.fail(number_, "room", "expected x1 < x2 and y1 < y2")
            for wall in (("Floor", x1 - 1, y1 - 1, x2 + 1, y1), ("Ceiling", x1 - 1, y2, x2 + 1, y2 + 1),
                         ("LeftEnd", x1 - 1, y1, x1, y2), ("RightEnd", x2, y1, x2 + 1, y2)):
                add_name(stage, names, number_, wall[0])
                stage.walls.append((number_, wall[0], "wall") + wall[1:])
        elif word in ("wall", "wall2"):
            values, keys, flags = split(stage, number_, word, rest, {"name": name}, [])
            if len(values) != 4:
                stage.fail(number_, word, "expected x1 y1 x2 y2")
            x1, y1, x2, y2 = (read_value(stage, number_, word, number, v) for v in values)
            if not (x1 < x2 and y1 < y2):
                stage.fail(number_, word, "expected x1 < x2 and y1 < y2")
            wall_name = keys.get("name") or f"{'Wall' if word == 'wall' else 'Wall2_'}{len(stage.walls) + 1}"
            add_name(stage, names, number_, wall_name)
            stage.walls.append((number_, wall_name, word, x1, y1, x2, y2))
        elif word in KINDS:
            kind = KINDS[word]
            readers = {key: reader for key, (reader, _) in kind["keys"].items()}
            readers["name"] = name
            values, keys, flags = split(stage, number_, word, rest, readers, kind["flags"])
            if len(values) != 2:
                stage.fail(number_, word, f"expected x y, then settings; got {len(values)} plain values")
            x, y = (read_value(stage, number_, word, number, v) for v in values)
            for key in kind.get("required", []):
                if key not in keys:
                    stage.fail(number_, key, f"{word} needs {key}=")
            settings = {key: default for key, (_, default) in kind["keys"].items()}
            settings.update(keys)
            count = sum(1 for o in stage.objects if o[1] == word) + 1
            object_name = keys.get("name") or f"{kind['template'] or 'HaltZone'}{count}"
            add_name(stage, names, number_, object_name)
            stage.objects.append((number_, word, object_name, x, y, settings, flags))
        else:
            stage.fail(number_, word, "not a setting, a wall or an object kind")
    check(stage)
    return stage


def add_name(stage, names, line, object_name):
    if object_name in names:
        stage.fail(line, "name", f'a second object named "{object_name}"')
    names.add(object_name)


def split(stage, line, word, words, readers, flags):
    values, keys, set_flags = [], {}, []
    for w in words:
        if "=" in w:
            key, _, text = w.partition("=")
            if key not in readers:
                known = ", ".join(sorted(readers)) or "none"
                stage.fail(line, key, f"{word} has no setting {key} (settings: {known})")
            keys[key] = read_value(stage, line, key, readers[key], text)
        elif w[0].isalpha():
            if w not in flags:
                stage.fail(line, w, f"{word} has no flag {w} (flags: {', '.join(flags) or 'none'})")
            set_flags.append(w)
        else:
            values.append(w)
    return values, keys, set_flags


def check(stage):
    s = stage.settings
    if ("stage" in s) == ("trophy" in s):
        stage.fail(0, "stage", "give exactly one of stage N or trophy N")
    series = "stage" if "stage" in s else "trophy"
    if not 1 <= s[series] <= 499:
        stage.fail(stage.lines[series], series, "expected a stage number from 1 to 499")
    for key in ("timer", "gold", "silver", "start", "goal"):
        if key not in s:
            stage.fail(0, key, "missing")
    if not 0 < s["silver"] < s["gold"] < s["timer"]:
        stage.fail(stage.lines["gold"], "gold", "expected 0 < silver < gold < timer")
    if s.get("next", "shown") not in ("shown", "hidden"):
        stage.fail(stage.lines["next"], "next", 'expected "shown" or "hidden"')
    spinning = {o[2] for o in stage.objects if o[1] == "rotation"}
    for line, kind, _, _, _, settings, _ in stage.objects:
        if kind == "halt" and settings["for"] not in spinning:
            stage.fail(line, "for", f'no rotation monster named "{settings["for"]}"')


def scene_name(stage):
    s = stage.settings
    return f"Stage_{s['stage']}" if "stage" in s else f"Trophy_{s['trophy']}"
