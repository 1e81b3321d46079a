"""Where the menu's widgets are on the screen and what a screenshot shows of them, for the tests
that play the menu through the binary. Positions are computed from the scene files themselves,
with the canvas's rectangle model (docs/rendering.md), so a change of layout moves the taps too.
"""

import json
import pathlib
import re
import struct
import zlib

ASSETS = pathlib.Path(__file__).resolve().parent.parent.parent / "Assets"
SCREEN = (1920, 1080)
# The start-up cover has faded (1 s after the record loaded) by this frame.
AFTER_FADE = 45


def _load(path):
    return json.loads((ASSETS / path).read_text(encoding="utf-8"))


MENU = _load("Scenes/Menu.json")
STAGE_INTERFACE = _load("Templates/StageInterface.json")


def _child(children, name):
    for child in children:
        if child.get("name") == name:
            return child
    raise KeyError(name)


def _chain(roots, path):
    names = path.split("/")
    node = _child(roots, names[0])
    chain = [node]
    for name in names[1:]:
        node = _child(node.get("children", []), name)
        chain.append(node)
    return chain


def _rect_component(node):
    for c in node.get("components", []):
        if c["type"] == "UiRect":
            return c
    return None


def screen_box(path, roots=None, screen=SCREEN):
    """(left, bottom, right, top) in screen pixels, origin bottom-left, of the object at `path`
    (a scene path of the menu, or of `roots`)."""
    width, height = screen
    # The canvas is 1080 units tall and as wide as the screen's aspect makes it.
    box = (0.0, 0.0, 1080.0 * width / height, 1080.0)
    for node in _chain(roots if roots is not None else MENU["objects"], path):
        r = _rect_component(node)
        if r is None:
            continue
        lo = [box[0] + (box[2] - box[0]) * r["anchorLow"][i] if i == 0 else
              box[1] + (box[3] - box[1]) * r["anchorLow"][i] for i in range(2)]
        hi = [box[0] + (box[2] - box[0]) * r["anchorHigh"][i] if i == 0 else
              box[1] + (box[3] - box[1]) * r["anchorHigh"][i] for i in range(2)]
        size = [hi[i] - lo[i] + r["sizeOffset"][i] for i in range(2)]
        point = [lo[i] + (hi[i] - lo[i]) * r["origin"][i] + r["offset"][i] for i in range(2)]
        low = [point[i] - size[i] * r["origin"][i] for i in range(2)]
        box = (low[0], low[1], low[0] + size[0], low[1] + size[1])
    scale = height / 1080.0
    return tuple(v * scale for v in box)


def centre(path, roots=None, screen=SCREEN):
    left, bottom, right, top = screen_box(path, roots, screen)
    return round((left + right) / 2), round((bottom + top) / 2)


START_GAME = centre("Canvas/MainMenu/StartGame")
RESULT_QUIT = centre("StageInterface/ResultMenu/Panel/Quit", [STAGE_INTERFACE])
# The house interstitial's close button: a square of a tenth of the short side, a quarter of
# that from the top-right corner.
_side = round(min(SCREEN) * 0.1)
_margin = round(_side * 0.25)
CARD_CLOSE = (SCREEN[0] - _margin - _side // 2, SCREEN[1] - _margin - _side // 2)


def stage_button(number):
    return centre(f"Canvas/StageMenu/Stages/Stage_{number}")


def setting(row, control, screen=SCREEN):
    return centre(f"Canvas/SettingMenu/Panel/{row}/{control}", screen=screen)


class Image:
    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def pixel(self, x, y):
        """RGB at (x, y), y up from the bottom as touches and widgets are placed."""
        row = self.rows[self.height - 1 - int(y)]
        i = 3 * int(x)
        return tuple(row[i:i + 3])

    def region(self, box):
        left, bottom, right, top = (int(v) for v in box)
        return [self.pixel(x, y) for y in range(bottom, top) for x in range(left, right)]


def read_png(path, rows_from_top=None):
    """An 8-bit RGB PNG, as the game writes its screenshots; only its top `rows_from_top` rows
    when given (pure Python decodes about a million pixels a second), the rest black."""
    data = pathlib.Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 2), f"{path}: not 8-bit RGB"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    wanted = height if rows_from_top is None else min(height, rows_from_top)
    rows, previous = [], bytearray(stride)
    for y in range(wanted):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(3, stride):
                line[i] = (line[i] + line[i - 3]) & 0xFF
        elif kind == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - 3] if i >= 3 else 0
                line[i] = (line[i] + (left + previous[i]) // 2) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - 3] if i >= 3 else 0
                b = previous[i]
                c = previous[i - 3] if i >= 3 else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        previous = line
    rows += [bytes(stride)] * (height - wanted)
    return Image(width, height, rows)


def _is_gold(rgb):
    r, g, b = rgb
    return r > 200 and g > 150 and b < 130


def lit_stars(image, number):
    """How many of stage `number`'s stars are drawn lit (full gold) rather than faint."""
    count = 0
    for star in ("Left", "Middle", "Right"):
        x, y = centre(f"Canvas/StageMenu/Stages/Stage_{number}/Stars/{star}")
        if _is_gold(image.pixel(x, y)):
            count += 1
    return count


def is_open(image, number):
    """Whether stage `number`'s frame is drawn lit: opaque, where an unlit frame lets the sky
    through."""
    left, bottom, right, top = screen_box(f"Canvas/StageMenu/Stages/Stage_{number}")
    # A spot of the frame's face, clear of the label, the stars and the highlight.
    face = image.pixel(left + 0.14 * (right - left), bottom + 0.62 * (top - bottom))
    return all(abs(c - e) <= 10 for c, e in zip(face, frame_face(number)))


def frame_face(number):
    """The face colour of stage `number`'s frame art (its world's): the fill of the art's
    rimmed rectangle."""
    button = _chain(MENU["objects"], f"Canvas/StageMenu/Stages/Stage_{number}")[-1]
    sprite = next(c["sprite"] for c in button["components"] if c["type"] == "UiImage")
    art = (ASSETS / "Art" / f"{sprite}.svg").read_text(encoding="utf-8")
    fill = re.search(r'fill="#([0-9a-fA-F]{6})" stroke=', art).group(1)
    return tuple(int(fill[i:i + 2], 16) for i in (0, 2, 4))


def text_pixels(image, path, screen=SCREEN):
    """The bright (text) pixels of a text widget's rectangle, as a tuple of positions."""
    box = screen_box(path, screen=screen)
    left, bottom = int(box[0]), int(box[1])
    pixels = image.region(box)
    w = int(box[2]) - left
    return tuple(i for i, p in enumerate(pixels) if min(p) > 200), w
