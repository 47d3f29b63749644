// gcProcess: the running level's puzzle — its cells, cell sets and clues — and what the player
// does to them.
//
// Level play owns one gcProcess for the whole run and refills it for every level. The model
// holds no drawing and no input: the grid view draws what it holds and level play feeds it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/puzzle/cell_sets.h"
#include "game/puzzle/element.h"
#include "game/puzzle/grid.h"
#include "game/puzzle/numbers.h"

class KCRepository;

struct GG_POINT {
    int column = 0;
    int row = 0;
};

class gcProcess {
public:
    gcProcess();
    ~gcProcess();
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

    GG_GRID& grid() { return grid_; }
    const GG_GRID& grid() const { return grid_; }
    gcNumbers& numbers() { return numbers_; }
    const gcNumbers& numbers() const { return numbers_; }
    const gcLevelFile& level() const { return level_; }

private:
    GG_GRID grid_;
    gcLevelFile level_;  // the loaded file; the view reads its sprite descriptions
    std::vector<std::unique_ptr<gcElement>> owned_;
    gcCellSets sets_;
    gcNumbers numbers_;
};
