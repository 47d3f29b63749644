#!/usr/bin/env python3
"""Renders the SVG art of content/art with rsvg-convert and composes the images the game
loads: five-frame strips for buttons and check boxes, multi-frame strips, nine-patch pieces
and small animations. What to make is listed in content/art/art.txt, one image per line:

  OUTPUT  RECIPE  SOURCE.svg [SOURCE.svg...]  [key=value...]

Recipes
  image     the SVG as it is (size=WxH renders it at another size, scaling everything in it;
            with corner=N it is instead rendered at its own size and its middle row and column
            stretched to WxH, so corner radius, outline and shadow keep their pixel size)
  button    five frames side by side: normal, hover (lighter), pressed (darker, 2 px lower,
            shadow faded), checked (the pressed look), disabled (grey, half transparent).
            The hover and pressed colours replace the accent #2F8F83 in the SVG text; the
            group id="body" is moved and the group id="shadow" faded for the pressed frame.
            A second SOURCE is an icon put in the middle of every frame, or, with icon_x=N,
            centred N pixels from the left edge (a large button with its label beside).
  checkbox  five frames like a button, but frame 3 is only the mark (second SOURCE), which
            the game draws over the box when it is checked
  strip     the SOURCEs as frames side by side, in order
  nine      nine pieces OUTPUT_r<row>c<col>.png (rows and columns 1..3) for a nine-patch
            panel; corner=N is the size of the corner pieces
  spin      frames=N copies of the SVG turned clockwise by 360/N degrees each, side by side
  pop       frames=N copies growing from half size to full size, side by side

  compose_art.py --list ART_TXT               the files it makes, one a line
  compose_art.py ART_TXT ART_DIR OUT_DIR [--rsvg PATH]
"""
import argparse
import io
import os
import subprocess
import sys

from PIL import Image, ImageOps

ACCENT, HOVER, PRESSED = "#2F8F83", "#3BA99B", "#25736A"


class Job:
    def __init__(self, where, output, recipe, sources, options):
        self.where = where
        self.output = output
        self.recipe = recipe
        self.sources = sources
        self.options = options

    def outputs(self):
        if self.recipe == "nine":
            return [f"{self.output}_r{r}c{c}.png" for r in (1, 2, 3) for c in (1, 2, 3)]
        return [self.output]


def read_jobs(path):
    jobs = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            where = f"{path}:{number}"
            if len(words) < 3:
                raise ValueError(f"{where}: expected OUTPUT RECIPE SOURCE...")
            output, recipe = words[0], words[1]
            sources = [w for w in words[2:] if "=" not in w]
            options = dict(w.split("=", 1) for w in words[2:] if "=" in w)
            if recipe not in RECIPES:
                raise ValueError(f"{where}: unknown recipe '{recipe}'")
            jobs.append(Job(where, output, recipe, sources, options))
    return jobs


class Renderer:
    def __init__(self, art_dir, rsvg):
        self.art_dir = art_dir
        self.rsvg = rsvg

    def svg_text(self, name):
        with open(os.path.join(self.art_dir, name), encoding="utf-8") as f:
            return f.read()

    def render_text(self, text, size=None):
        cmd = [self.rsvg, "--format", "png"]
        if size:
            cmd += ["-w", str(size[0]), "-h", str(size[1])]
        result = subprocess.run(cmd, input=text.encode("utf-8"), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        if result.returncode != 0:
            raise RuntimeError(result.stderr.decode("utf-8", "replace").strip())
        return Image.open(io.BytesIO(result.stdout)).convert("RGBA")

    def render(self, name, size=None):
        return self.render_text(self.svg_text(name), size)


def parse_size(text):
    w, h = text.lower().split("x")
    return int(w), int(h)


def side_by_side(frames):
    w, h = frames[0].size
    strip = Image.new("RGBA", (w * len(frames), h), (0, 0, 0, 0))
    for i, frame in enumerate(frames):
        strip.alpha_composite(frame, (i * w, 0))
    return strip


def disabled(frame):
    """Desaturated and half transparent."""
    r, g, b, a = frame.split()
    grey = ImageOps.grayscale(Image.merge("RGB", (r, g, b)))
    # Lift the grey a little so a disabled teal button does not read as a dark hole.
    grey = grey.point(lambda v: int(64 + v * 0.75))
    a = a.point(lambda v: v // 2)
    return Image.merge("RGBA", (grey, grey, grey, a))


def pressed_svg(text):
    return (text.replace(ACCENT, PRESSED)
                .replace('id="body" transform="translate(0,0)"', 'id="body" transform="translate(0,2)"')
                .replace('id="shadow" opacity="1"', 'id="shadow" opacity="0.5"'))


def with_icon(frame, icon, dy=0, centre_x=None):
    out = frame.copy()
    x = (frame.width - icon.width) // 2 if centre_x is None else centre_x - icon.width // 2
    # Centre on the body, which sits a few pixels above the middle to leave room for the shadow.
    y = (frame.height - icon.height) // 2 - 2 + dy
    out.alpha_composite(icon, (x, y))
    return out


def make_button(r, job):
    text = r.svg_text(job.sources[0])
    if ACCENT not in text or 'id="body" transform="translate(0,0)"' not in text:
        raise ValueError(f"{job.where}: {job.sources[0]} lacks the accent colour or the body group")
    normal = r.render_text(text)
    hover = r.render_text(text.replace(ACCENT, HOVER))
    pressed = r.render_text(pressed_svg(text))
    if len(job.sources) > 1:
        icon = r.render(job.sources[1])
        cx = int(job.options["icon_x"]) if "icon_x" in job.options else None
        if cx is not None and not icon.width // 2 <= cx <= normal.width - icon.width // 2:
            raise ValueError(f"{job.where}: icon_x={cx} puts the icon outside the button")
        normal, hover = with_icon(normal, icon, 0, cx), with_icon(hover, icon, 0, cx)
        pressed = with_icon(pressed, icon, 2, cx)
    return side_by_side([normal, hover, pressed, pressed, disabled(normal)])


def make_checkbox(r, job):
    if len(job.sources) != 2:
        raise ValueError(f"{job.where}: a check box needs the box and the mark")
    text = r.svg_text(job.sources[0])
    normal = r.render_text(text)
    hover = r.render_text(text.replace(ACCENT, HOVER))
    pressed = r.render_text(pressed_svg(text))
    mark = r.render(job.sources[1], normal.size)
    return side_by_side([normal, hover, pressed, mark, disabled(normal)])


def nine_cuts(job, image):
    c = int(job.options.get("corner", "32"))
    w, h = image.size
    if 2 * c >= w or 2 * c >= h:
        raise ValueError(f"{job.where}: corners of {c} leave no middle in {w}x{h}")
    return [0, c, w - c, w], [0, c, h - c, h]


def stretch_nine(job, image, size):
    xs, ys = nine_cuts(job, image)
    c = xs[1]
    if size[0] < 2 * c or size[1] < 2 * c:
        raise ValueError(f"{job.where}: {size[0]}x{size[1]} is smaller than two corners of {c}")
    to_x = [0, c, size[0] - c, size[0]]
    to_y = [0, c, size[1] - c, size[1]]
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    for row in range(3):
        for col in range(3):
            piece = image.crop((xs[col], ys[row], xs[col + 1], ys[row + 1]))
            target = (to_x[col + 1] - to_x[col], to_y[row + 1] - to_y[row])
            if piece.size != target:
                # Edges and centre are flat along the stretched direction, so a nearest-pixel
                # stretch keeps them exact.
                piece = piece.resize(target, Image.NEAREST)
            out.paste(piece, (to_x[col], to_y[row]))
    return out


def make_image(r, job):
    size = parse_size(job.options["size"]) if "size" in job.options else None
    if size and "corner" in job.options:
        return stretch_nine(job, r.render(job.sources[0]), size)
    return r.render(job.sources[0], size)


def make_strip(r, job):
    frames = [r.render(s) for s in job.sources]
    if len({f.size for f in frames}) != 1:
        raise ValueError(f"{job.where}: frames of different sizes")
    return side_by_side(frames)


def make_spin(r, job):
    n = int(job.options.get("frames", "8"))
    base = r.render(job.sources[0])
    return side_by_side([base.rotate(-360.0 * i / n, resample=Image.BICUBIC) for i in range(n)])


def make_pop(r, job):
    n = int(job.options.get("frames", "6"))
    base = r.render(job.sources[0])
    frames = []
    for i in range(n):
        scale = 0.5 + 0.5 * i / (n - 1)
        w, h = max(1, round(base.width * scale)), max(1, round(base.height * scale))
        frame = Image.new("RGBA", base.size, (0, 0, 0, 0))
        frame.alpha_composite(base.resize((w, h), Image.LANCZOS), ((base.width - w) // 2, (base.height - h) // 2))
        frames.append(frame)
    return side_by_side(frames)


def make_nine(r, job):
    image = r.render(job.sources[0])
    xs, ys = nine_cuts(job, image)
    return {f"{job.output}_r{row + 1}c{col + 1}.png": image.crop((xs[col], ys[row], xs[col + 1], ys[row + 1]))
            for row in range(3) for col in range(3)}


RECIPES = {"image": make_image, "button": make_button, "checkbox": make_checkbox,
           "strip": make_strip, "spin": make_spin, "pop": make_pop, "nine": make_nine}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--list", action="store_true")
    ap.add_argument("art_txt")
    ap.add_argument("art_dir", nargs="?")
    ap.add_argument("out_dir", nargs="?")
    ap.add_argument("--rsvg", default="rsvg-convert")
    args = ap.parse_args()
    try:
        jobs = read_jobs(args.art_txt)
        if args.list:
            for job in jobs:
                for out in job.outputs():
                    print(out)
            return 0
        if not args.art_dir or not args.out_dir:
            ap.error("ART_DIR and OUT_DIR are needed to render")
        r = Renderer(args.art_dir, args.rsvg)
        os.makedirs(args.out_dir, exist_ok=True)
        for job in jobs:
            made = RECIPES[job.recipe](r, job)
            if isinstance(made, Image.Image):
                made = {job.output: made}
            for name, image in made.items():
                image.save(os.path.join(args.out_dir, name), optimize=True)
    except (OSError, ValueError, RuntimeError, KeyError) as e:
        print(f"compose_art: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
