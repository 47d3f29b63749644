// The menu flow of gcGame: sections, commands, players and trophies.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/gui/windows/window_confirm.h"
#include "engine/gui/windows/window_manager.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "game/shell/game.h"
#include "game/play/gameplay.h"
#include "game/play/play_session.h"
#include "game/puzzle/pack.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/endless/endless.h"
#include "game/shell/flow/game_menu_context.h"
#include "game/shell/menus/window_trophy_get.h"
#include "game/play/tutorial.h"

namespace {

std::vector<std::string> splitCommand(const std::string& text) {
    std::vector<std::string> tokens;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find("::", begin);
        tokens.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) break;
        begin = end + 2;
    }
    return tokens;
}

}  // namespace

void gcGame::runCommand(const std::string& text) {
    if (text.empty()) return;
    std::vector<std::string> tokens = splitCommand(text);
    const std::string target = tokens.front();
    tokens.erase(tokens.begin());
    if (target == "windows" && tokens.size() >= 2) {
        if (tokens[0] == "open") {
            context_.windowManager.show(tokens[1]);
        } else if (tokens[0] == "close") {
            if (context_.windowManager.findShown(tokens[1]) != nullptr) {
                context_.windowManager.hide(tokens[1]);
            }
        }
        markDirty();
    }
    if (target == "gameplay" && gameplay) {
        gameplay->command(tokens);
        markDirty();
    }
}

void gcGame::openPacks() {
    showPlacement("start_game");
    closeOtherSections("Packs");
    showMenuChrome();
    context_.windowManager.show("Pack_Title", true);
    context_.windowManager.show("Packs", true);
}

void gcGame::openLevels(bool immediate) {
    // The way back from a generated level (its finish, the pause menu) leads to its section.
    if (endless && endless->mode() != GEEndlessMode::None) {
        openEndless();
        return;
    }
    closeOtherSections("Levels");
    showMenuChrome();
    context_.windowManager.show("Level_Title", immediate);
    context_.windowManager.show("Levels", immediate);
}

void gcGame::openEndless() {
    if (endless) endless->leaveMode();
    closeOtherSections(gcEndless::kSectionWindow);
    showMenuChrome();
    context_.windowManager.show(gcEndless::kSectionWindow, true);
}

void gcGame::openTrophies() {
    closeOtherSections("Trophy");
    showMenuChrome();
    context_.windowManager.show("Trophy");
}

void gcGame::openTutorial() {
    closeOtherSections("Tutorial");
    showMenuChrome();
    context_.windowManager.show("Tutorial");
}

void gcGame::showMenuChrome() {
    KEZ::KCWindowManager& windows = context_.windowManager;
    // The menu replaces a level still on screen (the finish window's way back, a loss).
    if (levelPlaying()) {
        runCommand("gameplay::close");
        gameplay->releaseGraphics();
    }
    showMenuPlacement();
    windows.show("Back", true);
    windows.show("Sidebar", true);
    for (const char* bar : {"Sumie", "Stars", "Heart"}) {
        if (windows.find(bar) != nullptr) windows.show(bar, true);
    }
}

void gcGame::closeOtherSections(const std::string& listWindow) {
    struct Section {
        const char* list;
        const char* title;
    };
    static const Section kSections[] = {
        {"Packs", "Pack_Title"}, {"Levels", "Level_Title"}, {"Trophy", "Trophy_Title"},
        {"Tutorial", "Tutorial_Title"}, {gcEndless::kSectionWindow, gcEndless::kSectionWindow}};
    KEZ::KCWindowManager& windows = context_.windowManager;
    for (const Section& section : kSections) {
        if (listWindow == section.list) continue;
        if (windows.findShown(section.title) != nullptr) windows.hide(section.title);
        if (windows.findShown(section.list) != nullptr) windows.hide(section.list);
    }
}

// The first level of the first normal pack, while no tutorial pack has been played: the
// player is asked whether to learn the rules first.
bool gcGame::offersTutorialFirst(const KCLevel& level) const {
    // A run started with -play goes straight into its level.
    if (playSession && playSession->wantsLevel()) return false;
    const KCPackManager& packs = context_.packManager;
    const auto& normal = packs.packs(GEPackKind::Normal);
    if (normal.empty() || packs.firstLevel(*normal.front()) != &level) return false;
    for (const auto& tutorial : packs.packs(GEPackKind::Tutorial)) {
        if (tutorial->starredFraction() > 0.0f) return false;
    }
    return true;
}

void gcGame::onTutorialQuestion(std::uintptr_t self, std::int32_t answer) {
    auto& game = *reinterpret_cast<gcGame*>(self);
    if (answer == 1) {
        // Yes: the first lesson at once, in place of the level that asked.
        KCPackManager& packs = game.context_.packManager;
        const auto& tutorials = packs.packs(GEPackKind::Tutorial);
        KCLevel* first = tutorials.empty() ? nullptr : packs.firstLevel(*tutorials.front());
        if (first != nullptr) {
            packs.currentPack = tutorials.front().get();
            const std::string lesson = first->name();
            if (game.startLevel(lesson)) return;
        }
        game.openTutorial();
        return;
    }
    game.context_.windowManager.enqueue("GP_Start");
    game.context_.soundManager.playEffect("levelshow");
}

bool gcGame::beginLevel(const std::string& path) {
    if (path.empty() || !gameplay->loadLevel(path)) return false;
    gameplay->prepareGraphics();
    // Banners stay out of levels unless the edition shows ads while a level is played.
    if (!gConfig().editionFlag("gameplay_ad")) hideBanners();
    markDirty();
    KEZ::KCWindowManager& windows = context_.windowManager;
    // Whatever waited for the previous level (its finish, a trophy) is not for this one; the
    // trophies it would have announced stay earned and listed, and are not shown later.
    windows.queue.clear();
    if (auto* announcement = dynamic_cast<gcWindow_TrophyGet*>(windows.find("Trophy_Get")))
        announcement->pending.clear();
    return true;
}

bool gcGame::startGeneratedLevel(const std::string& path) {
    // A made puzzle belongs to no pack: no pack's stars, unlocks or kept state are touched.
    context_.packManager.currentPack = nullptr;
    KEZ::KCWindowManager& windows = context_.windowManager;
    for (const char* name : {gcEndless::kSectionWindow, "Back", "Sidebar", "Sumie", "Stars", "Heart"}) {
        if (windows.findShown(name) != nullptr) windows.hide(name, true);
    }
    for (const char* name : {"GP_Finish", "GP_Menu"}) {
        if (windows.findShown(name) != nullptr) windows.hide(name, true);
    }
    if (!beginLevel(path)) return false;
    windows.enqueue("GP_Start");
    context_.soundManager.playEffect("levelshow");
    return true;
}

bool gcGame::nextGenerated() {
    if (!endless || endless->mode() == GEEndlessMode::None) return false;
    if (!endless->next()) leaveLevel();
    return true;
}

bool gcGame::startLevel(const std::string& levelName) {
    if (!context_.packManager.selectLevel(levelName)) return false;
    KCLevel* level = context_.packManager.currentLevel();
    // A level without a file (a placeholder, or one of the player's puzzles that cannot be
    // played) is never loaded: the loader would stop the program over the missing file.
    if (level == nullptr || !beginLevel(level->path())) return false;
    if (endless) endless->leaveMode();
    KEZ::KCWindowManager& windows = context_.windowManager;
    if (offersTutorialFirst(*level) && windows.find("GP_Tutorial_Question") != nullptr) {
        runCommand("gameplay::pause");
        windows.showConfirm("GP_Tutorial_Question", reinterpret_cast<std::uintptr_t>(this), &gcGame::onTutorialQuestion);
        return true;
    }
    const KCPack* pack = context_.packManager.currentPack;
    if (pack != nullptr && pack->kind() == GEPackKind::Tutorial) {
        menuContext_->startTutorial(level->name());
    } else {
        windows.enqueue("GP_Start");
    }
    context_.soundManager.playEffect("levelshow");
    return true;
}

void gcGame::spendLife() {
    gcPlayer* player = currentPlayer();
    if (player == nullptr || !gConfig().editionFlag("heart")) return;
    const KCPack* pack = context_.packManager.currentPack;
    if (pack != nullptr && pack->kind() == GEPackKind::Tutorial) return;
    const bool spent = player->health.loseLife();
    if (spent || player->health.updateLives()) saveAll();
}

bool gcGame::levelPlaying() const { return gameplay && gameplay->running; }

void gcGame::leaveLevel() {
    if (gameplay) {
        gameplay->close();
        gameplay->releaseGraphics();
    }
    KEZ::KCWindowManager& windows = context_.windowManager;
    if (endless && endless->mode() != GEEndlessMode::None && windows.find(gcEndless::kSectionWindow) != nullptr) {
        openEndless();
    } else if (windows.find("Levels") != nullptr && windows.find("Sidebar") != nullptr) {
        openLevels(false);
    } else if (windows.find("Title") != nullptr) {
        windows.show("Title");
    }
    markDirty();
}

void gcGame::startRequestedLevel() {
    std::string levelName;
    std::string message;
    if (!playSession->resolve(context_.packManager, levelName, message)) {
        // Nothing was changed yet: the run ends before its first window, with the reason.
        std::fprintf(stderr, "%s\n", message.c_str());
        std::fflush(stderr);
        std::_Exit(gcPlaySession::kExitUnknownLevel);
    }
    if (currentPlayer() == nullptr) {
        if (gcPlayer* made = createPlayer(u"Player")) context_.playerManager.setCurrent(made);
    }
    context_.windowManager.hide("Title", true);
    if (context_.windowManager.find("Title_Top") != nullptr) context_.windowManager.hide("Title_Top", true);
    if (!startLevel(levelName)) {
        std::fprintf(stderr, "tessalune: level %s cannot be played: %s\n", levelName.c_str(),
                     gameplay->lastError().c_str());
    } else if (playSession->autoplay()) {
        // Autoplay plays at once: the start window would hold the level paused.
        context_.windowManager.queue.clear();
        context_.windowManager.hide("GP_Start", true);
        runCommand("gameplay::resume");
    }
}

bool gcGame::madeThisRun(const gcPlayer& player) const {
    return std::find(madeThisRun_.begin(), madeThisRun_.end(), player.name) != madeThisRun_.end();
}

gcPlayer* gcGame::createPlayer(const std::u16string& name) {
    auto player = std::make_unique<gcPlayer>(playerTemplate);
    player->name = name;
    madeThisRun_.push_back(name);
    // A new player may live where a deleted one lived: its trophies are tested afresh.
    trophiesRan_ = false;
    return context_.playerManager.addPlayer(std::move(player));
}
