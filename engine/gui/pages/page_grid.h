// The arithmetic of paged item grids: how many items a page holds, how many pages a list has,
// where each item sits, and which page a released drag turns to. KCPages and KCSlideEffect
// run on these; they are kept free of drawing and input so the numbers can be checked alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/vector2.h"

namespace KEZ {

// How pages follow each other.
namespace KTurnType {
constexpr std::int32_t kHorizontal = 0;
constexpr std::int32_t kVertical = 1;
constexpr std::int32_t kMomental = 2;
}  // namespace KTurnType

// "SLIDE_HORIZONTAL" 0, "SLIDE_VERTICAL" 1, anything else (also "MOMENTAL") 2.
std::int32_t turnTypeFromName(const char* name);

struct KSPageGrid {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t intervalX = 0;
    std::int32_t intervalY = 0;
    std::int32_t turnType = KTurnType::kHorizontal;
    KS_VECTOR2 turnOffset;  // distance from one page to the next

    std::int32_t itemsPerPage() const { return columns * rows; }
    // ceil(items / itemsPerPage), 0 when a page holds nothing.
    std::int32_t pageCount(std::size_t items) const;
    // [first, last) indices of the items on `page`, clipped to `items`.
    std::pair<std::size_t, std::size_t> pageRange(std::int32_t page, std::size_t items) const;

    struct Layout {
        std::int32_t pageWidth = 0;
        std::int32_t pageHeight = 0;
        std::vector<KS_VECTOR2> positions;  // one per item, relative to the grid's transform
    };
    // Places `items` items of itemWidth x itemHeight row by row; the first page is centred on
    // the grid's origin and page p is shifted by p x turnOffset along the slide axis.
    Layout layout(std::int32_t itemWidth, std::int32_t itemHeight, std::size_t items) const;
};

// Where a slow drag must be released to turn a page: a quarter of the drag area in from
// either side. Returns {zoneLeft, zoneRight}.
std::pair<float, float> dragZones(float left, float right);

// The page a released drag asks for. Only horizontal lists turn by dragging, and only when the
// grid was moved at least 100 pixels: a drag released within half a second is a flick (against
// the drag direction's page), otherwise the pointer must end beyond a release zone. The caller
// still checks the page is valid and snaps back when it is not.
std::int32_t pageAfterDrag(std::int32_t turnType, std::int32_t current, float movedX,
                           double heldSeconds, float pointerX, float zoneLeft, float zoneRight);

}  // namespace KEZ
