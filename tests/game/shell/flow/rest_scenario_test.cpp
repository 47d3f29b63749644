// A level at rest in the real game on the real data root: once the player stops, only the
// level's clock is drawn, once a second, and the loop blocks between; a pointer move draws
// again. A won level under its finish window is at rest like a menu.
// Time is simulated (the kit's fake clock), so the idle seconds cost nothing.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/time_source.h"
#include "engine/gui/windows/window_manager.h"
#include "game/play/gameplay.h"
#include "game/puzzle/events.h"
#include "game/puzzle/process.h"
#include "game/shell/game.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "game/shell/start_up.h"
#include "kit/current_directory.h"
#include "kit/fake_time.h"
#include "kit/frame_steps.h"
#include "kit/sdl_events.h"
#include "kit/temp_root.h"
#include "../game_boot.h"

namespace {

using namespace std::chrono_literals;
using kit::stepUntil;

KEZ::KCWindowManager& windows() { return gConfig().context->windowManager; }
gcGameplay& play() { return *gConfig().context->game->gameplay; }

class RestScenario : public ::testing::Test {
protected:
    kit::TempRoot user;
    kit::CurrentDirectoryGuard directory;

    void SetUp() override {
        ASSERT_TRUE(game_boot::start(user.path(), [](KCPropertyMap& options) { options.setString("play", "pack08/1"); }));
    }
    void TearDown() override { game_boot::stop(); }
};

TEST_F(RestScenario, ALevelAtRestDrawsOnlyItsClockUntilThePointerMoves) {
    ASSERT_TRUE(stepUntil([] { return gGamePhase == 1 && play().running && windows().pending.empty(); }));
    if (stepUntil([] { return windows().findShown("GP_Start") != nullptr; }, 3s)) {
        ASSERT_TRUE(stepUntil([] {
            const KEZ::KCWindow* start = windows().findShown("GP_Start");
            return start == nullptr || start->busy == 0;
        }));
        kit::pushKey(SDLK_RETURN, true);
        kit::pushKey(SDLK_RETURN, false);
    }
    ASSERT_TRUE(stepUntil([] {
        return play().running && !play().paused && windows().findShown("GP_Start") == nullptr &&
               windows().pending.empty();
    }));

    // From here time is simulated: the level's own animations stop a few seconds after the
    // last input.
    kit::FakeTime time(KEZ::systemMilliseconds());
    kit::idleFor(static_cast<std::uint32_t>(gcGame::kAmbientSeconds * 1000.0f) + 2000);

    // The level's clock alone moves: one frame as each second begins.
    const auto drawn = gcStartUp::frameCounters().drawn;
    const float clockBefore = play().elapsed;
    const int steps = kit::idleFor(5000);
    const auto frames = gcStartUp::frameCounters().drawn - drawn;
    EXPECT_GE(frames, 4u);
    EXPECT_LE(frames, 6u);
    EXPECT_NEAR(play().elapsed - clockBefore, 5.0f, 1.0f);
    // The loop blocks: a step per second of the clock and per check of the music playlist
    // (every 2.5 s), where a loop that polls runs 300 in 5 s.
    EXPECT_LE(steps, 15);

    ASSERT_TRUE(kit::pushMouseMotion(300, 300));
    EXPECT_TRUE(stepUntil([&] { return gcStartUp::frameCounters().drawn > drawn; }, 1s));
    EXPECT_LT(gApplication.nextWaitMs(), 20u);  // what moves after input asks for frames again
}

TEST_F(RestScenario, AWonLevelUnderItsFinishWindowDrawsNothing) {
    ASSERT_TRUE(stepUntil([] { return gGamePhase == 1 && play().running && windows().pending.empty(); }));
    windows().queue.clear();
    windows().hide("GP_Start", true);
    play().resume();
    for (gcElement* cell : play().process().cells(GECellSet::Filled)) {
        if (!cell->opened) play().process().openCell(cell, GEMode::Fill);
    }
    ASSERT_TRUE(stepUntil([] { return play().ended; }));
    // The sweep, the pause, then the finish (or a trophy first) comes and holds still.
    ASSERT_TRUE(stepUntil([] {
        if (!play().bots().empty() || !windows().pending.empty() || windows().busy != 0) return false;
        for (const KEZ::KCWindow* window : windows().shown) {
            if (window->busy != 0 || !window->effectBots.empty()) return false;
        }
        return windows().findShown("GP_Finish") != nullptr || windows().findShown("Trophy_Get") != nullptr;
    }));

    kit::FakeTime time(KEZ::systemMilliseconds());
    kit::idleFor(static_cast<std::uint32_t>(gcGame::kAmbientSeconds * 1000.0f) + 2000);
    const auto drawn = gcStartUp::frameCounters().drawn;
    const int steps = kit::idleFor(5000);
    EXPECT_EQ(gcStartUp::frameCounters().drawn, drawn);
    EXPECT_LE(steps, 10);
}

}  // namespace
