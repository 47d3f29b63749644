// KCLevel: one level of a pack — its level file and the player's progress on it.
#pragma once

#include <string>
#include <vector>

#include "engine/gui/pages/pages_item.h"

class KCLevel : public KCPagesItem {
public:
    // A placeholder level: "name" "empty" and every other property at its default. It stands
    // for "no such level".
    KCLevel();
    // A level from its item of the pack's page layout.
    KCLevel(const pugi::xml_node& element, std::int32_t index);

    std::string levelDirectory;              // mounted tutorial folder, empty when none
    std::vector<std::string> tutorialFiles;  // resource names of the tutorial step files

    std::string name() const { return properties.find("name").asString; }
    std::string path() const { return properties.find("path").asString; }
    bool isOpen() const { return properties.find("is_open").asBool(); }
    unsigned stars() const { return properties.find("stars").asUInt; }
    int number() const { return properties.find("number").asInt; }
    bool isPlaceholder() const { return name() == "empty"; }

    // Sets every known property to its default (keys the description adds stay).
    void setDefaults();
};
