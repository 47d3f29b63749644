// KCFontRef: a named font as a game object uses it, read from the object's own description
// node: attributes "fntName" (required), "fntColor" (AARRGGBB hexadecimal) and "fntHotSpot"
// ("HS_UL" ... "HS_DR").
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>

#include "engine/media/hot_spot.h"

class KCMeshFont;

struct KCFontRef {
    KCMeshFont* font = nullptr;  // from the font list; null when the name is not listed
    std::string name;
    std::uint32_t colour = 0xFFFFFFFFu;
    std::int32_t hotSpot = HS_MID;

    // False without "fntName" or when the font list has no such font (font stays null).
    bool fill(const pugi::xml_node& node);
};
