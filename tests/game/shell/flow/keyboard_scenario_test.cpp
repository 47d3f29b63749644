// The first level of the first pack solved from the keyboard alone in the real game on the real
// data root: key events through the engine's own input, lines selected with Shift and the
// arrows, single cells filled with Space.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/paths.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/media/sound_audio.h"
#include "engine/platform/platform.h"
#include "game/play/gameplay.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "game/shell/game.h"
#include "game/shell/start_up.h"
#include "kit/current_directory.h"
#include "kit/frame_steps.h"
#include "kit/sdl_events.h"
#include "kit/temp_root.h"
#include "../game_boot.h"

namespace {

using namespace std::chrono_literals;

// Both accessors look up the context through gConfig() on every call instead of keeping it, so
// they follow whichever run game_boot started in SetUp.
KEZ::KCWindowManager& windows() { return gConfig().context->windowManager; }
gcGameplay& play() { return *gConfig().context->game->gameplay; }

using kit::stepFrames;
using kit::stepUntil;

// Key down and key up each get a frame of their own, so the engine handles the press before the
// release is pushed.
void press(SDL_Keycode key) {
    kit::pushKey(key, true);
    stepFrames(1);
    kit::pushKey(key, false);
    stepFrames(1);
}

// Each test gets a fresh per-user folder and has its working directory restored; the "play" option
// boots straight into level 1 of pack01 instead of the title.
class KeyboardScenario : public ::testing::Test {
protected:
    kit::TempRoot user;
    kit::CurrentDirectoryGuard directory;

    void SetUp() override {
        ASSERT_TRUE(game_boot::start(user.path(), [](KCPropertyMap& options) { options.setString("play", "pack01/1"); }));
    }
    void TearDown() override { game_boot::stop(); }
};

TEST_F(KeyboardScenario, TheFirstLevelIsSolvedWithTheKeyboardOnly) {
    // Phase 1 with gameplay running and no window transition pending is the point from which key
    // events are handled by the level.
    ASSERT_TRUE(stepUntil([] { return gGamePhase == 1 && play().running && windows().pending.empty(); }));
    // A start window before play, if the game shows one, is answered with Enter.
    if (stepUntil([] { return windows().findShown("GP_Start") != nullptr; }, 3s)) {
        // The start window is waited on until it is gone or its busy count is zero, so Enter
        // reaches a window at rest.
        ASSERT_TRUE(stepUntil([] {
            const KEZ::KCWindow* start = windows().findShown("GP_Start");
            return start == nullptr || start->busy == 0;
        }));
        press(SDLK_RETURN);
    }
    // Whether or not a start window appeared within 3 s, play must be unpaused and the start
    // window gone before any cell key is sent.
    ASSERT_TRUE(stepUntil([] { return play().running && !play().paused && windows().findShown("GP_Start") == nullptr; }));

    gcProcess& process = play().process();
    const int columns = process.grid().columns();
    const int rows = process.grid().rows();
    const auto picture = [&](int c, int r) { return process.cellAt(c, r)->isPicture(); };
    press(SDLK_RIGHT);  // shows the cursor on the first cell
    ASSERT_TRUE(play().view().keyboardCursorShown());
    // The test tracks the cursor itself, starting at cell (0, 0) where the first Right key showed
    // it.
    int cursorColumn = 0;
    int cursorRow = 0;
    // Rows are visited top to bottom, so only Down is ever needed, while columns move both ways:
    // after a run ending at column 4 of row 0, a run at column 1 of row 1 takes one Down and three
    // Lefts.
    const auto moveTo = [&](int c, int r) {
        for (; cursorRow < r; ++cursorRow) press(SDLK_DOWN);
        for (; cursorColumn > c; --cursorColumn) press(SDLK_LEFT);
        for (; cursorColumn < c; ++cursorColumn) press(SDLK_RIGHT);
    };
    int lines = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns;) {
            if (!picture(c, r)) {
                ++c;
                continue;
            }
            // end is stretched to the last picture cell of the run beginning at c; picture cells
            // at 2, 3 and 4 give c = 2 and end = 4, and the scan resumes at 5.
            int end = c;
            while (end + 1 < columns && picture(end + 1, r)) ++end;
            moveTo(c, r);
            if (end == c) {
                press(SDLK_SPACE);
            } else {
                // Shift is held with its modifier flag and every Right is sent with KMOD_LSHIFT,
                // so the selection grows from c to end; cursorColumn is advanced with it to stay
                // in step.
                kit::pushKey(SDLK_LSHIFT, true, KMOD_LSHIFT);
                stepFrames(1);
                for (; cursorColumn < end; ++cursorColumn) {
                    kit::pushKey(SDLK_RIGHT, true, KMOD_LSHIFT);
                    stepFrames(1);
                    kit::pushKey(SDLK_RIGHT, false, KMOD_LSHIFT);
                    stepFrames(1);
                }
                kit::pushKey(SDLK_LSHIFT, false);
                stepFrames(1);
                ++lines;
            }
            stepFrames(20);  // the opening runs its course
            c = end + 1;
        }
    }
    EXPECT_GT(lines, 0) << "at least one line went in as a Shift selection";
    ASSERT_TRUE(stepUntil([] { return play().ended; }, 60s)) << "every picture cell is open";
    // Only picture cells were ever opened, so no mistake is counted and the full three stars are
    // expected.
    EXPECT_EQ(play().errorsMade, 0);
    EXPECT_EQ(play().lastStars, 3);
}

}  // namespace
