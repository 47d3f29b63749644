// gcProcess: the running level's puzzle — its cells, cell sets and clues — and what the player
// does to them.
//
// Level play owns one gcProcess for the whole run and refills it for every level. The model
// holds no drawing and no input: the grid view draws what it holds and level play feeds it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/bots/bot_list.h"
#include "engine/gui/bots/listener.h"
#include "game/puzzle/cell_sets.h"
#include "game/puzzle/element.h"
#include "game/puzzle/grid.h"
#include "game/puzzle/history.h"
#include "game/puzzle/numbers.h"

class KCRepository;
class KCPropertyMap;

namespace KEZ {
class KCBroadcaster;
}

struct GG_POINT {
    int column = 0;
    int row = 0;
};

// The pointer and the two mouse buttons' key states as the input layer keeps them: 0 up,
// 1 on the frame of the press and growing while held, -1 on the frame of the release.
struct GG_POINTER {
    int x = 0;
    int y = 0;
    std::int8_t left = 0;
    std::int8_t right = 0;
};

// The gameplay controls see every press, release and move on the grid before the grid does.
class KIGridControls {
public:
    virtual ~KIGridControls() = default;
    virtual void onButtonDown(int key) = 0;
    virtual void onButtonUp(int key) = 0;
    virtual void onPointerMove() = 0;
};

class gcProcess : public KEZ::gListener {
public:
    gcProcess();
    ~gcProcess() override;
    gcProcess(const gcProcess&) = delete;
    gcProcess& operator=(const gcProcess&) = delete;

    // Loads a level for play: grid settings, cells, bonuses, clues. False (with the reason in
    // `error`) when the level cannot be played; the model is then empty.
    bool startLevel(std::string_view xml, GG_PARSE_ERROR* error = nullptr);
    // The same from a repository resource (its "path": mount, one blank, file).
    bool startLevelResource(KCRepository& repository, const std::string& name, GG_PARSE_ERROR* error = nullptr);

    // Builds the cells in row-major order from their types and fills "all" and "filled".
    void loadCells(const std::vector<int>& types, const GG_GRID& grid);
    // Marks `count` picture cells, chosen at random, as bonus cells (all of them when fewer).
    void assignBonuses(unsigned count);
    void buildClues();
    // Places every cell on the grid's plain cell pitch from `grid().origin`.
    void layoutCells();

    // Deletes every cell and clue and empties every set.
    void clear();

    gcElement* cellAt(int column, int row) const;
    gcCellList& cells(int key) { return sets_[key]; }
    const gcCellList& cells(int key) const;

    float completionFraction() const;
    bool solved() const { return completionFraction() >= 1.0f; }
    // A closed, unblocked picture cell picked with the process-wide hint seed; null if none.
    gcElement* chooseHintCell() const;

    void setBlocked(bool flag);
    void setBlocked(const std::vector<GG_POINT>& points, bool flag);

    // Reactions to level and cell events. The clue model runs before the sets change.
    void onLevelStarted();
    void onCellOpened(gcElement& cell);
    void onOpenUndone(const gcCellList& cells);
    void onCellsRestored(const gcCellList& cells);

    // ---- Player actions -------------------------------------------------------------------------

    // The broadcaster that carries the puzzle's events (not owned). The process registers
    // its own reactions with it at once, so they run before those of later listeners.
    void setEvents(KEZ::KCBroadcaster* events);
    KEZ::KCBroadcaster* events() const { return events_; }
    // The gameplay settings; "open_delay" spaces the openings of one command.
    void setSettings(const KCPropertyMap* settings) { settings_ = settings; }
    float openDelay() const;

    // The left button fills and the right one crosses while true; the roles swap when false.
    bool checkMode = true;
    KIGridControls* controls = nullptr;

    bool selecting() const { return selecting_; }
    int currentMode() const { return currentMode_; }

    bool beginSelection(int mode, gcElement* cell, bool force);
    bool extendSelection(int mode, gcElement* cell, bool force);
    bool commitSelection(int mode, bool force);
    bool dropSelection(bool silent);
    // Opens one cell as a command of its own with no delay.
    bool openCell(gcElement* cell, int mode);
    // Opens the hinted cell in fill mode, drops the selection and queues HintUsed.
    void applyHint(gcElement* cell);
    // The player's undo and redo (one step each: an action and the crossings that followed).
    bool undo();
    bool redo();
    // A press on an open cell in the mode of the mark it shows starts a clearing (the drag's
    // cells with that mark close on release) instead of an opening. Level play turns it off
    // where scripted steps expect openings only (the tutorial).
    bool clearing = true;
    // Crosses the closed cells of every row and column through `cells` whose clues are all
    // done: every picture cell of such a line is open, so the rest are empty. The crossing is
    // part of the undo step of the command that opened `cells`. False when nothing was left.
    bool crossFinishedLines(const gcCellList& cells);

    // The straight row or column segment from `from` towards `to` (ties go to the row).
    gcCellList line(const gcElement& from, const gcElement& to) const;
    gcElement* cellUnderPointer(int x, int y) const;
    bool insideGrid(int x, int y) const;
    int modeOfButton(int key) const;
    int modeWhileMoving(std::int8_t left, std::int8_t right) const;

    // Input entry points (virtual key codes: 1 left button, 2 right button).
    void buttonDown(int key, const GG_POINTER& pointer);
    void pointerMoved(const GG_POINTER& pointer);
    void buttonUp(int key, const GG_POINTER& pointer);

    // Advances the cells' queues (in "all" order) and the effect queue by one frame.
    void update();

    // A scripted command, given as its tokens after "gameplay" and "process".
    void processCommand(const std::vector<std::string>& tokens);

    gcHistory& history() { return history_; }
    KEZ::KCBotList& effectQueue() { return effectQueue_; }

    GG_GRID& grid() { return grid_; }
    const GG_GRID& grid() const { return grid_; }
    gcNumbers& numbers() { return numbers_; }
    const gcNumbers& numbers() const { return numbers_; }
    const gcLevelFile& level() const { return level_; }
    // The hash of the running level's file text (empty without a level): saved progress on
    // the level is tied to it.
    const std::string& fileHash() const { return fileHash_; }

private:
    void handleLevelStarted() { onLevelStarted(); }
    void handleCellOpened(gcElement* cell) { onCellOpened(*cell); }
    void handleOpenUndone(const gcCellList* cells) { onOpenUndone(*cells); }
    void handleCellsRestored(const gcCellList* cells) { onCellsRestored(*cells); }
    template <class... Args>
    void announce(std::int32_t event, Args... args);

    GG_GRID grid_;
    gcLevelFile level_;  // the loaded file; the view reads its sprite descriptions
    std::string fileHash_;
    std::vector<std::unique_ptr<gcElement>> owned_;
    gcCellSets sets_;
    gcNumbers numbers_;

    KEZ::KCBroadcaster* events_ = nullptr;
    const KCPropertyMap* settings_ = nullptr;
    bool selecting_ = false;
    int currentMode_ = 100;
    bool pointerInside_ = false;
    gcHistory history_;
    KEZ::KCBotList effectQueue_;
    bool updating_ = false;
    // Cells and commands cleared away while a cell's queue was running (an opening's
    // reaction ended the level); freed when the update ends.
    std::vector<std::unique_ptr<gcElement>> graveyard_;
    std::vector<std::unique_ptr<gcCommand>> commandGraveyard_;
};
