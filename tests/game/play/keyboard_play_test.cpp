// Keyboard play on a small level: the cursor and the highlight, filling and crossing, a Shift
// line selection that becomes one command (errors and undo as with the mouse), the mode key,
// the hint key, and keys that do nothing while play is paused.
#include <gtest/gtest.h>

#include "engine/platform/key_codes.h"
#include "play_fixture.h"

namespace {

using play_fixture::LevelShape;
namespace VK = KEZ::VK;

// Columns 0-3 of the top row and the first cell of the bottom row are picture cells.
const LevelShape kLevel{{"####.", ".....", ".....", ".....", "#...."}};

class KeyboardPlay : public play_fixture::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // A real mode switch, so that the mode key has something to turn, and one hint at the
        // start, so that the hint button shows.
        stage.textures.addFile("check_switch.xml",
                               "<c><CHECKBOX_IOS ID='0' TX_PANEL='button.png' TX_BTN='hint.png'>"
                               "<POSITION>900 300</POSITION></CHECKBOX_IOS></c>");
        KCPropertyMap files = play_fixture::componentFiles();
        files.setString("check_mode", "check_switch.xml");
        gameplay = std::make_unique<gcGameplay>(host);
        gameplay->loadComponents(files);
        host.items["hint_start"] = 1;
        ASSERT_TRUE(start(kLevel));
    }
    bool key(std::int32_t code, bool shift = false, bool control = false) {
        return gameplay->keyboard().keyDown(code, shift, control);
    }
    void keys(std::initializer_list<std::int32_t> codes, bool shift = false) {
        for (std::int32_t code : codes) key(code, shift);
    }
};

TEST_F(KeyboardPlay, ArrowsMoveACursorInsideTheGridAndTheHighlightFollows) {
    EXPECT_FALSE(gameplay->view().keyboardCursorShown());
    EXPECT_TRUE(key(VK::kRight));  // the first arrow shows the cursor where it is
    EXPECT_TRUE(gameplay->view().keyboardCursorShown());
    EXPECT_EQ(gameplay->keyboard().column(), 0);
    struct Case {
        std::int32_t code;
        int repeat, column, row;
    };
    const Case cases[] = {{VK::kRight, 2, 2, 0}, {VK::kDown, 9, 2, 4}, {VK::kRight, 9, 4, 4},
                          {VK::kUp, 1, 4, 3},    {VK::kLeft, 9, 0, 3}, {VK::kUp, 9, 0, 0}};
    for (const Case& c : cases) {
        for (int i = 0; i < c.repeat; ++i) key(c.code);
        EXPECT_EQ(gameplay->keyboard().column(), c.column);
        EXPECT_EQ(gameplay->keyboard().row(), c.row);
        ASSERT_TRUE(gameplay->view().highlightVisible());
        EXPECT_FLOAT_EQ(gameplay->view().highlightCentre().x, cell(c.column, c.row).position.x);
        EXPECT_FLOAT_EQ(gameplay->view().highlightCentre().y, cell(c.column, c.row).position.y);
    }
    EXPECT_FALSE(key('Q')) << "other keys are not level play's";
    EXPECT_FALSE(cell(0, 0).opened) << "moving opens nothing";
}

TEST_F(KeyboardPlay, SpaceAndZFillXCrossesAndAWrongKeyIsAnError) {
    key(VK::kRight);
    key(VK::kSpace);
    key(VK::kRight);
    key('Z');
    keys({VK::kDown});
    key('X');
    settle();
    EXPECT_TRUE(cell(0, 0).opened && cell(0, 0).openedCorrectly);
    EXPECT_TRUE(cell(1, 0).opened && cell(1, 0).openedCorrectly);
    EXPECT_TRUE(cell(1, 1).opened && cell(1, 1).openedCorrectly);
    EXPECT_EQ(gameplay->errorsMade, 0);
    keys({VK::kUp, VK::kRight});
    key('X');  // a picture cell crossed
    settle();
    EXPECT_TRUE(cell(2, 0).opened);
    EXPECT_EQ(gameplay->errorsMade, 1);
    key('Z', false, true);  // Ctrl+Z closes it again; the mistake stays counted
    settle();
    EXPECT_FALSE(cell(2, 0).opened);
    EXPECT_EQ(gameplay->errorsMade, 1);
}

TEST_F(KeyboardPlay, AShiftSelectionIsOneOpeningCommittedWhenShiftIsReleased) {
    key(VK::kRight);
    keys({VK::kRight, VK::kRight, VK::kRight, VK::kRight}, true);
    settle();
    EXPECT_FALSE(cell(1, 0).opened) << "nothing opens while Shift is held";
    // The mouse resting over the grid and twitching does not bend the line towards it.
    gameplay->pointerMoved(at(2, 3));
    gameplay->buttonUp(VK::kRight, at(2, 3));
    EXPECT_EQ(gameplay->process().cells(GECellSet::Selected).size(), 5u);
    EXPECT_TRUE(gameplay->keyboard().keyUp(VK::kShift));
    settle();
    for (int column = 0; column < 5; ++column) EXPECT_TRUE(cell(column, 0).opened) << column;
    EXPECT_EQ(gameplay->errorsMade, 1) << "the empty cell filled by the line";
    // One command: one undo closes the whole line (its mistake stays counted).
    key('Z', false, true);
    settle();
    for (int column = 0; column < 5; ++column) EXPECT_FALSE(cell(column, 0).opened) << column;
    EXPECT_EQ(gameplay->errorsMade, 1);
    EXPECT_FALSE(gameplay->keyboard().keyUp(VK::kShift)) << "a release without a selection is not ours";
}

TEST_F(KeyboardPlay, TabSwitchesTheModeHUsesAHintAndPauseStopsTheKeys) {
    ASSERT_TRUE(gameplay->controls().checkMode());
    key(VK::kTab);
    EXPECT_FALSE(gameplay->controls().checkMode());
    // A Shift line now crosses, as a mouse drag would in cross mode.
    keys({VK::kDown, VK::kDown});
    keys({VK::kDown}, true);
    gameplay->keyboard().keyUp(VK::kShift);
    settle();
    EXPECT_TRUE(cell(0, 1).opened && cell(0, 1).openedCorrectly);
    EXPECT_TRUE(cell(0, 2).opened && cell(0, 2).openedCorrectly);
    key(VK::kTab);
    EXPECT_TRUE(gameplay->controls().checkMode());

    ASSERT_EQ(gameplay->hintsAvailable, 1u);
    const std::size_t openBefore = gameplay->process().cells(GECellSet::FilledAndOpened).size();
    key('H');  // the hint button slides away, then the hint flies and opens a picture cell
    settle(3.0f);
    EXPECT_EQ(gameplay->hintsUsed, 1);
    EXPECT_EQ(gameplay->hintsAvailable, 0u);
    EXPECT_EQ(gameplay->process().cells(GECellSet::FilledAndOpened).size(), openBefore + 1);
    key('H');
    settle(3.0f);
    EXPECT_EQ(gameplay->hintsUsed, 1) << "no hint left: the key does nothing";

    gameplay->pause();
    EXPECT_FALSE(key(VK::kSpace));
    gameplay->resume();
    EXPECT_TRUE(key(VK::kSpace));
}

// Space and Z always fill and X always crosses: the switch decides only what the mouse's left
// button and a Shift line do.
TEST_F(KeyboardPlay, KeysKeepTheirModeWhateverTheSwitchShowsAndRedoFollowsUndo) {
    key(VK::kTab);
    ASSERT_FALSE(gameplay->controls().checkMode());
    key(VK::kRight);
    key(VK::kSpace);  // (0, 0) is a picture cell
    key(VK::kDown);
    key('X');  // (0, 1) is empty
    settle();
    EXPECT_TRUE(cell(0, 0).opened && cell(0, 0).openedCorrectly);
    EXPECT_TRUE(cell(0, 1).opened && cell(0, 1).openedCorrectly);
    EXPECT_EQ(gameplay->errorsMade, 0);
    key(VK::kTab);
    key('X');  // the switch back on filling: X still crosses, and clears the cross it finds
    EXPECT_FALSE(cell(0, 1).opened);

    struct Case {
        std::int32_t code;
        bool shift;
        bool open;  // (0, 1) afterwards
    };
    // Ctrl+Z takes the clearing back, Ctrl+Y does it again, Ctrl+Z and Ctrl+Shift+Z the same.
    for (const Case& c : {Case{'Z', false, true}, Case{'Y', false, false}, Case{'Z', false, true}, Case{'Z', true, false}}) {
        EXPECT_TRUE(key(c.code, c.shift, true));
        EXPECT_EQ(cell(0, 1).opened, c.open) << static_cast<char>(c.code) << (c.shift ? " with Shift" : "");
    }
    EXPECT_TRUE(cell(0, 0).opened) << "the step before stays";
}

TEST_F(KeyboardPlay, MouseAndKeysMix) {
    click(1, 0, 0);
    key(VK::kRight);
    key(VK::kRight);
    key(VK::kSpace);
    drag(1, 2, 0, 3, 0);
    keys({VK::kLeft, VK::kDown, VK::kDown, VK::kDown, VK::kDown, VK::kSpace});
    settle();
    for (int column = 0; column < 4; ++column) EXPECT_TRUE(cell(column, 0).opened) << column;
    EXPECT_TRUE(cell(0, 4).opened);
    EXPECT_TRUE(gameplay->ended) << "the picture is complete, whichever hand did it";
}

}  // namespace
