// gcWindow_ConfirmEx ("GG_WINDOW_CONFIRM_EX"): a confirmation that also shows one extra text
// in its own font, centred on the window (the name of the player about to be deleted).
#pragma once

#include <string>

#include "engine/gui/windows/window_confirm.h"

class KCMeshFont;

class gcWindow_ConfirmEx : public KEZ::KCWindow_Confirm {
public:
    std::u16string extraText;
    float textOffsetX = 0.0f, textOffsetY = 0.0f;
    std::string extraFontName;
    KCMeshFont* extraFont = nullptr;
    std::uint32_t extraColour = 0xFF2B3440;  // "font_extra_color": ink unless the description says

    void loadSettings(const pugi::xml_node& element) override;
    void onGraphicsLoaded() override;
    void draw() override;
    void setExtraText(const std::u16string& text) { extraText = text; }
};
