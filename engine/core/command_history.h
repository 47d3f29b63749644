// KICommandBase and KCCommandHistory: undoable commands and the list of those executed.
//
// A command may take time to finish (a game command can schedule work over several frames);
// undo only takes back the newest command that has finished.
#pragma once

#include <memory>
#include <string>
#include <vector>

class KICommandBase {
public:
    explicit KICommandBase(std::string commandName) : name(std::move(commandName)) {}
    virtual ~KICommandBase() = default;
    KICommandBase(const KICommandBase&) = delete;
    KICommandBase& operator=(const KICommandBase&) = delete;

    std::string name;

    // True when the command did something worth keeping.
    virtual bool execute() = 0;
    virtual void undo() = 0;
    virtual bool isFinished() const = 0;
};

class KCCommandHistory {
public:
    // Executes the command and keeps it when it did something; otherwise deletes it.
    bool executeAndKeep(std::unique_ptr<KICommandBase> command);
    // Undoes and deletes the newest finished command; false when there is none.
    bool undo();
    void clear() { commands_.clear(); }
    // Hands every command over to the caller (oldest first) and leaves the history empty.
    std::vector<std::unique_ptr<KICommandBase>> takeAll();

    std::size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }
    KICommandBase* at(std::size_t index) const { return commands_[index].get(); }

private:
    std::vector<std::unique_ptr<KICommandBase>> commands_;  // oldest first
};
