// The play monkey: the real game (sanitizers on in the dev build) driven through SDL's own
// event queue by random but legal input — clicks and drags on cells, on the level's controls
// and on the buttons of whatever window is on top, the play keys, Escape, Ctrl+Z, presses in
// the middle of window fades — with the rules checked after every event:
//   - money never grows but by a win, a trophy bonus or the tutorial's reward;
//   - `errorsMade` never falls within a level (a second chance starts the count afresh);
//   - a win's stars agree with its errors, and a won level stays won;
//   - no window stays in its show or hide effect (nothing is left unable to close);
//   - the sanitizers stay silent (a report ends the test program).
// The seed and the length come from TESSALUNE_MONKEY_SEED and TESSALUNE_MONKEY_SECONDS (1 and
// 30 by default: the short form of the normal test run); `scripts/soak --monkey` runs it long.
// The last line printed gives the figures.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/gui/widgets/button5.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/platform/input.h"
#include "game/play/gameplay.h"
#include "game/puzzle/pack.h"
#include "game/puzzle/pack_manager.h"
#include "game/services/player.h"
#include "game_run.h"
#include "kit/sdl_events.h"
#include "kit/temp_root.h"

namespace {

using game_run::DataRoot;
using game_run::GameRun;

long envNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && value > 0 ? value : fallback;
}

// Buttons the monkey leaves alone: they end the program or start another one.
bool forbidden(const std::string& window, std::int32_t id) {
    return (window == "Title" && id == 3) || (window == "Options" && id == 15) ||
           window == "Confirm_Exit";
}

class Monkey {
public:
    Monkey(GameRun& run, std::uint32_t seed) : run_(run), random_(seed) {}

    // One random event; false when the game stopped running.
    bool act() {
        const int kind = pick(0, 99);
        if (play().running && !play().ended && kind < 45) {
            cellGesture();
        } else if (kind < 55) {
            controlClick();
        } else if (kind < 75) {
            windowButtonClick();
        } else if (kind < 92) {
            key();
        } else {
            anywhereClick();
        }
        ++events;
        // Sometimes the next event comes in the middle of a fade, sometimes after it.
        return frames(pick(0, 3) == 0 ? pick(8, 30) : pick(0, 3));
    }

    // The rules after every event.
    void check() {
        gcPlayer* player = run_.context().playerManager.current;
        if (player == nullptr) {
            lastPlayer_ = nullptr;
            return;
        }
        const gcGameplay& p = play();
        const std::int32_t money = player->stat("money");
        const int earned = earnedTrophies();
        const bool tutorial = p.running && p.inTutorial();
        if (player == lastPlayer_) {
            const bool paid =
                p.levelsWon != lastWins_ || earned != lastEarned_ || tutorial || lastTutorial_;
            EXPECT_TRUE(money <= lastMoney_ || paid)
                << "money grew from " << lastMoney_ << " to " << money
                << " without a win or a reward, event " << events;
            if (p.levelsWon != lastWins_) checkWin(p);
            checkWonLevelsStayWon();
        } else {
            won_.clear();
        }
        // errorsMade within one level: a new start, a restart or a second chance begins afresh.
        const bool sameLevel =
            p.running && p.levelStarts == lastStarts_ && p.levelPath == lastPath_;
        const bool secondChance = lastEnded_ && !p.ended;
        if (sameLevel && !secondChance) {
            EXPECT_GE(p.errorsMade, lastErrors_) << "errorsMade fell, event " << events;
        }
        // A window in its show or hide effect for ten seconds of play is stuck.
        if (run_.windows().busy != 0 || anyWindowBusy()) {
            busyFrames_ += framesSinceCheck_;
        } else {
            busyFrames_ = 0;
        }
        EXPECT_LT(busyFrames_, 600) << "a window never finished its effect, event " << events;
        framesSinceCheck_ = 0;
        if (p.ended && !lastEnded_ && p.levelsWon == lastWins_) ++losses;
        lastPlayer_ = player;
        lastMoney_ = money;
        lastEarned_ = earned;
        lastWins_ = p.levelsWon;
        lastTutorial_ = tutorial;
        lastStarts_ = p.levelStarts;
        lastPath_ = p.levelPath;
        lastErrors_ = p.errorsMade;
        lastEnded_ = p.ended;
    }

    int events = 0;
    int wins = 0;
    int losses = 0;

private:
    gcGameplay& play() { return *run_.game().gameplay; }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    bool frames(int count) {
        for (int i = 0; i < count; ++i) {
            if (!gApplication.running || gApplication.stepFrame() != KCResult::kSuccess)
                return false;
            ++framesSinceCheck_;
            // The exit question is left unanswered: the monkey plays on.
            if (run_.windows().findShown("Confirm_Exit") != nullptr)
                run_.windows().hide("Confirm_Exit", true);
        }
        return gApplication.running;
    }

    void move(int x, int y) {
        kit::pushMouseMotion(x, y);
        frames(1);
    }

    void press(std::uint8_t button, bool down, int x, int y) {
        kit::pushMouseButton(button, down, x, y);
        frames(1);
    }

    void cellGesture() {
        const gcCellList& all = play().process().cells(GECellSet::All);
        if (all.empty()) return;
        const gcElement* from =
            all[static_cast<std::size_t>(pick(0, static_cast<int>(all.size()) - 1))];
        const gcElement* to =
            pick(0, 2) == 0
                ? all[static_cast<std::size_t>(pick(0, static_cast<int>(all.size()) - 1))]
                : from;
        const std::uint8_t button = pick(0, 2) == 0 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
        move(static_cast<int>(from->position.x), static_cast<int>(from->position.y));
        press(button, true, static_cast<int>(from->position.x), static_cast<int>(from->position.y));
        move(static_cast<int>(to->position.x), static_cast<int>(to->position.y));
        press(button, false, static_cast<int>(to->position.x), static_cast<int>(to->position.y));
    }

    // The level's buttons (hint, pause, shop, reset, mode) sit at the right and top edges.
    void controlClick() {
        static const int kSpots[][2] = {{940, 100}, {940, 40},  {940, 200},
                                        {100, 700}, {900, 700}, {60, 60}};
        const auto& spot = kSpots[pick(0, 5)];
        move(spot[0] + pick(-20, 20), spot[1] + pick(-20, 20));
        press(SDL_BUTTON_LEFT, true, spot[0], spot[1]);
        press(SDL_BUTTON_LEFT, false, spot[0], spot[1]);
    }

    void windowButtonClick() {
        KEZ::KCWindowManager& windows = run_.windows();
        if (windows.shown.empty()) return;
        KEZ::KCWindow* top = windows.shown.front();  // the top window comes first
        if (top->gui == nullptr || top->gui->root == nullptr) return;
        std::vector<KEZ::KC_GUI_BUTTON5*> buttons;
        collect(top->gui->root.get(), buttons);
        std::vector<KEZ::KC_GUI_BUTTON5*> allowed;
        for (KEZ::KC_GUI_BUTTON5* button : buttons) {
            if (button->visible != 0 && !forbidden(top->name, button->id))
                allowed.push_back(button);
        }
        if (allowed.empty()) return;
        KEZ::KC_GUI_BUTTON5* button =
            allowed[static_cast<std::size_t>(pick(0, static_cast<int>(allowed.size()) - 1))];
        const KCTransform at = button->transform->flattened();
        const int x = static_cast<int>(at.posX + button->getWidth() * 0.5f);
        const int y = static_cast<int>(at.posY + button->getHeight() * 0.5f);
        move(x - 1, y);
        move(x, y);
        press(SDL_BUTTON_LEFT, true, x, y);
        press(SDL_BUTTON_LEFT, false, x, y);
    }

    static void collect(KEZ::KC_GUI_OBJECT* object, std::vector<KEZ::KC_GUI_BUTTON5*>& out) {
        if (object == nullptr) return;
        if (auto* button = dynamic_cast<KEZ::KC_GUI_BUTTON5*>(object)) out.push_back(button);
        for (const auto& child : object->children) collect(child.get(), out);
    }

    void key() {
        static const SDL_Keycode kKeys[] = {
            SDLK_LEFT, SDLK_RIGHT, SDLK_UP,     SDLK_DOWN,   SDLK_SPACE, SDLK_z, SDLK_x,
            SDLK_h,    SDLK_TAB,   SDLK_ESCAPE, SDLK_RETURN, SDLK_a,     SDLK_q, SDLK_F1};
        const SDL_Keycode symbol = kKeys[pick(0, static_cast<int>(std::size(kKeys)) - 1)];
        std::uint16_t modifiers = KMOD_NONE;
        const int extra = pick(0, 9);
        if (extra == 0) modifiers = KMOD_LSHIFT;
        const bool undo = extra == 1;
        if (undo) {
            kit::pushKey(SDLK_z, true, KMOD_LCTRL);
            frames(1);
            kit::pushKey(SDLK_z, false, KMOD_LCTRL);
        } else {
            kit::pushKey(symbol, true, modifiers);
            frames(pick(1, 3));
            kit::pushKey(symbol, false, modifiers);
        }
        frames(1);
    }

    void anywhereClick() {
        const int x = pick(0, 1023);
        const int y = pick(0, 767);
        move(x, y);
        const std::uint8_t button = pick(0, 3) == 0 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
        press(button, true, x, y);
        press(button, false, x, y);
    }

    int earnedTrophies() const {
        int count = 0;
        for (const auto& trophy : run_.context().trophies.trophies) count += trophy->earned ? 1 : 0;
        return count;
    }

    bool anyWindowBusy() const {
        for (const KEZ::KCWindow* window : run_.windows().shown) {
            if (window->busy != 0) return true;
        }
        return false;
    }

    void checkWin(const gcGameplay& p) {
        ++wins;
        const int expected = p.errorsMade == 0 ? 3 : p.errorsMade == 1 ? 2 : 1;
        EXPECT_EQ(p.lastStars, expected) << p.errorsMade << " errors, event " << events;
        if (const KCLevel* level = run_.context().packManager.currentLevel()) {
            EXPECT_GE(level->stars(), static_cast<unsigned>(p.lastStars)) << level->name();
            EXPECT_GT(level->properties.find("time").asFloat, 0.0f) << level->name();
            won_[level->name()] = level->stars();
        }
    }

    void checkWonLevelsStayWon() {
        for (const auto& [name, stars] : won_) {
            const KCLevel* level = nullptr;
            for (int kind : {GEPackKind::Normal, GEPackKind::Tutorial}) {
                for (const auto& pack : run_.context().packManager.packs(kind)) {
                    if (const KCLevel* found = pack->findLevel(name)) level = found;
                }
            }
            ASSERT_NE(level, nullptr) << name;
            EXPECT_GE(level->stars(), stars) << name << " lost its stars, event " << events;
        }
    }

    GameRun& run_;
    std::mt19937 random_;
    const gcPlayer* lastPlayer_ = nullptr;
    std::int32_t lastMoney_ = 0;
    int lastEarned_ = 0;
    int lastWins_ = 0;
    bool lastTutorial_ = false;
    int lastStarts_ = -1;
    std::string lastPath_;
    int lastErrors_ = 0;
    bool lastEnded_ = false;
    int busyFrames_ = 0;
    int framesSinceCheck_ = 0;
    std::map<std::string, unsigned> won_;
};

TEST(PlayMonkey, RandomLegalPlayKeepsTheRules) {
    const auto seed = static_cast<std::uint32_t>(envNumber("TESSALUNE_MONKEY_SEED", 1));
    const long seconds = envNumber("TESSALUNE_MONKEY_SECONDS", 30);
    kit::TempRoot user;
    DataRoot data;
    GameRun run(data.root(), user.path(), {{"windowed", "true"}});
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(run.atRest("Title"));
    Monkey monkey(run, seed);
    // Into the pack list, so the first minutes are spent on puzzles rather than the title.
    run.game().openPacks();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int levelsStarted = 0;
    while (std::chrono::steady_clock::now() < end) {
        // Now and then a puzzle of the open packs starts, as the level list would start it.
        if (!run.game().gameplay->running && monkey.events % 40 == 0) {
            KCPackManager& packs = run.context().packManager;
            std::vector<const KCLevel*> open;
            for (const auto& pack : packs.packs(GEPackKind::Normal)) {
                for (std::size_t i = 0; i < pack->levelCount(); ++i) {
                    if (pack->level(i)->isOpen() && !pack->level(i)->isPlaceholder())
                        open.push_back(pack->level(i));
                }
            }
            if (!open.empty() && run.context().playerManager.current != nullptr) {
                const KCLevel* level = open[static_cast<std::size_t>(monkey.events) % open.size()];
                if (run.game().startLevel(level->name())) ++levelsStarted;
            }
        }
        if (!monkey.act()) break;
        monkey.check();
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_TRUE(gApplication.running) << "the game ended under the monkey";
    std::printf(
        "monkey: seed %u, %ld s, %d events, %d levels started (%d with restarts), %d won, %d lost, "
        "%s\n",
        seed, seconds, monkey.events, levelsStarted, run.game().gameplay->levelStarts, monkey.wins,
        monkey.losses, ::testing::Test::HasFailure() ? "rules broken" : "rules held");
    std::fflush(stdout);
    run.close();
}

}  // namespace
