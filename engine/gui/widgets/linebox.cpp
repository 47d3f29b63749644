/*
 * A single-line text box widget. create() acquires the textures and the font description once,
 * then builds the box quad, the sprite font and the inset input area; later
 * loadGraphics/releaseGraphics calls only swap textures and keep those objects. Transforms chain
 * from the widget to inputPlace, then textTransform, then the font quad, so alignment and insets
 * change only those transforms. Text and cursor live in edit. setText and key presses reach it
 * through the nested FontMeasure adapter, with the input area's width as the limit. update()
 * blinks the cursor, onButtonDown() handles focus and keys, and draw() paints the box, the text
 * and a cursor glyph.
 */
#include "engine/gui/widgets/linebox.h"

#include "engine/core/callbacks.h"
#include "engine/core/repository.h"
#include "engine/core/utf16.h"
#include "engine/gui/text/sprite_font.h"
#include "engine/gui/widgets/widget_support.h"
#include "engine/media/texture_resource.h"
#include "engine/platform/input.h"

namespace KEZ {

// The box's font as the editing rules measure text.
class KC_GUI_LINEBOX::FontMeasure final : public KILineMeasure {
public:
    // Each measure returns zero while there is no font, so edit rules still run but see the text
    // as having no width.
    explicit FontMeasure(const KCSpriteFont* f) : font_(f) {}
    std::int32_t lineWidth(std::u16string_view text) const override {
        return font_ != nullptr ? font_->lineWidth(text) : 0;
    }
    std::int32_t advance(char16_t code) const override {
        return font_ != nullptr ? font_->advance(code) : 0;
    }
    std::int32_t letterSpacing() const override { return font_ != nullptr ? font_->letterSpacing : 0; }

private:
    const KCSpriteFont* font_;
};

KC_GUI_LINEBOX::KC_GUI_LINEBOX(std::int32_t number, const std::string& texture,
                               const std::string& fontDescription, const std::string& fontTexture)
    : KC_GUI_OBJECT(number), textureName(texture), fontTextureName(fontTexture), fontName(fontDescription) {
    type = 4;
    // inputPlace follows the box, and textTransform follows inputPlace, so the inset offset set in
    // create() also moves the text.
    inputPlace.parent = transform.get();
    textTransform = std::make_unique<KCTransform>();
    textTransform->parent = &inputPlace;
}

KC_GUI_LINEBOX::~KC_GUI_LINEBOX() { releaseGraphics(); }

void KC_GUI_LINEBOX::create() {
    boxTexture_ = acquireTexture(textureName);
    glyphTexture_ = acquireTexture(fontTextureName);
    if (gRepository) {
        // The font is built from the XML description, and the description goes back to the
        // repository straight away. If the repository or the description is missing, font stays
        // null and setText later refuses every text.
        if (pugi::xml_document* description = gRepository->acquireXml(fontName)) {
            font = std::make_unique<KCSpriteFont>(*description, glyphTexture_);
            gRepository->release(description);
        }
    }
    if (font) {
        font->quad->setColor(fontColor);
        font->quad->transform().parent = textTransform.get();
        font->letterSpacing = extraSpacing;
    }
    box = std::make_unique<KCQuad>(boxTexture_, transform.get());
    // The quad draws with the widget's own transform and is marked as not owning it.
    box->ownsTransform = false;
    box->setHotSpot(4);
    // The first area is the full box size, so setAlignment(3) has a box and an area to work with
    // before the insets are applied.
    inputArea = KS_HIT_RECT::centred(box->mesh.quadWidth(), box->mesh.quadHeight());
    setAlignment(3);
    inputArea = KS_HIT_RECT::centred(box->mesh.quadWidth() - insets[0] - insets[2],
                                     box->mesh.quadHeight() - insets[1] - insets[3]);
    // The area's centre moves by half the difference between opposite insets. For example, left 10
    // and right 4 give posX 3, and equal insets give 0.
    inputPlace.posX = (insets[0] - insets[2]) * 0.5f;
    inputPlace.posY = (insets[1] - insets[3]) * 0.5f;
    // The text is re-laid against the final inset width, using the alignment stored by any earlier
    // setAlignment call made before the box existed.
    setAlignment(alignment_);
    created_ = true;
    // The initial text waits until here because setText needs both the font and the box to measure
    // against the area.
    if (!initialText.empty()) setText(utf8ToUtf16(initialText));
}

void KC_GUI_LINEBOX::loadGraphics() {
    // Only the first call builds everything. Later calls re-acquire just the textures that
    // releaseGraphics cleared.
    if (!created_) {
        create();
    } else {
        if (boxTexture_ == nullptr) boxTexture_ = acquireTexture(textureName);
        if (glyphTexture_ == nullptr) glyphTexture_ = acquireTexture(fontTextureName);
        box->setTexture(boxTexture_);
        if (font) font->quad->setTexture(glyphTexture_);
    }
    setAlpha(alpha);
}

void KC_GUI_LINEBOX::releaseGraphics() {
    releaseTexture(boxTexture_);
    releaseTexture(glyphTexture_);
    boxTexture_ = nullptr;
    glyphTexture_ = nullptr;
    // The quads survive a release and fall back to the default texture, so draw() can still run on
    // them.
    if (box) box->setTexture(defaultTexture());
    if (font) font->quad->setTexture(defaultTexture());
}

void KC_GUI_LINEBOX::setAlpha(float value) {
    if (box) applyAlpha(box->mesh, value);
    if (font) applyAlpha(font->quad->mesh, value);
}

void KC_GUI_LINEBOX::setAlignment(std::int32_t hotSpot) {
    alignment_ = hotSpot;
    if (!box) return;  // laid out when the graphics are created
    // textMargin is halved in integer arithmetic before it becomes a float, so a margin of 5 gives
    // 2.
    const float margin = static_cast<float>((font ? font->textMargin : 0) / 2);
    // With an area 192 wide and a margin of 2, the left columns put the text at posX -94 with
    // anchor 3. The right columns use 98 with anchor 5, and every other hot spot centres the text
    // at 0.
    switch (hotSpot) {
    case 0: case 3: case 6:
        textTransform->posX = margin - inputArea.width() * 0.5f;
        textAnchor = 3;
        break;
    case 2: case 5: case 8:
        textTransform->posX = margin + inputArea.width() * 0.5f;
        textAnchor = 5;
        break;
    default:
        textTransform->posX = 0.0f;
        textAnchor = 4;
        break;
    }
    textTransform->posY = 0.0f;
    textTransform->posZ = 0.0f;
}

void KC_GUI_LINEBOX::setFontColor(std::uint32_t argb) {
    fontColor = argb;
    if (font) font->quad->setColor(argb);
}

bool KC_GUI_LINEBOX::setText(const std::u16string& value) {
    if (!font || !box) return false;
    // Whether the text fits is decided by edit's rules, measured with the font against the area
    // width. Without a font or box the call returns false and changes nothing.
    return edit.setText(value, FontMeasure(font.get()), inputArea.width());
}

void KC_GUI_LINEBOX::clearText() {
    // Nothing is measured here, so clearing works even before create().
    edit.text.clear();
    edit.cursor = 0;
}

KS_GUI_EVENT* KC_GUI_LINEBOX::update() {
    eventCode = 0;
    // A box that always keeps the keyboard focus gets it back when a sibling's press took it.
    if (focusLocked != 0) focused = 1;
    if (focused != 0) {
        // While focused, blinkLeft counts down by the frame time. When it reaches zero or below,
        // it reloads blinkTime and flips the cursor. With 0.5 the cursor toggles roughly every
        // half second, plus one frame.
        if (blinkLeft > 0.0f) {
            blinkLeft -= frameDelta();
        } else {
            blinkLeft = blinkTime;
            cursorVisible = cursorVisible != 0 ? 0 : 1;
        }
    } else {
        cursorVisible = 0;
    }
    return nullptr;
}

KS_GUI_EVENT* KC_GUI_LINEBOX::onButtonDown() {
    eventCode = 0;
    if (gInput == nullptr) return nullptr;
    if (focusLocked != 0) focused = 1;
    // A left press decides focus by hit-testing the inset area. A locked box skips this, so a
    // click elsewhere cannot take its focus.
    if (leftWentDown() && focusLocked == 0) {
        focused = pointInside(inputPlace, pointerX, pointerY, inputArea) ? 1 : 0;
        if (focused != 0) return report(7);
        return nullptr;
    }
    if (focused == 0) return nullptr;
    // Any key press restarts the blink with the cursor shown, so it stays visible while typing.
    if (gInput->lastPressed != 0) {
        blinkLeft = blinkTime;
        cursorVisible = 1;
    }
    // The edit gets the last key and the first typed character. Any nonzero code it returns is
    // reported as this widget's event.
    const std::int32_t code =
        edit.applyKey(gInput->lastPressed, gInput->typed[0], FontMeasure(font.get()), inputArea.width());
    return code != 0 ? report(code) : nullptr;
}

KS_GUI_EVENT* KC_GUI_LINEBOX::onPointerMove() {
    eventCode = 0;
    // focusRequest is not cleared here, so every pointer move while it stays 1 reports 11 again.
    if (focusRequest == 1) {
        focused = 1;
        return report(11);
    }
    return nullptr;
}

void KC_GUI_LINEBOX::draw() {
    if (visible == 0 || !box) return;
    box->draw();
    if (!font) return;
    // The text is drawn in textTransform's space, lowered by the bottom inset.
    const float y = -insets[3];
    font->align = textAnchor;
    font->draw(0.0f, y, edit.text);
    if (cursorVisible != 0) {
        // The cursor is clamped to 0..text length, so the substring below never runs past the end.
        const std::size_t at = static_cast<std::size_t>(std::max(0, std::min<std::int32_t>(
            edit.cursor, static_cast<std::int32_t>(edit.text.size()))));
        // The pen is the line's start plus the width of the text before the cursor. With a start
        // of 10 and a prefix 30 wide, the bar is drawn at 38.
        const float pen = static_cast<float>(font->lineStart(edit.text) +
                                             font->lineWidth(std::u16string_view(edit.text).substr(0, at)));
        font->align = 3;  // the cursor glyph itself starts at the pen
        font->draw(pen - 2.0f, y, u"|");
        // The text anchor is restored so the next frame's text keeps its alignment.
        font->align = textAnchor;
    }
}

}  // namespace KEZ
