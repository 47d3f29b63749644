// The whole game on the real data root, played through the window system's own events: a new
// profile, the pack list, a level started through its start window, paused with the button and
// with Escape, won by clicking the picture's cells, the finish window, the stars in the level
// list, the music volume in the options, a level lost by errors up to the second chance, and
// the saved profile afterwards, read back by the real binary.
//
// Every wait is for a state of the game (a window at rest, the level running), stepping real
// frames; nothing sleeps and hopes. A key or button is released only after the game has seen
// it go down, so press and release never fall into one frame.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/engine_services.h"
#include "engine/core/paths.h"
#include "engine/core/utf16.h"
#include "engine/gui/widgets/button5.h"
#include "engine/gui/widgets/line_edit.h"
#include "engine/gui/widgets/linebox.h"
#include "engine/gui/widgets/simple_slider.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_editbox.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/media/sound_audio.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "game/play/gameplay.h"
#include "game/puzzle/pack.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "game/shell/game.h"
#include "game/shell/start_up.h"
#include "game/shell/menus/window_title_top.h"
#include "kit/frame_steps.h"
#include "kit/current_directory.h"
#include "kit/sdl_events.h"
#include "kit/temp_root.h"
#include "../game_boot.h"

namespace {

using namespace std::chrono_literals;

const std::string kBinary = std::string(TESSALUNE_BINARY_DIR) + "/tessalune";

gcContext& context() { return *gConfig().context; }
KEZ::KCWindowManager& windows() { return context().windowManager; }
gcGameplay& play() { return *context().game->gameplay; }
gcPlayer& player() { return *context().playerManager.current; }

using kit::stepFrames;
using kit::stepUntil;

// The window is shown and open, and the whole stack is still: no window in its show or hide
// effect (one closing on top would take the click), nothing waiting to join the stack, no
// fade. Only then does a click reach the window.
bool atRest(const std::string& name) {
    const KEZ::KCWindow* window = windows().findShown(name);
    if (window == nullptr || window->isOpen == 0) return false;
    if (windows().busy != 0 || !windows().pending.empty() || windows().findShown("Fade_Transition") != nullptr) return false;
    for (const KEZ::KCWindow* each : windows().shown) {
        if (each->busy != 0) return false;
    }
    return true;
}

bool gone(const std::string& name) { return windows().findShown(name) == nullptr; }

// Waits for the window at rest; the failure names what is on screen.
::testing::AssertionResult waitAtRest(const std::string& name, std::chrono::seconds limit = 30s) {
    if (stepUntil([&] { return atRest(name); }, limit)) return ::testing::AssertionSuccess();
    std::string shown;
    for (const KEZ::KCWindow* window : windows().shown) {
        shown += " " + window->name + "(busy " + std::to_string(window->busy) + ")";
    }
    return ::testing::AssertionFailure() << name << " never came to rest; shown:" << shown;
}

// Moves the pointer and waits until the game has seen it there.
void movePointer(std::int32_t x, std::int32_t y) {
    ASSERT_TRUE(kit::pushMouseMotion(x, y));
    ASSERT_TRUE(stepUntil([&] { return gInput->pointerX == x && gInput->pointerY == y; }, 5s));
    stepFrames(1);
}

// A pointer move reaches the widgets of a window in order and stops at the first one that
// reports anything, a button that loses the hover included: after one jump of the pointer the
// widget under it may not have seen the move yet. So the pointer arrives in two moves, and the
// button is pressed once the game has seen it down and released only after.
void clickAt(float fx, float fy, const KEZ::KC_GUI_BUTTON5* button = nullptr) {
    const auto x = static_cast<std::int32_t>(fx);
    const auto y = static_cast<std::int32_t>(fy);
    movePointer(x - 1, y);
    movePointer(x, y);
    for (int nudge = 0; button != nullptr && button->state != KEZ::KC_GUI_BUTTON5::kHover && nudge < 8; ++nudge) {
        movePointer(x + (nudge % 2 == 0 ? 1 : 0), y);
    }
    if (button != nullptr) {
        ASSERT_EQ(button->state, KEZ::KC_GUI_BUTTON5::kHover) << "the button never lit up";
    }
    ASSERT_TRUE(kit::pushMouseButton(SDL_BUTTON_LEFT, true, x, y));
    ASSERT_TRUE(stepUntil([] { return gInput->isDown(1); }, 5s));
    stepFrames(1);
    ASSERT_TRUE(kit::pushMouseButton(SDL_BUTTON_LEFT, false, x, y));
    ASSERT_TRUE(stepUntil([] { return !gInput->isDown(1); }, 5s));
    stepFrames(1);
}

KEZ::KC_GUI_OBJECT* object(const std::string& window, std::int32_t number) {
    KEZ::KCWindow* shown = windows().findShown(window);
    return shown != nullptr ? shown->gui->root->findChild(number) : nullptr;
}

// Buttons hang from their top-left corner; everything else is placed by its centre.
void clickObject(const std::string& window, std::int32_t number) {
    KEZ::KC_GUI_OBJECT* target = object(window, number);
    ASSERT_NE(target, nullptr) << window << " has no object " << number;
    const KCTransform at = target->transform->flattened();
    float x = at.posX;
    float y = at.posY;
    auto* button = dynamic_cast<KEZ::KC_GUI_BUTTON5*>(target);
    if (button != nullptr) {
        x += target->getWidth() * 0.5f;
        y += target->getHeight() * 0.5f;
    }
    clickAt(x, y, button);
}

void clickItem(KCPagesItem& item) {
    ASSERT_TRUE(item.gui) << "the item has no GUI tree";
    const KCTransform at = item.gui->root->transform->flattened();
    clickAt(at.posX, at.posY);
}

void pressKey(SDL_Keycode symbol, std::uint16_t modifiers = KMOD_NONE) {
    ASSERT_TRUE(kit::pushKey(symbol, true, modifiers));
    stepFrames(2);
    ASSERT_TRUE(kit::pushKey(symbol, false, modifiers));
    stepFrames(2);
}

// Types into the edit box one character at a time, each seen in the box before the next.
void typeName(const std::u16string& expected, const char* text) {
    auto* box = dynamic_cast<KEZ::KCWindow_Editbox*>(windows().findShown("Players_EditBox"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->textBox, nullptr);
    for (std::size_t i = 0; text[i] != '\0'; ++i) {
        const char c = text[i];
        const bool upper = c >= 'A' && c <= 'Z';
        const auto symbol = static_cast<SDL_Keycode>(upper ? c - 'A' + 'a' : c);
        ASSERT_TRUE(kit::pushKey(symbol, true, upper ? KMOD_LSHIFT : KMOD_NONE));
        ASSERT_TRUE(stepUntil([&] { return box->textBox->edit.text.size() == i + 1; }, 5s)) << "character " << i;
        ASSERT_TRUE(kit::pushKey(symbol, false, upper ? KMOD_LSHIFT : KMOD_NONE));
        stepFrames(1);
    }
    EXPECT_EQ(box->textBox->edit.text, expected);
}

// The level's cells of one kind, by their true type.
std::vector<gcElement*> cellsOf(bool picture) {
    std::vector<gcElement*> found;
    for (gcElement* cell : play().process().cells(GECellSet::All)) {
        if (cell->isPicture() == picture) found.push_back(cell);
    }
    return found;
}

void clickCell(const gcElement& cell) { clickAt(cell.position.x, cell.position.y); }

// The level is being played: on screen, not paused, taking presses.
bool levelLive() { return play().running && !play().paused && !play().inputBlocked && !play().ended; }

std::string labelText(const std::string& window, std::int32_t number) {
    auto* label = dynamic_cast<KEZ::KC_GUI_WLABEL*>(object(window, number));
    return label != nullptr ? KEZ::utf16ToUtf8(label->text) : std::string("<no label>");
}

KCPack& firstPack() { return *context().packManager.packs(GEPackKind::Normal).front(); }

// Through the level list to the level's start window and past it.
void startLevelFromList(std::size_t index) {
    KCLevel* level = firstPack().level(index);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitAtRest("Levels"));
    clickItem(*level);
    if (index == 0) {
        // A player who has not tried the tutorial is offered it before the very first level.
        ASSERT_TRUE(waitAtRest("GP_Tutorial_Question"));
        EXPECT_TRUE(play().paused);
        clickObject("GP_Tutorial_Question", 4);  // "No": play the level
    }
    ASSERT_TRUE(waitAtRest("GP_Start"));
    EXPECT_TRUE(play().running);
    EXPECT_TRUE(play().paused) << "the start window holds the level";
    EXPECT_EQ(context().packManager.currentLevel(), level);
    EXPECT_TRUE(gone("Levels"));
    EXPECT_TRUE(gone("Sidebar"));
    clickObject("GP_Start", 1);
    ASSERT_TRUE(stepUntil([] { return gone("GP_Start") && levelLive(); }, 10s));
}

pugi::xml_node savedPlayer(const pugi::xml_document& players, const char* name) {
    for (pugi::xml_node node : players.child("Players").children()) {
        if (std::string(node.attribute("name").value()) == name) return node;
    }
    return {};
}

int savedStars(const pugi::xml_node& player, const std::string& levelPrefix) {
    for (const pugi::xpath_node& found : player.select_nodes(".//level")) {
        const std::string name = found.node().attribute("name").value();
        if (name.rfind(levelPrefix, 0) != 0) continue;
        return found.node().find_child_by_attribute("param", "key", "stars").attribute("value").as_int(-1);
    }
    return -1;
}

class GameScenario : public ::testing::Test {
protected:
    kit::TempRoot user;
    kit::CurrentDirectoryGuard directory;

    void boot() {
        ASSERT_TRUE(game_boot::start(user.path(), [](KCPropertyMap& options) { options.setBool("windowed", true); }));
        ASSERT_TRUE(stepUntil([] { return gGamePhase == 1 && atRest("Title"); })) << "the title never came to rest";
    }

    void quit() { game_boot::stop(); }

    std::string playersFile() const { return user.path() + "/Lumigrove/Tessalune/players.xml"; }

    // A new profile through the greeting's profile line, made the current one, back at the title.
    void createProfile(const std::u16string& name, const char* typed) {
        auto* top = dynamic_cast<gcWindow_TitleTop*>(windows().findShown("Title_Top"));
        ASSERT_NE(top, nullptr);
        float x = 0.0f;
        float y = 0.0f;
        top->textOrigin(x, y);
        y += 0.7f * top->halfHeight + 2.0f;
        ASSERT_TRUE(top->overProfileLine(x, y));
        clickAt(x, y);
        ASSERT_TRUE(waitAtRest("Players"));
        clickObject("Players", 5);
        ASSERT_TRUE(waitAtRest("Players_EditBox"));
        typeName(name, typed);
        clickObject("Players_EditBox", 3);
        ASSERT_TRUE(stepUntil([] { return gone("Players_EditBox"); }, 10s));
        ASSERT_NE(context().playerManager.findPlayer(name), nullptr);
        ASSERT_TRUE(waitAtRest("Players"));
        clickObject("Players", 8);
        ASSERT_TRUE(waitAtRest("Title"));
        ASSERT_EQ(player().name, name);
    }
};

TEST_F(GameScenario, ProfileLevelPauseWinFinishOptionsLossAndTheSavedProfile) {
    boot();

    // --- A new profile through the greeting's profile line ---------------------------------
    createProfile(u"Anna", "Anna");

    // --- Play: the packs, pack01's levels, level 1 through its start window -----------------
    clickObject("Title", 1);
    ASSERT_TRUE(waitAtRest("Packs"));
    EXPECT_TRUE(gone("Title"));
    clickItem(firstPack());
    startLevelFromList(0);
    const int livesAtStart = player().health.lives;

    // --- Pause with the level's button: the clock stops, resume goes on from there ----------
    auto* pause = dynamic_cast<gcControl_ButtonPause*>(play().controls().control(2));
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(pause->button, nullptr);
    stepFrames(10);
    {
        const KCTransform at = pause->button->transform->flattened();
        clickAt(at.posX + pause->button->getWidth() * 0.5f, at.posY + pause->button->getHeight() * 0.5f, pause->button.get());
    }
    ASSERT_TRUE(waitAtRest("GP_Menu"));
    ASSERT_TRUE(play().paused);
    const float pausedAt = play().elapsed;
    stepFrames(30);
    EXPECT_EQ(play().elapsed, pausedAt) << "the clock runs while paused";
    clickObject("GP_Menu", 1);
    ASSERT_TRUE(stepUntil([] { return gone("GP_Menu") && levelLive(); }, 10s));
    ASSERT_TRUE(stepUntil([&] { return play().elapsed > pausedAt + 0.2f; }, 10s));
    EXPECT_LT(play().elapsed, pausedAt + 5.0f);

    // --- Escape through the game's key routing opens the pause menu, and closes it ----------
    pressKey(SDLK_ESCAPE);
    ASSERT_TRUE(waitAtRest("GP_Menu"));
    EXPECT_TRUE(play().paused);
    // Options opened from the pause menu comes above it and takes the input; OK closes it.
    clickObject("GP_Menu", 4);
    ASSERT_TRUE(waitAtRest("Options"));
    EXPECT_EQ(windows().shown.front()->name, "Options");
    EXPECT_EQ(windows().find("Options")->active, 1);
    EXPECT_EQ(windows().find("GP_Menu")->active, 0);
    clickObject("Options", 3);
    ASSERT_TRUE(stepUntil([] { return gone("Options"); }, 10s));
    ASSERT_TRUE(waitAtRest("GP_Menu"));
    pressKey(SDLK_ESCAPE);
    ASSERT_TRUE(stepUntil([] { return gone("GP_Menu") && levelLive(); }, 10s));

    // --- Win: every picture cell clicked, no error ----------------------------------------
    const std::vector<gcElement*> picture = cellsOf(true);
    ASSERT_FALSE(picture.empty());
    for (gcElement* cell : picture) {
        if (cell->opened) continue;
        clickCell(*cell);
        ASSERT_TRUE(stepUntil([&] { return cell->opened || play().ended; }, 5s)) << cell->column << " " << cell->row;
    }
    ASSERT_TRUE(stepUntil([] { return play().ended; }, 10s));
    EXPECT_EQ(play().errorsMade, 0);
    // Trophies the win earned are announced first; the finish window waits behind them.
    for (int announced = 0; !atRest("GP_Finish"); ++announced) {
        ASSERT_LT(announced, 20);
        ASSERT_TRUE(stepUntil([] { return atRest("GP_Finish") || atRest("Trophy_Get"); }, 30s))
            << waitAtRest("GP_Finish", 1s).message();
        if (atRest("Trophy_Get")) clickObject("Trophy_Get", 1);
    }
    EXPECT_EQ(labelText("GP_Finish", 6), "0") << "errors";
    EXPECT_EQ(labelText("GP_Finish", 5), "0") << "hints";
    EXPECT_EQ(labelText("GP_Finish", 7), std::to_string(play().levelMoney));
    EXPECT_EQ(labelText("GP_Finish", 10), std::to_string(player().stat("money")));
    EXPECT_TRUE(object("GP_Finish", 33)->visible) << "the three-star picture";
    EXPECT_FALSE(object("GP_Finish", 31)->visible);
    EXPECT_EQ(labelText("GP_Finish", 13), "Corner lot") << "the solved puzzle's title";
    // The stars pop in one after another; all three are seen in the end.
    EXPECT_TRUE(stepUntil([] { return object("GP_Finish", 23)->visible != 0; }, 10s));
    EXPECT_EQ(player().health.lives, livesAtStart) << "a win costs no life";

    // --- Back to the level list: the level shows its stars, the next one is open ----------
    clickObject("GP_Finish", 3);
    ASSERT_TRUE(waitAtRest("Levels"));
    EXPECT_FALSE(play().running) << "the menu closes the level";
    EXPECT_TRUE(gone("GP_Finish"));
    EXPECT_EQ(firstPack().level(0)->properties.find("stars").asUInt, 3u);
    EXPECT_NE(firstPack().level(1)->properties.find("is_open").asInt, 0);
    // The title is told once the puzzle is solved, not before.
    auto titleOf = [](KCLevel& level) {
        auto* label = level.gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(level.properties.find("gui_title").asInt);
        return label != nullptr ? KEZ::utf16ToUtf8(label->text) : std::string("<no label>");
    };
    EXPECT_EQ(titleOf(*firstPack().level(0)), "Corner lot");
    EXPECT_EQ(titleOf(*firstPack().level(1)), "");

    // --- Options: the music slider dragged to the left -------------------------------------
    clickObject("Sidebar", 4);
    ASSERT_TRUE(waitAtRest("Options"));
    auto* music = dynamic_cast<KEZ::KC_GUI_SIMPLE_SLIDER*>(object("Options", 10));
    ASSERT_NE(music, nullptr);
    const float before = music->value;
    {
        const KCTransform runner = music->runnerPlace.flattened();
        const auto rx = static_cast<std::int32_t>(runner.posX);
        const auto ry = static_cast<std::int32_t>(runner.posY);
        movePointer(rx - 1, ry);
        movePointer(rx, ry);
        ASSERT_TRUE(kit::pushMouseButton(SDL_BUTTON_LEFT, true, rx, ry));
        ASSERT_TRUE(stepUntil([] { return gInput->isDown(1); }, 5s));
        stepFrames(1);
        ASSERT_TRUE(kit::pushMouseMotion(rx - static_cast<std::int32_t>(music->travel * 0.5f), ry));
        ASSERT_TRUE(stepUntil([&] { return music->value < before - 0.1f; }, 5s)) << "the runner did not follow";
        ASSERT_TRUE(kit::pushMouseButton(SDL_BUTTON_LEFT, false, rx, ry));
        stepFrames(2);
    }
    const float chosenMusic = music->value;
    EXPECT_FLOAT_EQ(player().musicVolume, chosenMusic);
    clickObject("Options", 3);
    ASSERT_TRUE(stepUntil([] { return gone("Options"); }, 10s));

    // --- A loss by errors: the second chance, bought with money, then refused --------------
    startLevelFromList(1);
    const int lives = player().health.lives;
    const int allowed = play().allowedErrors;
    ASSERT_GT(allowed, 0);
    const std::vector<gcElement*> empty = cellsOf(false);
    ASSERT_GE(empty.size(), static_cast<std::size_t>(allowed));
    auto makeErrors = [&](std::size_t from) {
        for (std::size_t i = from; !play().ended && i < empty.size(); ++i) {
            clickCell(*empty[i]);
            ASSERT_TRUE(stepUntil([&] { return empty[i]->opened || play().ended; }, 5s));
        }
    };
    makeErrors(0);
    ASSERT_TRUE(play().ended);
    ASSERT_TRUE(waitAtRest("Confirm_SecondChance"));
    EXPECT_TRUE(play().paused);
    EXPECT_EQ(player().health.lives, lives - 1) << "a lost level costs a life";

    // Not enough money: the player is told so and offered the shop; Cancel brings the
    // question back.
    player().statistics.setInt("money", 0);
    clickObject("Confirm_SecondChance", 4);
    ASSERT_TRUE(waitAtRest("Confirm_SecondChanceBuy"));
    EXPECT_NE(labelText("Confirm_SecondChanceBuy", 2).find("200"), std::string::npos) << "the price is named";
    clickObject("Confirm_SecondChanceBuy", 3);
    ASSERT_TRUE(waitAtRest("Confirm_SecondChance_NoMoney"));
    EXPECT_NE(labelText("Confirm_SecondChance_NoMoney", 2).find("200"), std::string::npos) << "the price is named";
    clickObject("Confirm_SecondChance_NoMoney", 4);
    ASSERT_TRUE(waitAtRest("Confirm_SecondChance"));
    EXPECT_TRUE(play().ended);

    // With the money: the level goes on with a clean error count and the life back.
    player().statistics.setInt("money", 500);
    clickObject("Confirm_SecondChance", 4);
    ASSERT_TRUE(waitAtRest("Confirm_SecondChanceBuy"));
    clickObject("Confirm_SecondChanceBuy", 3);
    ASSERT_TRUE(stepUntil([] { return gone("Confirm_SecondChanceBuy") && levelLive(); }, 10s));
    EXPECT_EQ(play().errorsMade, 0);
    EXPECT_EQ(player().stat("money"), 300);
    EXPECT_EQ(player().health.lives, lives);

    // Losing again and choosing the menu: the level closes behind the fade.
    makeErrors(static_cast<std::size_t>(allowed));
    ASSERT_TRUE(play().ended);
    ASSERT_TRUE(waitAtRest("Confirm_SecondChance"));
    clickObject("Confirm_SecondChance", 5);
    ASSERT_TRUE(waitAtRest("Levels"));
    EXPECT_FALSE(play().running);
    EXPECT_EQ(player().health.lives, lives - 1);

    // --- Quit: the profile file holds the player, the stars and the volume -----------------
    quit();
    pugi::xml_document players;
    ASSERT_TRUE(players.load_file(playersFile().c_str()));
    EXPECT_STREQ(players.child("Players").attribute("current").value(), "Anna");
    const pugi::xml_node anna = savedPlayer(players, "Anna");
    ASSERT_TRUE(anna);
    EXPECT_EQ(savedStars(anna, "pack01.01"), 3);
    const float savedMusic = anna.attribute("music_volume").as_float(-1.0f);
    EXPECT_NEAR(savedMusic, chosenMusic, 1e-4f);

    // --- The real binary starts with that profile: it plays level 2 as Anna -----------------
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(TESSALUNE_BINARY_DIR) != 0) _exit(126);
        setenv("XDG_DATA_HOME", user.path().c_str(), 1);
        freopen("/dev/null", "w", stderr);
        execl(kBinary.c_str(), "tessalune", "-nosplash", "-play", "pack01/2", "-autoplay", "-quit-after", "1",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    pugi::xml_document again;
    ASSERT_TRUE(again.load_file(playersFile().c_str()));
    EXPECT_STREQ(again.child("Players").attribute("current").value(), "Anna");
    EXPECT_FALSE(savedPlayer(again, "Player")) << "the run found the profile and made none";
    const pugi::xml_node restored = savedPlayer(again, "Anna");
    EXPECT_EQ(savedStars(restored, "pack01.01"), 3) << "the first win survived the restart";
    EXPECT_EQ(savedStars(restored, "pack01.02"), 3) << "the second run won level 2";
    EXPECT_NEAR(restored.attribute("music_volume").as_float(-1.0f), chosenMusic, 1e-4f);
}

// A fresh start: the game's own profile is greeted without a name (the player never named
// it), and "Yes" to the tutorial question before the first level opens the first lesson.
TEST_F(GameScenario, AFreshStartGreetsPlainlyAndYesToTheTutorialOpensTheFirstLesson) {
    boot();
    auto* top = dynamic_cast<gcWindow_TitleTop*>(windows().findShown("Title_Top"));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->greeting, u"Welcome!");
    EXPECT_TRUE(top->playerName.empty());

    clickObject("Title", 1);
    ASSERT_TRUE(waitAtRest("Packs"));
    clickItem(firstPack());
    ASSERT_TRUE(waitAtRest("Levels"));
    clickItem(*firstPack().level(0));
    ASSERT_TRUE(waitAtRest("GP_Tutorial_Question"));
    clickObject("GP_Tutorial_Question", 3);  // "Yes"
    KCPackManager& packs = context().packManager;
    KCPack& tutorial = *packs.packs(GEPackKind::Tutorial).front();
    ASSERT_TRUE(stepUntil([&] { return play().running && packs.currentLevel() == packs.firstLevel(tutorial); }, 30s))
        << "no lesson: current pack " << (packs.currentPack != nullptr ? packs.currentPack->name() : "none");
    EXPECT_TRUE(gone("Tutorial")) << "the lesson itself, not the tutorial's list";
    quit();
}

// A level left half-way waits for the player: leaving it through the pause menu keeps its cells,
// errors and time in the saved profile; after a restart of the game its start window says so
// and play carries on; "Start over" gives a fresh level; a game closed in the middle of a level
// keeps it too; and a kept state whose level file no longer matches is not played back.
TEST_F(GameScenario, ALevelLeftHalfWayIsCarriedOnAfterARestart) {
    boot();
    createProfile(u"Bea", "Bea");
    const auto toLevelStart = [&] {
        clickObject("Title", 1);
        ASSERT_TRUE(waitAtRest("Packs"));
        clickItem(firstPack());
        ASSERT_TRUE(waitAtRest("Levels"));
        clickItem(*firstPack().level(0));
        ASSERT_TRUE(stepUntil([] { return atRest("GP_Tutorial_Question") || atRest("GP_Start"); }, 30s));
        if (atRest("GP_Tutorial_Question")) clickObject("GP_Tutorial_Question", 4);
        ASSERT_TRUE(waitAtRest("GP_Start"));
    };
    const auto keptEntry = [&] {
        pugi::xml_document players;
        if (!players.load_file(playersFile().c_str())) return std::string("(no file)");
        for (const pugi::xpath_node& found : savedPlayer(players, "Bea").select_nodes(".//level")) {
            if (std::string(found.node().attribute("name").value()).rfind("pack01", 0) != 0) continue;
            return std::string(found.node().find_child_by_attribute("param", "key", "resume").attribute("value").value());
        }
        return std::string("(no level)");
    };

    // --- Two cells opened, one of them wrong, then the level left through the pause menu ----
    toLevelStart();
    EXPECT_FALSE(play().resumed());
    EXPECT_FALSE(object("GP_Start", 6)->visible) << "nothing to start over";
    clickObject("GP_Start", 1);
    ASSERT_TRUE(stepUntil([] { return gone("GP_Start") && levelLive(); }, 10s));
    gcElement* right = cellsOf(true).front();
    gcElement* wrong = cellsOf(false).front();
    for (gcElement* cell : {right, wrong}) {
        clickCell(*cell);
        ASSERT_TRUE(stepUntil([&] { return cell->opened; }, 5s));
    }
    stepFrames(5);
    ASSERT_EQ(play().errorsMade, 1);
    const float elapsed = play().elapsed;
    const std::pair<int, int> rightAt{right->column, right->row};
    const std::pair<int, int> wrongAt{wrong->column, wrong->row};
    pressKey(SDLK_ESCAPE);
    ASSERT_TRUE(waitAtRest("GP_Menu"));
    clickObject("GP_Menu", 3);
    ASSERT_TRUE(waitAtRest("Confirm_Close_Lvl"));
    clickObject("Confirm_Close_Lvl", 3);
    ASSERT_TRUE(waitAtRest("Levels"));
    EXPECT_FALSE(play().running);
    EXPECT_FALSE(keptEntry().empty()) << "saved as the level was left";

    // --- The game again: the start window offers the kept level, play carries on ------------
    quit();
    boot();
    ASSERT_EQ(player().name, u"Bea");
    toLevelStart();
    EXPECT_TRUE(play().resumed());
    EXPECT_TRUE(object("GP_Start", 6)->visible);
    const auto cellAt = [](std::pair<int, int> at) { return play().process().cellAt(at.first, at.second); };
    EXPECT_TRUE(cellAt(rightAt)->opened && cellAt(rightAt)->openedCorrectly);
    EXPECT_TRUE(cellAt(wrongAt)->opened && !cellAt(wrongAt)->openedCorrectly);
    EXPECT_EQ(play().process().cells(GECellSet::FilledAndOpened).size(), 1u);
    EXPECT_EQ(play().errorsMade, 1);
    EXPECT_EQ(play().view().errorPanel().shown, 1);
    EXPECT_NEAR(play().elapsed, elapsed, 0.01f);
    clickObject("GP_Start", 1);
    ASSERT_TRUE(stepUntil([] { return gone("GP_Start") && levelLive(); }, 10s));
    EXPECT_TRUE(cellAt(rightAt)->opened);
    EXPECT_EQ(play().errorsMade, 1) << "the kept cells are not counted twice";

    // --- Closing the game in the middle of the level keeps it as well ----------------------
    quit();
    EXPECT_FALSE(keptEntry().empty());
    boot();
    toLevelStart();
    ASSERT_TRUE(play().resumed());

    // --- "Start over": a fresh level, and nothing kept any more ----------------------------
    clickObject("GP_Start", 6);
    ASSERT_TRUE(stepUntil([] { return gone("GP_Start") && levelLive(); }, 10s));
    EXPECT_FALSE(play().resumed());
    EXPECT_FALSE(cellAt(rightAt)->opened);
    EXPECT_FALSE(cellAt(wrongAt)->opened);
    EXPECT_EQ(play().errorsMade, 0);
    EXPECT_LT(play().elapsed, elapsed);

    // --- A kept state for another version of the level file is not played back -------------
    clickCell(*cellAt(rightAt));
    ASSERT_TRUE(stepUntil([&] { return cellAt(rightAt)->opened; }, 5s));
    quit();
    {
        std::string kept = keptEntry();
        ASSERT_GE(kept.size(), 16u);
        pugi::xml_document players;
        ASSERT_TRUE(players.load_file(playersFile().c_str()));
        for (const pugi::xpath_node& found : players.select_nodes("//param[@key='resume']")) {
            std::string value = found.node().attribute("value").value();
            if (value.size() >= 16) value.replace(0, 16, "0000000000000000");
            found.node().attribute("value").set_value(value.c_str());
        }
        ASSERT_TRUE(players.save_file(playersFile().c_str()));
    }
    boot();
    toLevelStart();
    EXPECT_FALSE(play().resumed());
    EXPECT_FALSE(object("GP_Start", 6)->visible);
    EXPECT_FALSE(cellAt(rightAt)->opened);
    quit();
}

}  // namespace
