// GG_GRID: the grid settings of the running level, shared by the model, the player's actions,
// the grid view and level play.
#pragma once

#include <string_view>

#include "engine/core/vector2.h"
#include "game/puzzle/nonogram/level_file.h"
#include "game/puzzle/nonogram/parse_error.h"

struct GG_GRID : GG_LEVEL_SETTINGS {
    // Top-left corner of cell (0, 0) on screen; the grid layout sets it.
    KS_VECTOR2 origin;

    int columns() const { return grid.x; }
    int rows() const { return grid.y; }
    int cellCount() const { return grid.x * grid.y; }
};

// Reads a level file for play. On top of the level file's own checks (every settings
// attribute and sprite, a cell per grid position) a level is refused when a block side is 0
// or when its picture has no picture cell, since such a level could never be laid out or won.
bool readPlayableLevel(std::string_view xml, gcLevelFile& level, GG_PARSE_ERROR* error);
