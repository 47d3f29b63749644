// Texts that do not fit: every label of a window (its own tree and the items of the page lists
// it shows) measured as it was last drawn, against the box it sits on (the nearest enclosing
// button, panel or image) and against the screen. A label is measured by the glyph quads its
// font laid out, so kerning, alignment and every language count as drawn.
#pragma once

#include <string>
#include <vector>

namespace KEZ {
class KCWindow;
}

struct GG_TEXT_FAULT {
    std::string text;   // the label's text (UTF-8)
    std::string place;  // "past its box" or "off the screen", with the sizes
};

// Call after the window was drawn. `slack` pixels past a box are forgiven (glyph padding).
std::vector<GG_TEXT_FAULT> textFaults(const KEZ::KCWindow& window, float screenWidth, float screenHeight,
                                      float slack = 2.0f);
