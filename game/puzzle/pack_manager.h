// KCPackManager: every pack of the game, the level chosen last, and the rules that open
// levels and unlock packs as levels are won.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/puzzle/level.h"
#include "game/puzzle/pack.h"
#include "game/puzzle/progress_profile.h"

class KCRepository;

// The edition settings that change how a win unlocks packs.
struct GG_UNLOCK_RULES {
    bool free = false;             // packs never need buying: a win never clears "is_lock"
    bool packLogicStars = false;   // packs open by total stars instead of one after another
};

class KCPackManager {
public:
    KCPackManager();
    ~KCPackManager();
    KCPackManager(const KCPackManager&) = delete;
    KCPackManager& operator=(const KCPackManager&) = delete;

    // Finds the pack folders in the repository's data root (names beginning "tutorial" are
    // tutorial packs, other names beginning "pack" normal ones) in listing order and loads
    // each with the description file `descriptionFile`. Runs once: later calls return false.
    bool loadPacks(KCRepository& repository, const std::string& descriptionFile);

    // Appends a pack made elsewhere (the player's own puzzles) to its kind's list and numbers it.
    void addPack(std::unique_ptr<KCPack> pack);

    // 0 normal pack, 1 tutorial pack, -1 neither.
    static int packKindOfFolder(const std::string& folder);

    const std::vector<std::unique_ptr<KCPack>>& packs(int kind) const;

    // Makes the named level current. The part before the first "." names the pack; a name
    // whose pack does not exist is refused and nothing changes. A level missing from an
    // existing pack leaves the pack's current level at the placeholder.
    bool selectLevel(const std::string& levelName);
    KCPack* currentPack = nullptr;
    KCLevel* currentLevel() const;

    // Normal packs first, then tutorial packs, then the player's; null when none.
    KCPack* findPack(const std::string& name) const;
    // The named level of the pack, or the placeholder level named "empty".
    KCLevel* findLevel(const KCPack& pack, const std::string& name) const;
    KCLevel* placeholder() const { return placeholder_.get(); }

    KCLevel* firstLevel(const KCPack& pack) const;
    // The level after the pack's current level; null at the end or without a current level.
    // Among the player's own puzzles, the next one that can be played.
    KCLevel* nextLevel(const KCPack& pack) const;
    // The pack after `currentPack` in its kind; null when it is the last or there is none.
    KCPack* nextPack() const;
    bool isLastPack() const;

    // Stars of every level of the normal packs.
    unsigned totalStars() const;

    void storeProgress(KIProgressProfile& profile) const;
    void restoreProgress(const KIProgressProfile& profile);

    // Opens what a win of `level` in `pack` earns (its stars and time are already updated).
    void applyWin(KCLevel& level, KCPack& pack, const GG_UNLOCK_RULES& rules);

    // Releases every pack (unmounts their folders).
    void releaseAll();

private:
    std::map<int, std::vector<std::unique_ptr<KCPack>>> packs_;
    std::unique_ptr<KCLevel> placeholder_;
    bool loaded_ = false;
};
