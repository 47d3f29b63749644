#!/usr/bin/env python3
"""Draws the whole content kit through morvane-preview, the way the engine draws it, and
lays the results out on labelled contact sheets:

  contact_art_N.png   every image listed in art.txt, under the section comments of that file;
                      strips show all their frames with a tick at every frame border, the
                      nine-patch pieces are shown apart and put together
  contact_fonts.png   every font of fonts.xml printing Latin and Cyrillic pangrams, digits
                      and accented letters, ink on paper as the game prints it

Each piece is drawn twice, on black and on white, and its real colours and transparency are
recovered from the pair, so the sheet shows it over a checkerboard. The script stops with an
error when a piece draws nothing, when its drawing differs from its file by more than
filtering explains, or when a line of text prints nothing or runs off the preview screen.

  contact_sheet.py --preview BIN --resources DIR --art-list ART_TXT --out DIR
                   [--only NAME[,NAME...]] [--label-font TTF]

--only keeps the art outputs and fonts with those names (e.g. "btn_play.png,panel9,body").
The sprite descriptions the previews need are written to OUT/work/.
"""
import argparse
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

from PIL import Image, ImageChops, ImageDraw, ImageFont

import compose_art

SCREEN_W, SCREEN_H = 1024, 768
MARGIN = 8                    # where a piece is put on the preview screen
FIT_W, FIT_H = SCREEN_W - 2 * MARGIN, SCREEN_H - 2 * MARGIN
SHOW_W, SHOW_H = 720, 400     # larger pieces are shown reduced on the sheet
SHEET_W, SHEET_MAX_H = 1600, 2000
GAP = 16
# Mean per-pixel difference (0-255) allowed between an image file and the engine's drawing of
# it. The drawing is softer than the file (a 1-px line comes out spread over three pixels), which
# costs small crisp pieces up to about 11; a piece drawn blank, half-transparent, out of place
# or in wrong colours costs far more.
MAX_MEAN_DIFFERENCE = 24.0

# Art direction colours.
NIGHT = (0x23, 0x31, 0x3D, 255)
INK = "FF2B3440"
PAPER = "FFF6F1E7"
LABEL = (0xF6, 0xF1, 0xE7, 255)
HEADING = (0xE3, 0xB2, 0x3C, 255)
CHECK_A, CHECK_B = (0x8A, 0x8A, 0x8A, 255), (0xA8, 0xA8, 0xA8, 255)
TICK = (0xC8, 0x55, 0x3D, 255)

TEXT_LINES = [
    "The quick brown fox jumps over",
    "the lazy dog. 0123456789 +-×%",
    "Съешь же ещё этих мягких",
    "французских булок, да выпей чаю.",
    "ÀÉÎÕÜ àçéñöüß «» „“ — …",
]

GUI_FOLDER = "data/share/image/gui"
FONT_FILE = "data/share/font/fonts.xml"


class Failure(Exception):
    pass


class Previewer:
    """Runs morvane-preview on a repository root that holds both Resources/ and the work
    folder, so a sprite description in the work folder can name a texture in Resources/."""

    def __init__(self, binary, resources, work):
        self.binary = binary
        self.work = work
        self.root = os.path.commonpath([os.path.abspath(resources), os.path.abspath(work)])
        self.resources_mount = os.path.relpath(resources, self.root)
        self.work_mount = os.path.relpath(work, self.root)
        # Leak checks of the tool belong to its own tests; in a sanitizer build a leak check
        # at exit (which cannot even run under some tracers) would fail every drawing here.
        asan = os.environ.get("ASAN_OPTIONS", "")
        self.env = dict(os.environ, SDL_VIDEODRIVER="offscreen",
                        ASAN_OPTIONS=(asan + ":" if asan else "") + "detect_leaks=0")

    def mount_of(self, path):
        """The mount that holds Resources/path."""
        return os.path.normpath(os.path.join(self.resources_mount, os.path.dirname(path)))

    def name_in_resources(self, path):
        """The repository name of Resources/path: "<mount> <file>"."""
        return f"{self.mount_of(path)} {os.path.basename(path)}"

    def run(self, args, mounts):
        cmd = [self.binary, args[0], "--root", self.root]
        for m in mounts:
            cmd += ["--mount", m]
        cmd += args[1:]
        result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=self.env)
        if result.returncode != 0:
            raise Failure(" ".join(cmd) + "\n" + result.stderr.decode("utf-8", "replace").strip())

    def sprite(self, texture_path, width, height, key):
        """The image at Resources/texture_path drawn width x height at (MARGIN, MARGIN),
        as RGBA recovered from a black and a white background."""
        xml = os.path.join(self.work, key + ".xml")
        with open(xml, "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<sprite>\n'
                    f'  <FILE>{self.name_in_resources(texture_path)}</FILE>\n'
                    '  <HOT_SPOT>HS_UL</HOT_SPOT>\n'
                    f'  <POS>{MARGIN} {MARGIN}</POS>\n'
                    f'  <SIZE>{width} {height}</SIZE>\n</sprite>\n')
        shots = []
        for clear in ("FF000000", "FFFFFFFF"):
            png = os.path.join(self.work, f"{key}_{clear[2:]}.png")
            self.run(["sprite", "--file", f"{self.work_mount} {key}.xml", "--out", png,
                      "--clear", clear], [self.work_mount, self.mount_of(texture_path)])
            with Image.open(png) as shot:
                shots.append(shot.convert("RGB").crop((MARGIN, MARGIN, MARGIN + width, MARGIN + height)))
        return unblend(*shots)

    def text(self, font, line, key):
        png = os.path.join(self.work, key + ".png")
        self.run(["text", "--font", self.name_in_resources(font["xml"]),
                  "--texture", self.name_in_resources(font["texture"]), "--text", line,
                  "--at", f"{MARGIN},{MARGIN}", "--align", "0", "--color", INK, "--clear", PAPER,
                  "--out", png],
                 sorted({self.mount_of(font["xml"]), self.mount_of(font["texture"])}))
        with Image.open(png) as shot:
            return shot.convert("RGBA")


def unblend(on_black, on_white):
    """Colour and alpha of a piece from its pictures over black (a*c) and white (a*c + 1-a)."""
    alpha = ImageChops.invert(ImageChops.subtract(on_white, on_black).convert("L"))
    r, g, b = on_black.split()
    # Over black the picture is the colour times alpha: exactly Pillow's premultiplied "RGBa".
    return Image.merge("RGBa", (r, g, b, alpha)).convert("RGBA")


def premultiplied(image):
    """RGB times alpha, as the image looks over black, and the alpha: two RGB images."""
    alpha = image.getchannel("A")
    black = Image.new("RGBA", image.size, (0, 0, 0, 255))
    black.alpha_composite(image)
    return black.convert("RGB"), Image.merge("RGB", (alpha, alpha, alpha))


def check_drawn(name, source, drawn):
    """Stops when the engine's drawing of an image differs from the file: nothing drawn where
    the file shows something, or colours or coverage off by more than filtering explains."""
    if source.getextrema()[3][1] > 0 and drawn.getextrema()[3][1] == 0:
        raise Failure(f"{name}: the preview draws nothing")
    expected = source if source.size == drawn.size else source.resize(drawn.size, Image.BILINEAR)
    worst = 0.0
    for a, b in zip(premultiplied(expected), premultiplied(drawn)):
        diff = ImageChops.difference(a, b).convert("L")
        worst = max(worst, sum(i * n for i, n in enumerate(diff.histogram())) / (diff.width * diff.height))
    if worst > MAX_MEAN_DIFFERENCE:
        raise Failure(f"{name}: drawn differently from the file (mean difference {worst:.1f} of 255)")


def checkerboard(size, cell=8):
    board = Image.new("RGBA", size, CHECK_A)
    draw = ImageDraw.Draw(board)
    for y in range(0, size[1], cell):
        for x in range(0, size[0], cell):
            if (x // cell + y // cell) % 2:
                draw.rectangle((x, y, x + cell - 1, y + cell - 1), fill=CHECK_B)
    return board


def fit(width, height, max_w, max_h):
    scale = min(1.0, max_w / width, max_h / height)
    return max(1, round(width * scale)), max(1, round(height * scale)), scale


def frame_count(job):
    if job.recipe in ("button", "checkbox"):
        return 5
    if job.recipe == "strip":
        return len(job.sources)
    if job.recipe in ("spin", "pop"):
        return int(job.options.get("frames", {"spin": "8", "pop": "6"}[job.recipe]))
    return 1


def sections(art_txt):
    """Line number of each art line -> the comment block above it, as one line."""
    heading, blank, where = "", True, {}
    with open(art_txt, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text:
                blank = True
            elif text.startswith("#"):
                words = text.lstrip("#").strip()
                heading = words if blank else f"{heading} {words}"
                blank = False
            else:
                where[number] = heading
                blank = False
    return where


class Tile:
    def __init__(self, image, label):
        self.image = image
        self.label = label


def show(piece, frames=1):
    """A recovered piece over a checkerboard, reduced if large, with frame borders ticked."""
    w, h, scale = fit(piece.width, piece.height, SHOW_W, SHOW_H)
    shown = piece.resize((w, h), Image.LANCZOS) if scale < 1.0 else piece
    tick = 5 if frames > 1 else 0
    tile = Image.new("RGBA", (w, h + tick), (0, 0, 0, 0))
    tile.alpha_composite(checkerboard((w, h)))
    tile.alpha_composite(shown)
    if frames > 1:
        draw = ImageDraw.Draw(tile)
        for i in range(frames + 1):
            x = min(w - 1, round(i * w / frames))
            draw.line((x, h, x, h + tick - 1), fill=TICK)
    return tile, scale


def art_tiles(prev, jobs, resources, only):
    """(section, Tile) for every art output, in art.txt order."""
    where = None
    out = []
    for job in jobs:
        names = job.outputs()
        if only and job.output not in only and not (set(names) & only):
            continue
        pieces = []
        for name in names:
            path = f"{GUI_FOLDER}/{name}"
            full = os.path.join(resources, path)
            if not os.path.isfile(full):
                raise Failure(f"{full}: missing; build the resources target first")
            with Image.open(full) as src:
                source = src.convert("RGBA")
            size = source.size
            w, h, _ = fit(size[0], size[1], FIT_W, FIT_H)
            piece = prev.sprite(path, w, h, os.path.splitext(name)[0])
            check_drawn(name, source, piece)
            pieces.append((name, size, piece))
        section = job.where
        if job.recipe == "nine":
            out.append((section, nine_tile(job, pieces)))
            continue
        name, size, piece = pieces[0]
        frames = frame_count(job)
        tile, scale = show(piece, frames)
        label = f"{name}  {size[0]}x{size[1]}"
        if frames > 1:
            label += f"  {frames} frames of {size[0] // frames}"
        if piece.size != size or scale < 1.0:
            label += f"  (shown at {round(100 * scale * piece.width / size[0])}%)"
        out.append((section, Tile(tile, label)))
    return out


def nine_tile(job, pieces):
    """The nine pieces a little apart, and beside them a panel made of them at 1.5 x 1.25
    times the source size, so a seam or a misfit piece shows."""
    by = {name: piece for name, _, piece in pieces}
    cell = lambda r, c: by[f"{job.output}_r{r}c{c}.png"]
    cols = [cell(1, c).width for c in (1, 2, 3)]
    rows = [cell(r, 1).height for r in (1, 2, 3)]
    apart = Image.new("RGBA", (sum(cols) + 8, sum(rows) + 8), (0, 0, 0, 0))
    apart.alpha_composite(checkerboard(apart.size))
    whole_w, whole_h = round(sum(cols) * 1.5), round(sum(rows) * 1.25)
    mid_w, mid_h = whole_w - cols[0] - cols[2], whole_h - rows[0] - rows[2]
    whole = checkerboard((whole_w, whole_h))
    y = 0
    for r in (1, 2, 3):
        x = 0
        for c in (1, 2, 3):
            piece = cell(r, c)
            apart.alpha_composite(piece, (x + 4 * (c - 1), y + 4 * (r - 1)))
            x += cols[c - 1]
        y += rows[r - 1]
    xs, ys = [0, cols[0], cols[0] + mid_w], [0, rows[0], rows[0] + mid_h]
    ws, hs = [cols[0], mid_w, cols[2]], [rows[0], mid_h, rows[2]]
    for r in (1, 2, 3):
        for c in (1, 2, 3):
            whole.alpha_composite(cell(r, c).resize((ws[c - 1], hs[r - 1]), Image.BILINEAR),
                                  (xs[c - 1], ys[r - 1]))
    tile = Image.new("RGBA", (apart.width + GAP + whole.width, max(apart.height, whole.height)), (0, 0, 0, 0))
    tile.alpha_composite(apart)
    tile.alpha_composite(whole, (apart.width + GAP, 0))
    w, h, scale = fit(tile.width, tile.height, SHOW_W, SHOW_H)
    if scale < 1.0:
        tile = tile.resize((w, h), Image.LANCZOS)
    label = f"{job.output}_r1c1..r3c3  nine pieces, corner {job.options.get('corner', '32')}; put together"
    return Tile(tile, label)


def read_fonts(resources, only):
    path = os.path.join(resources, FONT_FILE)
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        raise Failure(f"{path}: {e}")
    fonts = []
    for node in root.iter("font"):
        name = node.get("name", "")
        if only and name not in only:
            continue
        # Repository names "folder file" -> paths under Resources/.
        fonts.append({"name": name, "xml": node.get("xml", "").replace(" ", "/", 1),
                      "texture": node.get("texture", "").replace(" ", "/", 1)})
    return fonts


def font_label(prev, font):
    """Face and pixel size from the BMFont description, e.g. "DejaVu Sans Bold 40 px"."""
    path = os.path.join(prev.root, prev.resources_mount, font["xml"])
    try:
        info = ET.parse(path).getroot().find("info")
    except (OSError, ET.ParseError) as e:
        raise Failure(f"{path}: {e}")
    if info is None:
        return os.path.basename(font["xml"])
    face = info.get("face", "?") + (" Bold" if info.get("bold") == "1" else "")
    return f"{face} {info.get('size', '?')} px  ({os.path.basename(font['xml'])})"


def font_tiles(prev, fonts):
    paper = tuple(int(PAPER[i:i + 2], 16) for i in (2, 4, 6))
    out = []
    for font in fonts:
        lines = []
        for i, line in enumerate(TEXT_LINES):
            shot = prev.text(font, line, f"font_{font['name']}_{i}")
            blank = Image.new("RGB", shot.size, paper)
            bbox = ImageChops.difference(shot.convert("RGB"), blank).getbbox()
            if bbox is None:
                raise Failure(f"font {font['name']}: \"{line}\" prints nothing")
            if bbox[2] >= SCREEN_W - 1 or bbox[3] >= SCREEN_H - 1:
                raise Failure(f"font {font['name']}: \"{line}\" runs off the preview screen")
            lines.append(shot.crop((0, 0, bbox[2] + MARGIN, bbox[3] + MARGIN // 2)))
        width = max(l.width for l in lines)
        block = Image.new("RGBA", (width, sum(l.height for l in lines)), paper + (255,))
        y = 0
        for l in lines:
            block.alpha_composite(l, (0, y))
            y += l.height
        out.append(("Fonts: Latin and Cyrillic pangrams, digits, accents and punctuation, ink on paper",
                    Tile(block, f"{font['name']}  {font_label(prev, font)}")))
    return out


class Sheets:
    """Flows labelled tiles into rows under their section headings, and sections onto sheets;
    a sheet ends before a section that would make it taller than SHEET_MAX_H."""

    def __init__(self, out_dir, stem, title, label_font):
        self.out_dir, self.stem, self.title = out_dir, stem, title
        self.font = ImageFont.truetype(label_font, 14) if label_font else ImageFont.load_default()
        self.big = ImageFont.truetype(label_font, 22) if label_font else ImageFont.load_default()
        self.written = []

    def wrap(self, text):
        lines, line = [], ""
        for word in text.split():
            longer = f"{line} {word}" if line else word
            if line and self.big.getlength(longer) > SHEET_W - 2 * GAP:
                lines.append(line)
                longer = word
            line = longer
        return lines + [line]

    def section_block(self, heading, tiles):
        """Items (kind, what, x, y) relative to the block's top, and the block's height."""
        lines = self.wrap(heading)
        items = [("heading", line, GAP, 28 * i) for i, line in enumerate(lines)]
        x, y, row_h = GAP, 28 * len(lines) + 4, 0
        for tile in tiles:
            label_w = round(self.font.getlength(tile.label))
            w = max(tile.image.width, min(label_w, SHEET_W - 2 * GAP))
            h = tile.image.height + 22
            if x + w > SHEET_W - GAP and x > GAP:
                x, y, row_h = GAP, y + row_h + GAP, 0
            items.append(("tile", tile, x, y))
            x += w + GAP
            row_h = max(row_h, h)
        return items, y + row_h + GAP

    def layout(self, tiles):
        blocks = []
        for section, tile in tiles:
            if not blocks or blocks[-1][0] != section:
                blocks.append((section, []))
            blocks[-1][1].append(tile)
        pages, page, top = [], [], 48
        for section, members in blocks:
            items, height = self.section_block(section, members)
            if page and top + height > SHEET_MAX_H:
                pages.append((page, top))
                page, top = [], 48
            page += [(kind, what, x, top + y) for kind, what, x, y in items]
            top += height
        if page:
            pages.append((page, top))
        return pages

    def write(self, tiles):
        pages = self.layout(tiles)
        # A sheet from an earlier run with more pages would otherwise linger beside the new ones.
        for old in os.listdir(self.out_dir):
            if old == f"{self.stem}.png" or (old.startswith(self.stem + "_") and old.endswith(".png")):
                os.remove(os.path.join(self.out_dir, old))
        for number, (items, height) in enumerate(pages, 1):
            sheet = Image.new("RGBA", (SHEET_W, height), NIGHT)
            draw = ImageDraw.Draw(sheet)
            suffix = f"_{number}" if len(pages) > 1 else ""
            draw.text((GAP, 12), f"{self.title}{f'  {number}/{len(pages)}' if len(pages) > 1 else ''}",
                      font=self.big, fill=LABEL)
            for kind, what, x, y in items:
                if kind == "heading":
                    draw.text((x, y), what, font=self.big, fill=HEADING)
                else:
                    sheet.alpha_composite(what.image, (x, y))
                    draw.text((x, y + what.image.height + 3), what.label, font=self.font, fill=LABEL)
            path = os.path.join(self.out_dir, f"{self.stem}{suffix}.png")
            sheet.convert("RGB").save(path, optimize=True)
            self.written.append(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--preview", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--art-list", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--only", default="")
    ap.add_argument("--label-font", default="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
    args = ap.parse_args()
    only = {n for n in args.only.split(",") if n}
    label_font = args.label_font if os.path.isfile(args.label_font) else None
    try:
        work = os.path.join(args.out, "work")
        os.makedirs(work, exist_ok=True)
        prev = Previewer(os.path.abspath(args.preview), os.path.abspath(args.resources), os.path.abspath(work))
        jobs = compose_art.read_jobs(args.art_list)
        heads = sections(args.art_list)
        art = art_tiles(prev, jobs, args.resources, only)
        art = [(heads[int(where.rsplit(":", 1)[1])], tile) for where, tile in art]
        fonts = font_tiles(prev, read_fonts(args.resources, only))
        if not art and not fonts:
            raise Failure("nothing to show" + (f" for --only {args.only}" if only else ""))
        written = []
        for stem, title, tiles in (("contact_art", "Tessalune art", art),
                                   ("contact_fonts", "Tessalune fonts", fonts)):
            if tiles:
                sheets = Sheets(args.out, stem, title, label_font)
                sheets.write(tiles)
                written += sheets.written
    except (Failure, OSError, ValueError, RuntimeError) as e:
        print(f"contact_sheet: {e}", file=sys.stderr)
        return 1
    for path in written:
        print(f"contact_sheet: {path}")
    print(f"contact_sheet: {len(art)} art pieces, {len(fonts)} fonts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
