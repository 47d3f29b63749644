#!/usr/bin/env python3
"""Turns one language's string table (key<TAB>text per line) into the spreadsheet XML
(Excel 2003 "XML Spreadsheet") that the game reads: Workbook/Worksheet/Table/Row, the key in
the first cell and the text in the second.

Source format: UTF-8, one row per line, key and text separated by the first tab. Empty lines
and lines starting with '#' are skipped. In the text, \\n stands for a line break, \\t for a
tab and \\\\ for a backslash.

  tsv_to_workbook.py IN.tsv OUT.xml [--same-keys-as REFERENCE.tsv]

With --same-keys-as the build fails when the two tables do not hold exactly the same keys,
so a language can never silently fall behind the reference one.
"""
import argparse
import re
import sys
from xml.sax.saxutils import escape

KEY_RE = re.compile(r"^[A-Za-z0-9_.:-]+$")


def unescape(text, where):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            nxt = text[i + 1] if i + 1 < len(text) else ""
            if nxt == "n":
                out.append("\n")
            elif nxt == "t":
                out.append("\t")
            elif nxt == "\\":
                out.append("\\")
            else:
                raise ValueError(f"{where}: unknown escape '\\{nxt}'")
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def read_table(path):
    """Returns [(key, text)] in file order; raises ValueError on malformed or repeated keys."""
    rows = []
    seen = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n").rstrip("\r")
            where = f"{path}:{number}"
            if not line.strip() or line.startswith("#"):
                continue
            if "\t" not in line:
                raise ValueError(f"{where}: no tab between key and text")
            key, text = line.split("\t", 1)
            if not KEY_RE.match(key):
                raise ValueError(f"{where}: bad key '{key}'")
            if key in seen:
                raise ValueError(f"{where}: key '{key}' already defined on line {seen[key]}")
            seen[key] = number
            rows.append((key, unescape(text, where)))
    return rows


def cell(text):
    # Line breaks are written as character references so that no reader's white-space
    # handling can change them.
    body = escape(text).replace("\n", "&#10;").replace("\t", "&#9;")
    return f'<Cell><Data ss:Type="String">{body}</Data></Cell>'


def write_workbook(rows, path):
    # Worksheet, Table and the first Row are each the first child element of their parent,
    # and the cells of a row sit on one line: the reader counts cell positions and must not
    # see anything else there.
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<?mso-application progid="Excel.Sheet"?>',
        '<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"'
        ' xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">',
        ' <Worksheet ss:Name="strings">',
        "  <Table>",
    ]
    for key, text in rows:
        lines.append(f"   <Row>{cell(key)}{cell(text)}</Row>")
    lines += ["  </Table>", " </Worksheet>", "</Workbook>", ""]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("input")
    ap.add_argument("output")
    ap.add_argument("--same-keys-as", metavar="REFERENCE")
    args = ap.parse_args()
    try:
        rows = read_table(args.input)
        if args.same_keys_as:
            ref = {k for k, _ in read_table(args.same_keys_as)}
            mine = {k for k, _ in rows}
            missing, extra = sorted(ref - mine), sorted(mine - ref)
            if missing or extra:
                if missing:
                    print(f"{args.input}: missing keys: {' '.join(missing)}", file=sys.stderr)
                if extra:
                    print(f"{args.input}: keys not in {args.same_keys_as}: {' '.join(extra)}",
                          file=sys.stderr)
                return 1
    except (OSError, ValueError) as e:
        print(f"tsv_to_workbook: {e}", file=sys.stderr)
        return 1
    write_workbook(rows, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
