/*
 * Maps a cell set's word to its GECellSet key; any other word gives All.
 */
#include "game/puzzle/cell_sets.h"

int cellSetKey(std::string_view word) {
    if (word == "filled") {
        return GECellSet::Filled;
    }
    if (word == "filled_and_opened") {
        return GECellSet::FilledAndOpened;
    }
    if (word == "selected") {
        return GECellSet::Selected;
    }
    return GECellSet::All;
}
