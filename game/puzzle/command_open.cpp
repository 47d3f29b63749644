/*
 * Opens the given cells one after another and reports each result. execute skips cells that are
 * already open or waiting, makes this command the owner of each kept cell, and records whether
 * mode_ matches the cell's type. It then queues a tick bot on the cell whose finish hook calls
 * fire, each cell's delay growing by openDelay_. fire opens the cell and calls cellOpened on its
 * owner, which sends an event for that cell and, once every scheduled cell has reported, one
 * summary event. undo and redo change the cells at once, with no delays.
 */
#include "game/puzzle/command_open.h"

#include <memory>

#include "engine/gui/bots/bot_tick.h"
#include "engine/gui/bots/broadcaster.h"
#include "game/puzzle/events.h"

gcCommand_Open::gcCommand_Open(gcCellList cells, int mode, float openDelay, KEZ::KCBroadcaster* events)
    : gcCommand("open"), cells_(std::move(cells)), mode_(mode), openDelay_(openDelay), events_(events) {}

gcCommand_Open::~gcCommand_Open() {
    // A cell that outlives its command must not call back into it.
    for (gcElement* cell : cells_) {
        if (cell->ownerCommand == this) {
            cell->ownerCommand = nullptr;
        }
    }
}

bool gcCommand_Open::execute() {
    // Example: with openDelay_ 0.1 and three cells, the delays are 0, 0.1 and 0.2; a skipped cell
    // takes no slot.
    float delay = 0.0f;
    gcCellList scheduled;
    for (gcElement* cell : cells_) {
        if (cell->opened || !cell->pendingBots.empty()) {
            continue;
        }
        cell->ownerCommand = this;
        // Correctness is fixed when the cell is scheduled, by comparing the mode with the cell's
        // type.
        cell->openedCorrectly = mode_ == cell->type;
        auto bot = std::make_unique<KEZ::KCBot_Tick>(delay, 0.0f);
        bot->finishHook.userData = reinterpret_cast<std::uintptr_t>(cell);
        bot->finishHook.function = &gcCommand_Open::fire;
        cell->pendingBots.push(std::move(bot));
        scheduled.push_back(cell);
        delay += openDelay_;
    }
    cells_ = std::move(scheduled);
    // Only scheduled cells are kept, so finishedCount_ is compared with the cells that will
    // actually fire.
    return !cells_.empty();
}

std::int32_t gcCommand_Open::fire(std::uintptr_t cellWord) {
    // The hook carries the cell, not the command; a destroyed command has cleared ownerCommand, so
    // fire then only opens the cell.
    gcElement& cell = *reinterpret_cast<gcElement*>(cellWord);
    cell.opened = true;
    cell.openAnimationStarted = cell.type == GEElement::Square || cell.type == GEElement::Cross;
    if (cell.ownerCommand != nullptr) {
        cell.ownerCommand->cellOpened(cell, cell.openedCorrectly);
    }
    return 0;
}

void gcCommand_Open::abandon() { events_ = nullptr; }

void gcCommand_Open::cellOpened(gcElement& cell, bool correct) {
    // A reaction below may clear the level (and abandon this command): read nothing from
    // the level afterwards and announce nothing for it.
    if (correct) {
        if (events_ != nullptr) {
            events_->send(GEEvent::CellOpened, &cell);
        }
    } else {
        allCorrect_ = false;
        if (events_ != nullptr) {
            events_->send(GEEvent::CellOpenedWrong, &cell);
        }
    }
    ++finishedCount_;
    // The summary is sent once, when the last scheduled cell reports; one wrong cell makes it
    // OpenFinishedWithErrors.
    if (finishedCount_ == cells_.size() && events_ != nullptr) {
        const gcCellList* cells = &cells_;
        events_->send(allCorrect_ ? GEEvent::OpenFinished : GEEvent::OpenFinishedWithErrors, cells);
    }
}

void gcCommand_Open::undo() {
    for (gcElement* cell : cells_) {
        cell->opened = false;
        cell->openAnimationStarted = false;
        if (cell->ownerCommand == this) {
            cell->ownerCommand = nullptr;
        }
    }
    if (events_ != nullptr) {
        const gcCellList* cells = &cells_;
        events_->send(GEEvent::OpenUndone, cells);
    }
}

void gcCommand_Open::redo() {
    for (gcElement* cell : cells_) {
        cell->opened = true;
        cell->openAnimationStarted = cell->type == GEElement::Square || cell->type == GEElement::Cross;
        cell->ownerCommand = this;
    }
    if (events_ != nullptr) {
        const gcCellList* cells = &cells_;
        // Redo announces CellsRestored, the same event an undone clearing sends, while undo
        // announces OpenUndone.
        events_->send(GEEvent::CellsRestored, cells);
    }
}
