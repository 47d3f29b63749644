// Endless play and the daily puzzle in the real game on the real data root: the section is
// opened from the sidebar, a made 10 x 10 is played by autoplay and won, "Next" makes another,
// and the daily puzzles of a past day and of today are played from the calendar. The results
// are in players.xml as the game wrote it, and again after a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "engine/core/application.h"
#include "engine/gui/windows/window_manager.h"
#include "game/play/autoplay.h"
#include "game/play/gameplay.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/endless/daily_clock.h"
#include "game/shell/endless/endless.h"
#include "game/shell/endless/window_endless.h"
#include "game/shell/game.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "kit/current_directory.h"
#include "kit/frame_steps.h"
#include "kit/temp_root.h"
#include "kit/window_clicks.h"
#include "../game_boot.h"

namespace {

using namespace std::chrono_literals;
using kit::stepUntil;

gcContext& context() { return *gConfig().context; }
KEZ::KCWindowManager& windows() { return context().windowManager; }
gcGameplay& play() { return *context().game->gameplay; }
gcEndless& endless() { return *context().game->endless; }

long long on(int year, int month, int day) { return dayOfDate(GG_DATE{year, month, day}); }

class EndlessScenario : public ::testing::Test {
protected:
    kit::TempRoot user;
    kit::CurrentDirectoryGuard directory;
    long long today = on(2026, 12, 15);  // a Tuesday: 15 x 15 easy; Monday was 10 x 10 easy
    game_boot::Session session;

    void SetUp() override {
        gcDailyClock::set([this] { return today; });
    }
    void TearDown() override {
        quit();
        gcDailyClock::set({});
    }

    void boot() {
        ASSERT_TRUE(session.start(user.path(), [](KCPropertyMap& options) { options.setBool("windowed", true); }));
        ASSERT_TRUE(stepUntil([] { return gGamePhase == 1 && kit::windowAtRest(windows(), "Title"); }));
    }
    void quit() { session.stop(); }

    std::string playersFile() const {
        std::ifstream in(gConfig().userFolder() + "players.xml", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The level the section started: its start window is passed and autoplay wins it.
    std::set<std::pair<int, int>> playToTheEnd(int side) {
        std::set<std::pair<int, int>> picture;
        EXPECT_TRUE(kit::waitWindowAtRest(windows(), "GP_Start", 120s));
        EXPECT_EQ(context().packManager.currentPack, nullptr) << "a made puzzle belongs to no pack";
        EXPECT_EQ(play().process().grid().columns(), side);
        EXPECT_EQ(play().process().grid().rows(), side);
        kit::clickWindowObject(windows(), "GP_Start", 1);
        EXPECT_TRUE(stepUntil([] { return play().running && !play().paused && !play().inputBlocked; }, 10s));
        for (const gcElement* cell : play().process().cells(GECellSet::Filled)) picture.emplace(cell->column, cell->row);
        gcEnginePointerSink sink;
        gcAutoplay autoplay(play(), sink, 400.0f);
        autoplay.plan();
        EXPECT_TRUE(stepUntil([&] {
            autoplay.update(1.0f / 60.0f);
            return play().ended;
        }, 300s));
        EXPECT_TRUE(play().process().solved());
        // A first win may earn a trophy: its announcement comes before the finish.
        for (int trophies = 0; trophies < 10; ++trophies) {
            EXPECT_TRUE(stepUntil([] { return kit::windowAtRest(windows(), "GP_Finish") || kit::windowAtRest(windows(), "Trophy_Get"); }, 60s));
            if (!kit::windowAtRest(windows(), "Trophy_Get")) break;
            kit::clickWindowObject(windows(), "Trophy_Get", 1);
            stepUntil([] { return windows().findShown("Trophy_Get") == nullptr || kit::windowAtRest(windows(), "Trophy_Get"); }, 10s);
        }
        EXPECT_TRUE(kit::waitWindowAtRest(windows(), "GP_Finish", 60s));
        return picture;
    }
};

TEST_F(EndlessScenario, AMadePuzzleAndTheDailyOnesArePlayedWonAndKept) {
    boot();
    gcGame& game = *context().game;
    gcPlayer* player = game.createPlayer(u"Ines");
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(context().playerManager.setCurrent(player));

    // --- The section, from the sidebar ---------------------------------------------------------
    kit::clickWindowObject(windows(), "Title", 1);
    ASSERT_TRUE(kit::waitWindowAtRest(windows(), "Packs"));
    kit::clickWindowObject(windows(), "Sidebar", 10);
    ASSERT_TRUE(kit::waitWindowAtRest(windows(), "Endless"));
    EXPECT_EQ(windows().findShown("Packs"), nullptr) << "one section at a time";
    // The size steps round: 10 -> 15 -> 10, and the band Easy -> Medium -> Easy.
    kit::clickWindowObject(windows(), "Endless", 3);
    EXPECT_EQ(endless().side, 15);
    kit::clickWindowObject(windows(), "Endless", 2);
    kit::clickWindowObject(windows(), "Endless", 6);
    EXPECT_EQ(endless().band, GEDifficultyBand::Medium);
    kit::clickWindowObject(windows(), "Endless", 5);
    ASSERT_EQ(endless().side, 10);
    ASSERT_EQ(endless().band, GEDifficultyBand::Easy);

    // --- An endless 10 x 10, won; "Next" makes another ----------------------------------------
    kit::clickWindowObject(windows(), "Endless", 11);
    const auto first = playToTheEnd(10);
    const GG_ENDLESS_RESULT won = endless().results().result(10, 10, GEDifficultyBand::Easy);
    EXPECT_EQ(won.solved, 1);
    EXPECT_EQ(won.stars, 3) << "autoplay makes no mistake";
    EXPECT_GT(won.bestTime, 0.0f);
    const std::string saved = playersFile();
    EXPECT_NE(saved.find("<pack name=\"endless\">"), std::string::npos) << saved;
    EXPECT_NE(saved.find("key=\"10x10.easy\" value=\"1 "), std::string::npos) << saved;

    kit::clickWindowObject(windows(), "GP_Finish", 1);
    const auto second = playToTheEnd(10);
    EXPECT_NE(first, second) << "a new puzzle, not the same one again";
    EXPECT_EQ(endless().results().result(10, 10, GEDifficultyBand::Easy).solved, 2);
    EXPECT_NE(playersFile().find("key=\"10x10.easy\" value=\"2 "), std::string::npos);

    // The finish's menu leads back to the section, not to a level list.
    kit::clickWindowObject(windows(), "GP_Finish", 3);
    ASSERT_TRUE(kit::waitWindowAtRest(windows(), "Endless"));
    EXPECT_FALSE(game.levelPlaying());

    // --- Yesterday's daily puzzle, chosen in the calendar: marked, no streak ------------------
    auto* section = dynamic_cast<gcWindow_Endless*>(windows().findShown("Endless"));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->chosenDay(), today);
    // 14 December 2026 is the Monday of the third row.
    kit::clickPoint(gcWindow_Endless::kDayLeft, gcWindow_Endless::kDayTop + 2 * gcWindow_Endless::kDayPitchY);
    ASSERT_EQ(section->chosenDay(), on(2026, 12, 14));
    kit::clickPoint(gcWindow_Endless::kDayLeft + 3 * gcWindow_Endless::kDayPitchX, gcWindow_Endless::kDayTop + 2 * gcWindow_Endless::kDayPitchY);
    EXPECT_EQ(section->chosenDay(), on(2026, 12, 14)) << "Thursday the 17th is not out yet";
    kit::clickWindowObject(windows(), "Endless", 25);
    const auto monday = playToTheEnd(10);
    EXPECT_TRUE(endless().daily().solved(on(2026, 12, 14)));
    EXPECT_EQ(endless().daily().streak(today), 0) << "a past day does not extend the streak";
    EXPECT_EQ(endless().results().result(10, 10, GEDifficultyBand::Easy).solved, 2) << "the daily puzzle is not an endless one";

    // "Next" after a daily puzzle shows the calendar.
    kit::clickWindowObject(windows(), "GP_Finish", 1);
    ASSERT_TRUE(kit::waitWindowAtRest(windows(), "Endless"));

    // --- Today's: the streak begins ------------------------------------------------------------
    section = dynamic_cast<gcWindow_Endless*>(windows().findShown("Endless"));
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(section->chosenDay(), today);
    kit::clickWindowObject(windows(), "Endless", 25);
    playToTheEnd(15);
    EXPECT_EQ(endless().daily().streak(today), 1);
    const std::string daily = playersFile();
    EXPECT_NE(daily.find("key=\"solved\" value=\"20261214 20261215\""), std::string::npos) << daily;
    EXPECT_NE(daily.find("key=\"streak\" value=\"1\""), std::string::npos) << daily;
    EXPECT_NE(daily.find("key=\"streak_day\" value=\"20261215\""), std::string::npos) << daily;
    quit();

    // --- The next day, after a restart: the record is read back; a day later the streak is broken.
    today = on(2026, 12, 16);
    boot();
    EXPECT_EQ(endless().results().result(10, 10, GEDifficultyBand::Easy).solved, 2);
    EXPECT_EQ(endless().daily().streak(today), 1) << "still standing until today is missed";
    EXPECT_EQ(endless().daily().streak(today + 1), 0);
    EXPECT_EQ(endless().daily().solvedDays().size(), 2u);
    quit();

    // The daily puzzle is the same on every run: Monday's picture again for that day.
    today = on(2026, 12, 15);
    boot();
    ASSERT_TRUE(endless().playDaily(on(2026, 12, 14)));
    ASSERT_TRUE(kit::waitWindowAtRest(windows(), "GP_Start", 120s));
    std::set<std::pair<int, int>> again;
    for (const gcElement* cell : play().process().cells(GECellSet::Filled)) again.emplace(cell->column, cell->row);
    EXPECT_EQ(again, monday);
}

}  // namespace
