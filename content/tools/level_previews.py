#!/usr/bin/env python3
"""Renders the pictures of one pack as the small images the level list shows: ink cells on
paper with the grid's block lines, one PNG per picture, named after the picture file.

  level_previews.py OUT_DIR PICTURE.txt...   [--size PX]
  level_previews.py --sheet OUT.png PICTURE.txt...   (one contact sheet, for authors)
"""
import argparse
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from textart import read_picture  # noqa: E402

INK = (0x2B, 0x34, 0x40, 255)
PAPER = (0xF6, 0xF1, 0xE7, 255)
PAPER_SHADE = (0xE9, 0xE1, 0xD2, 255)
LINE = (0xB9, 0xAE, 0x9C, 255)
BLOCK_LINE = (0x6E, 0x64, 0x57, 255)


def render(pic, size):
    """The picture centred in a size x size paper square with rounded corners."""
    scale = 4
    big = size * scale
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, big - 1, big - 1], radius=10 * scale, fill=PAPER_SHADE)
    margin = 10 * scale
    cell = (big - 2 * margin) // max(pic.width, pic.height)
    ox = (big - cell * pic.width) // 2
    oy = (big - cell * pic.height) // 2
    d.rectangle([ox, oy, ox + cell * pic.width, oy + cell * pic.height], fill=PAPER)
    block = int(pic.header.get("block", "5").split()[0] or 5)
    for x in range(pic.width + 1):
        color = BLOCK_LINE if block and x % block == 0 else LINE
        d.line([ox + x * cell, oy, ox + x * cell, oy + cell * pic.height], fill=color, width=scale)
    for y in range(pic.height + 1):
        color = BLOCK_LINE if block and y % block == 0 else LINE
        d.line([ox, oy + y * cell, ox + cell * pic.width, oy + y * cell], fill=color, width=scale)
    inset = max(scale, cell // 12)
    for y, row in enumerate(pic.rows):
        for x, filled in enumerate(row):
            if filled:
                d.rectangle([ox + x * cell + inset, oy + y * cell + inset,
                             ox + (x + 1) * cell - inset, oy + (y + 1) * cell - inset], fill=INK)
    return img.resize((size, size), Image.LANCZOS)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("pictures", nargs="+")
    ap.add_argument("--size", type=int, default=96)
    ap.add_argument("--sheet", action="store_true")
    args = ap.parse_args()
    try:
        pics = [read_picture(p) for p in args.pictures]
    except (OSError, ValueError) as e:
        print(f"level_previews: {e}", file=sys.stderr)
        return 1
    images = [render(p, args.size) for p in pics]
    if args.sheet:
        cols = 6
        rows = (len(images) + cols - 1) // cols
        sheet = Image.new("RGBA", (cols * (args.size + 8), rows * (args.size + 8)), (0x23, 0x31, 0x3D, 255))
        for i, img in enumerate(images):
            sheet.alpha_composite(img, ((i % cols) * (args.size + 8) + 4, (i // cols) * (args.size + 8) + 4))
        sheet.save(args.out)
        return 0
    os.makedirs(args.out, exist_ok=True)
    for pic, img in zip(pics, images):
        name = os.path.splitext(os.path.basename(pic.path))[0] + ".png"
        img.save(os.path.join(args.out, name), optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
