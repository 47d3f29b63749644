// KCPlayer: one named player profile as the engine keeps it: settings (volumes, game cursor),
// whether the tutorial was passed, bought item counts and the saved progress of every pack
// and level. The game's gcPlayer adds the economy.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/property_map.h"

class KCPlayer {
public:
    std::map<std::string, std::int32_t> items;
    std::map<std::string, KCPropertyMap> packs;
    std::map<std::string, KCPropertyMap> levels;
    std::u16string name;
    float soundVolume = 50.0f;
    float musicVolume = 50.0f;
    bool passedTutorial = false;
    bool gameCursor = true;
    bool autoCross = false;  // the rest of a line is crossed once its clues are all done

    KCPlayer() = default;
    KCPlayer(const KCPlayer&) = default;
    KCPlayer& operator=(const KCPlayer&) = default;
    virtual ~KCPlayer() = default;

    // Reads a "player" element onto the current values (nothing is cleared first).
    virtual void loadFromElement(const pugi::xml_node& element);
    // Writes the attributes and the "playeritems", "levels" and "packs" children.
    virtual void saveToElement(pugi::xml_node& element) const;

    // 0 when the player has no such item.
    std::int32_t itemCount(const std::string& item) const;
};

// "true" when the first character is one of 1, t, T, y, Y.
bool playerFlagValue(const char* text);
