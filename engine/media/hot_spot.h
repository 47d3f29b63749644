// Hot spots: the nine pivot positions of a rectangle (corners, edge middles, centre), codes
// 0-8 row by row from the upper left. Sprites use them as pivots and fonts as text alignment
// (column = code % 3: left, centre, right; row = code / 3: top, middle, bottom).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/vector2.h"

enum KEHotSpot : std::int32_t {
    HS_UL = 0,
    HS_MU = 1,
    HS_UR = 2,
    HS_ML = 3,
    HS_MID = 4,
    HS_MR = 5,
    HS_DL = 6,
    HS_MD = 7,
    HS_DR = 8,
};

namespace KEZ {

// The code of "HS_UL" ... "HS_DR"; any other text is the centre (HS_MID).
std::int32_t hotSpotFromName(const std::string& name);

// True for the nine codes.
inline bool isHotSpot(std::int32_t mode) { return mode >= HS_UL && mode <= HS_DR; }

// The pivot of `mode` in a w x h rectangle whose upper-left corner is the origin; the centre
// for codes outside the table.
KS_VECTOR2 hotSpotPivot(std::int32_t mode, float w, float h);

}  // namespace KEZ
