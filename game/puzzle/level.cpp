/*
 * Builds a level's property map: the known keys get their defaults, then the description's
 * properties override them.
 */
#include "game/puzzle/level.h"

KCLevel::KCLevel() { setDefaults(); }

KCLevel::KCLevel(const pugi::xml_node& element, std::int32_t index) : KCPagesItem(element, index) {
    // The defaults first, then whatever the description gives.
    properties = KCPropertyMap();
    setDefaults();
    properties.loadFromXml(element.child("property"));
}

void KCLevel::setDefaults() {
    properties.setString("name", "empty");
    properties.setString("path", "");
    properties.setBool("is_open", false);
    properties.setUInt("score", 0);
    properties.setUInt("stars", 0);
    properties.setInt("number", 0);
    properties.setFloat("time", 9999.0f);
    properties.setUInt("play_count", 0);
}
