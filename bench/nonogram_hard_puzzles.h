// Hard puzzles for the checker, built on purpose rather than found by chance.
//
// Random pictures made unique by editing are mostly solved by line logic and probing; the
// kinds below are the ones that line logic cannot start on. Each maker is deterministic (a
// side, and where it says so a seed), so the benchmark and the tests see the same puzzles.
//
// - `checkerBroken`: a checkerboard of even side. Every 2 x 2 square of it is a diagonal pair
//   that could lean the other way, and every square is tied to its neighbours through the
//   shared rows and columns (each line holds side/2 single cells in side cells, so it can
//   shift by one): the whole board has exactly two answers, the board and its mirror. One
//   missing dot (its place from the seed) breaks the tie: one answer, every clue a list of
//   1s, and line solving decides no cell at all. From side 6 up.
// - `checkerWhole`: the unbroken board: exactly two answers.
// - `checkerClash`: the whole board, but one column asks for a run of 2 first (same number
//   of filled cells, and the line alone still fits): no answer, which no single line shows
//   (counted on small boards, and the checker agrees on large ones).
// - `onesDiamond`: the checkerboard cut to a diamond; all 1s, one answer, lines of every
//   length and slack.
// - `onesStripes`: single cells on every `period`-th diagonal; all 1s, line logic and
//   probing decide nothing, and the answers are too many to count.
// - `onesScattered`: single cells at random places (from the seed), none side by side with
//   another; all 1s with answers too many to count (on boards up to 10 x 10 counting shows
//   several for nearly every seed; on large ones the checker's two different answers that
//   both fit are the proof).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/puzzle/nonogram/clues.h"
#include "game/puzzle/nonogram/picture.h"
#include "game/puzzle/nonogram/solver.h"

namespace hard_puzzles {

// A small fixed generator, so the places do not depend on the standard library's engines.
inline std::uint32_t nextRandom(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// A dot of the board (x + y even) whose loss leaves one answer, from the seed. Counting all
// answers of small boards shows that every dot will do except the two diagonal neighbours
// of the corners at (0, 0) and (side - 1, side - 1): without (1, 1) the top left 2 x 2 square
// can still lean either way.
inline void boardCell(std::uint32_t& state, int side, int& x, int& y) {
    x = static_cast<int>(nextRandom(state) % static_cast<std::uint32_t>(side));
    y = static_cast<int>(nextRandom(state) % static_cast<std::uint32_t>(side));
    if ((x + y) % 2 != 0) {
        x = x + 1 < side ? x + 1 : x - 1;
    }
    if (x == y && (x == 1 || x == side - 2)) {
        x = y = x == 1 ? 0 : side - 1;
    }
}

inline gcPicture checkerWhole(int side) {
    gcPicture picture(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            picture.set(x, y, (x + y) % 2 == 0);
        }
    }
    return picture;
}

// `side` must be even (an odd board is solved by line logic alone).
inline gcPicture checkerBroken(int side, std::uint32_t seed) {
    gcPicture picture = checkerWhole(side);
    int x = 0;
    int y = 0;
    boardCell(seed, side, x, y);
    picture.set(x, y, false);
    return picture;
}


// `side` even, at least 4; `column` below `side`.
inline gcClues checkerClash(int side, int column) {
    gcClues clues = gcClues::fromPicture(checkerWhole(side));
    gcClueLine& line = clues.columns[static_cast<std::size_t>(column)];
    line.pop_back();
    line.front() = 2;
    return clues;
}

inline gcPicture onesDiamond(int side) {
    gcPicture picture(side, side);
    const int centre = side / 2;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            picture.set(x, y, (x + y) % 2 == 0 && std::abs(x - centre) + std::abs(y - centre) <= centre);
        }
    }
    return picture;
}

inline gcPicture onesStripes(int side, int period) {
    gcPicture picture(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            picture.set(x, y, (x + 2 * y) % period == 0);
        }
    }
    return picture;
}

// About `percent` of the cells tried, each kept only when no filled cell is beside it.
inline gcPicture onesScattered(int side, std::uint32_t seed, int percent = 30) {
    gcPicture picture(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool beside = (x > 0 && picture.filled(x - 1, y)) || (y > 0 && picture.filled(x, y - 1));
            picture.set(x, y, !beside && nextRandom(seed) % 100 < static_cast<std::uint32_t>(percent));
        }
    }
    return picture;
}

}  // namespace hard_puzzles
