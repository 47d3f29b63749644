#include "game/shell/kit/window_confirm_ex.h"

#include "engine/gui/description_values.h"
#include "engine/gui/text/font_list.h"
#include "engine/gui/text/mesh_font.h"
#include "engine/media/hot_spot.h"

void gcWindow_ConfirmEx::loadSettings(const pugi::xml_node& element) {
    extraFontName = element.attribute("font_extra_text").value();
    if (auto a = element.attribute("font_extra_color")) extraColour = KEZ::readHexColor(a.value());
}

void gcWindow_ConfirmEx::onGraphicsLoaded() { extraFont = KEZ::findFont(extraFontName); }

void gcWindow_ConfirmEx::draw() {
    KCWindow_Confirm::draw();
    if (extraFont == nullptr || extraText.empty()) return;
    extraFont->setAlign(HS_MID);
    // The font is shared by every user of its name: colour it for this text each time.
    extraFont->setColour(extraColour);
    // Drawn literally: a player's name is never a format.
    extraFont->printText(transform.posX + textOffsetX, transform.posY + textOffsetY, extraText);
}
