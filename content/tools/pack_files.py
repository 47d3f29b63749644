#!/usr/bin/env python3
"""Writes the generated files of one pack: main/pages.xml (one page item per picture, so the
level count always matches the level files) and the images of image/ (a preview per picture,
named like the picture, and the pack icon).

  pack_files.py PACK_NAME OUT_PACK_DIR IMAGE_DIR PICTURE.txt...

The pictures must be given in level order. IMAGE_DIR is where the images go (the pack's
image folder, or a staging folder that is zipped into it afterwards).
"""
import argparse
import os
import sys
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_previews import render  # noqa: E402
from textart import read_picture  # noqa: E402

COLUMNS, ROWS = 4, 3
ITEM = 150        # level button on the page, pixels
PREVIEW = 96      # preview image, pixels
ICON = 160        # pack icon, pixels


def pages_xml(pack, names):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- The level list of the pack: 4 x 3 level buttons a page; item k is level k + 1. -->",
        f'<pages cols="{COLUMNS}" rows="{ROWS}" interval_x="24" interval_y="24"'
        ' turn_type="SLIDE_HORIZONTAL" turn_time="0.5" turn_offset="1024 768"'
        ' slide_rect="150 160 874 650">',
    ]
    for i, name in enumerate(names):
        lines.append(f'  <item size="{ITEM} {ITEM}">')
        lines.append("    <property>")
        lines.append(f'      <param key="preview" value={quoteattr(f"{pack}/image {name}.png")}/>')
        lines.append(f'      <param key="label" value="{i + 1}"/>')
        lines.append("    </property>")
        lines.append("  </item>")
    lines += ["</pages>", ""]
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("pack")
    ap.add_argument("out_dir")
    ap.add_argument("image_dir")
    ap.add_argument("pictures", nargs="+")
    args = ap.parse_args()
    try:
        pics = [read_picture(p) for p in args.pictures]
    except (OSError, ValueError) as e:
        print(f"pack_files: {e}", file=sys.stderr)
        return 1
    names = [os.path.splitext(os.path.basename(p.path))[0] for p in pics]
    os.makedirs(os.path.join(args.out_dir, "main"), exist_ok=True)
    os.makedirs(args.image_dir, exist_ok=True)
    with open(os.path.join(args.out_dir, "main", "pages.xml"), "w", encoding="utf-8") as f:
        f.write(pages_xml(args.pack, names))
    for pic, name in zip(pics, names):
        render(pic, PREVIEW).save(os.path.join(args.image_dir, name + ".png"), optimize=True)
    # The icon shows the pack's largest picture: the one a player works towards.
    biggest = max(pics, key=lambda p: p.width * p.height)
    render(biggest, ICON).save(os.path.join(args.image_dir, "icon.png"), optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
