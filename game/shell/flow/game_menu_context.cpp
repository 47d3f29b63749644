/*
 * Answers the menu's and in-game windows' requests by forwarding each one to gcGame, its shared
 * context (window manager, pack manager, message bus, string table, player manager) or the global
 * config and application. Player settings go to the current player when there is one. Without one,
 * reads fall back to the game's playerTemplate or to zero or false, and writes are dropped.
 * Setters that change what the game shows post a message, and post also marks the game dirty so
 * the change is drawn. Display changes are written to the saved settings before setUpDisplay
 * applies them.
 */
#include "game/shell/flow/game_menu_context.h"

#include <algorithm>
#include <limits>

#include "engine/core/application.h"
#include "engine/core/time_source.h"
#include "game/play/tutorial.h"
#include "game/puzzle/pack.h"
#include "game/shell/endless/endless.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "game/shell/game.h"
#include "game/play/gameplay.h"

namespace {

// The windows around the menu sections.
constexpr const char* kChrome[] = {"Back", "Sidebar", "Sumie", "Stars", "Heart"};

}  // namespace

// Each of these three returns the game's shared object itself, not a copy, so callers act on the
// live window manager, pack catalogue and message bus.
KEZ::KCWindowManager& gcGameMenuContext::windows() { return game_.context().windowManager; }
KCPackManager& gcGameMenuContext::packs() { return game_.context().packManager; }
KEZ::KCBroadcaster& gcGameMenuContext::messageBus() { return game_.context().messageBus; }

std::u16string gcGameMenuContext::localize(const std::string& key) const {
    return game_.context().stringTable.localize(key);
}

// Any configuration that is not a desktop one counts as mobile.
bool gcGameMenuContext::isMobile() const { return !gConfig().desktop(); }
bool gcGameMenuContext::editionFlag(const std::string& key) const { return gConfig().editionFlag(key); }
bool gcGameMenuContext::fullscreen() const { return game_.fullscreenNow(); }

// The choice is written to the saved settings first, because setUpDisplay reads them when it
// applies the display.
void gcGameMenuContext::setFullscreen(bool value) {
    gConfig().gameSettings.setBool("fullscreen", value);
    game_.displayOverride = -1;  // the player's choice replaces a command-line one
    game_.setUpDisplay();
}

// Reports the saved fullscreen setting (1 or 0) and this run's override side by side, so a caller
// can take a snapshot and hand it back to restoreDisplayChoice. When the settings hold no
// "fullscreen" key, saved keeps DisplayChoice's own default.
gcMenuContext::DisplayChoice gcGameMenuContext::displayChoice() const {
    const KCPropertyMap& settings = gConfig().gameSettings;
    DisplayChoice choice;
    if (settings.contains("fullscreen"))
        choice.saved = settings.find("fullscreen").asBool() ? 1 : 0;
    choice.thisRun = game_.displayOverride;
    return choice;
}

// Puts back a snapshot from displayChoice. When nothing differs it returns early, so the display
// is not set up again for no change.
void gcGameMenuContext::restoreDisplayChoice(const DisplayChoice& choice) {
    const DisplayChoice now = displayChoice();
    if (now.saved == choice.saved && now.thisRun == choice.thisRun) return;
    // Settings without the key read as windowed, so "nothing" is put back as windowed.
    gConfig().gameSettings.setBool("fullscreen", choice.saved == 1);
    game_.displayOverride = choice.thisRun;
    game_.setUpDisplay();
}

std::int32_t gcGameMenuContext::desktopWidth() const { return gApplication.desktopWidth; }
std::int32_t gcGameMenuContext::desktopHeight() const { return gApplication.desktopHeight; }
void gcGameMenuContext::quit() { gApplication.running = false; }

// Every posted message also marks the game dirty, so listeners that change something on screen are
// redrawn.
void gcGameMenuContext::post(std::int32_t message) {
    game_.context().messageBus.post(message, false);
    game_.markDirty();
}

bool gcGameMenuContext::hasPlayer() const { return game_.currentPlayer() != nullptr; }

std::u16string gcGameMenuContext::playerName() const {
    const gcPlayer* player = game_.currentPlayer();
    return player != nullptr ? player->name : std::u16string();
}

// A missing player and one still under the default name both get the anonymous greeting. Otherwise
// a player created during this run is greeted as new, and any other as returning.
GEGreeting gcGameMenuContext::greeting() const {
    const gcPlayer* player = game_.currentPlayer();
    if (player == nullptr || player->name == gcGame::kDefaultPlayerName) return GEGreeting::Anonymous;
    return game_.madeThisRun(*player) ? GEGreeting::New : GEGreeting::Returning;
}

std::vector<std::u16string> gcGameMenuContext::playerNames() const {
    return game_.context().playerManager.playerNames();
}

bool gcGameMenuContext::playerExists(const std::u16string& name) const {
    return game_.context().playerManager.findPlayer(name) != nullptr;
}

bool gcGameMenuContext::selectPlayer(const std::u16string& name) {
    return game_.context().playerManager.selectByName(name);
}

// Nothing is refreshed or saved when the player manager reports that no such player was removed.
bool gcGameMenuContext::removePlayer(const std::u16string& name) {
    const bool removed = game_.context().playerManager.removePlayer(name);
    if (!removed) return false;
    // The greeting names the current player: one deleted is greeted no more.
    if (KEZ::KCWindow* greeting = game_.context().windowManager.find("Title_Top"))
        greeting->refresh();
    game_.saveAll();
    return true;
}

// An empty name is refused before the game is asked. The save happens only when the game actually
// returns a new player.
bool gcGameMenuContext::createPlayer(const std::u16string& name) {
    if (name.empty()) return false;
    const bool created = game_.createPlayer(name) != nullptr;
    if (created) game_.saveAll();
    return created;
}

// Both volume reads convert the stored volume with volumeGain. With no current player they use the
// template player's volume, so the menu shows the defaults.
float gcGameMenuContext::musicVolume() const {
    const gcPlayer* player = game_.currentPlayer();
    return volumeGain(player != nullptr ? player->musicVolume : game_.playerTemplate.musicVolume);
}

float gcGameMenuContext::soundVolume() const {
    const gcPlayer* player = game_.currentPlayer();
    return volumeGain(player != nullptr ? player->soundVolume : game_.playerTemplate.soundVolume);
}

// The message is posted even when there is no player to store the value on, so listeners still
// re-read the volume.
void gcGameMenuContext::setMusicVolume(float value) {
    if (gcPlayer* player = game_.currentPlayer()) player->musicVolume = value;
    post(gcMessage::kMusicVolume);
}

void gcGameMenuContext::setSoundVolume(float value) {
    if (gcPlayer* player = game_.currentPlayer()) player->soundVolume = value;
    post(gcMessage::kSoundVolume);
}

bool gcGameMenuContext::gameCursor() const {
    const gcPlayer* player = game_.currentPlayer();
    return player != nullptr ? player->gameCursor : game_.playerTemplate.gameCursor;
}

void gcGameMenuContext::setGameCursor(bool value) {
    if (gcPlayer* player = game_.currentPlayer()) player->gameCursor = value;
    post(gcMessage::kCursor);
}

bool gcGameMenuContext::autoCross() const {
    const gcPlayer* player = game_.currentPlayer();
    return player != nullptr && player->autoCross;
}

// Unlike the other setters, this one posts no message, so nothing is told of the change.
void gcGameMenuContext::setAutoCross(bool value) {
    if (gcPlayer* player = game_.currentPlayer()) player->autoCross = value;
}

std::int64_t gcGameMenuContext::money() const {
    const gcPlayer* player = game_.currentPlayer();
    return player != nullptr ? player->stat("money") : 0;
}

// The amount is clamped to plus or minus the 32-bit maximum before it is narrowed, because
// subtractStat takes a 32-bit value. For example, 5,000,000,000 is subtracted as 2,147,483,647.
// Without a player nothing happens.
void gcGameMenuContext::subtractMoney(std::int64_t amount) {
    gcPlayer* player = game_.currentPlayer();
    if (player == nullptr) return;
    const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    player->subtractStat("money", static_cast<std::int32_t>(std::clamp(amount, -limit, limit)));
}

std::int32_t gcGameMenuContext::lives() const {
    const gcPlayer* player = game_.currentPlayer();
    return player != nullptr ? player->health.lives : 0;
}

// Gives 0 unless the player's lives are refilling. Otherwise it gives health.remaining as a float.
float gcGameMenuContext::lifeRemaining() const {
    const gcPlayer* player = game_.currentPlayer();
    if (player == nullptr || !player->health.refilling) return 0.0f;
    return static_cast<float>(player->health.remaining);
}

void gcGameMenuContext::saveAll() { game_.saveAll(); }
void gcGameMenuContext::openPacks() { game_.openPacks(); }
void gcGameMenuContext::openLevels(bool immediate) { game_.openLevels(immediate); }
void gcGameMenuContext::openTrophies() { game_.openTrophies(); }
void gcGameMenuContext::openTutorial() { game_.openTutorial(); }

// Only windows that are shown are hidden, so an absent or already hidden chrome window is skipped.
void gcGameMenuContext::hideMenuChrome() {
    KEZ::KCWindowManager& manager = windows();
    for (const char* name : kChrome) {
        if (manager.findShown(name) != nullptr) manager.hide(name);
    }
    game_.markDirty();
}

// The level list and its title are hidden before the chrome, all with the extra true argument, and
// notify runs with the caller's user value only after every hide has been asked for.
void gcGameMenuContext::hideMenuChromeForLevels(KEZ::KCWindow*, void (*notify)(std::uintptr_t),
                                                std::uintptr_t user) {
    // The level list and its title leave with the chrome: nothing of the menu stays under
    // the level.
    KEZ::KCWindowManager& manager = windows();
    for (const char* name : {"Level_Title", "Levels"}) {
        if (manager.findShown(name) != nullptr) manager.hide(name, true);
    }
    for (const char* name : kChrome) {
        if (manager.findShown(name) != nullptr) manager.hide(name, true);
    }
    game_.markDirty();
    if (notify != nullptr) notify(user);
}

bool gcGameMenuContext::startLevel(const std::string& levelName) { return game_.startLevel(levelName); }
bool gcGameMenuContext::playNextGenerated() { return game_.nextGenerated(); }
// Gives an empty key when there is no endless object or its mode is neither Endless nor Daily, so
// the caller can tell that no heading applies.
std::string gcGameMenuContext::generatedHeadingKey() const {
    if (!game_.endless) return {};
    switch (game_.endless->mode()) {
        case GEEndlessMode::Endless: return "endless_txt_title";
        case GEEndlessMode::Daily: return "endless_txt_daily";
        default: return {};
    }
}
void gcGameMenuContext::runCommand(const std::string& command) { game_.runCommand(command); }

// The desktop editions have no ad service.
void gcGameMenuContext::showPlacement(const std::string& placement) { game_.showPlacement(placement); }

// Forwards to the game's spendLife.
void gcGameMenuContext::saveLives() { game_.spendLife(); }

// Does nothing when the game has no tutorial. Otherwise the named level's tutorial starts at step
// 0.
void gcGameMenuContext::startTutorial(const std::string& levelName) {
    if (game_.tutorial) game_.tutorial->startStep(levelName, 0);
}

// A level counts as playing only while the game reports one and its gameplay has not ended. A
// level that is over but still open therefore reads as not playing.
bool gcGameMenuContext::levelPlaying() const { return game_.levelPlaying() && !game_.gameplay->ended; }

// True only for a level that is playing under the rule above and whose gameplay reports it was
// resumed.
bool gcGameMenuContext::levelResumed() const { return levelPlaying() && game_.gameplay->resumed(); }

std::uint32_t gcGameMenuContext::milliseconds() const { return KEZ::systemMilliseconds(); }
