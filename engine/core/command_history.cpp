#include "engine/core/command_history.h"

bool KCCommandHistory::executeAndKeep(std::unique_ptr<KICommandBase> command) {
    if (!command || !command->execute()) {
        return false;
    }
    commands_.push_back(std::move(command));
    return true;
}

bool KCCommandHistory::undo() {
    for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
        if ((*it)->isFinished()) {
            // Out of the list before its undo runs, so reactions to the undo see the history
            // as it will be.
            std::unique_ptr<KICommandBase> command = std::move(*it);
            commands_.erase(std::next(it).base());
            command->undo();
            return true;
        }
    }
    return false;
}

std::vector<std::unique_ptr<KICommandBase>> KCCommandHistory::takeAll() {
    std::vector<std::unique_ptr<KICommandBase>> taken = std::move(commands_);
    commands_.clear();
    return taken;
}
