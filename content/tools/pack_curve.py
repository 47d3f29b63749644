#!/usr/bin/env python3
"""Checks that no puzzle of the packs needs a guess and tabulates their difficulty.

  pack_curve.py TESSALUNE_LEVELS [--table OUT.md] PACK_DIR...

Runs `tessalune-levels check --score` over the pictures of each pack (in level order) and
fails when a puzzle is not unique or can only be finished by guessing (search); probing, a
cell tried and refuted by line logic, is allowed where the level build allows it. The curve
itself (each pack rises, later packs harder on average) is `tessalune-levels curve`, run
beside this in the build. Prints one table row per pack (sizes, scores) and, when all is
well, writes it as Markdown with --table.
"""
import argparse
import math
import os
import re
import subprocess
import sys

PROBE_COST = 4           # score of one probed cell, when the check prints no score

LINE = re.compile(r"^(?P<path>\S+)(?: \"(?P<title>[^\"]*)\")? (?P<w>\d+)x(?P<h>\d+) (?P<verdict>\S+) "
                  r"(?P<logic>\S+)(?P<rest>.*)$")


def figure(rest, name):
    m = re.search(r"\b" + name + r"=([0-9.]+)", rest)
    return float(m.group(1)) if m else None


def score_of(entry):
    given = figure(entry["rest"], "score")
    if given is not None:
        return given
    side = math.sqrt(entry["w"] * entry["h"])
    sweeps = figure(entry["rest"], "sweeps") or 0
    probed = figure(entry["rest"], "probed") or 0
    return round(side * (sweeps + 2) / 2 + PROBE_COST * probed, 1)


def check_pack(tool, pictures):
    run = subprocess.run([tool, "check", "--score"] + pictures, capture_output=True, text=True)
    if run.returncode not in (0, 1):
        sys.stderr.write(run.stderr)
        raise SystemExit(f"pack_curve: {tool} check failed ({run.returncode})")
    entries = []
    for line in run.stdout.splitlines():
        m = LINE.match(line)
        if m:
            e = m.groupdict()
            e["w"], e["h"] = int(e["w"]), int(e["h"])
            e["score"] = score_of(e)
            entries.append(e)
    if len(entries) != len(pictures):
        raise SystemExit(f"pack_curve: expected {len(pictures)} check lines, got {len(entries)}")
    return entries


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("tool")
    ap.add_argument("--table")
    ap.add_argument("packs", nargs="+")
    args = ap.parse_args()

    errors = []
    rows = []
    for pack_dir in sorted(args.packs):
        pack = os.path.basename(os.path.normpath(pack_dir))
        pictures = sorted(os.path.join(pack_dir, f) for f in os.listdir(pack_dir)
                          if f.endswith(".txt") and f[:2].isdigit())
        if not pictures:
            continue
        entries = check_pack(args.tool, pictures)
        for e in entries:
            if e["verdict"] != "unique":
                errors.append(f"{e['path']}: not unique ({e['verdict']})")
            elif e["logic"] == "needs-search":
                errors.append(f"{e['path']}: can only be finished by guessing")
        scores = [e["score"] for e in entries]
        mean = sum(scores) / len(scores)
        sizes = sorted({f"{e['w']}x{e['h']}" for e in entries}, key=lambda s: int(s.split("x")[0]))
        probing = sum(1 for e in entries if e["logic"] == "needs-probing")
        rows.append((pack, len(entries), ", ".join(sizes), min(scores), max(scores), mean, probing,
                     " ".join(f"{s:g}" for s in scores)))

    header = "| pack | levels | sizes | min | max | mean | need probing | scores in level order |"
    lines = [header, "|" + "---|" * 8]
    for r in rows:
        lines.append(f"| {r[0]} | {r[1]} | {r[2]} | {r[3]:g} | {r[4]:g} | {r[5]:.1f} | {r[6]} | {r[7]} |")
    print("\n".join(lines))
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        return 1
    # Written only on success: the build reruns the check until the packs pass.
    if args.table:
        with open(args.table, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
