/*
 * Implements the text label. The first successful loadGraphics loads the font from its XML
 * description in the repository along with the font texture, and only then does draw print the
 * UTF-16 text at the label's anchor. After releaseGraphics the font shows the renderer's empty
 * texture, and a later loadGraphics only fetches the texture again. The opacity is the widget's
 * alpha multiplied by the alpha of the colour given to setColour.
 */
#include "engine/gui/widgets/wlabel.h"

#include "engine/core/repository.h"
#include "engine/core/utf16.h"
#include "engine/gui/widgets/widget_support.h"
#include "engine/media/texture_resource.h"

namespace KEZ {

KC_GUI_WLABEL::KC_GUI_WLABEL(std::int32_t number, std::string fontXml, std::string fontTexture)
    : KC_GUI_OBJECT(number), fontName(std::move(fontXml)),
      fontTextureName(std::move(fontTexture)) {
    type = KGuiKind::kLabel;
    // The font prints relative to the label's transform.
    font.transform.parent = transform.get();
}

KC_GUI_WLABEL::~KC_GUI_WLABEL() { releaseGraphics(); }

void KC_GUI_WLABEL::draw() {
    if (visible != 0 && loaded != 0) {
        font.printText(0.0f, 0.0f, text);
    }
}

void KC_GUI_WLABEL::loadGraphics() {
    // Once loaded, only the texture may need fetching again after releaseGraphics.
    if (loaded != 0) {
        if (font.texture == nullptr || font.texture == defaultTexture()) {
            font.texture = acquireTexture(fontTextureName);
        }
        setAlpha(alpha);
        return;
    }
    // Without a repository nothing is loaded and the label stays blank; a later call tries again.
    if (gRepository == nullptr) {
        return;
    }
    KCTexture* texture = acquireTexture(fontTextureName);
    pugi::xml_document* description = gRepository->acquireXml(fontName);
    // Loading resets the font's colour and alignment: keep what the description gave.
    const std::uint32_t colour = font.colour;
    const std::int32_t align = font.align;
    const bool ok = description != nullptr &&
                    font.load(*description, texture, static_cast<std::uint32_t>(text.size()) + 1);
    font.colour = colour;
    font.align = align;
    if (description != nullptr) {
        gRepository->release(description);
    }
    if (!ok) {
        // Without a description the label prints nothing; keep no texture for it either.
        releaseTexture(texture);
        return;
    }
    // A nonzero override replaces the line height that came from the description.
    if (lineHeightOverride != 0) {
        font.lineHeight = lineHeightOverride;
    }
    loaded = 1;
    setAlpha(alpha);
}

void KC_GUI_WLABEL::releaseGraphics() {
    if (font.texture != nullptr && font.texture != defaultTexture()) {
        releaseTexture(font.texture);
        font.texture = defaultTexture();
    }
}

void KC_GUI_WLABEL::setAlpha(float value) {
    // The two alphas are multiplied with rounding; widget alpha 0.5 (byte 128) gives 128 with
    // colour alpha 255, and 64 with colour alpha 128.
    const std::uint32_t scaled = (static_cast<std::uint32_t>(alphaByte(value)) * colourAlpha + 127u) / 255u;
    font.colour = (font.colour & 0x00FFFFFFu) | (scaled << 24);
}

void KC_GUI_WLABEL::setColour(std::uint32_t argb) {
    // The colour's own alpha is kept apart, and setAlpha reapplies it so the widget opacity still
    // scales it.
    colourAlpha = static_cast<std::uint8_t>(argb >> 24);
    font.setColour(argb);
    setAlpha(alpha);
}

void KC_GUI_WLABEL::setText(const std::string& utf8) { setTextWide(utf8ToUtf16(utf8)); }

void KC_GUI_WLABEL::setTextWide(const std::u16string& wide) {
    text = wide;
    font.reserve(static_cast<std::uint32_t>(text.size()));
}

}  // namespace KEZ
