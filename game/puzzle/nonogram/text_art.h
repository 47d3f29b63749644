// Text art: the way puzzles are drawn by hand.
//
//   title: Little house
//   author: Ines
//   block: 5 5
//
//   ..#..
//   .###.
//   #####
//   #...#
//   #####
//
// Optional "key: value" header lines come first (keys are lower-cased, and blanks or dashes
// in them become '_', so "Cell size" reads as "cell_size"). Then one line per row, '#' for a
// filled cell and '.' for an empty one. Blank lines may surround the picture but not split it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/puzzle/nonogram/parse_error.h"
#include "game/puzzle/nonogram/picture.h"

struct GG_HEADER_ENTRY {
    std::string key;
    std::string value;
    int line = 0;
};

class gcTextArt {
public:
    std::vector<GG_HEADER_ENTRY> header;
    gcPicture picture;

    // The value of the last header line with this (normalised) key, or null.
    const GG_HEADER_ENTRY* find(std::string_view key) const;

    // Fails on a ragged or empty picture, on a character other than '#' and '.', on text
    // after the picture, and on a side longer than `maxSide`.
    bool parse(std::string_view text, GG_PARSE_ERROR* error, int maxSide = gcPicture::kMaxSide);

    // Header lines, a blank line, then the picture.
    std::string toText() const;
};
