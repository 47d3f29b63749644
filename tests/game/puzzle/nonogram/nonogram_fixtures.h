// Small pictures and helpers shared by the nonogram tests.
#pragma once

#include <string>
#include <string_view>

#include "game/puzzle/nonogram/picture.h"
#include "game/puzzle/nonogram/text_art.h"

// Text art without a header, one row per line.
inline gcPicture pictureFromArt(std::string_view art) {
    gcTextArt parsed;
    GG_PARSE_ERROR error;
    if (!parsed.parse(art, &error)) {
        return gcPicture();
    }
    return parsed.picture;
}

// Unique, but line solving alone stalls after two sweeps; probing finishes it.
inline constexpr std::string_view kNeedsProbing =
    "#..##\n"
    "#.#..\n"
    ".##..\n"
    "...#.\n"
    ".##.#\n";

// Unique and line-solvable.
inline constexpr std::string_view kHouse =
    "..#..\n"
    ".###.\n"
    "#####\n"
    "#...#\n"
    "#####\n";
