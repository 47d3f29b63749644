// The controls beside the grid as level play wires them: what the hint and reset-selection
// buttons ask of the game when the player presses them.
#include "game/play/gameplay_controls.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/input.h"
#include "game/play/gameplay.h"
#include "play_fixture.h"

using play_fixture::PlayTest;

namespace {

const std::vector<std::string> kPlus = {"..#..", "..#..", "#####", "..#..", "..#.."};

// What the controls asked for, in order.
struct Requests : KIControlWindows {
    std::vector<std::string> log;
    bool showWindow(const std::string& name) override {
        log.push_back("show " + name);
        return true;
    }
    bool flashWindow(const std::string& name) override {
        log.push_back("flash " + name);
        return true;
    }
    void playSound(const std::string& name) override { log.push_back("sound " + name); }
};

class ControlsTest : public PlayTest {
protected:
    void pointAt(int x, int y) {
        stage.screen.input().pointerX = x;
        stage.screen.input().pointerY = y;
    }
};

TEST_F(ControlsTest, OnlyALeftPressOnTheHintButtonSoundsTheHintAndUsesIt) {
    host.items["hint_start"] = 1;
    ASSERT_TRUE(start({kPlus}));
    Requests requests;
    gameplay->controls().setWindows(&requests);

    pointAt(900, 100);  // the hint button's centre
    gameplay->controls().buttonDown(3);
    pointAt(700, 300);  // away from it
    gameplay->controls().buttonDown(1);
    EXPECT_TRUE(requests.log.empty());

    pointAt(900, 100);
    gameplay->controls().buttonDown(1);
    EXPECT_EQ(requests.log, std::vector<std::string>{"sound hint"});
    // The button slides away, then the hint is used.
    EXPECT_EQ(gameplay->hintsUsed, 0);
    settle(0.5f);
    EXPECT_EQ(gameplay->hintsUsed, 1);
    // With no hint left a press sounds nothing.
    gameplay->controls().buttonDown(1);
    EXPECT_EQ(requests.log, std::vector<std::string>{"sound hint"});
}

TEST_F(ControlsTest, TheResetButtonFlashesItsFeedbackOnlyWhileNoSelectionHasBegun) {
    ASSERT_TRUE(start({kPlus}));
    const auto flashes = [&] {
        return std::count(host.windows.begin(), host.windows.end(), "flash GP_FeedBack_Reset");
    };
    pointAt(700, 300);
    gameplay->controls().buttonUp(1);
    EXPECT_EQ(flashes(), 0);  // not over the button
    pointAt(900, 200);        // the reset button's centre
    gameplay->controls().buttonUp(1);
    EXPECT_EQ(flashes(), 1);
    EXPECT_EQ(std::count(host.windows.begin(), host.windows.end(), "GP_FeedBack_Reset"), 0);

    // Once a selection has begun the click resets it instead.
    // (The controls read the pointer from the input, the grid from the drag: away from the
    // button, or the drag's own release would land on it.)
    pointAt(700, 300);
    drag(1, 0, 0, 0, 1);
    ASSERT_TRUE(gameplay->controls().resetSelection().active);
    pointAt(900, 200);
    gameplay->controls().pointerMoved();
    gameplay->controls().buttonUp(1);
    EXPECT_EQ(flashes(), 1);
    EXPECT_FALSE(gameplay->controls().resetSelection().active);
}

}  // namespace
