// The named cell sets of the running level. The lists borrow the cells; `gcProcess` owns them.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "game/puzzle/element.h"

namespace GECellSet {
enum Key : int {
    All = 0,              // every cell, row-major
    Filled = 1,           // picture cells in load order
    FilledAndOpened = 2,  // opened picture cells in opening order
    Selected = 3,         // the current selection or hover mark, in selection order
};
}  // namespace GECellSet

using gcCellList = std::vector<gcElement*>;
using gcCellSets = std::map<int, gcCellList>;

// "all", "filled", "filled_and_opened", "selected"; any other word is "all".
int cellSetKey(std::string_view word);
