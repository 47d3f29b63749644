/*
 * Parses the level, then checks that it is playable, but only once parsing has succeeded.
 */
#include "game/puzzle/grid.h"

bool readPlayableLevel(std::string_view xml, gcLevelFile& level, GG_PARSE_ERROR* error) {
    return level.parse(xml, error) && level.checkPlayable(error);
}
