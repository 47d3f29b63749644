// The menu flow of gcGame: sections, commands, players and trophies.
#include <string>
#include <vector>

#include "engine/gui/windows/window_manager.h"
#include "game/shell/config.h"
#include "game/shell/context.h"
#include "game/shell/game.h"

namespace {

// Splits at every "::" and keeps empty pieces: "windows::open::Packs" gives three tokens, "a::"
// gives "a" and "", and text without a separator gives itself. The result always holds at least
// one token.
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

// Commands read "target::verb::name". Only the "windows" target with at least a verb and a name is
// acted on; any other target, or fewer tokens, does nothing.
void gcGame::runCommand(const std::string& text) {
    if (text.empty()) return;
    std::vector<std::string> tokens = splitCommand(text);
    // front() is always valid because splitting yields at least one token.
    const std::string target = tokens.front();
    tokens.erase(tokens.begin());
    if (target == "windows" && tokens.size() >= 2) {
        if (tokens[0] == "open") {
            context_.windowManager.show(tokens[1]);
        } else if (tokens[0] == "close") {
            // Close hides only a window that is shown now, so closing one already hidden is a
            // no-op.
            if (context_.windowManager.findShown(tokens[1]) != nullptr) {
                context_.windowManager.hide(tokens[1]);
            }
        }
        // A redraw is asked for whenever the windows target had two tokens, even when the verb was
        // neither open nor close.
        markDirty();
    }
    // "gameplay" goes to level play once it exists.
}

void gcGame::openPacks() {
    closeOtherSections("Packs");
    showMenuChrome();
    context_.windowManager.show("Pack_Title", true);
    context_.windowManager.show("Packs", true);
}

// `immediate` goes to both shows, where openPacks always passes true.
void gcGame::openLevels(bool immediate) {
    closeOtherSections("Levels");
    showMenuChrome();
    context_.windowManager.show("Level_Title", immediate);
    context_.windowManager.show("Levels", immediate);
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
    windows.show("Back", true);
    windows.show("Sidebar", true);
    // These bars are shown only when the scene defines them, while Back and Sidebar are always
    // shown.
    for (const char* bar : {"Sumie", "Stars", "Heart"}) {
        if (windows.find(bar) != nullptr) windows.show(bar, true);
    }
}

// For each of the four sections other than `listWindow`, hides its title and list if shown. A name
// not in the table hides all four.
void gcGame::closeOtherSections(const std::string& listWindow) {
    struct Section {
        const char* list;
        const char* title;
    };
    static const Section kSections[] = {
        {"Packs", "Pack_Title"}, {"Levels", "Level_Title"}, {"Trophy", "Trophy_Title"},
        {"Tutorial", "Tutorial_Title"}};
    KEZ::KCWindowManager& windows = context_.windowManager;
    for (const Section& section : kSections) {
        if (listWindow == section.list) continue;
        if (windows.findShown(section.title) != nullptr) windows.hide(section.title);
        if (windows.findShown(section.list) != nullptr) windows.hide(section.list);
    }
}

bool gcGame::startLevel(const std::string& levelName) {
    // The pack manager's selectLevel decides success, and its result is handed back unchanged.
    return context_.packManager.selectLevel(levelName);
}

gcPlayer* gcGame::createPlayer(const std::u16string& name) {
    // A new player starts as a copy of playerTemplate with only the name changed, and the player
    // manager takes ownership.
    auto player = std::make_unique<gcPlayer>(playerTemplate);
    player->name = name;
    return context_.playerManager.addPlayer(std::move(player));
}

void gcGame::onTrophyEarned(const std::string&) {}

void gcGame::updateTrophies(gcPlayer* player) {
    // A repeat call for the same player, null included, returns at once, and a different player is
    // recorded instead.
    if (trophiesRan_ && player == trophiesPlayer_) return;
    trophiesRan_ = true;
    trophiesPlayer_ = player;
}
