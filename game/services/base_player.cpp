/*
 * Reads and writes a player profile as XML through pugixml. loadFromElement fills the settings,
 * item counts and pack and level records from a "player" element. saveToElement writes the same
 * attribute and child names back, with flags as "true" or "false", which playerFlagValue reads
 * back unchanged. The anonymous-namespace helpers clamp volumes, print floats and move the
 * name-keyed record maps in and out.
 */
#include "game/services/base_player.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/utf16.h"

namespace {

// A volume read from a file: a finite number in 0..100, else 0 (the absent value).
float volumeValue(const pugi::xml_attribute& attribute) {
    // strtod takes the leading number and gives 0 for text with none: "150" becomes 100, while
    // "-5" and "nan" become 0.
    const double value = std::strtod(attribute.value(), nullptr);
    if (!std::isfinite(value)) return 0.0f;
    if (value < 0.0) return 0.0f;
    if (value > 100.0) return 100.0f;
    return static_cast<float>(value);
}

std::string printFloat(float value) {
    char text[64];
    // %g keeps six significant digits and drops trailing zeros: 50 prints as "50", 33.333333 as
    // "33.3333".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void loadRecords(const pugi::xml_node& parent, std::map<std::string, KCPropertyMap>& records) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const std::string key = child.attribute("name").value();
        // A name already in the map keeps its record, whether it came from earlier in this file or
        // was there before the load.
        if (records.count(key) != 0) continue;
        KCPropertyMap map;
        map.loadFromXml(child);
        records.emplace(key, std::move(map));
    }
}

void saveRecords(pugi::xml_node& element, const char* listName, const char* entryName,
                 const std::map<std::string, KCPropertyMap>& records) {
    // An empty map writes no list element at all, unlike "playeritems", which is always written.
    if (records.empty()) return;
    pugi::xml_node list = element.append_child(listName);
    for (const auto& [key, map] : records) {
        pugi::xml_node entry = list.append_child(entryName);
        entry.append_attribute("name") = key.c_str();
        map.saveToXml(entry);
    }
}

}  // namespace

bool playerFlagValue(const char* text) {
    // A null pointer is read like an empty string and gives false; "Yes" and "true" give true,
    // "false" and "0" give false.
    switch (text != nullptr ? text[0] : '\0') {
        case '1':
        case 't':
        case 'T':
        case 'y':
        case 'Y':
            return true;
        default:
            return false;
    }
}

std::int32_t KCPlayer::itemCount(const std::string& item) const {
    const auto found = items.find(item);
    return found != items.end() ? found->second : 0;
}

void KCPlayer::loadFromElement(const pugi::xml_node& element) {
    name = KEZ::utf8ToUtf16(element.attribute("name").value());
    soundVolume = volumeValue(element.attribute("sound_volume"));
    musicVolume = volumeValue(element.attribute("music_volume"));
    passedTutorial = playerFlagValue(element.attribute("passed_tutorial").value());
    gameCursor = playerFlagValue(element.attribute("game_cursor").value());
    autoCross = playerFlagValue(element.attribute("auto_cross").value());
    const pugi::xml_node itemList = element.child("playeritems");
    for (pugi::xml_node item = itemList.child("item"); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element) continue;
        // Unlike the records, a count here overwrites one already held; a missing or unreadable
        // count is stored as 0.
        items[item.attribute("name").value()] = item.attribute("count").as_int(0);
    }
    loadRecords(element.child("levels"), levels);
    loadRecords(element.child("packs"), packs);
}

void KCPlayer::saveToElement(pugi::xml_node& element) const {
    element.append_attribute("name") = KEZ::utf16ToUtf8(name).c_str();
    element.append_attribute("sound_volume") = printFloat(soundVolume).c_str();
    element.append_attribute("music_volume") = printFloat(musicVolume).c_str();
    element.append_attribute("passed_tutorial") = passedTutorial ? "true" : "false";
    element.append_attribute("game_cursor") = gameCursor ? "true" : "false";
    element.append_attribute("auto_cross") = autoCross ? "true" : "false";
    pugi::xml_node itemList = element.append_child("playeritems");
    for (const auto& [item, count] : items) {
        pugi::xml_node entry = itemList.append_child("item");
        entry.append_attribute("name") = item.c_str();
        entry.append_attribute("count") = std::to_string(count).c_str();
    }
    saveRecords(element, "levels", "level", levels);
    saveRecords(element, "packs", "pack", packs);
}
