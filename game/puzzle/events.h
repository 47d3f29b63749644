// Numbered events of the puzzle, delivered through the engine's broadcaster.
//
// Payloads (handler argument types must match exactly):
//   SelectionBegin .. SelectionChanged   (gcElement* cell, int mode)
//   SelectionCancelling, SelectionCancelled, LevelStarted, HintUsed, pointer events: none
//   CellOpened, CellOpenedWrong          (gcElement* cell)
//   OpenFinished .. OpenUndone           (const gcCellList* cells)
//   CellsCleared, CellsRestored          (const gcCellList* cells)
#pragma once

#include <cstdint>

namespace GEEvent {
enum : std::int32_t {
    LevelStarted = 4,
    PointerEnteredGrid = 9,
    PointerLeftGrid = 10,
    SelectionBegin = 12,
    SelectionBegun = 13,
    SelectionChanging = 14,
    SelectionChanged = 15,
    SelectionCancelling = 16,
    SelectionCancelled = 17,
    CellOpened = 18,
    CellOpenedWrong = 19,
    OpenFinished = 20,
    OpenFinishedWithErrors = 21,
    OpenUndone = 22,
    HintUsed = 24,
    // Open cells closed by the player's clearing (or its redo): nothing is paid back.
    CellsCleared = 40,
    // Cells open again through redo (or the undo of a clearing): nothing is paid or counted
    // a second time.
    CellsRestored = 41,
};
}  // namespace GEEvent

// The two player modes, numbered like the cell types they are right for.
namespace GEMode {
enum : int {
    Fill = 100,
    Cross = 101,
};
}  // namespace GEMode
