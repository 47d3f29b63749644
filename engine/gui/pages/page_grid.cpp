/*
 * Pure arithmetic for paged grids: page counts and ranges by ceiling division of the item count,
 * item positions laid out row by row and page by page, and the page a finished drag turns to. Page
 * sizes are computed in 64 bits and saturated into int, so large values from data files clamp
 * instead of wrapping.
 */
#include "engine/gui/pages/page_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>

namespace KEZ {

namespace {

// Saturates to the int range, so 3e9 becomes 2147483647.
std::int32_t clampToInt(long long value) {
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t turnTypeFromName(const char* name) {
    if (name == nullptr) return KTurnType::kMomental;
    if (std::strcmp(name, "SLIDE_HORIZONTAL") == 0) return KTurnType::kHorizontal;
    if (std::strcmp(name, "SLIDE_VERTICAL") == 0) return KTurnType::kVertical;
    return KTurnType::kMomental;
}

// Ceiling division: 7 items at 3 per page give (7 + 2) / 3 = 3 pages; a zero or negative
// itemsPerPage gives 0.
std::int32_t KSPageGrid::pageCount(std::size_t items) const {
    const std::int32_t perPage = itemsPerPage();
    if (perPage <= 0) return 0;
    return static_cast<std::int32_t>((items + static_cast<std::size_t>(perPage) - 1) /
                                     static_cast<std::size_t>(perPage));
}

std::pair<std::size_t, std::size_t> KSPageGrid::pageRange(std::int32_t page, std::size_t items) const {
    const std::int32_t perPage = itemsPerPage();
    if (perPage <= 0 || page < 0) return {0, 0};
    const std::size_t first = static_cast<std::size_t>(perPage) * static_cast<std::size_t>(page);
    // A page past the end yields the empty range {items, items}, while page 2 of 7 items at 3 per
    // page is {6, 7}.
    if (first >= items) return {items, items};
    const std::size_t last = first + static_cast<std::size_t>(perPage);
    return {first, last < items ? last : items};
}

KSPageGrid::Layout KSPageGrid::layout(std::int32_t w, std::int32_t h, std::size_t items) const {
    Layout out;
    // In 64 bits: item sizes and intervals come from data files and may be anything an int holds.
    const long long width = static_cast<long long>(columns) * w + static_cast<long long>(columns - 1) * intervalX;
    const long long height = static_cast<long long>(rows) * h + static_cast<long long>(rows - 1) * intervalY;
    out.pageWidth = clampToInt(width);
    out.pageHeight = clampToInt(height);
    // x0 is the centre of the first column: 3 columns of 100 with interval 10 make width 320, x0 =
    // -160 + 50 = -110, and the columns sit at -110, 0 and 110.
    float x0 = -0.5f * static_cast<float>(width) + 0.5f * static_cast<float>(w);
    float y0 = -0.5f * static_cast<float>(height) + 0.5f * static_cast<float>(h);
    std::int32_t col = 0;
    std::int32_t row = 0;
    out.positions.reserve(items);
    for (std::size_t i = 0; i < items; ++i) {
        if (col == columns) {
            row += 1;
            col = 0;
        }
        // Filling the last row starts a new page: the origin shifts by turnOffset.y for vertical
        // lists and by turnOffset.x otherwise, momental lists included.
        if (row == rows) {
            row = 0;
            col = 0;
            if (turnType == KTurnType::kVertical) {
                y0 += turnOffset.y;
            } else {
                x0 += turnOffset.x;
            }
        }
        out.positions.push_back({static_cast<float>(static_cast<long long>(intervalX) + w) * static_cast<float>(col) + x0,
                                 static_cast<float>(static_cast<long long>(intervalY) + h) * static_cast<float>(row) + y0});
        col += 1;
    }
    return out;
}

std::pair<float, float> dragZones(float left, float right) {
    // Left 0 and right 400 give c = 100 and zones {100, 300}; fabs keeps c non-negative.
    const float c = 0.25f * std::fabs(right - left);
    return {left + c, right - c};
}

std::int32_t pageAfterDrag(std::int32_t turnType, std::int32_t current, float movedX,
                           double heldSeconds, float pointerX, float zoneLeft, float zoneRight) {
    if (turnType != KTurnType::kHorizontal || std::fabs(movedX) < 100.0f) return current;
    // A flick of -150 pixels held 0.3 s turns forward; a slow drag turns forward only when
    // released left of zoneLeft and back only when released right of zoneRight.
    if (heldSeconds <= 0.5) return movedX < 0.0f ? current + 1 : current - 1;
    if (zoneLeft > pointerX) return current + 1;
    if (pointerX > zoneRight) return current - 1;
    return current;
}

}  // namespace KEZ
