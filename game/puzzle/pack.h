// KCPack: a folder of level files with its description, its page layout and its levels.
#pragma once

#include <string>

#include "engine/gui/pages/pages.h"
#include "engine/gui/pages/pages_item.h"
#include "game/puzzle/level.h"

class KCRepository;

namespace GEPackKind {
enum Kind : int {
    Normal = 0,
    Tutorial = 1,
    Player = 2,  // the player's own puzzles, built in memory (player_pack.h)
};
}  // namespace GEPackKind

class KCPack : public KCPagesItem {
public:
    explicit KCPack(int kind);
    ~KCPack() override;

    int kind() const { return kind_; }
    bool allLevelsOpen = false;
    // The lock its description gives: a player who never unlocked the pack finds it so.
    bool describedLock = false;
    KCLevel* currentLevel = nullptr;

    // Mounts the folder and its main/ and image/ parts, reads the description `descriptionFile`
    // and main/pages.xml (both required: missing ones stop the program naming them), and
    // gives the levels their files in listing order.
    void load(KCRepository& repository, const std::string& folder, const std::string& descriptionFile);
    // Unmounts the levels' tutorial folders, then the pack's main/, image/ and the folder.
    void releaseItem() override;

    std::string name() const { return properties.find("name").asString; }
    std::size_t levelCount() const { return levels_.size(); }
    KCLevel* level(std::size_t index) const;
    // The level with this "name", or null.
    KCLevel* findLevel(const std::string& name) const;
    KCPages& levelPages() { return levels_; }

    unsigned starSum() const;
    unsigned threeStarCount() const;
    float starredFraction() const;

private:
    class LevelPages : public KCPages {
    public:
        std::unique_ptr<KCPagesItem> createItem(const pugi::xml_node& element, std::int32_t index) override;
    };

    void setDefaults();
    void attachLevelFiles(const std::string& folder);

    int kind_ = GEPackKind::Normal;
    LevelPages levels_;
    KCRepository* repository_ = nullptr;  // the repository the pack is mounted in
};
