/*
 * Execution keeps only the given cells that are open, idle and showing the command's mode, then
 * closes them and announces that list; undo reopens those same cells and redo closes them again.
 */
#include "game/puzzle/command_clear.h"

#include "engine/gui/bots/broadcaster.h"
#include "game/puzzle/events.h"

gcCommand_Clear::gcCommand_Clear(gcCellList cells, int mode, KEZ::KCBroadcaster* events)
    : gcCommand("clear"), cells_(std::move(cells)), mode_(mode), events_(events) {}

bool gcCommand_Clear::execute() {
    gcCellList marked;
    for (gcElement* cell : cells_) {
        if (cell->opened && cell->pendingBots.empty() && cell->shownMode() == mode_) marked.push_back(cell);
    }
    cells_ = std::move(marked);
    // When no cell qualifies, nothing is closed and false is returned.
    if (cells_.empty()) return false;
    close();
    return true;
}

void gcCommand_Clear::close() {
    for (gcElement* cell : cells_) {
        cell->opened = false;
        cell->openAnimationStarted = false;
    }
    if (events_ != nullptr) {
        const gcCellList* cells = &cells_;
        // The event carries a pointer to the member list, which stays valid only while this
        // command exists.
        events_->send(GEEvent::CellsCleared, cells);
    }
}

void gcCommand_Clear::undo() {
    for (gcElement* cell : cells_) {
        cell->opened = true;
        // On restore, the animation flag is set again only for squares and crosses.
        cell->openAnimationStarted = cell->type == GEElement::Square || cell->type == GEElement::Cross;
    }
    if (events_ != nullptr) {
        const gcCellList* cells = &cells_;
        events_->send(GEEvent::CellsRestored, cells);
    }
}

void gcCommand_Clear::redo() { close(); }
