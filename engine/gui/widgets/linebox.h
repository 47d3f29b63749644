// KC_GUI_LINEBOX: a one-line text box. A box image, an input area inset into it, a sprite
// font and a blinking cursor. A click inside the area takes the keyboard focus (event 11 when
// an owner requests focus on pointer move, 7 on the click); typed characters are inserted at
// the cursor (event 10) following the rules of KSLineEdit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gui/gui_object.h"
#include "engine/gui/widgets/line_edit.h"
#include "engine/gui/widgets/widget_support.h"
#include "engine/media/quad.h"

class KCSpriteFont;

namespace KEZ {

class KC_GUI_LINEBOX : public KC_GUI_OBJECT {
public:
    float insets[4] = {4.0f, 4.0f, 4.0f, 4.0f};  // left, top, right, bottom
    std::int32_t extraSpacing = 0;
    KSLineEdit edit;  // text, cursor, limits and forbidden characters
    KCTransform inputPlace;  // hangs from the box, offset by the insets
    KS_HIT_RECT inputArea;   // around inputPlace
    std::unique_ptr<KCSpriteFont> font;
    std::unique_ptr<KCQuad> box;
    std::string textureName;
    std::string fontTextureName;
    std::string fontName;
    std::uint32_t fontColor = 0xFFFFFFFF;
    std::unique_ptr<KCTransform> textTransform;
    std::int32_t textAnchor = 3;
    std::uint8_t cursorVisible = 1;
    std::uint8_t focusRequest = 0;
    std::uint8_t focusLocked = 0;
    float blinkTime = 0.5f;
    float blinkLeft = 0.5f;
    // The description's TEXT, applied once the font exists (a box cannot measure before).
    std::string initialText;

    KC_GUI_LINEBOX(std::int32_t number, const std::string& texture, const std::string& fontDescription,
                   const std::string& fontTexture);
    ~KC_GUI_LINEBOX() override;

    KS_GUI_EVENT* update() override;
    void draw() override;
    KS_GUI_EVENT* onButtonDown() override;
    KS_GUI_EVENT* onPointerMove() override;
    void loadGraphics() override;
    void releaseGraphics() override;
    void setAlpha(float value) override;

    // Changes the text only when the box has its graphics and the text fits; cursor to 0.
    bool setText(const std::u16string& value);
    std::u16string getText() const { return edit.text; }
    // Empties the text whether or not the graphics exist.
    void clearText();
    // Alignment by hot-spot column: 0/3/6 left, 2/5/8 right, others centred.
    void setAlignment(std::int32_t hotSpot);
    // Paints every glyph in `argb` from now on.
    void setFontColor(std::uint32_t argb);

private:
    class FontMeasure;
    KCTexture* boxTexture_ = nullptr;
    KCTexture* glyphTexture_ = nullptr;
    bool created_ = false;
    std::int32_t alignment_ = 3;
    void create();
};

}  // namespace KEZ
