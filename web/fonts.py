#!/usr/bin/python3
"""Subsets the game's fonts to the characters its texts can show.

    fonts.py OUTDIR ROOTS... -- FONTS...

Every character in the text files under ROOTS (the shipped resources, the sources' string
literals), with printable ASCII and Latin-1, is kept; each FONT is written to OUTDIR under its
own file name (a collection keeps its first face). The renderer (SDL_ttf, built without a text
shaper) applies no OpenType layout feature, so none is kept, nor the glyphs only they reach:
the fonts are half the size and draw the same."""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

TEXT_ENDINGS = (".json", ".txt", ".csv", ".xml", ".prefab", ".cpp", ".h", ".md", ".lang", ".tsv")


def characters(roots):
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in files:
                if not name.endswith(TEXT_ENDINGS):
                    continue
                try:
                    with open(os.path.join(folder, name), encoding="utf-8") as f:
                        chars.update(f.read())
                except (UnicodeDecodeError, OSError):
                    continue
    return {c for c in chars if ord(c) >= 0x20}


def main():
    out = sys.argv[1]
    split = sys.argv.index("--")
    roots, fonts = sys.argv[2:split], sys.argv[split + 1:]
    os.makedirs(out, exist_ok=True)
    text = "".join(sorted(characters(roots)))
    for path in fonts:
        options = subset.Options()
        options.layout_features = []
        options.name_IDs = ["*"]
        options.notdef_outline = True
        options.font_number = 0
        font = TTFont(path, fontNumber=0, lazy=False)
        sub = subset.Subsetter(options)
        sub.populate(text=text)
        sub.subset(font)
        font.save(os.path.join(out, os.path.basename(path)))
    print(f"fonts: {len(fonts)} subset to {len(text)} characters")


if __name__ == "__main__":
    main()
