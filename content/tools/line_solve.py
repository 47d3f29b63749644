#!/usr/bin/env python3
"""Author's aid while drawing puzzles: solves each picture from its clues by line logic alone
and shows the cells that stay unknown ('?'), so a picture can be fixed before the build's own
check (tessalune-levels) refuses it.

  line_solve.py [--suggest] FILE.txt...   exit status 1 if any picture is not line-solvable

With --suggest, a picture that is not solvable also gets the single-cell changes that leave
the fewest unknown cells (best first), as a starting point for redrawing it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from textart import read_picture, runs  # noqa: E402

UNKNOWN, EMPTY, FILLED = None, False, True


def solve_line(clue, cells):
    """Cells fixed by every placement of the clue that agrees with the known cells; None if
    no placement fits. cells: list of UNKNOWN/EMPTY/FILLED."""
    n = len(cells)
    k = len(clue)
    # fits[i][j]: the suffix cells[i:] can hold the clue suffix clue[j:].
    fits = [[False] * (k + 1) for _ in range(n + 1)]
    fits[n][k] = True
    for i in range(n - 1, -1, -1):
        for j in range(k, -1, -1):
            ok = False
            if cells[i] is not FILLED and fits[i + 1][j]:
                ok = True
            if not ok and j < k:
                end = i + clue[j]
                if end <= n and all(c is not EMPTY for c in cells[i:end]) and \
                        (end == n or cells[end] is not FILLED) and fits[end + 1 if end < n else n][j + 1]:
                    ok = True
            fits[i][j] = ok
    if not fits[0][0]:
        return None
    can_fill = [False] * n
    can_empty = [False] * n
    # Walk forward over reachable states (i, j) and record what each step may put in a cell.
    reach = [[False] * (k + 1) for _ in range(n + 1)]
    reach[0][0] = True
    for i in range(n + 1):
        for j in range(k + 1):
            if not reach[i][j] or i >= n:
                continue
            if cells[i] is not FILLED and fits[i + 1][j]:
                can_empty[i] = True
                reach[i + 1][j] = True
            if j < k:
                end = i + clue[j]
                if end <= n and all(c is not EMPTY for c in cells[i:end]) and \
                        (end == n or cells[end] is not FILLED):
                    nxt = end + 1 if end < n else n
                    if fits[nxt][j + 1]:
                        for c in range(i, end):
                            can_fill[c] = True
                        if end < n:
                            can_empty[end] = True
                        reach[nxt][j + 1] = True
    out = []
    for c in range(n):
        if can_fill[c] and not can_empty[c]:
            out.append(FILLED)
        elif can_empty[c] and not can_fill[c]:
            out.append(EMPTY)
        else:
            out.append(UNKNOWN)
    return out


def line_solve(rows):
    h, w = len(rows), len(rows[0])
    row_clues = [runs(r) for r in rows]
    col_clues = [runs([rows[y][x] for y in range(h)]) for x in range(w)]
    grid = [[UNKNOWN] * w for _ in range(h)]
    changed = True
    while changed:
        changed = False
        for y in range(h):
            res = solve_line(row_clues[y], grid[y])
            if res is None:
                return None
            for x in range(w):
                if res[x] is not UNKNOWN and grid[y][x] is UNKNOWN:
                    grid[y][x] = res[x]
                    changed = True
        for x in range(w):
            res = solve_line(col_clues[x], [grid[y][x] for y in range(h)])
            if res is None:
                return None
            for y in range(h):
                if res[y] is not UNKNOWN and grid[y][x] is UNKNOWN:
                    grid[y][x] = res[y]
                    changed = True
    return grid


def count_unknown(rows):
    grid = line_solve(rows)
    return sum(c is UNKNOWN for row in grid for c in row)


def suggestions(rows, best=5):
    h, w = len(rows), len(rows[0])
    found = []
    for y in range(h):
        for x in range(w):
            rows[y][x] = not rows[y][x]
            found.append((count_unknown(rows), x, y, rows[y][x]))
            rows[y][x] = not rows[y][x]
    found.sort()
    return found[:best]


def main(args):
    suggest = "--suggest" in args
    paths = [a for a in args if a != "--suggest"]
    bad = 0
    for path in paths:
        try:
            pic = read_picture(path)
        except (OSError, ValueError) as e:
            bad += 1
            print(e)
            continue
        grid = line_solve(pic.rows)
        unknown = sum(c is UNKNOWN for row in grid for c in row)
        if unknown:
            bad += 1
            print(f"{path}: {unknown} cells stay unknown")
            for row in grid:
                print("  " + "".join("?" if c is UNKNOWN else "#" if c else "." for c in row))
            if suggest:
                for left, x, y, filled in suggestions(pic.rows):
                    what = "fill" if filled else "clear"
                    print(f"  {what} column {x + 1}, row {y + 1}: {left} unknown left")
        else:
            print(f"{path}: ok ({pic.width}x{pic.height})")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
