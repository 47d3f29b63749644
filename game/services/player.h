// gcPlayer: the game's player profile. Adds to KCPlayer the economy (statistics with money
// and streak counters, the lives state) and whether the player ever bought something. It is
// also where the pack catalogue keeps the player's progress.
#pragma once

#include <string>

#include "engine/core/property_map.h"
#include "game/puzzle/progress_profile.h"
#include "game/services/base_player.h"
#include "game/services/lives.h"

class gcPlayer : public KCPlayer, public KIProgressProfile {
public:
    KCPropertyMap statistics;
    gcLives health{this};
    bool hasPurchased = false;

    // A new player's statistics: every counter 0 and "level_time_min" 9999.
    gcPlayer();
    // Copies every field; the copy's lives state belongs to the copy.
    gcPlayer(const gcPlayer& other);
    gcPlayer& operator=(const gcPlayer& other);
    ~gcPlayer() override = default;

    void loadFromElement(const pugi::xml_node& element) override;
    void saveToElement(pugi::xml_node& element) const override;

    // Statistics: `addStat` keeps the "<key>_max" companion up to date when it exists.
    void addStat(const std::string& key, std::int32_t n);
    void resetStat(const std::string& key);
    void subtractStat(const std::string& key, std::int32_t n);
    std::int32_t stat(const std::string& key) const;

    // KIProgressProfile
    const KCPropertyMap* packRecord(const std::string& name) const override;
    const KCPropertyMap* levelRecord(const std::string& name) const override;
    KCPropertyMap& writablePackRecord(const std::string& name) override;
    KCPropertyMap& writableLevelRecord(const std::string& name) override;
};
