/*
 * Exercises gcProcess, the puzzle model: loading a level into row-major cells and the cell sets
 * derived from them, refusing unplayable levels, loading through a KCRepository, bonus placement,
 * completion tracking and hint choice. Every level comes from puzzle_fixture's levelXml, where '#'
 * becomes a Square picture cell and '.' a Cross cell. Cells are opened through its open(), which
 * sets the flag before calling onCellOpened. Each test owns its gcProcess; only hintSeed is
 * global, so the hint test sets it before relying on its value.
 */
#include "game/puzzle/process.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/repository.h"
#include "game/puzzle/hint_seed.h"
#include "kit/temp_root.h"
#include "puzzle_fixture.h"

using puzzle_fixture::levelXml;
using puzzle_fixture::load;
using puzzle_fixture::open;

// Three columns by two rows, indexed row * columns + column, so all[4] is column 1 of row 1, a '.'
// cell. Filled keeps load order: (1, 0), (0, 1), (2, 1). cellAt takes column then row and gives
// null off the grid, even for (3, 0), whose flat index 3 would otherwise land on (0, 1).
TEST(Process, LoadBuildsRowMajorCellsAndThePictureSet) {
    gcProcess process;
    ASSERT_TRUE(load(process, {".#.", "#.#"}));
    const gcCellList& all = process.cells(GECellSet::All);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[4]->column, 1);
    EXPECT_EQ(all[4]->row, 1);
    EXPECT_EQ(all[4]->type, GEElement::Cross);
    const gcCellList& filled = process.cells(GECellSet::Filled);
    ASSERT_EQ(filled.size(), 3u);
    EXPECT_EQ(filled[0], process.cellAt(1, 0));
    EXPECT_EQ(filled[2], process.cellAt(2, 1));
    EXPECT_TRUE(process.cells(GECellSet::FilledAndOpened).empty());
    EXPECT_TRUE(process.cells(GECellSet::Selected).empty());
    EXPECT_EQ(process.cellAt(3, 0), nullptr);
    EXPECT_EQ(process.cellAt(0, 2), nullptr);
    EXPECT_EQ(process.cellAt(-1, 0), nullptr);
    EXPECT_EQ(process.grid().columns(), 3);
    EXPECT_EQ(process.grid().elSize.x, 10);
    EXPECT_EQ(cellSetKey("filled_and_opened"), GECellSet::FilledAndOpened);
    EXPECT_EQ(cellSetKey("cell"), GECellSet::All);
}

TEST(Process, UnplayableLevelsAreRefusedAndLeaveTheModelEmpty) {
    std::string wrongCount = levelXml({"#.", ".#"});
    // The grid attribute is 10 characters long; changing it to 3 x 2 claims six cells while only
    // four types are written.
    wrongCount.replace(wrongCount.find("grid=\"2 2\""), 10, "grid=\"3 2\"");
    std::string missingSprite = levelXml({"#."});
    // "<selection_no" is 13 characters; renaming that element takes away a sprite child the level
    // needs.
    missingSprite.replace(missingSprite.find("<selection_no"), 13, "<other");
    struct Case {
        const char* what;
        std::string xml;
    };
    const Case cases[] = {
        {"cell count differs from columns x rows", wrongCount},
        {"block with a zero side", levelXml({"#."}, 0, "5 0")},
        {"block of zero", levelXml({"#."}, 0, "0 0")},
        {"no picture cell", levelXml({"..", ".."})},
        {"missing sprite child", missingSprite},
        {"not XML", "<tessalune><level>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gcProcess process;
        // A playable level is loaded first, so the checks below show that a refused level also
        // clears the model it replaced.
        ASSERT_TRUE(load(process, {"##"}));
        GG_PARSE_ERROR error;
        EXPECT_FALSE(process.startLevel(c.xml, &error));
        EXPECT_FALSE(error.message.empty());
        EXPECT_TRUE(process.cells(GECellSet::All).empty());
        EXPECT_EQ(process.cellAt(0, 0), nullptr);
    }
}

TEST(Process, LevelResourceComesThroughTheRepository) {
    kit::TempRoot root;
    root.write("pack01/001.xml", levelXml({"#.#"}));
    KCRepository repository(root.path());
    ASSERT_EQ(repository.mount("pack01"), 1);
    gcProcess process;
    // The resource name is the mounted pack and the file inside it, separated by a space; on
    // failure the error message names the missing file.
    ASSERT_TRUE(process.startLevelResource(repository, "pack01 001.xml"));
    EXPECT_EQ(process.cells(GECellSet::Filled).size(), 2u);
    GG_PARSE_ERROR error;
    EXPECT_FALSE(process.startLevelResource(repository, "pack01 002.xml", &error));
    EXPECT_NE(error.message.find("002.xml"), std::string::npos);
}

// The picture has four '#' cells, and bonuses go only to picture cells, one per cell at most. A
// request of 50 therefore marks all four, and 0 marks none.
TEST(Process, BonusesGoToDistinctPictureCellsAndAllOfThemWhenTooMany) {
    for (unsigned count : {0u, 2u, 4u, 50u}) {
        SCOPED_TRACE(count);
        gcProcess process;
        ASSERT_TRUE(load(process, {"#.#.", "..##"}, count));
        unsigned bonus = 0;
        for (gcElement* cell : process.cells(GECellSet::All)) {
            if (cell->bonus) {
                EXPECT_TRUE(cell->isPicture());
                ++bonus;
            }
        }
        EXPECT_EQ(bonus, std::min(count, 4u));
    }
}

TEST(Process, CompletionCountsOpenedPictureCellsWhicheverModeOpenedThem) {
    gcProcess process;
    ASSERT_TRUE(load(process, {"##.", "#.."}));
    EXPECT_FLOAT_EQ(process.completionFraction(), 0.0f);
    open(process, 2, 0);  // an empty cell does not count
    EXPECT_FLOAT_EQ(process.completionFraction(), 0.0f);
    open(process, 1, 0);
    open(process, 0, 1);
    EXPECT_FLOAT_EQ(process.completionFraction(), 2.0f / 3.0f);
    EXPECT_FALSE(process.solved());
    const gcCellList& opened = process.cells(GECellSet::FilledAndOpened);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], process.cellAt(1, 0));  // opening order, not load order
    open(process, 0, 0);
    EXPECT_TRUE(process.solved());

    gcElement* undone = process.cellAt(1, 0);
    undone->opened = false;
    // The caller clears opened first. onOpenUndone then drops (1, 0) from the live FilledAndOpened
    // list, which `opened` still refers to, and ignores (2, 0), an empty cell that was never in
    // it: three entries become two.
    process.onOpenUndone({undone, process.cellAt(2, 0)});
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(process.solved());
}

TEST(Process, HintsPickOnlyClosedUnblockedPictureCellsAndFollowTheSeed) {
    gcProcess process;
    ASSERT_TRUE(load(process, {"####", "#..#"}));
    // All six picture cells are candidates, in Filled order. The seed advances first, and its new
    // value modulo the candidate count picks the cell.
    hintSeed = 0;
    // First step of the sequence: 1013904223 mod 6 = 1.
    EXPECT_EQ(process.chooseHintCell(), process.cells(GECellSet::Filled)[1013904223u % 6u]);
    EXPECT_EQ(hintSeed, 1013904223u);

    process.cellAt(0, 0)->opened = true;
    process.cellAt(1, 0)->blocked = true;
    // (9, 9) lies outside the grid and changes nothing; 200 draws are enough to reach every
    // remaining candidate.
    process.setBlocked({{3, 1}, {9, 9}}, true);
    std::set<gcElement*> picked;
    for (int i = 0; i < 200; ++i) {
        gcElement* cell = process.chooseHintCell();
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->isPicture());
        EXPECT_FALSE(cell->opened);
        EXPECT_FALSE(cell->blocked);
        picked.insert(cell);
    }
    EXPECT_EQ(picked.size(), 3u);  // (2, 0), (3, 0), (0, 1)

    // Every picture cell opened or blocked: no hint, and the seed stays where it was.
    process.cellAt(2, 0)->opened = true;
    process.cellAt(3, 0)->blocked = true;
    process.cellAt(0, 1)->opened = true;
    const std::uint32_t seed = hintSeed;
    EXPECT_EQ(process.chooseHintCell(), nullptr);
    EXPECT_EQ(hintSeed, seed);

    // onLevelStarted clears blocked on every cell, so (1, 0), (3, 0) and (3, 1) become closed
    // unblocked picture cells again and a hint is found.
    process.onLevelStarted();
    for (gcElement* cell : process.cells(GECellSet::All)) {
        EXPECT_FALSE(cell->blocked);
    }
    EXPECT_NE(process.chooseHintCell(), nullptr);
}
