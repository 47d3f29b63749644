/*
 * Converts hot-spot names to codes and codes to pivot points.
 */
#include "engine/media/hot_spot.h"

namespace KEZ {

namespace {

constexpr const char* kNames[] = {"HS_UL", "HS_MU", "HS_UR", "HS_ML", "HS_MID",
                                  "HS_MR", "HS_DL", "HS_MD", "HS_DR"};

}  // namespace

std::int32_t hotSpotFromName(const std::string& name) {
    for (std::int32_t mode = HS_UL; mode <= HS_DR; ++mode) {
        // kNames is indexed by code, so its order must match the enum.
        if (name == kNames[mode]) return mode;
    }
    return HS_MID;
}

KS_VECTOR2 hotSpotPivot(std::int32_t mode, float w, float h) {
    if (!isHotSpot(mode)) mode = HS_MID;
    const float column[] = {0.0f, w / 2.0f, w};
    const float row[] = {0.0f, h / 2.0f, h};
    // For HS_MR (5), column 5 % 3 = 2 gives w and row 5 / 3 = 1 gives h / 2.
    return {column[mode % 3], row[mode / 3]};
}

}  // namespace KEZ
