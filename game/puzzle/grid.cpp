#include "game/puzzle/grid.h"

#include <algorithm>

bool readPlayableLevel(std::string_view xml, gcLevelFile& level, GG_PARSE_ERROR* error) {
    if (!level.parse(xml, error)) {
        return false;
    }
    const GG_INT_PAIR block = level.settings.block;
    if (block.x == 0 || block.y == 0) {
        return failParse(error, 0,
                         "settings \"block\" " + std::to_string(block.x) + " " + std::to_string(block.y) +
                             " has a zero side");
    }
    if (std::none_of(level.types.begin(), level.types.end(), [](int type) { return type == GEElement::Square; })) {
        return failParse(error, 0, "the picture has no picture cell (type 100)");
    }
    return true;
}
