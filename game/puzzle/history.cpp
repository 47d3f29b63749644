/*
 * Keeps the done and undone steps as two stacks of commands. A new step clears the redo stack.
 * Undo moves a finished step across and undoes its commands newest first, and redo moves it back
 * and redoes them in order.
 */
#include "game/puzzle/history.h"

#include <algorithm>

bool gcHistoryStep::isFinished() const {
    // A step with no commands counts as finished.
    return std::all_of(commands.begin(), commands.end(), [](const auto& command) { return command->isFinished(); });
}

bool gcHistory::executeAndKeep(std::unique_ptr<gcCommand> command) {
    // A null or failing command is destroyed here, and the redo stack is kept.
    if (!command || !command->execute()) return false;
    undone_.clear();
    steps_.emplace_back();
    steps_.back().commands.push_back(std::move(command));
    return true;
}

bool gcHistory::executeAndJoin(std::unique_ptr<gcCommand> command, const gcCommand* owner) {
    // Only done steps are searched, and joining never clears the redo stack.
    for (gcHistoryStep& step : steps_) {
        for (const auto& held : step.commands) {
            if (held.get() != owner) continue;
            if (!command || !command->execute()) return false;
            step.commands.push_back(std::move(command));
            return true;
        }
    }
    return executeAndKeep(std::move(command));
}

bool gcHistory::undo() {
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        // A newer step that is still running is skipped, so an older finished one may be taken
        // back first.
        if (!it->isFinished()) continue;
        // Out of the list before its undo runs, so that reactions see the history as it will be.
        gcHistoryStep step = std::move(*it);
        // next(it).base() is the forward iterator to the same element.
        steps_.erase(std::next(it).base());
        for (auto command = step.commands.rbegin(); command != step.commands.rend(); ++command) (*command)->undo();
        undone_.push_back(std::move(step));
        return true;
    }
    return false;
}

bool gcHistory::redo() {
    if (undone_.empty()) return false;
    gcHistoryStep step = std::move(undone_.back());
    undone_.pop_back();
    steps_.push_back(std::move(step));
    for (const auto& command : steps_.back().commands) command->redo();
    return true;
}

void gcHistory::clear() {
    steps_.clear();
    undone_.clear();
}

std::vector<std::unique_ptr<gcCommand>> gcHistory::takeAll() {
    std::vector<std::unique_ptr<gcCommand>> taken;
    for (auto* list : {&steps_, &undone_}) {
        for (gcHistoryStep& step : *list) {
            for (auto& command : step.commands) taken.push_back(std::move(command));
        }
        list->clear();
    }
    return taken;
}
