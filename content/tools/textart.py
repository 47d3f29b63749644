"""Reads the puzzle pictures in content/levels: optional "key: value" header lines, then one
line per row with '#' for a filled cell and '.' for an empty one."""


class Picture:
    def __init__(self, path, header, rows):
        self.path = path
        self.header = header
        self.rows = rows  # list of lists of bool

    @property
    def width(self):
        return len(self.rows[0])

    @property
    def height(self):
        return len(self.rows)


def read_picture(path):
    header = {}
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n").rstrip()
            if not line:
                continue
            if not rows and ":" in line:
                key, value = line.split(":", 1)
                header[key.strip()] = value.strip()
                continue
            if set(line) - {"#", "."}:
                raise ValueError(f"{path}:{number}: only '#' and '.' may draw the picture")
            rows.append([c == "#" for c in line])
    if not rows:
        raise ValueError(f"{path}: no picture")
    if any(len(r) != len(rows[0]) for r in rows):
        raise ValueError(f"{path}: rows of different lengths")
    return Picture(path, header, rows)


def runs(line):
    out, n = [], 0
    for c in line:
        if c:
            n += 1
        elif n:
            out.append(n)
            n = 0
    if n:
        out.append(n)
    return out
