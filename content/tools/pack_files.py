#!/usr/bin/env python3
"""Writes the generated files of one pack: main/pages.xml (one page item per picture, so the
level count always matches the level files) and the images of image/ (a preview per picture,
named like the picture, and the pack icon).

  pack_files.py PACK_NAME OUT_PACK_DIR IMAGE_DIR [--icon ICON.svg|ICON.art [--rsvg PATH]]
                [--prune RESOURCES_PACK_DIR] PICTURE.txt...

The pictures must be given in level order. The icon is the pack card's art: an SVG (rendered
with rsvg-convert) or text art drawn like a picture; it is no level, so the pack card gives no
puzzle away. Without one the first picture is used. IMAGE_DIR is where the images go (the pack's
image folder, or a staging folder that is zipped into it afterwards).
"""
import argparse
import io
import os
import shutil
import subprocess
import sys

from PIL import Image
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_previews import render  # noqa: E402
from textart import read_picture  # noqa: E402

COLUMNS, ROWS = 4, 3
ITEM = 150        # level button on the page, pixels
PREVIEW = 96      # preview image, pixels
ICON = 160        # pack icon, pixels


GUI = "data/share/image/gui "
FONT = "data/share/font "


def image(id_, texture, w, h, x, y, texel=None):
    lines = [f'      <IMAGE ID="{id_}" HOT_SPOT="HS_MID">',
             f"        <FILE>{GUI}{texture}</FILE>",
             f"        <SIZE>{w} {h}</SIZE>"]
    if texel:
        lines.append(f"        <TEXEL>{texel}</TEXEL>")
    lines += [f"        <POSITION>{x} {y}</POSITION>", "      </IMAGE>"]
    return lines


def level_item(pack, name):
    """One level button. The level list shows object 1 or 2 by whether the level is open,
    object 3 on the next level to play, writes the number into label 4 and shows the earned
    stars in images 5 to 7 (left half of star.png empty, right half full), and once the level
    is solved the title (a string key) in label 8."""
    lines = [f'  <item size="{ITEM} {ITEM}">', "    <GUI>"]
    lines += image(1, "item_level_open.png", ITEM, ITEM, 0, 0)
    lines += image(2, "item_level_closed.png", ITEM, ITEM, 0, 0)
    lines += image(3, "item_level_active.png", ITEM, ITEM, 0, 0)
    lines += [f'      <WLABEL ID="4" FONT="{FONT}heading.xml" FONT_TEXTURE="{FONT}heading.png"'
              ' TEXT="" HOT_SPOT="4" FONT_COLOR="FF2B3440">',
              "        <POSITION>0 -14</POSITION>", "      </WLABEL>"]
    for i in range(3):
        lines += image(5 + i, "star.png", 32, 32, (i - 1) * 34, 40, "0 0 0.5 1")
    lines += [f'      <WLABEL ID="8" FONT="{FONT}small.xml" FONT_TEXTURE="{FONT}small.png"'
              ' TEXT="" HOT_SPOT="4" FONT_COLOR="FF6E6457">',
              "        <POSITION>0 -50</POSITION>", "      </WLABEL>"]
    lines += ["    </GUI>", "    <property>"]
    for key, value in (("gui_open", 1), ("gui_close", 2), ("gui_active", 3), ("gui_number", 4),
                       ("gui_star", 5), ("gui_title", 8), ("title", f"level_title_{pack}_{name}"),
                       ("preview", f"{pack}/image {name}.png")):
        lines.append(f'      <param key="{key}" value={quoteattr(str(value))}/>')
    lines += ["    </property>", "  </item>"]
    return lines


def pages_xml(pack, names):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- The level list of the pack: 4 x 3 level buttons a page; item k is level k + 1. -->",
        f'<pages cols="{COLUMNS}" rows="{ROWS}" interval_x="24" interval_y="24"'
        ' turn_type="SLIDE_HORIZONTAL" turn_time="0.5" turn_offset="1024 768"'
        ' slide_rect="150 160 874 650">',
    ]
    for name in names:
        lines += level_item(pack, name)
    lines += ["</pages>", ""]
    return "\n".join(lines)


def render_svg(rsvg, path, size):
    result = subprocess.run([rsvg, "--format", "png", "-w", str(size), "-h", str(size), path],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise RuntimeError(f"{path}: {result.stderr.decode('utf-8', 'replace').strip()}")
    return Image.open(io.BytesIO(result.stdout)).convert("RGBA")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("pack")
    ap.add_argument("out_dir")
    ap.add_argument("image_dir")
    ap.add_argument("--icon")
    ap.add_argument("--rsvg", default="rsvg-convert")
    ap.add_argument("--prune", help="the pack's folder in Resources/: level files there that no "
                    "picture makes any more (renamed or removed pictures) are deleted, since the "
                    "game takes every file of the folder as a level")
    ap.add_argument("--tutorial-source", help="the pack's tutorial/ source folder: with --prune, "
                    "built step files and level folders it no longer has are deleted too, since "
                    "the game shows every file of a level's tutorial folder as a step")
    ap.add_argument("pictures", nargs="+")
    args = ap.parse_args()
    try:
        pics = [read_picture(p) for p in args.pictures]
        svg_icon = args.icon and args.icon.endswith(".svg")
        icon = None if svg_icon else read_picture(args.icon) if args.icon else pics[0]
        icon_image = render_svg(args.rsvg, args.icon, ICON) if svg_icon else render(icon, ICON)
    except (OSError, ValueError, RuntimeError) as e:
        print(f"pack_files: {e}", file=sys.stderr)
        return 1
    names = [os.path.splitext(os.path.basename(p.path))[0] for p in pics]
    if args.prune and os.path.isdir(args.prune):
        for f in os.listdir(args.prune):
            stem, ext = os.path.splitext(f)
            if ext == ".xml" and stem not in names and os.path.isfile(os.path.join(args.prune, f)):
                os.remove(os.path.join(args.prune, f))
        built = os.path.join(args.prune, "tutorial")
        if os.path.isdir(built):
            source = args.tutorial_source
            for level in os.listdir(built):
                folder = os.path.join(built, level)
                if not os.path.isdir(folder):
                    continue
                wanted = os.path.join(source, level) if source else None
                if level not in names or not wanted or not os.path.isdir(wanted):
                    shutil.rmtree(folder)
                    continue
                for f in os.listdir(folder):
                    if not os.path.exists(os.path.join(wanted, f)):
                        os.remove(os.path.join(folder, f))
    os.makedirs(os.path.join(args.out_dir, "main"), exist_ok=True)
    os.makedirs(args.image_dir, exist_ok=True)
    with open(os.path.join(args.out_dir, "main", "pages.xml"), "w", encoding="utf-8") as f:
        f.write(pages_xml(args.pack, names))
    for pic, name in zip(pics, names):
        render(pic, PREVIEW).save(os.path.join(args.image_dir, name + ".png"), optimize=True)
    icon_image.save(os.path.join(args.image_dir, "icon.png"), optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
