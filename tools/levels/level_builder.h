// Building a level file from a picture, the text-art header and an optional template.
//
// Each setting comes from the first of: the source's header, the template, the default.
// Defaults: block 5 x 5, no block offset, no bonuses, and a cell size and position that
// fit the grid into the play area (the screen right of and below the clue panels).
#pragma once

#include <string>
#include <vector>

#include "game/puzzle/nonogram/level_file.h"
#include "game/puzzle/nonogram/parse_error.h"
#include "game/puzzle/nonogram/text_art.h"

// The screen region the grid itself may cover, in logical pixels of the 1024 x 768 screen.
struct GG_PLAY_AREA {
    int left = 232;
    int top = 176;
    int right = 1000;
    int bottom = 744;
    int largestCell = 40;
};

// The header keys text art may carry (after normalisation), for messages.
extern const char* const kHeaderKeys;

// `source` gives the picture and header; `templateLevel` may be null. Fails on an unknown
// header key or a bad value (the error names the header line). `warnings` receives notes
// such as a grid that does not fit the play area.
bool buildLevel(const gcTextArt& source, const gcLevelFile* templateLevel, gcLevelFile& level,
                GG_PARSE_ERROR* error, std::vector<std::string>& warnings, const GG_PLAY_AREA& area = {});

// The width (or height) the game lays the grid out with: blocks x block pixels minus the
// offsets between and around blocks.
int gridExtent(int cells, int cellSize, int blockCells, int blockShift);
