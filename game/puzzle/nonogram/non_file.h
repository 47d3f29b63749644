// Reader for the community's `.non` puzzle files.
//
//   title "Heart"
//   by "Someone"
//   width 5
//   height 4
//
//   rows
//   1,1
//   5
//   3
//   1
//
//   columns
//   ...
//   goal "01010111110111000100"
//
// Keys are the first word of a line; values may be quoted. `rows` and `columns` are followed
// by one comma-separated clue list per line (blank lines between them are skipped). Lines
// with other keys (catalogue, copyright, ...) are ignored. Colour puzzles are refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/puzzle/nonogram/clues.h"
#include "game/puzzle/nonogram/parse_error.h"
#include "game/puzzle/nonogram/picture.h"

class gcNonFile {
public:
    std::string title;
    std::string author;  // the "by" key
    std::string license;
    gcClues clues;
    std::optional<gcPicture> goal;

    // Fails on missing or bad sizes, clues that are negative, not numbers or do not fit their
    // line, a wrong number of clue lines, a goal that disagrees with the clues, and colour.
    bool parse(std::string_view text, GG_PARSE_ERROR* error, int maxSide = gcPicture::kMaxSide);
};
