#!/usr/bin/env python3
"""Checks the art a stage draws against the game's art direction (docs/art.md):

- every sprite of a template names art with a viewBox of the sprite's own shape, so a redrawn
  picture still covers its object as before (art is stretched over the sprite's size, centred on
  its object);
- the art of the things that kill at a touch holds the warning red and the hazard yellow;
- no other art drawn in a stage holds the warning red, and the walls hold neither.

Exit 1 with one line per finding, naming the file and the art.
"""

import colorsys
import json
import pathlib
import re
import sys

HAZARD_ART = {"Needle", "Spike", "Dragon", "DragonHurt", "DragonHorn"}
# Pieces laid over a deadly thing's art: they may share its red.
HAZARD_PARTS = {"NeedleEyeShut"}
WALL_ART = {"Wall", "WallSecond"} | {
    f"{world}{kind}" for world in ("Hills", "Railway", "Castle", "Summit") for kind in ("Wall", "Wall2")
}
SHAPE_TOLERANCE = 0.03


def colours(svg_text):
    return {c.lower() for c in re.findall(r"#[0-9a-fA-F]{6}\b", svg_text)}


def hsv(colour):
    r, g, b = (int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
    h, s, v = colorsys.rgb_to_hsv(r, g, b)
    return h * 360, s, v


def is_warning_red(colour):
    h, s, v = hsv(colour)
    return (h <= 15 or h >= 345) and s >= 0.6 and v >= 0.6


def is_hazard_yellow(colour):
    h, s, v = hsv(colour)
    return 40 <= h <= 56 and s >= 0.8 and v >= 0.9


def walk(obj, visit, where):
    for component in obj.get("components", []):
        visit(component, where)
    for override in obj.get("overrides", []):
        visit(override.get("fields", {}), where)
    for child in obj.get("children", []):
        walk(child, visit, where)


def main(assets):
    assets = pathlib.Path(assets)
    art_dir = assets / "Art"
    findings = []
    stage_art = {}  # art name -> where it is used
    controllers = set()

    def view_box(name, where):
        path = art_dir / f"{name}.svg"
        if not path.exists():
            findings.append(f"{where}: art {name!r} has no file {path}")
            return None
        match = re.search(r'viewBox="([^"]+)"', path.read_text(encoding="utf-8"))
        if not match:
            findings.append(f"{path}: no viewBox")
            return None
        return [float(v) for v in match.group(1).replace(",", " ").split()]

    def sprite_use(component, where):
        if component.get("type") == "Sprite" and "sprite" in component:
            stage_art.setdefault(component["sprite"], where)
            size = component.get("size")
            box = view_box(component["sprite"], where)
            if box and size and not component.get("repeatWidth") and where.startswith("Templates"):
                drawn, drawing = size[0] / size[1], box[2] / box[3]
                if abs(drawn / drawing - 1) > SHAPE_TOLERANCE:
                    findings.append(f"{where}: sprite {component['sprite']!r} is drawn at "
                                    f"{size[0]} x {size[1]} m but its art's viewBox is "
                                    f"{box[2]:g} x {box[3]:g}")
        elif component.get("type") == "ParticleEffect" and "sprite" in component:
            stage_art.setdefault(component["sprite"], where)
        elif component.get("type") == "Animator" and "controller" in component:
            controllers.add(component["controller"])

    for folder in ("Templates", "Scenes"):
        for path in sorted((assets / folder).glob("*.json")):
            if folder == "Scenes" and not re.match(r"(Stage|Trophy|Gallery)_", path.stem):
                continue
            data = json.loads(path.read_text(encoding="utf-8"))
            roots = data.get("objects", [data])
            for root in roots:
                walk(root, sprite_use, f"{folder}/{path.name}")
    # Sprite swaps of the animations the stages play.
    for path in sorted(assets / "Animations" / f"{c}.json" for c in controllers):
        data = json.loads(path.read_text(encoding="utf-8"))
        for clip in data.get("clips", {}).values():
            for track in clip.get("tracks", []):
                if track.get("component") == "Sprite" and track.get("field") == "sprite":
                    for _, name in track["keys"]:
                        stage_art.setdefault(name, f"Animations/{path.name}")

    for name in sorted(HAZARD_ART | WALL_ART):
        stage_art.setdefault(name, "the direction's own list")
    for name, where in sorted(stage_art.items()):
        path = art_dir / f"{name}.svg"
        if not path.exists():
            findings.append(f"{where}: art {name!r} has no file {path}")
            continue
        held = colours(path.read_text(encoding="utf-8"))
        reds = sorted(c for c in held if is_warning_red(c))
        yellows = sorted(c for c in held if is_hazard_yellow(c))
        if name in HAZARD_ART:
            if not reds or not yellows:
                findings.append(f"{path}: a deadly thing's art needs the warning red and the "
                                f"hazard yellow (has red {reds or 'none'}, yellow {yellows or 'none'})")
        elif reds and name not in HAZARD_PARTS:
            findings.append(f"{path}: {', '.join(reds)} is the warning red, kept for deadly things")
        if name in WALL_ART and yellows:
            findings.append(f"{path}: {', '.join(yellows)} is the hazard yellow; a wall must not look deadly")

    for line in findings:
        print(line)
    if findings:
        return 1
    print(f"{len(stage_art)} pieces of stage art follow the direction")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else
                  pathlib.Path(__file__).resolve().parents[2] / "Assets"))
