// KC_GUI_WLABEL: a line (or lines) of text in a bitmap font. The label owns its mesh font,
// loaded from the font description and glyph texture named in the GUI description when the
// label's graphics are first loaded; text changes resize the font's buffers to fit.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/gui_object.h"
#include "engine/gui/text/mesh_font.h"

namespace KEZ {

class KC_GUI_WLABEL : public KC_GUI_OBJECT {
public:
    std::u16string text;
    KCMeshFont font;  // its transform hangs below the label's
    std::string fontName;         // BMFont XML resource
    std::string fontTextureName;  // glyph texture
    std::uint32_t lineHeightOverride = 0;  // replaces the font's line height when non-zero
    std::uint8_t loaded = 0;
    std::uint8_t colourAlpha = 255;  // the alpha of the colour the label was given

    KC_GUI_WLABEL(std::int32_t number, std::string fontXml, std::string fontTexture);
    ~KC_GUI_WLABEL() override;

    void draw() override;
    void loadGraphics() override;
    void releaseGraphics() override;
    // Keeps the colour; its own alpha (from the description's FONT_COLOR or `setColour`) is
    // scaled by the opacity 0..1.
    void setAlpha(float value) override;
    // The text colour, its alpha included; the current opacity still applies on top.
    void setColour(std::uint32_t argb);

    void setText(const std::string& utf8);
    void setTextWide(const std::u16string& wide);
};

}  // namespace KEZ
