// The tutorial in the real game on the real data root, played with the mouse through the
// engine's own input: a new player enters the tutorial section, plays its four levels step by step (each with one move the step does not allow, which is
// stopped with a flash), and is handed over to the first level of the first pack.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/paths.h"
#include "engine/core/utf16.h"
#include "engine/gui/widgets/button5.h"
#include "engine/gui/widgets/gui_image.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/media/sound_audio.h"
#include "engine/platform/platform.h"
#include "engine/platform/renderer.h"
#include "game/play/gameplay.h"
#include "game/play/tutorial.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "game/shell/game.h"
#include "game/shell/start_up.h"
#include "game/shell/lists/window_pack_tutorial.h"
#include "kit/frame_steps.h"
#include "kit/current_directory.h"
#include "kit/sdl_events.h"
#include "kit/temp_root.h"
#include "../game_boot.h"

namespace {

using namespace std::chrono_literals;

KEZ::KCWindowManager& windows() { return gConfig().context->windowManager; }
gcGame& game() { return *gConfig().context->game; }
gcGameplay& play() { return *game().gameplay; }
gcTutorial& tutorial() { return *game().tutorial; }

using kit::stepFrames;
using kit::stepUntil;

bool fadeGone() { return windows().findShown("Fade_Transition") == nullptr && windows().pending.empty(); }

bool atRest(const std::string& name) {
    const KEZ::KCWindow* window = windows().findShown(name);
    return window != nullptr && window->busy == 0 && !window->closing() && fadeGone();
}

std::string stepName(int level, int number) {
    static const char* kLevels[] = {"01_first_lines", "02_empty_lines", "03_overlap", "04_hints_and_errors"};
    return std::string("tutorial_basics.") + kLevels[level - 1] + "." + std::to_string(number);
}

// The step is the tutorial's current one and has come to rest over the level.
bool stepAtRest(int level, int number) {
    const KEZ::KCWindow* window = windows().find(stepName(level, number));
    return window != nullptr && tutorial().currentWindow == window && atRest(window->name);
}

void pointerTo(int x, int y) {
    kit::pushMouseMotion(x - 2, y);
    kit::pushMouseMotion(x, y);
    stepFrames(2);
}

void clickAt(float fx, float fy, std::uint8_t button = 1) {
    const auto x = static_cast<int>(fx), y = static_cast<int>(fy);
    pointerTo(x, y);
    kit::pushMouseButton(button, true, x, y);
    stepFrames(2);
    kit::pushMouseButton(button, false, x, y);
    stepFrames(2);
}

void clickObject(const std::string& window, std::int32_t id) {
    KEZ::KCWindow* shown = windows().findShown(window);
    ASSERT_NE(shown, nullptr) << window;
    KEZ::KC_GUI_OBJECT* object = shown->gui->root->findChild(id);
    ASSERT_NE(object, nullptr) << window << " " << id;
    const KCTransform at = object->transform->flattened();
    float x = at.posX, y = at.posY;
    if (dynamic_cast<KEZ::KC_GUI_BUTTON5*>(object) != nullptr) {  // buttons hang from their corner
        x += object->getWidth() * 0.5f;
        y += object->getHeight() * 0.5f;
    }
    clickAt(x, y);
}

void clickItem(KCPagesItem& item) {
    const KCTransform at = item.transform.flattened();
    clickAt(at.posX, at.posY);
}

// The cell's middle on screen (block offsets included).
KS_VECTOR2 cellPoint(int column, int row) {
    const GG_GRID& grid = play().process().grid();
    return cellCentres(grid, play().view().geometry()).at(static_cast<std::size_t>(row * grid.columns() + column));
}

// A press on one cell, the pointer across to another, the release: one selection.
void dragCells(int c0, int r0, int c1, int r1, std::uint8_t button = 1) {
    const KS_VECTOR2 from = cellPoint(c0, r0);
    pointerTo(static_cast<int>(from.x), static_cast<int>(from.y));
    kit::pushMouseButton(button, true, static_cast<int>(from.x), static_cast<int>(from.y));
    stepFrames(2);
    const int dc = (c1 > c0) - (c1 < c0), dr = (r1 > r0) - (r1 < r0);
    for (int c = c0, r = r0; c != c1 || r != r1;) {
        c += dc;
        r += dr;
        const KS_VECTOR2 at = cellPoint(c, r);
        kit::pushMouseMotion(static_cast<int>(at.x), static_cast<int>(at.y));
        stepFrames(2);
    }
    const KS_VECTOR2 to = cellPoint(c1, r1);
    kit::pushMouseButton(button, false, static_cast<int>(to.x), static_cast<int>(to.y));
    stepFrames(2);
}

void clickCell(int column, int row, std::uint8_t button = 1) { dragCells(column, row, column, row, button); }

gcElement& cell(int column, int row) { return *play().process().cellAt(column, row); }

bool errorShown(int level, int number) {
    auto* window = dynamic_cast<gcWindow_TutorialStep*>(windows().find(stepName(level, number)));
    return window != nullptr && window->errorImage != nullptr && window->errorImage->visible != 0;
}

void shot(const std::string& name) {
    game().markDirty();
    stepFrames(2);
    const std::string folder = std::string(TESSALUNE_BINARY_DIR) + "/play_shots/";
    std::filesystem::create_directories(folder);
    if (gRenderer != nullptr) gRenderer->saveScreenshot(folder + name + ".png");
}

// Fills every picture cell still closed, one click each.
void fillTheRest() {
    const GG_GRID& grid = play().process().grid();
    for (int row = 0; row < grid.rows(); ++row) {
        for (int column = 0; column < grid.columns(); ++column) {
            if (cell(column, row).isPicture() && !cell(column, row).opened) clickCell(column, row);
        }
    }
}

// Trophies earned on the way are announced in a modal window: each is taken with its OK.
void acceptTrophies() {
    const auto coming = [] {
        const KEZ::KCWindow* trophy = windows().findShown("Trophy_Get");
        return trophy != nullptr && !trophy->closing();
    };
    while (stepUntil(coming, 3s)) {
        ASSERT_TRUE(stepUntil([] {
            const KEZ::KCWindow* trophy = windows().findShown("Trophy_Get");
            return trophy != nullptr && trophy->busy == 0 && !trophy->closing();
        })) << "a trophy window comes to rest";
        clickObject("Trophy_Get", 1);
        ASSERT_TRUE(stepUntil([] {
            const KEZ::KCWindow* trophy = windows().findShown("Trophy_Get");
            return trophy == nullptr || trophy->closing();
        }));
    }
}

// The level list of the tutorial pack is at rest; its level `number` starts.
void startTutorialLevel(int number) {
    acceptTrophies();
    ASSERT_TRUE(stepUntil([] { return atRest("Levels"); })) << "the tutorial's level list";
    KCPack* pack = gConfig().context->packManager.currentPack;
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(pack->kind(), GEPackKind::Tutorial);
    clickItem(*pack->levelPages().items.at(static_cast<std::size_t>(number - 1)));
    ASSERT_TRUE(stepUntil([number] { return stepAtRest(number, 1); })) << "level " << number << " shows its first step";
}

// The won lesson ends on its own finish window (never the puzzles' one), whose button leads
// back to the lesson list.
void finishLevel(int level, int lastStep) {
    ASSERT_TRUE(stepUntil([] { return play().ended; }, 60s));
    // The finish comes after the win's sweep and pause in game time, which a slow machine
    // stretches (frames are capped at 1/30 s).
    ASSERT_TRUE(stepUntil([level, lastStep] { return windows().findShown(stepName(level, lastStep)) == nullptr; }, 120s));
    acceptTrophies();
    ASSERT_TRUE(stepUntil([] { return atRest("Tutorial_Finish"); }, 120s)) << "lesson " << level << " has its finish";
    EXPECT_EQ(windows().findShown("GP_Finish"), nullptr);
    auto* number = windows().findShown("Tutorial_Finish")->gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(9);
    ASSERT_NE(number, nullptr);
    EXPECT_NE(number->text.find(KEZ::utf8ToUtf16(std::to_string(level))), std::u16string::npos);
    shot("tutorial_finish_" + std::to_string(level));
    clickObject("Tutorial_Finish", 3);
}

class TutorialScenario : public ::testing::Test {
protected:
    kit::TempRoot user;
    kit::CurrentDirectoryGuard directory;

    void SetUp() override {
        ASSERT_TRUE(game_boot::start(user.path()));
        ASSERT_TRUE(stepUntil([] { return gGamePhase == 1 && atRest("Title"); })) << "the title never came to rest";
    }
    void TearDown() override { game_boot::stop(); }
};

TEST_F(TutorialScenario, ANewPlayerPlaysTheTutorialThroughAndGoesOnToTheFirstPack) {
    gcContext& context = *gConfig().context;
    ASSERT_EQ(tutorial().steps.size(), 4u) << "every tutorial level has its steps, pack folder \"_\" or not";

    // The tutorial section, as the sidebar's tutorial button and the help page open it.
    const auto& normal = context.packManager.packs(GEPackKind::Normal);
    ASSERT_FALSE(normal.empty());
    const std::string firstLevel = context.packManager.firstLevel(*normal.front())->name();
    windows().hide("Title", true);
    if (windows().findShown("Title_Top") != nullptr) windows().hide("Title_Top", true);
    game().openTutorial();
    ASSERT_TRUE(stepUntil([] { return atRest("Tutorial"); }));
    shot("tutorial_section");
    auto* section = dynamic_cast<gcWindow_PackTutorial*>(windows().findShown("Tutorial"));
    ASSERT_NE(section, nullptr);
    ASSERT_FALSE(section->pages->items.empty());
    KCPack* card = gcPackPages::packOf(section->pages->items.front().get());
    ASSERT_NE(card, nullptr);
    clickItem(*card);

    // 1: reading a clue, a line from one clue. A press on a cell the step keeps shut flashes.
    startTutorialLevel(1);
    shot("tutorial_1_1");
    clickObject(stepName(1, 1), 2);
    ASSERT_TRUE(stepUntil([] { return stepAtRest(1, 2); }));
    clickCell(0, 2);
    EXPECT_TRUE(errorShown(1, 2));
    EXPECT_FALSE(cell(0, 2).opened);
    shot("tutorial_1_2_flash");
    dragCells(0, 0, 4, 0);
    ASSERT_TRUE(stepUntil([] { return stepAtRest(1, 3); }));
    dragCells(2, 1, 2, 4);
    ASSERT_TRUE(stepUntil([] { return stepAtRest(1, 4); }));
    finishLevel(1, 4);

    // 2: crossing the empty row with the mode switch. Filling it is taken back.
    startTutorialLevel(2);
    clickObject(stepName(2, 1), 2);
    ASSERT_TRUE(stepUntil([] { return stepAtRest(2, 2); }));
    shot("tutorial_2_2");
    clickCell(0, 2);
    stepFrames(3);
    EXPECT_TRUE(errorShown(2, 2));
    EXPECT_FALSE(cell(0, 2).opened) << "the wrong fill is undone";
    EXPECT_EQ(play().errorsMade, 0);
    const KS_VECTOR2 modeSwitch{966.0f, 236.0f};
    clickAt(modeSwitch.x, modeSwitch.y);
    ASSERT_FALSE(play().controls().checkMode()) << "crosses";
    dragCells(0, 2, 4, 2);
    ASSERT_TRUE(stepUntil([] { return stepAtRest(2, 3); }));
    clickAt(modeSwitch.x, modeSwitch.y);
    ASSERT_TRUE(play().controls().checkMode()) << "filling again";
    dragCells(0, 3, 4, 3);
    ASSERT_TRUE(stepUntil([] { return stepAtRest(2, 4); }));
    fillTheRest();
    finishLevel(2, 4);

    // 3: overlap. Crossing a cell the overlap proves filled is taken back.
    startTutorialLevel(3);
    clickObject(stepName(3, 1), 2);
    ASSERT_TRUE(stepUntil([] { return stepAtRest(3, 2); }));
    clickCell(1, 2, 3);  // the right button crosses
    stepFrames(3);
    EXPECT_TRUE(errorShown(3, 2));
    EXPECT_FALSE(cell(1, 2).opened);
    dragCells(1, 1, 1, 3);
    ASSERT_TRUE(stepUntil([] { return stepAtRest(3, 3); }));
    dragCells(3, 1, 3, 3);
    ASSERT_TRUE(stepUntil([] { return stepAtRest(3, 4); }));
    fillTheRest();
    finishLevel(3, 4);

    // 4: the hint (an opening instead is taken back), what an error costs, the hand-over.
    startTutorialLevel(4);
    shot("tutorial_4_1");
    clickCell(1, 1);
    stepFrames(3);
    EXPECT_TRUE(errorShown(4, 1));
    EXPECT_FALSE(cell(1, 1).opened);
    clickAt(962.0f, 360.0f);  // the bulb
    ASSERT_TRUE(stepUntil([] { return stepAtRest(4, 2); }, 60s)) << "the hint advances the step";
    EXPECT_EQ(play().hintsUsed, 1);
    shot("tutorial_4_2");
    clickObject(stepName(4, 2), 2);
    ASSERT_TRUE(stepUntil([] { return stepAtRest(4, 3); }));
    fillTheRest();
    ASSERT_TRUE(stepUntil([] { return stepAtRest(4, 4); }, 120s)) << "the last step comes with the finish";
    acceptTrophies();
    shot("tutorial_4_4");
    clickObject(stepName(4, 4), 2);

    // Handed over: the first level of the first normal pack plays, with no question now.
    ASSERT_TRUE(stepUntil([&] { return fadeGone() && game().levelPlaying() && !tutorial().running(); }, 30s));
    EXPECT_EQ(context.packManager.currentPack, normal.front().get());
    EXPECT_EQ(context.packManager.currentLevel()->name(), firstLevel);
    EXPECT_GT(context.packManager.packs(GEPackKind::Tutorial).front()->starredFraction(), 0.99f);
}

}  // namespace
