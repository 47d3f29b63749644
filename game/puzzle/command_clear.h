// gcCommand_Clear: the player takes marks back by clicking them again in their own mode.
//
// Of the cells given, those that are open, show the mark of the command's mode and wait for
// nothing are closed at once (CellsCleared); the others are left alone. A clearing is one
// undoable step: undone, the cells open again as they were (CellsRestored). Closing a cell
// pays nothing back and takes no mistake back.
#pragma once

#include "game/puzzle/cell_sets.h"
#include "game/puzzle/history.h"

namespace KEZ {
class KCBroadcaster;
}

class gcCommand_Clear : public gcCommand {
public:
    // `events` may be null (nothing is announced then).
    gcCommand_Clear(gcCellList cells, int mode, KEZ::KCBroadcaster* events);

    bool execute() override;
    void undo() override;
    void redo() override;
    bool isFinished() const override { return true; }
    void abandon() override { events_ = nullptr; }

    const gcCellList& cells() const { return cells_; }

private:
    void close();

    gcCellList cells_;
    int mode_;
    KEZ::KCBroadcaster* events_;
};
