// The three difficulty bands of generated puzzles, told from the checker's result.
//
//   easy    line logic alone finishes the picture, and the score stays low for the size
//   medium  line logic alone finishes it, with a higher score (longer chains, more passes,
//           lines that need more than the simple overlap)
//   hard    line logic stalls; probing (trying a cell both ways) finishes it without a guess
//
// "Low for the size": the score's size term only says how big the grid is; the rest (first
// pass, passes, hard lines) is what the player feels, and it grows with the size too, since
// longer lines make longer chains. An easy puzzle keeps that rest within half the size term:
// about 4.6 points on 5 x 5, 6.6 on 10 x 10, 9.8 on 30 x 30 and 11.8 on 60 x 60.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/puzzle/nonogram/solver.h"

enum class GEDifficultyBand : std::uint8_t { Easy, Medium, Hard };

// The largest share of the size term the rest of an easy puzzle's score may reach.
constexpr double kEasyLogicShare = 0.5;

// "easy", "medium", "hard".
const char* bandName(GEDifficultyBand band);

// The band named by `text` (as `bandName` writes it); false for anything else.
bool parseBand(std::string_view text, GEDifficultyBand& band);

// The band of a checked puzzle; false when it has none: not unique, or the checker needed a
// guess (or gave up).
bool bandOf(const GG_SOLVE_RESULT& result, GEDifficultyBand& band);
