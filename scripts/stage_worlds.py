"""The look of each world of stages, and how a stage's scene puts it on: the sky, the backdrop
layers of the camera rig, the floor and walls, the ground below the floor and the music.

Stages 1-6 are the meadow, 7-12 the hills, 13-18 the railway, 19-24 the sky castle
(docs/stages.md); the trophy series has a look of its own, the summit. A stage past 24 keeps the
sky castle's. The art is made by scripts/make-world-art, the music by scripts/make-music.
"""

import math

STAGES_PER_WORLD = 6
WORLD_ORDER = ("Meadow", "Hills", "Railway", "Castle")
TROPHY_WORLD = "Summit"

# The rig's three layers: name, the share of the camera's movement each follows, its height in
# metres, the width of one picture (copies laid side by side) and where its middle stands above
# the floor when the camera is at the goal, and its draw depth.
LAYERS = (("Far", 0.85, 12, 24, 3, 5), ("Mid", 0.6, 8, 40, 9, 4), ("Near", 0.3, 6, 40, 1.5, 3))
# Half the widest view (19.5:9) at the start zoom's size (10), and a margin.
HALF_VIEW = 10 * 19.5 / 9 + 2
# Deep enough that the start zoom (10 m above and below the camera at the goal) and a shake never
# show what lies below the ground.
GROUND_DEPTH = 12
GROUND_PICTURE = 8

WORLDS = {
    "Meadow": {"sky": "#bfe6ff", "wall": "Wall", "wall2": "WallSecond", "music": "MusicMeadow"},
    "Hills": {"sky": "#ffdcae", "wall": "HillsWall", "wall2": "HillsWall2", "music": "MusicHills"},
    "Railway": {"sky": "#d3dbe4", "wall": "RailwayWall", "wall2": "RailwayWall2",
                "music": "MusicRailway"},
    "Castle": {"sky": "#a9c8ff", "wall": "CastleWall", "wall2": "CastleWall2",
               "music": "MusicCastle"},
    "Summit": {"sky": "#27234f", "wall": "SummitWall", "wall2": "SummitWall2",
               "music": "MusicSummit"},
}


def world_of(number, trophy=False):
    """The world a stage belongs to, by its number."""
    if trophy:
        return TROPHY_WORLD
    return WORLD_ORDER[min((number - 1) // STAGES_PER_WORLD, len(WORLD_ORDER) - 1)]


def floors(walls):
    """The walls that are the stage's floor: lying boxes at the lowest level of the stage."""
    if not walls:
        return []
    bottom = min(w[4] for w in walls)
    return [w for w in walls if w[4] == bottom and w[5] - w[3] >= w[6] - w[4]]


def round_m(value):
    return math.floor(value * 100 + 0.5) / 100


def camera_overrides(world, goal, span):
    """Overrides of the StageRun copy: the sky's colour, each backdrop layer's pictures wide
    enough for the camera anywhere over the stage, and the world's music."""
    look = WORLDS[world]
    left, right = span
    rig = "CameraRig"
    out = [{"object": f"{rig}/CameraPosition/Camera", "component": "Camera",
            "fields": {"backgroundColor": look["sky"]}}]
    for name, share, height, picture, above, depth in LAYERS:
        # The layer follows `share` of the camera's movement from where the camera starts, at
        # the goal; centred so that the camera finds it under its view from end to end.
        x = share * goal[0] + (1 - share) * (left + right) / 2
        width = (1 - share) * (right - left) + 2 * HALF_VIEW + picture
        width = picture * math.ceil(width / picture)
        y = above + share * goal[1]
        out.append({"object": f"{rig}/Backdrop/{name}", "position": [round_m(x), round_m(y), depth],
                    "component": "Sprite",
                    "fields": {"sprite": f"{world}{name}", "size": [width, height],
                               "repeatWidth": picture}})
    out.append({"object": "Interface/Sounds/Music", "component": "SoundSource",
                "fields": {"clip": look["music"]}})
    return out


def ground_object(world, walls, span):
    """The earth that goes on below the floor, so a camera near the ground never shows the sky
    under it; drawn behind the floor's tiles, whose top it continues beyond the stage's ends."""
    lowest = floors(walls)
    top = min(w[6] for w in lowest) if lowest else 0
    left, right = span
    width = GROUND_PICTURE * math.ceil((right - left + 2 * HALF_VIEW) / GROUND_PICTURE)
    return {"name": "Ground", "position": [round_m((left + right) / 2), top - GROUND_DEPTH / 2],
            "components": [{"type": "Sprite", "sprite": f"{world}Ground",
                            "size": [width, GROUND_DEPTH], "repeatWidth": GROUND_PICTURE,
                            "sortingLayer": -1, "orderInLayer": 10}]}


def wall_sprite(world, tag, is_floor):
    if is_floor:
        return f"{world}Floor"
    return WORLDS[world]["wall" if tag == "wall" else "wall2"]
