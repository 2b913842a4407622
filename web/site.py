#!/usr/bin/python3
"""Puts the browser build's site together, after the link:

    site.py SITE WEB_SOURCE [MOUNT=FOLDER]...

Each FOLDER's files appear in the program's file system under MOUNT. What the home screen needs
goes into one pack (data/core.HASH.bin, read before the game starts); the UI atlas pages, the
level maps, the month pictures, the tile sets, the self-promotion pictures and the sounds stay
single files under files/, fetched when the game first draws, plays or reads them (the UI pages
home shows right after the first frame). The page (index.html) carries the pack's index and the
list of those files.
Also written: the web app manifest with icons cut from the game's art, the service worker with
the site's version and file list, and a Brotli and a gzip copy beside every file that shrinks."""
import base64
import gzip
import hashlib
import json
import os
import shutil
import sys

import brotli
from PIL import Image

# Files fetched on demand (paths in the program's file system, as prefixes and endings). The UI
# atlas pages are among them so that the first frame waits for nothing but the program and the
# pack; the loading screen's and the shared page are fetched right after that frame.
ON_DEMAND = (
    ("/jl/generated/UI", ".png"),
    ("/jl/generated/MahjongMap/", ".png"),
    ("/jl/generated/Pictures/", ".png"),
    ("/jl/generated/Mahjongs/", ".png"),
    ("/jl/generated/StreamingAssets/Sound/", ".mp3"),
    # Read through the HTTP transport's file:// reads, which wait for them.
    ("/jl/generated/StreamingAssets/SelfPromo/", ".png"),
)
# The sounds: fetched once the page may play sound (its first touch), before the audio starts.
SOUNDS = "/jl/generated/StreamingAssets/Sound/"
# Fetched as soon as the first frame is up, in this order.
FIRST = ("/jl/generated/UI_bg_loading.png", "/jl/generated/UI.png", "/jl/generated/UI_board.png",
         "/jl/generated/UI_bg_main.png", "/jl/generated/UI_logo.png")
THEME = "#1b3a2f"
COMPRESSIBLE = (".html", ".js", ".wasm", ".json", ".bin", ".webmanifest", ".svg", ".txt")


def on_demand(path):
    return any(path.startswith(p) and path.endswith(e) for p, e in ON_DEMAND)


# Files the program may read that the build has none of, given as empty: the SDK's list of test
# devices is optional, and an empty list means none (no warning about a missing file).
EMPTY = ("/jl/generated/StreamingAssets/test_devices.txt",)


def gather(mounts):
    files = []
    for spec in mounts:
        mount, folder = spec.split("=", 1)
        for base, dirs, names in os.walk(folder):
            dirs.sort()
            for name in sorted(names):
                full = os.path.join(base, name)
                rel = os.path.relpath(full, folder).replace(os.sep, "/")
                files.append((mount.rstrip("/") + "/" + rel, full))
    return files


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def icons(site, generated, ui_json):
    """The app's icons: the three tiles of the game's logo on the theme's green."""
    with open(ui_json, encoding="utf-8") as f:
        index = json.load(f)
    frames = {fr["name"]: fr for fr in index["frames"]}
    logo = frames["img_logo"]
    # A frame on another page of the set names its own atlas.
    atlas = Image.open(generated["/jl/generated/" + logo.get("image", index["image"])]).convert("RGBA")
    # The tiles fill the logo's top part; the word below is left out.
    tiles = atlas.crop((logo["x"], logo["y"], logo["x"] + logo["w"], logo["y"] + logo["h"] * 58 // 100))
    tiles = tiles.crop(tiles.getbbox())
    made = []
    for size, maskable in ((192, False), (512, False), (512, True)):
        icon = Image.new("RGBA", (size, size), THEME)
        # A maskable icon keeps its picture inside the middle 80% circle.
        room = size * (0.62 if maskable else 0.84)
        scale = room / max(tiles.width, tiles.height)
        pic = tiles.resize((max(1, round(tiles.width * scale)), max(1, round(tiles.height * scale))),
                           Image.LANCZOS)
        icon.alpha_composite(pic, ((size - pic.width) // 2, (size - pic.height) // 2))
        name = f"icons/icon-{size}{'-maskable' if maskable else ''}.png"
        os.makedirs(os.path.join(site, "icons"), exist_ok=True)
        icon.convert("RGB").save(os.path.join(site, name), optimize=True)
        made.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png",
                     "purpose": "maskable" if maskable else "any"})
    return made


def compress(site):
    for base, _, names in os.walk(site):
        for name in names:
            path = os.path.join(base, name)
            if name.endswith((".br", ".gz")) or not name.endswith(COMPRESSIBLE):
                continue
            with open(path, "rb") as f:
                data = f.read()
            for ext, packed in ((".br", brotli.compress(data, quality=11)),
                                (".gz", gzip.compress(data, 9, mtime=0))):
                if len(packed) < len(data) * 0.95:
                    write(path + ext, packed)
                elif os.path.exists(path + ext):
                    os.remove(path + ext)


def main():
    site, source = sys.argv[1], sys.argv[2]
    files = gather(sys.argv[3:])
    for old in ("data", "files", "icons"):
        shutil.rmtree(os.path.join(site, old), ignore_errors=True)
    for name in os.listdir(site):
        if name.endswith((".br", ".gz")):
            os.remove(os.path.join(site, name))

    pack, index, lazy = bytearray(), [], {}
    present = {path for path, _ in files}
    for path, full in files + [(p, None) for p in EMPTY if p not in present]:
        data = b""
        if full is not None:
            with open(full, "rb") as f:
                data = f.read()
        if on_demand(path):
            url = "files" + path[len("/jl"):]
            write(os.path.join(site, url), data)
            # Until it comes, the file holds its first bytes: a picture's header gives its size
            # to the code that lays it out (the picture itself waits for the bytes).
            head = data[:33] if path.endswith(".png") else b""
            lazy[path] = [url, base64.b64encode(head).decode()]
        else:
            index.append([path, len(pack), len(data)])
            pack += data
    core = f"data/core.{digest(pack)}.bin"
    write(os.path.join(site, core), bytes(pack))

    generated = dict(files)
    made = icons(site, generated, generated["/jl/generated/UI.json"])
    manifest = {
        "name": "Jadeloom", "short_name": "Jadeloom", "description": "Mahjong solitaire",
        "id": "./", "start_url": "./", "scope": "./", "display": "standalone",
        "orientation": "portrait", "background_color": THEME, "theme_color": THEME, "icons": made,
    }
    write(os.path.join(site, "manifest.webmanifest"), json.dumps(manifest, indent=1).encode())

    page = {"core": {"url": core, "size": len(pack), "files": index}, "lazy": lazy,
            "wasm": os.path.getsize(os.path.join(site, "jadeloom.wasm")),
            "first": [m for m in FIRST if m in lazy], "music": sorted(m for m in lazy if m.startswith(SOUNDS))}
    with open(os.path.join(source, "index.html"), encoding="utf-8") as f:
        html = f.read()
    html = html.replace("/*@FILES@*/null", json.dumps(page, separators=(",", ":")))
    write(os.path.join(site, "index.html"), html.encode())

    # The version covers every file the site serves; the worker's cache is named after it.
    shell = ["./", "index.html", "jadeloom.js", "jadeloom.wasm", core, "manifest.webmanifest"]
    shell += [m["src"] for m in made]
    version = hashlib.sha256()
    for rel in sorted(set(shell[1:]) | {u for u, _ in lazy.values()}):
        with open(os.path.join(site, rel), "rb") as f:
            version.update(rel.encode() + b"\0" + f.read())
    with open(os.path.join(source, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace('"@VERSION@"', json.dumps(version.hexdigest()[:16]))
    worker = worker.replace("/*@SHELL@*/[]", json.dumps(shell))
    worker = worker.replace("/*@LATER@*/[]", json.dumps(sorted(u for u, _ in lazy.values())))
    write(os.path.join(site, "sw.js"), worker.encode())
    compress(site)
    total = len(pack) + sum(os.path.getsize(os.path.join(site, u)) for u, _ in lazy.values())
    print(f"site: core pack {len(pack) // 1024} KiB ({len(index)} files), "
          f"{len(lazy)} files on demand, {total // 1024} KiB of data in all")


if __name__ == "__main__":
    main()
