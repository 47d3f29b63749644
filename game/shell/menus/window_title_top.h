// gcWindow_TitleTop ("GG_WINDOW_TITLE_TOP"): the greeting above the title ("Welcome back,
// Anna!") and under it the profile line, which lights up under the pointer and opens the
// profile list when clicked (the name entry when there is no player yet).
#pragma once

#include <string>

#include "engine/gui/text/font_ref.h"
#include "engine/gui/windows/window.h"
#include "engine/media/transform.h"

class gcWindow_TitleTop : public KEZ::KCWindow {
public:
    KCFontRef mediumStyle;
    KCFontRef bigStyle;
    std::uint32_t highlightColour = 0xFFFFFFFF;
    std::uint32_t normalColour = 0xFFFFFFFF;
    std::uint32_t profileColour = 0xFFFFFFFF;
    float shiftX = 0.0f, shiftY = 0.0f;
    KCTransform* anchor = nullptr;
    std::u16string greeting;
    std::u16string playerName;
    std::u16string profileLine;
    float halfWidth = 0.0f, halfHeight = 0.0f;
    bool pointerInside = false;

    void loadSettings(const pugi::xml_node& element) override;
    void onGuiBuilt(const pugi::xml_node& element) override;
    void onGraphicsLoaded() override;
    void onOpenBegin() override { refresh(); }
    void refresh() override;
    void draw() override;
    KEZ::KS_GUI_EVENT* onPointerMove() override;
    KEZ::KS_GUI_EVENT* onButtonUp(std::int32_t argument) override;
    void onDeactivate() override;
    void onClick(std::int32_t object) override;

    // Where the greeting is drawn (the anchor's place plus the shift).
    void textOrigin(float& x, float& y) const;
    // Whether (x, y) lies on the profile line.
    bool overProfileLine(float x, float y) const;
};
