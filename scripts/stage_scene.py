"""Builds the scene of a parsed stage source (stage_source.Stage) and writes it as JSON."""

import json

import progression
import stage_worlds
from stage_source import CALLER_FIELDS, CAMERA, CHARACTER, INTERFACE, KINDS, OBJECTS, \
    PAD_DIRECTIONS, START

def wall_object(sprite, wall_name, tag, x1, y1, x2, y2):
    """A wall box drawn in tiles of at most 2 m: along a standing wall a tile is as long as the
    wall is thick, along a lying one twice that; a thick block gets rows of them."""
    w, h = x2 - x1, y2 - y1
    standing = h > w
    short, long_ = (w, h) if standing else (h, w)
    along = max(1, round(long_ / min(short if standing else 2 * short, 2)))
    across = max(1, round(short / 2))
    columns, rows = (across, along) if standing else (along, across)
    tiles = []
    for row in range(rows):
        for column in range(columns):
            tiles.append({"name": f"T{len(tiles)}",
                          "position": [-w / 2 + w / columns * (column + 0.5) if columns > 1 else 0,
                                       -h / 2 + h / rows * (row + 0.5) if rows > 1 else 0],
                          "components": [{"type": "Sprite", "sprite": sprite,
                                          "size": [w / columns, h / rows], "orderInLayer": 5}]})
    return {"name": wall_name, "tag": tag, "layer": "ground", "position": [(x1 + x2) / 2, (y1 + y2) / 2],
            "components": [{"type": "BoxCollider", "size": [w, h], "friction": 0.3}],
            "children": tiles}


def fields(obj, component, values):
    return {"object": obj, "component": component, "fields": values} if obj != "." else \
        {"component": component, "fields": values}


def balloon_fields():
    return {"MainBodyRB": CHARACTER, "ScaredAniHere": CHARACTER, "CameraMoveScriptHere": CAMERA,
            "gameManagerScriptHere": INTERFACE}


def shield_overrides():
    return [fields(f"Body/Shield/{side}", "ShieldTrainEffect", {"gameManagerScriptHere": INTERFACE})
            for side in ("Up", "Down")]


def place(kind, obj_name, x, y, settings, flags):
    """The entries of one object under "Objects": its placement, and what it needs beside it."""
    here = f"{OBJECTS}/{obj_name}"
    template = KINDS[kind]["template"]
    entry = {"template": template, "name": obj_name, "position": [x, y], "overrides": []}
    o = entry["overrides"]
    extra = []
    if kind in ("balloon", "iron-balloon"):
        component = "ballonObject" if kind == "balloon" else "ballonObject_Iron"
        if "shielded" in flags:
            entry["template"] = "Shielded" + template
            o.extend(shield_overrides())
        if settings["height"] is not None:
            o.append({"object": "Body", "position": [0, settings["height"]]})
        o.append(fields("Body", component, balloon_fields()))
        if kind == "iron-balloon":
            o.append(fields("Weight", "ironScript",
                            {"cameraScript": CAMERA, "gameManagerScriptHere": INTERFACE}))
    elif kind == "lion":
        marker = obj_name + "Start"
        extra.append({"name": marker, "position": [x, y]})
        values = {"OriginalPosition": f"{OBJECTS}/{marker}", "gameManagerScriptHere": INTERFACE,
                  "AnimationStartTime": settings["phase"]}
        if settings["speed"] is not None:
            values["moveSpeed"] = settings["speed"]
        o.append(fields(".", "LionMove", values))
    elif kind == "chained-lion":
        o.append(fields("Lion", "LionMove", {"gameManagerScriptHere": INTERFACE,
                                             "AnimationStartTime": settings["phase"]}))
        o.append(fields("Balloon/Body", "ballonObject", balloon_fields()))
    elif kind == "spawner":
        o.append(fields(".", "InstantiaterObject", {"gameManagerScriptHere": INTERFACE}))
        o.append({"object": "Drop", "position": settings["drop"]})
    elif kind == "train":
        to = settings["to"]
        o.append({"object": "End", "position": [to[0] - x, to[1] - y]})
        o.append(fields("Car", "TrainMoving", {"TrainSpeed": settings["speed"],
                                               "DelayTime": settings["delay"],
                                               "Offset": settings["offset"]}))
        o.append(fields("Car", "ColliderEventForwarder", {"gameManagerScriptHere": INTERFACE}))
    elif kind == "pad":
        (up, down, left, right), angle = PAD_DIRECTIONS[settings["dir"]]
        o.append(fields(".", "speedUp", {"boostUp": up, "boostDown": down, "boostLeft": left,
                                         "boostRight": right, "gameManagerScriptHere": INTERFACE}))
        if angle:
            o.append({"object": "Art", "rotation": angle})
    elif kind == "rotation":
        values = {"StartRotation": "spinning" in flags}
        if settings["speed"] is not None:
            values["RotationSpeed"] = settings["speed"]
        o.append(fields(".", "RotationObject", values))
        if settings["offset"]:
            o.append(fields(".", "AnimationOffset", {"offset": settings["offset"]}))
    elif kind == "rock":
        o.append(fields(".", "RockBreak", {"gameManagerScriptHere": INTERFACE,
                                           "targetTag": "mainBody"}))
    elif kind == "wood":
        o.append(fields(".", "WoodEventCaller", {"gameManagerScriptHere": INTERFACE,
                                                 "SpeedLimit": settings["limit"],
                                                 "SpeedMultiplier": settings["multiplier"]}))
    elif kind == "needle":
        o.append(fields("Body", "NeedleObject", {
            "playerControlScript": CHARACTER, "startLineScriptHere": START,
            "cameraMoveScriptHere": CAMERA, "gameManagerScriptHere": INTERFACE}))
    elif kind == "spike":
        o.append(fields("Body", "SpikeScript", {"control": CHARACTER, "startLineScriptHere": START,
                                                "cameraMoveScriptHere": CAMERA}))
    elif kind == "dragon":
        o.append(fields("Body", "DragonObject", {"gameManagerScriptHere": INTERFACE,
                                                 "offset": settings["offset"],
                                                 "animationSpeed": settings["speed"]}))
    elif kind == "iron":
        o.append(fields("Block", "ironScript", {"cameraScript": CAMERA,
                                                "gameManagerScriptHere": INTERFACE}))
        o.append(fields("Block/Sensor", "ironSoundControl", {"cameraScript": CAMERA}))
    elif kind == "monster":
        o.append(fields("Monster", "wallMonster", {"StartToRight": "left" not in flags,
                                                   "moveSpeed": settings["speed"]}))
        # No reset caller knows wall monsters: the start line calls their reset directly.
        extra.append({"name": obj_name + "Reset", "components": [
            {"type": "StageResetCall", "startLineScriptHere": START, "target": f"{here}/Monster",
             "targetComponent": "wallMonster", "operation": "ResetPosition"}]})
    elif kind == "gate":
        o.append({"object": "Key", "position": settings["key"], "component": "ResumeAnimation",
                  "fields": {"gameManagerScriptHere": INTERFACE}})
    if kind in ("needle", "spike") and settings["rotation"]:
        entry["rotation"] = settings["rotation"]
    if not o:
        del entry["overrides"]
    return [entry] + extra


def halt_zone(obj_name, x, y, settings):
    (x2, y2) = settings["to"]
    w, h = abs(x2 - x), abs(y2 - y)
    return {"name": obj_name, "layer": "zone", "position": [(x + x2) / 2, (y + y2) / 2],
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [w, h]},
                {"type": "Sprite", "sprite": "HaltZone", "size": [w, h], "orderInLayer": 2},
                {"type": "RotationStopZone", "RotateAnimator": f"{OBJECTS}/{settings['for']}",
                 "targetTags": ["mainBody"]}]}


def build(stage):
    s = stage.settings
    trophy = "trophy" in s
    number = s["trophy"] if trophy else s["stage"]
    children, callers = [], []
    halts = {}
    for _, kind, obj_name, x, y, settings, flags in stage.objects:
        for caller in KINDS[kind]["callers"]:
            if caller not in callers:
                callers.append(caller)
        if kind == "halt":
            children.append(halt_zone(obj_name, x, y, settings))
            halts[settings["for"]] = obj_name
        else:
            children.extend(place(kind, obj_name, x, y, settings, flags))
    for child in children:
        if child.get("template") == "RotationMonster" and child["name"] in halts:
            child["overrides"][0]["fields"]["stopCounter"] = f"{OBJECTS}/{halts[child['name']]}"

    start_fields = {"StartTimer": s["timer"]}
    for caller, field in CALLER_FIELDS.items():
        if caller in callers:
            start_fields[field] = OBJECTS
    start_fields["woodObjectList"] = [OBJECTS] if "wood" in callers else []
    # A retry rewinds a gate's rise and holds it until its key is flown through again.
    gates = [f"{OBJECTS}/{o[2]}/Gate" for o in stage.objects if o[1] == "gate"]
    if gates:
        start_fields["animatorsToControl"] = gates
    clear_fields = {"StageNumber": number, "Gold": s["gold"], "Silver": s["silver"]}
    manager_fields = {"StageNumber": number}
    if trophy:
        clear_fields["TrophyMode"] = True
    else:
        # The next-stage button asks what the menu's button of the next stage asks.
        manager_fields["NotAllow"] = True
        manager_fields["SpecialNumber"] = progression.special_count(number + 1)
    start, goal = s["start"], s["goal"]
    overrides = [
        {"object": "Character", "position": [start[0], start[1] + 0.8]},
        {"object": "StartZone", "position": start, "component": "StartLine", "fields": start_fields},
        {"object": "Goal", "position": goal, "component": "Clear", "fields": clear_fields},
        {"object": "Interface", "component": "GameManager", "fields": manager_fields},
    ]
    next_button = "Interface/ResultMenu/Panel/NextStage"
    if s.get("next") == "hidden":
        overrides.append({"object": next_button, "active": False})
    elif trophy:
        overrides.append({"object": next_button, "component": "UiButton",
                          "fields": {"operation": "NextStage_Trophy"}})

    world = stage_worlds.world_of(number, trophy)
    span = (min((w[3] for w in stage.walls), default=start[0]),
            max((w[5] for w in stage.walls), default=goal[0]))
    overrides.extend(stage_worlds.camera_overrides(world, goal, span))
    floors = stage_worlds.floors(stage.walls)
    walls = [wall_object(stage_worlds.wall_sprite(world, w[2], w in floors), *w[1:])
             for w in stage.walls]
    objects = [
        {"name": "DataManager", "components": [{"type": "DataManager"}]},
        {"name": "AdManager", "components": [{"type": "adManager"}]},
        {"template": "StageRun", "overrides": overrides},
        {"name": "Walls", "children": walls},
    ]
    if children:
        objects.append({"name": OBJECTS,
                        "components": [{"type": c} for c in callers if c != "wood"],
                        "children": children})
    objects.append(stage_worlds.ground_object(world, stage.walls, span))
    return {"objects": objects}


def dump(scene):
    """One object a line, its children below it, so that a change to a stage reads as a small
    diff."""
    def write(obj, indent):
        kids = obj.get("children")
        head = {k: v for k, v in obj.items() if k != "children"}
        text = json.dumps(head, ensure_ascii=False)
        if not kids:
            return " " * indent + text
        inner = ",\n".join(write(k, indent + 2) for k in kids)
        return " " * indent + text[:-1] + ', "children": [\n' + inner + "\n" + " " * indent + "]}"

    body = ",\n".join(write(o, 2) for o in scene["objects"])
    return '{\n "objects": [\n' + body + "\n ]\n}\n"
