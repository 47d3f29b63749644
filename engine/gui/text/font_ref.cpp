/*
 * Fills a font reference from a description node's font attributes and resolves the name against
 * the global font list.
 */
#include "engine/gui/text/font_ref.h"

#include "engine/gui/description_values.h"
#include "engine/gui/text/font_list.h"

bool KCFontRef::fill(const pugi::xml_node& node) {
    // Cleared first, so a failed fill never keeps an earlier font.
    font = nullptr;
    const pugi::xml_attribute fontName = node.attribute("fntName");
    if (!fontName) return false;
    name = fontName.as_string();
    if (const pugi::xml_attribute c = node.attribute("fntColor")) {
        colour = KEZ::readHexColor(c.as_string());
    }
    hotSpot = KEZ::hotSpotFromName(node.attribute("fntHotSpot").as_string());
    font = KEZ::findFont(name);
    return font != nullptr;
}
