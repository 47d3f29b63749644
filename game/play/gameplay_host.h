// KIGameplayHost: what level play needs from the game that owns it.
//
// Level play keeps the running level's counters and decides win and loss; the player, the
// pack catalogue, the windows, the sounds and saving belong to the game. The game implements
// this interface (tests implement it with plain fields), so level play needs no shell header.
#pragma once

#include <string>

class KCPropertyMap;
class KCPackManager;
class KIProgressProfile;
class KCSoundManager;
struct GG_UNLOCK_RULES;

namespace KEZ {
class KCBroadcaster;
}

class KIGameplayHost {
public:
    virtual ~KIGameplayHost() = default;

    // The broadcaster of the puzzle's events (level play and the grid listen to it).
    virtual KEZ::KCBroadcaster& events() = 0;

    // The current player, or false when there is none (no level can start then).
    virtual bool hasPlayer() const = 0;
    // The player's item counts: "error" (errors allowed per level), "hint_start", "life".
    virtual int playerItem(const std::string& name) const = 0;
    // The player's statistics map ("money", the streaks, "level_time_min", "hint_use").
    virtual KCPropertyMap* statistics() = 0;
    // Where the player's per-level records live (a level left half-way is kept there); null
    // when there is no player.
    virtual KIProgressProfile* progress() { return nullptr; }
    // The statistic update rules of the economy: addStat keeps a "_max" companion up to date.
    virtual void addStat(const std::string& key, int amount) = 0;
    virtual void resetStat(const std::string& key) = 0;
    // The player's option to cross the rest of a line once its clues are all done.
    virtual bool autoCross() const { return false; }
    // Lives left (for the loss dialogs).
    virtual int lives() const = 0;

    // The pack catalogue (its current pack and level are the running ones) and the unlock
    // rules of the edition.
    virtual KCPackManager* packs() = 0;
    virtual GG_UNLOCK_RULES unlockRules() const = 0;

    // The sound effects of the group "sounds"; null when there is no sound manager.
    virtual KCSoundManager* sounds() = 0;
    // The player's music volume as a gain of 0..1 (the win lowers the music while its jingle
    // plays), the gain the music group plays at now, and the length in seconds of a sound of
    // the group "sounds" (0 when it is unknown).
    virtual float musicVolume() const { return 0.0f; }
    virtual void setMusicGain(float) {}
    virtual float soundLength(const std::string&) const { return 0.0f; }

    // The end of a level. The game shows its windows (the finish window, the second chance
    // and restart dialogs), checks trophies and saves. levelWon comes at the win itself, with
    // the level's counters final (the finish window is filled then); levelFinishShown when
    // the sweep is over and the finish window is due.
    virtual void levelWon(bool) {}
    virtual void levelFinishShown(bool tutorial) = 0;
    virtual void levelLost() = 0;
    // A level ended and its results are stored: the game tests the trophies they may earn.
    virtual void checkLevelTrophies() {}
    // Saves the players now.
    virtual void saveGame() = 0;
    // The displayed text of a string-table key (UTF-8); the key itself when there is none.
    virtual std::string text(const std::string& key) const { return key; }
    // Shows a window by name (the pause menu, the shop); false when the data has no such window.
    virtual bool showWindow(const std::string& name) = 0;
    // The same for a window that closes again as soon as it is shown (the reset feedback).
    virtual bool flashWindow(const std::string& name) = 0;
};
