/*
 * KCPackManager owns every pack in one list per kind: normal, tutorial and the player's own. The
 * constructor creates all three lists up front. loadPacks fills the first two from the data
 * folders, and addPack appends packs built elsewhere. selectLevel sets currentPack and that pack's
 * currentLevel, and nextLevel, nextPack and isLastPack navigate from there. storeProgress and
 * restoreProgress copy lock, open, stars and score between the profile and the packs' properties.
 * applyWin opens what a won level earns, either one after another or by total stars.
 */
#include "game/puzzle/pack_manager.h"

#include <algorithm>

#include "engine/core/directory.h"
#include "engine/core/repository.h"

namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Lets packs() return a reference even for a kind that has no list.
const std::vector<std::unique_ptr<KCPack>> kNoPacks;

// This order sets the search order of findPack and the order in which progress is stored and
// restored.
constexpr int kAllKinds[] = {GEPackKind::Normal, GEPackKind::Tutorial, GEPackKind::Player};

}  // namespace

// operator[] creates an empty list for each kind, so packs() finds every kind from the start.
KCPackManager::KCPackManager() : placeholder_(std::make_unique<KCLevel>()) {
    packs_[GEPackKind::Normal];
    packs_[GEPackKind::Tutorial];
    packs_[GEPackKind::Player];
}

KCPackManager::~KCPackManager() = default;

// "tutorial" is tested first. Folders matching neither prefix give -1, and loadPacks skips them.
int KCPackManager::packKindOfFolder(const std::string& folder) {
    if (startsWith(folder, "tutorial")) {
        return GEPackKind::Tutorial;
    }
    if (startsWith(folder, "pack")) {
        return GEPackKind::Normal;
    }
    return -1;
}

const std::vector<std::unique_ptr<KCPack>>& KCPackManager::packs(int kind) const {
    const auto it = packs_.find(kind);
    return it == packs_.end() ? kNoPacks : it->second;
}

bool KCPackManager::loadPacks(KCRepository& repository, const std::string& descriptionFile) {
    if (loaded_) {
        return false;
    }
    // Set before the loop, so any later call returns false without listing folders again.
    loaded_ = true;
    for (const std::string& folder : KEZ::listFolders(repository.dataRoot())) {
        const int kind = packKindOfFolder(folder);
        if (kind < 0) {
            continue;
        }
        auto& list = packs_[kind];
        list.push_back(std::make_unique<KCPack>(kind));
        KCPack& pack = *list.back();
        // tag is the zero-based list position. "number" is one-based and is set after load, so the
        // list position replaces any number the description gave.
        pack.tag = static_cast<std::int32_t>(list.size() - 1);
        pack.load(repository, folder, descriptionFile);
        pack.properties.setUInt("number", static_cast<std::uint32_t>(list.size()));
    }
    return true;
}

void KCPackManager::addPack(std::unique_ptr<KCPack> pack) {
    if (!pack) return;
    auto& list = packs_[pack->kind()];
    // Same numbering as loadPacks: the first pack of a kind gets tag 0 and number 1.
    pack->tag = static_cast<std::int32_t>(list.size());
    pack->properties.setUInt("number", static_cast<std::uint32_t>(list.size() + 1));
    list.push_back(std::move(pack));
}

KCPack* KCPackManager::findPack(const std::string& name) const {
    for (int kind : kAllKinds) {
        for (const auto& pack : packs(kind)) {
            if (pack->name() == name) {
                return pack.get();
            }
        }
    }
    return nullptr;
}

KCLevel* KCPackManager::findLevel(const KCPack& pack, const std::string& name) const {
    KCLevel* found = pack.findLevel(name);
    // Never null: a missing level yields the placeholder.
    return found != nullptr ? found : placeholder_.get();
}

bool KCPackManager::selectLevel(const std::string& levelName) {
    // With no dot, npos makes the whole name the pack name. "pack2.level_5" looks up pack "pack2".
    KCPack* pack = findPack(levelName.substr(0, levelName.find('.')));
    if (pack == nullptr) {
        return false;
    }
    currentPack = pack;
    pack->currentLevel = findLevel(*pack, levelName);
    return true;
}

KCLevel* KCPackManager::currentLevel() const {
    return currentPack != nullptr ? currentPack->currentLevel : nullptr;
}

KCLevel* KCPackManager::firstLevel(const KCPack& pack) const { return pack.level(0); }

KCLevel* KCPackManager::nextLevel(const KCPack& pack) const {
    // The loop stops before the last level, so a current last level yields null. A placeholder
    // current level matches nothing and also yields null.
    for (std::size_t i = 0; i + 1 < pack.levelCount(); ++i) {
        if (pack.level(i) != pack.currentLevel) continue;
        // Outside the player's pack, the next level is returned whether or not it is open.
        if (pack.kind() != GEPackKind::Player) return pack.level(i + 1);
        // A puzzle that cannot be played is passed over.
        for (std::size_t next = i + 1; next < pack.levelCount(); ++next) {
            if (pack.level(next)->isOpen()) return pack.level(next);
        }
        return nullptr;
    }
    return nullptr;
}

KCPack* KCPackManager::nextPack() const {
    if (currentPack == nullptr) {
        return nullptr;
    }
    const auto& list = packs(currentPack->kind());
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i].get() == currentPack) {
            return list[i + 1].get();
        }
    }
    return nullptr;
}

bool KCPackManager::isLastPack() const {
    if (currentPack == nullptr) {
        return false;
    }
    const auto& list = packs(currentPack->kind());
    return !list.empty() && list.back().get() == currentPack;
}

unsigned KCPackManager::totalStars() const {
    unsigned total = 0;
    // Only normal packs count. This is the total that the star rule in applyWin compares against.
    for (const auto& pack : packs(GEPackKind::Normal)) {
        total += pack->starSum();
    }
    return total;
}

void KCPackManager::storeProgress(KIProgressProfile& profile) const {
    for (int kind : kAllKinds) {
        for (const auto& pack : packs(kind)) {
            // The lock is written for every pack of every kind, including the player's.
            profile.writablePackRecord(pack->name()).setBool("is_lock", pack->properties.find("is_lock").asBool());
            for (std::size_t i = 0; i < pack->levelCount(); ++i) {
                const KCLevel& level = *pack->level(i);
                if (level.isPlaceholder() || (kind == GEPackKind::Player && !level.isOpen())) {
                    continue;  // a page without a level file, or a puzzle never played, has nothing to keep
                }
                KCPropertyMap& record = profile.writableLevelRecord(level.name());
                record.setBool("is_open", level.isOpen());
                record.setUInt("stars", level.stars());
                record.setUInt("score", level.properties.find("score").asUInt);
                record.setFloat("time", level.properties.find("time").asFloat);
            }
        }
    }
}

void KCPackManager::restoreProgress(const KIProgressProfile& profile) {
    for (int kind : kAllKinds) {
        for (const auto& pack : packs(kind)) {
            // Another player's unlocks must not show through either.
            const KCPropertyMap* packRecord = profile.packRecord(pack->name());
            // A pack record holding "is_lock" wins. Otherwise the description's lock applies, so a
            // profile without the pack gets the shipped lock.
            pack->properties.setBool("is_lock",
                                     packRecord != nullptr && packRecord->contains("is_lock")
                                         ? packRecord->find("is_lock").asBool()
                                         : pack->describedLock);
            bool anyOpen = false;
            for (std::size_t i = 0; i < pack->levelCount(); ++i) {
                KCLevel& level = *pack->level(i);
                // Another player's results must not show through: a level without a record
                // starts over, and the best time is not kept in the profile.
                // The player's own puzzles are open exactly when they can be played.
                const bool player = kind == GEPackKind::Player;
                // This is the default without a record: whether the puzzle is playable for player
                // puzzles, and allLevelsOpen (true only for tutorials) for the rest.
                bool open = player ? level.properties.find("playable").asBool() : pack->allLevelsOpen;
                unsigned stars = 0;
                unsigned score = 0;
                if (const KCPropertyMap* record = profile.levelRecord(level.name())) {
                    // A record's "is_open" replaces the default only outside the player's pack.
                    // Player puzzles stay tied to "playable".
                    if (!player) open = record->find("is_open").asBool();
                    stars = record->find("stars").asUInt;
                    score = record->find("score").asUInt;
                }
                level.properties.setBool("is_open", open);
                level.properties.setUInt("stars", stars);
                level.properties.setUInt("score", score);
                level.properties.setFloat("time", 9999.0f);
                anyOpen = anyOpen || open;
            }
            // A pack shows as open when any of its levels is open. The player's pack is open even
            // when it has no open level.
            pack->properties.setBool("is_open", anyOpen || kind == GEPackKind::Player);
        }
    }
}

void KCPackManager::applyWin(KCLevel& level, KCPack& pack, const GG_UNLOCK_RULES& rules) {
    const auto count = static_cast<int>(pack.levelCount());
    const int number = level.number();
    // The player's own puzzles are all open from the start, except those that cannot be played.
    if (pack.kind() != GEPackKind::Player && number != count && number >= 1 && number < count) {
        pack.level(static_cast<std::size_t>(number))->properties.setBool("is_open", true);
    }
    const auto openPack = [&](KCPack& target) {
        target.properties.setBool("is_open", true);
        if (!rules.free) {
            target.properties.setBool("is_lock", false);
        }
        if (KCLevel* first = firstLevel(target)) {
            first->properties.setBool("is_open", true);
        }
    };
    // In star mode, every normal pack whose "condition_to_pass" is at most the total opens,
    // whichever pack was won, and the sequential rule below is skipped. With 40 stars and
    // conditions 0, 30 and 60, the first two packs open.
    if (rules.packLogicStars) {
        const unsigned stars = totalStars();
        for (const auto& candidate : packs(GEPackKind::Normal)) {
            // The comparison is done as long long, so the unsigned total is compared correctly
            // with a signed condition, including a negative one.
            if (static_cast<long long>(stars) >= candidate->properties.find("condition_to_pass").asInt) {
                openPack(*candidate);
            }
        }
        return;
    }
    // In sequential mode, only winning the last level of a pack opens the next one.
    if (number != count) {
        return;
    }
    const auto& list = packs(pack.kind());
    // The next pack is taken from the same kind's list. Winning the last pack opens nothing.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i].get() == &pack) {
            openPack(*list[i + 1]);
            return;
        }
    }
}

void KCPackManager::releaseAll() {
    for (int kind : kAllKinds) {
        for (const auto& pack : packs(kind)) {
            pack->releaseItem();
        }
    }
}
