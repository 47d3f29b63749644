// gcHistory: the running level's undo and redo.
//
// One step is one action of the player: an opening or a clearing, together with the automatic
// crossings that followed from it. Undo takes back the newest step whose commands have all
// finished and keeps it for redo; redo does it again; a new step forgets what could be redone.
// Taking back and doing again never replay an action as new: the commands announce that cells
// closed (OpenUndone, CellsCleared) or came back (CellsRestored), so that nothing is paid or
// counted twice.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/command_history.h"

// A command of the level's history: it can be done again after it was taken back.
class gcCommand : public KICommandBase {
public:
    using KICommandBase::KICommandBase;
    // Does again what the last undo took back (it had finished before).
    virtual void redo() = 0;
    // The level this command belongs to is being cleared: it announces nothing more.
    virtual void abandon() = 0;
};

class gcHistoryStep {
public:
    std::vector<std::unique_ptr<gcCommand>> commands;  // in the order they were executed
    bool isFinished() const;
};

class gcHistory {
public:
    // Executes the command as a new step and keeps it when it did something (what could be
    // redone is forgotten then); otherwise deletes it.
    bool executeAndKeep(std::unique_ptr<gcCommand> command);
    // Executes the command as part of the step that holds `owner` (a new step when none does);
    // kept only when it did something.
    bool executeAndJoin(std::unique_ptr<gcCommand> command, const gcCommand* owner);
    // Takes back the newest finished step and keeps it for redo; false when there is none.
    bool undo();
    // Does the last step taken back again; false when there is none.
    bool redo();
    // What could be redone is forgotten (a scripted undo is not the player's to redo).
    void forgetRedo() { undone_.clear(); }
    void clear();
    // Hands every command (done and undone) over to the caller and leaves the history empty.
    std::vector<std::unique_ptr<gcCommand>> takeAll();

    std::size_t size() const { return steps_.size(); }
    bool empty() const { return steps_.empty(); }
    const gcHistoryStep* at(std::size_t index) const { return &steps_[index]; }
    std::size_t redoable() const { return undone_.size(); }

private:
    std::vector<gcHistoryStep> steps_;   // oldest first
    std::vector<gcHistoryStep> undone_;  // the newest undo last
};
