#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/property_map.h"
#include "engine/gui/bots/broadcaster.h"
#include "game/puzzle/command_open.h"
#include "game/puzzle/events.h"
#include "game/puzzle/process.h"
#include "kit/frame_clock.h"
#include "puzzle_fixture.h"

namespace {

std::string cellText(const gcElement* cell) {
    return std::to_string(cell->column) + "," + std::to_string(cell->row);
}

// Writes every puzzle event it hears as "number" or "number:column,row[:mode]" or
// "number:[cells]".
class Recorder : public KEZ::gListener {
public:
    std::vector<std::string> log;

    explicit Recorder(KEZ::KCBroadcaster& events) {
        listen(GEEvent::PointerEnteredGrid, this, &Recorder::plain<GEEvent::PointerEnteredGrid>);
        listen(GEEvent::PointerLeftGrid, this, &Recorder::plain<GEEvent::PointerLeftGrid>);
        listen(GEEvent::SelectionBegin, this, &Recorder::cellMode<GEEvent::SelectionBegin>);
        listen(GEEvent::SelectionBegun, this, &Recorder::cellMode<GEEvent::SelectionBegun>);
        listen(GEEvent::SelectionChanging, this, &Recorder::cellMode<GEEvent::SelectionChanging>);
        listen(GEEvent::SelectionChanged, this, &Recorder::cellMode<GEEvent::SelectionChanged>);
        listen(GEEvent::SelectionCancelling, this, &Recorder::plain<GEEvent::SelectionCancelling>);
        listen(GEEvent::SelectionCancelled, this, &Recorder::plain<GEEvent::SelectionCancelled>);
        listen(GEEvent::CellOpened, this, &Recorder::cell<GEEvent::CellOpened>);
        listen(GEEvent::CellOpenedWrong, this, &Recorder::cell<GEEvent::CellOpenedWrong>);
        listen(GEEvent::OpenFinished, this, &Recorder::cells<GEEvent::OpenFinished>);
        listen(GEEvent::OpenFinishedWithErrors, this, &Recorder::cells<GEEvent::OpenFinishedWithErrors>);
        listen(GEEvent::OpenUndone, this, &Recorder::cells<GEEvent::OpenUndone>);
        listen(GEEvent::HintUsed, this, &Recorder::plain<GEEvent::HintUsed>);
        listen(GEEvent::CellsCleared, this, &Recorder::cells<GEEvent::CellsCleared>);
        listen(GEEvent::CellsRestored, this, &Recorder::cells<GEEvent::CellsRestored>);
        events.addListener(this);
    }

    // Only the numbers, in order.
    std::vector<int> numbers() const {
        std::vector<int> out;
        for (const std::string& entry : log) {
            out.push_back(std::stoi(entry.substr(0, entry.find(':'))));
        }
        return out;
    }

private:
    template <int N>
    void plain() {
        log.push_back(std::to_string(N));
    }
    template <int N>
    void cellMode(gcElement* c, int mode) {
        log.push_back(std::to_string(N) + ":" + cellText(c) + ":" + std::to_string(mode));
    }
    template <int N>
    void cell(gcElement* c) {
        log.push_back(std::to_string(N) + ":" + cellText(c));
    }
    template <int N>
    void cells(const gcCellList* list) {
        std::string text = std::to_string(N) + ":[";
        for (const gcElement* c : *list) {
            text += cellText(c) + " ";
        }
        log.push_back(text + "]");
    }
};

// A loaded level wired to a broadcaster, with cells of 10 x 10 pixels from (0, 0).
class Actions : public ::testing::Test {
protected:
    void start(const std::vector<std::string>& rows, float openDelay = 0.0f) {
        settings.setFloat("open_delay", openDelay);
        process.setSettings(&settings);
        process.setEvents(&events);
        ASSERT_TRUE(puzzle_fixture::load(process, rows));
    }

    static GG_POINTER at(int column, int row, std::int8_t left = 0, std::int8_t right = 0) {
        return {column * 10 + 5, row * 10 + 5, left, right};
    }

    std::vector<std::string> selected() const {
        std::vector<std::string> out;
        for (const gcElement* c : process.cells(GECellSet::Selected)) {
            out.push_back(cellText(c));
        }
        return out;
    }

    // A left-button drag from one cell to another, released with `releaseKey`.
    void drag(GG_POINT from, GG_POINT to, int releaseKey = 1) {
        process.buttonDown(1, at(from.column, from.row, 1));
        process.pointerMoved(at(to.column, to.row, 2));
        process.buttonUp(releaseKey, at(to.column, to.row, -1));
    }

    void runFrames(int frames) { clock.run(frames, [&] { process.update(); }); }

    kit::FrameClock clock{0.05f};
    KEZ::KCBroadcaster events;
    gcProcess process;  // after the broadcaster: leaves it before it goes away
    KCPropertyMap settings;
    Recorder recorder{events};
};

const std::vector<std::string> kEight(8, "########");

}  // namespace

TEST_F(Actions, DragsFollowTheLongerSpanAndTiesGoToTheRow) {
    start(kEight);
    struct Case {
        GG_POINT to;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {{5, 4}, {"2,3", "3,3", "4,3", "5,3"}},
        {{3, 6}, {"2,3", "2,4", "2,5", "2,6"}},
        {{5, 6}, {"2,3", "3,3", "4,3", "5,3"}},
        {{0, 3}, {"2,3", "1,3", "0,3"}},
        {{2, 3}, {"2,3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.column) + "," + std::to_string(c.to.row));
        process.buttonDown(1, at(2, 3, 1));
        EXPECT_TRUE(process.selecting());
        process.pointerMoved(at(c.to.column, c.to.row, 2));
        EXPECT_EQ(selected(), c.cells);
        EXPECT_TRUE(process.dropSelection(true));
    }
}

TEST_F(Actions, SelectionEventsAndHover) {
    start(kEight);
    process.pointerMoved(at(1, 1));  // hover: one cell, no selection running
    EXPECT_EQ(selected(), std::vector<std::string>{"1,1"});
    EXPECT_FALSE(process.selecting());
    process.pointerMoved(at(1, 1));  // same cell: nothing changes, no events
    process.buttonDown(1, at(1, 1, 1));
    process.pointerMoved(at(3, 1, 2));
    process.pointerMoved({200, 200, 3, 0});  // off the grid: the selection stays while dragging
    EXPECT_EQ(selected(), (std::vector<std::string>{"1,1", "2,1", "3,1"}));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"9", "14:1,1:100", "15:1,1:100", "12:1,1:100", "13:1,1:100",
                                                      "14:3,1:100", "15:3,1:100", "10"}));
    process.buttonUp(1, {200, 200, -1, 0});
    EXPECT_FALSE(process.selecting());
    EXPECT_TRUE(selected().empty());
    process.pointerMoved({200, 200, 0, 0});
    EXPECT_EQ(process.history().size(), 1u);

    // A release without a press does nothing.
    process.buttonUp(1, at(1, 1, -1));
    EXPECT_EQ(process.history().size(), 1u);
}

TEST_F(Actions, FiveCellsWithOneWrongOpenInTurnAndFinishWithErrors) {
    start({"##.##", "#...."}, 0.1f);
    drag({0, 0}, {4, 0});
    ASSERT_EQ(process.history().size(), 1u);
    recorder.log.clear();

    runFrames(2);  // the first opening fires at once
    EXPECT_EQ(recorder.log, std::vector<std::string>{"18:0,0"});
    EXPECT_FALSE(process.cellAt(1, 0)->opened);
    runFrames(20);
    EXPECT_EQ(recorder.log,
              (std::vector<std::string>{"18:0,0", "18:1,0", "19:2,0", "18:3,0", "18:4,0", "21:[0,0 1,0 2,0 3,0 4,0 ]"}));
    for (int x = 0; x < 5; ++x) {
        EXPECT_TRUE(process.cellAt(x, 0)->opened);
        EXPECT_TRUE(process.cellAt(x, 0)->pendingBots.empty());
    }
    EXPECT_FALSE(process.cellAt(2, 0)->openedCorrectly);
    EXPECT_TRUE(process.cellAt(2, 0)->openAnimationStarted);
    // The model heard the openings before anyone else: the row's clues are done.
    EXPECT_TRUE(process.numbers().clues({true, 0})[0].done);
    EXPECT_EQ(process.cells(GECellSet::FilledAndOpened).size(), 4u);
    EXPECT_TRUE(process.history().at(0)->isFinished());
}

TEST_F(Actions, OpenedOrWaitingCellsAreSkippedWithoutErrors) {
    start({"#####"}, 0.1f);
    process.openCell(process.cellAt(2, 0), GEMode::Fill);
    drag({0, 0}, {4, 0});  // (2, 0) is still waiting to open
    runFrames(30);
    recorder.log.clear();
    drag({4, 0}, {0, 0}, 2);  // crossing everything again: all open already
    EXPECT_EQ(process.history().size(), 2u);  // the empty command was dropped

    start({"#####"}, 0.0f);
    process.openCell(process.cellAt(2, 0), GEMode::Fill);
    runFrames(3);
    process.buttonDown(1, at(0, 0, 1));
    process.pointerMoved(at(4, 0, 2));
    EXPECT_EQ(selected(), (std::vector<std::string>{"0,0", "1,0", "2,0", "3,0", "4,0"}));  // the opened cell too
    process.buttonUp(1, at(4, 0, -1));
    recorder.log.clear();
    runFrames(3);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"18:0,0", "18:1,0", "18:3,0", "18:4,0", "20:[0,0 1,0 3,0 4,0 ]"}));
}

TEST_F(Actions, ButtonsChooseTheModeAndTheSecondButtonCancels) {
    start({"#####", "#####"});
    // Released with the right button: crossed, so every picture cell is wrong.
    drag({0, 0}, {2, 0}, 2);
    runFrames(3);
    EXPECT_EQ(recorder.numbers().back(), GEEvent::OpenFinishedWithErrors);
    EXPECT_FALSE(process.cellAt(1, 0)->openedCorrectly);

    // Left pressed, then right while dragging: cancelled, nothing opens.
    recorder.log.clear();
    process.buttonDown(1, at(0, 1, 1));
    process.pointerMoved(at(3, 1, 2));
    process.buttonDown(2, at(3, 1, 3, 1));
    EXPECT_EQ(recorder.numbers(), (std::vector<int>{12, 13, 14, 15, 16, 17}));
    process.buttonUp(2, at(3, 1, 4, -1));
    process.buttonUp(1, at(3, 1, -1, 0));
    runFrames(3);
    EXPECT_EQ(process.history().size(), 1u);
    EXPECT_FALSE(process.cellAt(0, 1)->opened);

    // A keyboard key let go during a right-button drag does not end it in the fill mode.
    process.buttonDown(2, at(0, 1, 0, 1));
    process.pointerMoved(at(2, 1, 0, 2));
    process.buttonUp(39, at(2, 1, 0, 3));
    EXPECT_EQ(process.history().size(), 1u);
    EXPECT_EQ(selected().size(), 3u);
    process.buttonUp(2, at(2, 1, 0, -1));
    runFrames(3);
    EXPECT_EQ(process.history().size(), 2u);
    EXPECT_TRUE(process.cellAt(0, 1)->opened);
    EXPECT_FALSE(process.cellAt(0, 1)->openedCorrectly) << "crossed, as the right button does";
    EXPECT_FALSE(process.cellAt(3, 1)->opened);

    // With check mode off the left button crosses.
    process.checkMode = false;
    EXPECT_EQ(process.modeOfButton(1), GEMode::Cross);
    EXPECT_EQ(process.modeOfButton(2), GEMode::Fill);
    process.buttonDown(1, at(0, 1, 1));
    EXPECT_EQ(process.currentMode(), GEMode::Cross);
    process.checkMode = true;

    // While dragging, the button pressed first keeps its mode; no button: the left's.
    EXPECT_EQ(process.modeWhileMoving(2, 5), GEMode::Cross);  // right pressed first
    EXPECT_EQ(process.modeWhileMoving(5, 2), GEMode::Fill);
    EXPECT_EQ(process.modeWhileMoving(3, 3), GEMode::Cross);
    EXPECT_EQ(process.modeWhileMoving(0, 0), GEMode::Fill);
    EXPECT_EQ(process.modeWhileMoving(0, 3), GEMode::Cross);
    EXPECT_EQ(process.modeWhileMoving(-1, 0), GEMode::Cross);
}

TEST_F(Actions, BlockedCellsRefusePlayerSelectionsButNotScripts) {
    start({"#####"});
    process.cellAt(0, 0)->blocked = true;
    process.buttonDown(1, at(0, 0, 1));
    EXPECT_FALSE(process.selecting());
    EXPECT_TRUE(recorder.log.empty());

    // A drag may run over a blocked cell, but not end on one.
    process.buttonDown(1, at(1, 0, 1));
    process.pointerMoved(at(0, 0, 2));
    EXPECT_EQ(selected(), std::vector<std::string>{"1,0"});
    process.pointerMoved(at(3, 0, 2));
    process.cellAt(1, 0)->blocked = true;
    EXPECT_FALSE(process.commitSelection(GEMode::Fill, false));
    EXPECT_FALSE(process.dropSelection(false));
    EXPECT_TRUE(process.commitSelection(GEMode::Fill, true));
    EXPECT_EQ(process.history().size(), 1u);

    // The level's start unblocks every cell.
    events.post(GEEvent::LevelStarted, false);
    EXPECT_FALSE(process.cellAt(0, 0)->blocked);
    EXPECT_FALSE(process.cellAt(1, 0)->blocked);
}

TEST_F(Actions, UndoTakesBackTheNewestFinishedCommand) {
    start({"#####", "#####"}, 0.5f);
    EXPECT_FALSE(process.undo());
    drag({0, 0}, {1, 0});
    runFrames(20);
    drag({0, 1}, {4, 1});  // five cells half a second apart: still opening below
    runFrames(2);
    ASSERT_EQ(process.history().size(), 2u);
    ASSERT_FALSE(process.history().at(1)->isFinished());
    EXPECT_DOUBLE_EQ(process.completionFraction(), 0.3f);
    recorder.log.clear();

    EXPECT_TRUE(process.undo());
    EXPECT_EQ(recorder.log, std::vector<std::string>{"22:[0,0 1,0 ]"});
    EXPECT_FALSE(process.cellAt(0, 0)->opened);
    EXPECT_TRUE(process.cellAt(0, 0)->openedCorrectly);  // undo leaves it as it was
    ASSERT_EQ(process.history().size(), 1u);
    EXPECT_EQ(process.cells(GECellSet::FilledAndOpened).size(), 1u);
    EXPECT_FALSE(process.numbers().clues({false, 0})[0].done);
    EXPECT_FALSE(process.undo());  // the other command is still opening

    runFrames(60);
    EXPECT_TRUE(process.history().at(0)->isFinished());
    EXPECT_TRUE(process.undo());
    EXPECT_TRUE(process.history().empty());
    EXPECT_FLOAT_EQ(process.completionFraction(), 0.0f);
}

TEST_F(Actions, HintOpensTheCellInFillModeAndQueuesHintUsed) {
    start({"#.", ".#"});
    process.buttonDown(1, at(0, 0, 1));
    process.applyHint(process.cellAt(1, 1));
    EXPECT_FALSE(process.selecting());
    EXPECT_TRUE(selected().empty());
    runFrames(2);
    EXPECT_TRUE(process.cellAt(1, 1)->opened);
    EXPECT_TRUE(process.cellAt(1, 1)->openedCorrectly);
    EXPECT_EQ(recorder.numbers(), (std::vector<int>{12, 13, 18, 20}));
    events.flush();
    EXPECT_EQ(recorder.numbers().back(), GEEvent::HintUsed);
}

TEST_F(Actions, ScriptedCommandsDragBlockAndMarkCells) {
    start({"#####", "#####", "#####"});
    process.processCommand({"fill", "1 0", "4 0", "0.3", "0.1"});
    runFrames(1);
    EXPECT_FALSE(process.selecting());  // still waiting for its start delay
    runFrames(9);
    EXPECT_EQ(recorder.numbers(), (std::vector<int>{12, 13, 14, 15, 14, 15, 14, 15, 18, 18, 18, 18, 20}));
    for (int x = 1; x < 5; ++x) {
        EXPECT_TRUE(process.cellAt(x, 0)->opened) << x;
    }

    process.processCommand({"selection", "0 2", "0 0", "0.2", "0", "cross"});
    runFrames(10);
    EXPECT_TRUE(process.selecting());
    EXPECT_EQ(process.currentMode(), GEMode::Cross);
    EXPECT_EQ(selected(), (std::vector<std::string>{"0,2", "0,1", "0,0"}));
    process.processCommand({"reset_selection"});
    EXPECT_TRUE(selected().empty());

    process.processCommand({"block", "0 1|2 2|x", "true", "flash"});
    EXPECT_TRUE(process.cellAt(0, 1)->blocked);
    EXPECT_TRUE(process.cellAt(2, 2)->blocked);
    EXPECT_TRUE(process.cellAt(0, 0)->blocked);  // "x" reads as (0, 0)
    EXPECT_FALSE(process.cellAt(1, 1)->blocked);
    process.processCommand({"is_block", "false"});
    EXPECT_FALSE(process.cellAt(0, 1)->blocked);
    process.processCommand({"make_bonus", "3 2"});
    EXPECT_TRUE(process.cellAt(3, 2)->bonus);

    process.processCommand({"fill", "0 1", "4 1", "10", "0"});
    runFrames(3);
    process.processCommand({"effect_end"});
    EXPECT_TRUE(process.effectQueue().empty());
    process.processCommand({"no_such_command", "1"});
    process.processCommand({});

    process.processCommand({"undo"});
    EXPECT_FALSE(process.cellAt(1, 0)->opened);
}

TEST_F(Actions, LeavingTheLevelFromInsideAnOpeningIsSafe) {
    start({"###"}, 0.0f);
    struct Leaver : KEZ::gListener {
        gcProcess* process = nullptr;
        void finished(const gcCellList*) { process->clear(); }
    } leaver;
    leaver.process = &process;
    leaver.listen(GEEvent::OpenFinished, &leaver, &Leaver::finished);
    events.addListener(&leaver);
    drag({0, 0}, {2, 0});
    runFrames(3);
    EXPECT_TRUE(process.cells(GECellSet::All).empty());
    EXPECT_TRUE(process.history().empty());
    events.removeListener(&leaver);
}

TEST_F(Actions, EndingEffectsTakesScriptedDragsToTheirEnd) {
    start({"#####", "#####"});
    process.processCommand({"fill", "0 0", "4 0", "10", "0"});  // will be under way
    process.processCommand({"fill", "1 1", "3 1", "1", "5"});   // still waiting for its delay
    runFrames(3);
    ASSERT_TRUE(process.selecting());
    process.processCommand({"effect_end"});
    EXPECT_TRUE(process.effectQueue().empty());
    EXPECT_FALSE(process.selecting());
    EXPECT_TRUE(selected().empty());

    // The player's next release must not commit a leftover scripted selection.
    process.buttonUp(1, at(0, 0, -1));
    runFrames(2);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 5; ++column) {
            const bool expected = row == 0 || (column >= 1 && column <= 3);
            EXPECT_EQ(process.cellAt(column, row)->opened, expected) << column << "," << row;
        }
    }
}

TEST_F(Actions, LeavingTheLevelFromACellReactionIsSafe) {
    for (int event : {GEEvent::CellOpened, GEEvent::CellOpenedWrong}) {
        SCOPED_TRACE(event);
        start({"#.#"}, 0.0f);
        recorder.log.clear();
        struct Leaver : KEZ::gListener {
            gcProcess* process = nullptr;
            void opened(gcElement*) { process->clear(); }
        } leaver;
        leaver.process = &process;
        leaver.listen(event, &leaver, &Leaver::opened);
        events.addListener(&leaver);
        drag({0, 0}, {2, 0});
        runFrames(3);
        events.removeListener(&leaver);
        EXPECT_TRUE(process.cells(GECellSet::All).empty());
        EXPECT_TRUE(process.history().empty());
        // The command went with the level: it reports no finish for cells that are gone.
        for (int number : recorder.numbers()) {
            EXPECT_NE(number, GEEvent::OpenFinished);
            EXPECT_NE(number, GEEvent::OpenFinishedWithErrors);
        }
    }
}

TEST_F(Actions, RedoBringsAnUndoneStepBackWithoutOpeningItAnew) {
    start({"##.##"});
    drag({0, 0}, {2, 0});  // the third cell is filled by mistake
    runFrames(5);
    recorder.log.clear();
    ASSERT_TRUE(process.undo());
    EXPECT_EQ(process.history().redoable(), 1u);
    ASSERT_TRUE(process.redo());
    // Back as it was, announced as restored: no opening, no error, no finish events.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"22:[0,0 1,0 2,0 ]", "41:[0,0 1,0 2,0 ]"}));
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(process.cellAt(x, 0)->opened) << x;
    EXPECT_FALSE(process.cellAt(2, 0)->openedCorrectly);
    EXPECT_TRUE(process.numbers().clues({true, 0})[0].done);
    EXPECT_EQ(process.cells(GECellSet::FilledAndOpened).size(), 2u);
    EXPECT_FALSE(process.redo()) << "nothing more to redo";

    // Undo again, then a new step: what could be redone is gone.
    ASSERT_TRUE(process.undo());
    drag({4, 0}, {4, 0});
    EXPECT_EQ(process.history().redoable(), 0u);
    EXPECT_FALSE(process.redo());
    // A scripted undo is not the player's to redo.
    runFrames(5);
    process.processCommand({"undo"});
    EXPECT_FALSE(process.redo());
}

TEST_F(Actions, ClickingAMarkAgainInItsOwnModeClearsItAsOneUndoableStep) {
    start({"##.##"});
    drag({0, 0}, {3, 0}, 1);  // fills 0..3; (2, 0) is a mistake and shows a cross
    runFrames(5);
    recorder.log.clear();
    // Fill mode on a filled cell: a clearing of the drag's filled cells only.
    drag({1, 0}, {3, 0}, 1);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"12:1,0:100", "13:1,0:100", "14:3,0:100", "15:3,0:100",
                                                      "40:[1,0 3,0 ]"}));
    EXPECT_TRUE(process.cellAt(0, 0)->opened);
    EXPECT_FALSE(process.cellAt(1, 0)->opened);
    EXPECT_TRUE(process.cellAt(2, 0)->opened) << "shows a cross: not cleared in fill mode";
    EXPECT_FALSE(process.numbers().clues({true, 0})[0].done);
    EXPECT_EQ(process.cells(GECellSet::FilledAndOpened).size(), 1u);
    EXPECT_EQ(process.history().size(), 2u);

    // Cross mode on the cross clears it; cross mode on a filled cell does nothing.
    process.buttonDown(2, at(2, 0, 0, 1));
    process.buttonUp(2, at(2, 0, 0, -1));
    EXPECT_FALSE(process.cellAt(2, 0)->opened);
    process.buttonDown(2, at(0, 0, 0, 1));
    process.buttonUp(2, at(0, 0, 0, -1));
    EXPECT_TRUE(process.cellAt(0, 0)->opened);
    EXPECT_EQ(process.history().size(), 3u);

    // Undo brings the marks back as they were; redo clears them again.
    recorder.log.clear();
    ASSERT_TRUE(process.undo());
    ASSERT_TRUE(process.undo());
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"41:[2,0 ]", "41:[1,0 3,0 ]"}));
    EXPECT_TRUE(process.numbers().clues({true, 0})[0].done);
    EXPECT_FALSE(process.cellAt(2, 0)->openedCorrectly);
    ASSERT_TRUE(process.redo());
    EXPECT_FALSE(process.cellAt(1, 0)->opened);

    // Where clearing is off (the tutorial), a press on a mark opens nothing and clears nothing.
    process.clearing = false;
    drag({0, 0}, {0, 0}, 1);
    EXPECT_TRUE(process.cellAt(0, 0)->opened);
}

TEST_F(Actions, FinishedLinesAreCrossedWithinTheStepThatFinishedThem) {
    start({"#.#..", ".....", "#...."});
    drag({0, 0}, {0, 0});
    drag({2, 0}, {2, 0});
    runFrames(5);
    ASSERT_TRUE(process.numbers().clues({true, 0})[1].done);
    const gcCellList& last = dynamic_cast<const gcCommand_Open&>(*process.history().at(1)->commands[0]).cells();
    recorder.log.clear();
    ASSERT_TRUE(process.crossFinishedLines(last));
    runFrames(5);
    // Row 0's rest, and column 2 (clue 1, done), all empty: crossed, never an error.
    for (const auto& [x, y] : {std::pair{1, 0}, {3, 0}, {4, 0}, {2, 1}, {2, 2}}) {
        EXPECT_TRUE(process.cellAt(x, y)->opened && process.cellAt(x, y)->openedCorrectly) << x << "," << y;
    }
    EXPECT_FALSE(process.cellAt(0, 1)->opened) << "column 0 is not done yet";
    EXPECT_EQ(recorder.numbers().back(), GEEvent::OpenFinished);
    EXPECT_EQ(process.history().size(), 2u) << "the crossing joined the step of (2, 0)";
    ASSERT_TRUE(process.undo());
    EXPECT_FALSE(process.cellAt(2, 0)->opened);
    EXPECT_FALSE(process.cellAt(4, 0)->opened);
    EXPECT_FALSE(process.crossFinishedLines(last)) << "nothing is finished any more";
}
