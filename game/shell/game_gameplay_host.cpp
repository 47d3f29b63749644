/*
 * Answers level play's questions through the game object, mostly by reading or changing the
 * current player. Every player-dependent answer has a fallback when no player is current: zero,
 * null, a 0.8 music gain, or nothing done. It also hands over the context's message bus, pack and
 * sound managers and string table. A finished or lost level is routed back to the game, which
 * closes it.
 */
#include "game/shell/game_gameplay_host.h"

#include "game/play/gameplay.h"
#include "game/shell/config.h"
#include "game/shell/context.h"
#include "game/shell/game.h"

KEZ::KCBroadcaster& gcGameGameplayHost::events() { return game_.context().messageBus; }

bool gcGameGameplayHost::hasPlayer() const { return game_.currentPlayer() != nullptr; }

int gcGameGameplayHost::playerItem(const std::string& name) const {
    const gcPlayer* player = game_.currentPlayer();
    return player != nullptr ? player->itemCount(name) : 0;
}

KCPropertyMap* gcGameGameplayHost::statistics() {
    gcPlayer* player = game_.currentPlayer();
    return player != nullptr ? &player->statistics : nullptr;
}

void gcGameGameplayHost::addStat(const std::string& key, int amount) {
    if (gcPlayer* player = game_.currentPlayer()) player->addStat(key, amount);
}

void gcGameGameplayHost::resetStat(const std::string& key) {
    if (gcPlayer* player = game_.currentPlayer()) player->statistics.setInt(key, 0);
}

int gcGameGameplayHost::lives() const {
    const gcPlayer* player = game_.currentPlayer();
    return player != nullptr ? player->health.lives : 0;
}

KCPackManager* gcGameGameplayHost::packs() { return &game_.context().packManager; }

GG_UNLOCK_RULES gcGameGameplayHost::unlockRules() const {
    const gcConfig& config = gConfig();
    // The first rule is the edition's "free" flag and the second its "pack_logic_stars" flag.
    return GG_UNLOCK_RULES{config.editionFlag("free"), config.editionFlag("pack_logic_stars")};
}

KCSoundManager* gcGameGameplayHost::sounds() { return &game_.context().soundManager; }

float gcGameGameplayHost::musicVolume() const {
    const gcPlayer* player = game_.currentPlayer();
    // With no player the music plays at a gain of 0.8. Otherwise the stored volume, 0..1 or a
    // percentage, is turned into a 0..1 gain.
    if (player == nullptr) return 0.8f;
    return volumeGain(player->musicVolume);
}

// The finish window of the menus reads the level's counters; until it is wired to them, a
// finished level hands back to the level list (or, outside the menus, to the title).
void gcGameGameplayHost::levelFinishShown(bool) { game_.leaveLevel(); }

// The life is taken before saving, so the saved file already counts the loss when the level
// closes. Without a player it still saves and leaves.
void gcGameGameplayHost::levelLost() {
    if (gcPlayer* player = game_.currentPlayer()) player->health.loseLife();
    game_.saveAll();
    game_.leaveLevel();
}

void gcGameGameplayHost::checkLevelTrophies() { game_.checkLevelTrophies(); }

void gcGameGameplayHost::saveGame() { game_.saveAll(); }

std::string gcGameGameplayHost::text(const std::string& key) const {
    return game_.context().stringTable.lookup(key);
}

bool gcGameGameplayHost::showWindow(const std::string& name) {
    KEZ::KCWindowManager& windows = game_.context().windowManager;
    // A name the scene does not define returns false without showing anything.
    if (windows.find(name) == nullptr) return false;
    windows.show(name);
    return true;
}
