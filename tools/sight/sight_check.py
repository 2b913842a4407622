#!/usr/bin/python3
"""Sight checks over the shipped art and layouts.

  sight_check.py vision SHOTS GENERATED OUT
      Simulates protanopia, deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009,
      severity 1, in linear RGB) over SHOTS/board_skin0..4.png (written by jadeloom-shots) into
      OUT/board_skinN_vision.png: the board as seen normally and in the three simulations, side by
      side. Then, from each skin's tile sheet in GENERATED/Mahjongs, compares every pair of faces
      (1) in grey, where only shape, number and label tell them apart, and (2) in each simulation;
      prints the closest pairs and every pair closer than the threshold ("FAIL" lines).
  sight_check.py contrast RESOURCES GENERATED [--fix]
      For every text of every layout in RESOURCES/Prefabs (and every <color=...> in its text), the
      contrast ratio (WCAG 2) of its colour against what is drawn under it there: the images of its
      ancestors and of the earlier siblings that cover it, each sprite's middle as drawn (its
      average over the middle half, times its tint), composited in drawing order over the game's
      background. Prints every text under 4.5:1 ("FAIL" lines) and exits 1 when there is one.
      With --fix, a failing text's own colour is moved towards white (light text) or black (dark
      text) just far enough to reach 4.5:1, where white or black would; a light label that no
      lightening can save (on a light plate: the gold buttons) becomes a dark label (DARK_LABEL,
      its "Shadow" twin a light rim, LIGHT_RIM) where that reaches 4.5:1. The changes are written
      into the layouts; the others stay FAIL lines (their background has to change).

Needs python3-numpy and python3-pil.
"""
import json
import os
import re
import sys

import numpy as np
from PIL import Image

# Machado et al. 2009, severity 1.0, linear RGB.
MACHADO = {
    "protanopia": np.array([[0.152286, 1.052583, -0.204868],
                            [0.114503, 0.786281, 0.099216],
                            [-0.003882, -0.048116, 1.051998]]),
    "deuteranopia": np.array([[0.367322, 0.860646, -0.227968],
                              [0.280085, 0.672501, 0.047413],
                              [-0.011820, 0.042940, 0.968881]]),
    "tritanopia": np.array([[1.255528, -0.076749, -0.178779],
                            [-0.078411, 0.930809, 0.147602],
                            [0.004733, 0.691367, 0.303900]]),
}
SKINS = ["Mahjong_Classic1", "Mahjong_Classic0", "Mahjong_Character", "Mahjong_Fruit",
         "Mahjong_Nature"]
# Two faces closer than this (root mean square over the face, 0..1) read as the same tile.
FACE_THRESHOLD = 0.04
MIN_CONTRAST = 4.5
# A label made dark on a light plate: the gold buttons' own dark ink; its shadow becomes a light
# rim below it.
DARK_LABEL = "#4A2E05FF"
LIGHT_RIM = "#FFF4CC99"


def to_linear(c):
    c = np.asarray(c, dtype=np.float64)
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def to_srgb(c):
    c = np.clip(c, 0, 1)
    return np.where(c <= 0.0031308, c * 12.92, 1.055 * c ** (1 / 2.4) - 0.055)


def simulate(rgb, vision):
    """rgb: float array (..., 3) in sRGB 0..1."""
    return to_srgb(to_linear(rgb) @ MACHADO[vision].T)


def luminance(rgb):
    lin = to_linear(rgb)
    return lin[..., 0] * 0.2126 + lin[..., 1] * 0.7152 + lin[..., 2] * 0.0722


def grey(rgb):
    """Perceived lightness 0..1 (the sRGB curve over relative luminance)."""
    return to_srgb(luminance(rgb))


def load_rgb(path):
    return np.asarray(Image.open(path).convert("RGB"), dtype=np.float64) / 255.0


def save_rgb(rgb, path):
    Image.fromarray((np.clip(rgb, 0, 1) * 255 + 0.5).astype(np.uint8)).save(path)


def face_tables():
    """The faces' names of each kind of skin, from the game's face table (game/rules/Faces.cpp)."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "game", "rules",
                        "Faces.cpp")
    tables = {}
    try:
        text = open(path, encoding="utf-8").read()
    except OSError:
        return tables
    for m in re.finditer(r"constexpr std::array<Face, kFaceCount> (\w+) = \{\{(.*?)\}\};", text, re.S):
        tables[m.group(1)] = re.findall(r'\{0x[0-9A-Fa-f]+, "([^"]*)", "[^"]*"\}', m.group(2))
    return tables


FACE_TABLES = face_tables()
SKIN_TABLES = ["kClassicFaces", "kClassicFaces", "kCharacterFaces", "kFruitFaces", "kNatureFaces"]


def face_name(skin, face):
    """A face by its place in the sheets' order, with its name where the face table gives it."""
    names = FACE_TABLES.get(SKIN_TABLES[skin], [])
    return "face %d (%s)" % (face, names[face]) if face < len(names) else "face %d" % face


def sheet_faces(generated, skin_name):
    meta = json.load(open(os.path.join(generated, "Mahjongs", skin_name + ".json")))
    atlas = Image.open(os.path.join(generated, "Mahjongs", meta["image"])).convert("RGBA")
    faces = {}
    for f in meta["frames"]:
        crop = atlas.crop((f["x"], f["y"], f["x"] + f["w"], f["y"] + f["h"]))
        # Over white, as a tile's body is; halved to smooth the glyphs' edges.
        base = Image.new("RGBA", crop.size, (255, 255, 255, 255))
        base.alpha_composite(crop)
        small = base.convert("RGB").resize((f["w"] // 2, f["h"] // 2), Image.BOX)
        faces[int(f["name"])] = np.asarray(small, dtype=np.float64) / 255.0
    return [faces[i] for i in sorted(faces)]


def closest_pairs(images):
    n = len(images)
    flat = np.stack([im.reshape(-1) for im in images])
    pairs = []
    for i in range(n):
        d = np.sqrt(np.mean((flat[i + 1:] - flat[i]) ** 2, axis=1))
        pairs += [(float(d[k]), i, i + 1 + k) for k in range(len(d))]
    pairs.sort()
    return pairs


def vision(shots, generated, out):
    os.makedirs(out, exist_ok=True)
    failures = 0
    for index, skin in enumerate(SKINS):
        shot = os.path.join(shots, "board_skin%d.png" % index)
        if os.path.exists(shot):
            rgb = load_rgb(shot)
            row = [rgb] + [simulate(rgb, v) for v in MACHADO]
            sheet = np.concatenate(row, axis=1)
            path = os.path.join(out, "board_skin%d_vision.png" % index)
            save_rgb(sheet, path)
            print("wrote %s (normal, %s)" % (path, ", ".join(MACHADO)))
        else:
            print("no %s (run jadeloom-shots first)" % shot)
        faces = sheet_faces(generated, skin)
        views = {"grey (no colour)": [grey(f) for f in faces]}
        for v in MACHADO:
            views[v] = [simulate(f, v) for f in faces]
        # Every face of the skin, in rows of seven: as drawn, in grey and in each simulation.
        blocks = [faces] + [[np.repeat(g[..., None], 3, axis=2) for g in views["grey (no colour)"]]]
        blocks += [views[v] for v in MACHADO]
        columns = []
        for block in blocks:
            rows = [np.concatenate(block[r:r + 7], axis=1) for r in range(0, len(block), 7)]
            columns.append(np.pad(np.concatenate(rows, axis=0), ((0, 0), (0, 12), (0, 0)),
                                  constant_values=0.2))
        path = os.path.join(out, "faces_%s.png" % skin)
        save_rgb(np.concatenate(columns, axis=1), path)
        print("wrote %s (as drawn, grey, %s)" % (path, ", ".join(MACHADO)))
        for view, images in views.items():
            pairs = closest_pairs(images)
            close = [p for p in pairs if p[0] < FACE_THRESHOLD]
            shown = ", ".join("%s / %s %.3f" % (face_name(index, a), face_name(index, b), d)
                              for d, a, b in pairs[:3])
            print("%-18s %-18s closest: %s" % (skin, view, shown))
            for d, a, b in close:
                failures += 1
                print("FAIL %s %s: %s and %s differ by %.3f only" %
                      (skin, view, face_name(index, a), face_name(index, b), d))
    return 1 if failures else 0


# ---- contrast ----------------------------------------------------------------------------------

def parse_colour(text):
    text = text.lstrip("#")
    if len(text) == 6:
        text += "FF"
    return np.array([int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4, 6)])


class Sprites:
    def __init__(self, generated):
        self.generated = generated
        self.sets = {}
        self.pages = {}

    def page(self, file_name):
        if file_name not in self.pages:
            self.pages[file_name] = np.asarray(
                Image.open(os.path.join(self.generated, file_name)).convert("RGBA"),
                dtype=np.float64) / 255.0
        return self.pages[file_name]

    def middle(self, ref):
        """The average colour (premultiplied over nothing: rgb, alpha) of a sprite's middle half."""
        if ":" not in ref:
            return None
        set_name, name = ref.split(":", 1)
        if set_name not in self.sets:
            meta_path = os.path.join(self.generated, set_name + ".json")
            if not os.path.exists(meta_path):
                self.sets[set_name] = None
            else:
                meta = json.load(open(meta_path))
                self.sets[set_name] = (meta["image"], {f["name"]: f for f in meta["frames"]})
        entry = self.sets[set_name]
        if entry is None or name not in entry[1]:
            return None
        default_page, frames = entry
        f = frames[name]
        # A set may spread over several pages: a frame names its own page when it is not the
        # set's first.
        atlas = self.page(f.get("image", default_page))
        px = atlas[f["y"] + f["h"] // 4: f["y"] + f["h"] * 3 // 4,
                   f["x"] + f["w"] // 4: f["x"] + f["w"] * 3 // 4]
        a = px[..., 3:4]
        total = float(a.sum())
        if total <= 0:
            return np.array([0, 0, 0, 0.0])
        rgb = (px[..., :3] * a).sum(axis=(0, 1)) / total
        return np.array([rgb[0], rgb[1], rgb[2], total / (px.shape[0] * px.shape[1])])


def rect_of(node):
    r = node.get("rect", {})
    if r.get("stretch"):
        return "stretch"
    if r.get("anchorMin", [0.5, 0.5]) != [0.5, 0.5] or r.get("anchorMax", [0.5, 0.5]) != [0.5, 0.5]:
        return None
    pos = r.get("pos", [0, 0])
    size = r.get("size", [0, 0])
    return (pos[0] - size[0] / 2, pos[1] - size[1] / 2, pos[0] + size[0] / 2, pos[1] + size[1] / 2)


def covers(sibling, target):
    a = rect_of(sibling)
    if a == "stretch":
        return True
    b = rect_of(target)
    if a is None or b is None or b == "stretch":
        return False
    cx, cy = (b[0] + b[2]) / 2, (b[1] + b[3]) / 2
    return a[0] <= cx <= a[2] and a[1] <= cy <= a[3]


def inside(child, parent):
    """Whether child's centre lies in parent's box (both centred, pos relative to the parent)."""
    r = child.get("rect", {})
    if r.get("stretch") or r.get("anchorMin", [0.5, 0.5]) != [0.5, 0.5] or \
            r.get("anchorMax", [0.5, 0.5]) != [0.5, 0.5]:
        return True
    size = parent.get("rect", {}).get("size")
    if parent.get("rect", {}).get("stretch") or not size:
        return True
    pos = r.get("pos", [0, 0])
    return abs(pos[0]) <= size[0] / 2 and abs(pos[1]) <= size[1] / 2


def colour_of(component, default):
    """A component's colour, set directly or among its bound fields."""
    return component.get("color", component.get("fields", {}).get("color", default))


def set_colour(component, colour):
    if "color" not in component and "color" in component.get("fields", {}):
        component["fields"]["color"] = colour
    else:
        component["color"] = colour


def image_layer(node, sprites):
    for c in node.get("components", []):
        # A RawImage shows a picture that comes at run time (an advert): not known here.
        if c.get("type") != "Image":
            continue
        tint = parse_colour(colour_of(c, "#FFFFFFFF"))
        if "sprite" in c:
            mid = sprites.middle(c["sprite"])
            if mid is None:
                return None
            return np.array([mid[0] * tint[0], mid[1] * tint[1], mid[2] * tint[2], mid[3] * tint[3]])
        return tint
    return None


def over(top, bottom_rgb):
    return top[:3] * top[3] + bottom_rgb * (1 - top[3])


def ratio(a, b):
    la, lb = float(luminance(a)), float(luminance(b))
    hi, lo = max(la, lb), min(la, lb)
    return (hi + 0.05) / (lo + 0.05)


def mended(col, bg):
    """The text colour moved towards white or black until it reaches the minimum, or None."""
    target = np.array([1.0, 1.0, 1.0]) if luminance(col[:3]) > luminance(bg) else np.zeros(3)
    for step in range(1, 51):
        t = step * 0.02
        rgb = col[:3] * (1 - t) + target * t
        rgb = np.round(rgb * 255) / 255
        if ratio(over(np.array([rgb[0], rgb[1], rgb[2], col[3]]), bg), bg) >= MIN_CONTRAST + 0.01:
            return "#%02X%02X%02X%02X" % (tuple(int(round(v * 255)) for v in rgb) +
                                          (int(round(col[3] * 255)),))
    return None


def flipped(col, bg):
    """DARK_LABEL for a light text that no lightening saves, where it reaches the minimum."""
    if luminance(col[:3]) <= luminance(bg) or mended(col, bg) is not None:
        return None
    dark = parse_colour(DARK_LABEL)
    return DARK_LABEL if ratio(over(dark, bg), bg) >= MIN_CONTRAST + 0.01 else None


def write_like(path, data, raw):
    """Writes data back in the file's own JSON layout; False when it has none json makes."""
    for ascii_only in (False, True):
        text = json.dumps(data, indent=1, ensure_ascii=ascii_only)
        for end in ("\n", ""):
            if text + end == raw:
                return lambda new: open(path, "w").write(
                    json.dumps(new, indent=1, ensure_ascii=ascii_only) + end)
    return None


def contrast(resources, generated, fix=False):
    sprites = Sprites(generated)
    base = sprites.middle("UI:bg_game")
    base_rgb = base[:3] if base is not None else np.array([0.0, 0.0, 0.0])
    failures = []
    checked = 0
    roots = {}
    for name in sorted(os.listdir(os.path.join(resources, "Prefabs"))):
        if not name.endswith(".json"):
            continue
        raw = open(os.path.join(resources, "Prefabs", name)).read()
        root = json.loads(raw)
        roots[name] = (root, write_like(os.path.join(resources, "Prefabs", name), root, raw))

        def walk(node, path, chain, parent=None):
            nonlocal checked
            # chain: the list of (layer) below this node's own content, bottom first.
            own = image_layer(node, sprites)
            here = chain + ([own] if own is not None else [])
            for c in node.get("components", []):
                if c.get("type") != "Text" or node.get("name") == "Shadow":
                    continue
                text = c.get("text", "")
                if not text.strip():
                    continue
                bg = base_rgb
                for layer in here:
                    bg = over(layer, bg)
                colours = [("colour", parse_colour(colour_of(c, "#000000FF")))]
                colours += [("<color=#%s>" % m, parse_colour(m))
                            for m in re.findall(r"<color=#([0-9A-Fa-f]{6,8})>", text)]
                for what, col in colours:
                    checked += 1
                    fg = over(col, bg)
                    r = ratio(fg, bg)
                    if r < MIN_CONTRAST:
                        failures.append((name, path, text, what, col, bg, r, c, parent))
            children = node.get("children", [])
            for i, child in enumerate(children):
                # A child placed outside its parent's box (a caption under a round button) is not
                # drawn over the parent's picture.
                under = list(here) if inside(child, node) else list(chain)
                for earlier in children[:i]:
                    layer = image_layer(earlier, sprites)
                    if layer is not None and covers(earlier, child):
                        under.append(layer)
                walk(child, path + "/" + child.get("name", "?"), under, node)

        walk(root, root.get("name", name), [])
    left = 0
    changed = set()
    for name, path, text, what, col, bg, r, component, parent in failures:
        hexes = "#%02X%02X%02X" % tuple(int(round(v * 255)) for v in col[:3])
        bgs = "#%02X%02X%02X" % tuple(int(round(v * 255)) for v in bg)
        new = mended(col, bg) if what == "colour" else None
        flip = flipped(col, bg) if what == "colour" and new is None else None
        if fix and flip is not None and roots[name][1] is not None:
            set_colour(component, flip)
            for twin in (parent or {}).get("children", []):
                if twin.get("name") == "Shadow":
                    for tc in twin.get("components", []):
                        if tc.get("type") == "Text":
                            set_colour(tc, LIGHT_RIM)
            changed.add(name)
            print("fixed %.2f:1 %s %s %r %s -> dark label %s on %s" % (r, name, path, text[:40],
                                                                     hexes, flip, bgs))
            continue
        if fix and new is not None and roots[name][1] is not None:
            set_colour(component, new)
            changed.add(name)
            print("fixed %.2f:1 %s %s %r %s -> %s on %s" % (r, name, path, text[:40], hexes, new,
                                                          bgs))
            continue
        left += 1
        hint = (" (text colour %s would do)" % new if new else
                " (a dark label %s would do)" % flip if flip else "")
        print("FAIL %.2f:1 %s %s %r %s %s on %s%s" % (r, name, path, text[:40], what, hexes, bgs,
                                                       hint))
    for name in sorted(changed):
        root, write = roots[name]
        write(root)
    print("%d text colours checked, %d under %.1f:1%s" %
          (checked, left, MIN_CONTRAST, ", %d fixed" % (len(failures) - left) if fix else ""))
    return 1 if left else 0


def main(argv):
    if len(argv) == 5 and argv[1] == "vision":
        return vision(argv[2], argv[3], argv[4])
    if len(argv) in (4, 5) and argv[1] == "contrast" and argv[4:] in ([], ["--fix"]):
        return contrast(argv[2], argv[3], fix=argv[4:] == ["--fix"])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
