// gcCommand_Open: opens a list of cells one after another in one mode, as one undoable step.
//
// Executing schedules each cell's opening on the cell's own bot queue, `openDelay` seconds
// apart; cells already open or already waiting are left out. Each opening that fires reports
// CellOpened or CellOpenedWrong, and the last one OpenFinished or OpenFinishedWithErrors.
// Undone, the cells close (OpenUndone); redone, they open again at once as they were
// (CellsRestored), with nothing announced as a new opening.
#pragma once

#include "game/puzzle/cell_sets.h"
#include "game/puzzle/history.h"

namespace KEZ {
class KCBroadcaster;
}

class gcCommand_Open : public gcCommand {
public:
    // `events` may be null (nothing is announced then).
    gcCommand_Open(gcCellList cells, int mode, float openDelay, KEZ::KCBroadcaster* events);
    ~gcCommand_Open() override;

    bool execute() override;
    void undo() override;
    void redo() override;
    bool isFinished() const override { return finishedCount_ == cells_.size(); }

    const gcCellList& cells() const { return cells_; }
    int mode() const { return mode_; }
    float openDelay() const { return openDelay_; }
    bool allCorrect() const { return allCorrect_; }
    std::size_t finishedCount() const { return finishedCount_; }

    // The scheduled opening of `cell` fired.
    void cellOpened(gcElement& cell, bool correct);
    void abandon() override;

private:
    static std::int32_t fire(std::uintptr_t cellWord);

    gcCellList cells_;
    int mode_;
    float openDelay_;
    KEZ::KCBroadcaster* events_;
    bool allCorrect_ = true;
    std::size_t finishedCount_ = 0;
};
