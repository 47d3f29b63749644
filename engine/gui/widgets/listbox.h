// KC_GUI_LISTBOX: a list of text rows on a panel; a click selects the row under the pointer
// (event 7), the up and down arrows move the selection while the pointer is over the list.
// It shows `visibleCount` rows from `firstRow` on and scrolls to keep the selection in view,
// so every item can be reached however many there are.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/gui_object.h"
#include "engine/gui/widgets/panel.h"
#include "engine/gui/widgets/widget_support.h"
#include "engine/media/quad.h"

class KCSpriteFont;

namespace KEZ {

class KC_GUI_LISTBOX : public KC_GUI_OBJECT {
public:
    std::string rowTextureName;
    std::string highlightTextureName;
    std::string fontTextureName;
    std::string sliderTextureName;
    std::string panelTextureName;
    std::string fontName;
    KCTransform inputPlace;  // hangs from the list panel
    KS_HIT_RECT inputArea;   // around inputPlace
    bool created = false;
    std::uint32_t maxItems = 0xFFFFFFFFu;
    std::int32_t visibleCount = 3;
    std::int32_t selected = 0;  // -1 = none
    std::int32_t textInsetDivisor = 20;
    std::int32_t rowHeight = 0;
    std::unique_ptr<KC_GUI_PANEL> listPanel;
    std::unique_ptr<KCSpriteFont> font;
    std::uint32_t fontColor = 0xFF000000;
    std::uint32_t selectedColor = 0xFF000000;
    std::unique_ptr<KCQuad> highlight;
    std::unique_ptr<KCQuad> rowQuad;
    float sliderDistance = 1.5f;
    std::vector<std::u16string> items;
    std::int32_t firstRow = 0;  // the item drawn in the top row
    std::int32_t leftMargin = 0;
    std::int32_t upperMargin = 0;
    // A size given before the graphics exist (the description's SIZE), applied when they do.
    std::int32_t requestedWidth = 0;
    std::int32_t requestedHeight = 0;

    KC_GUI_LISTBOX(std::int32_t number, const std::string& highlightTexture,
                   const std::string& panelTexture, const std::string& sliderTexture,
                   const std::string& fontDescription, const std::string& fontTexture);
    ~KC_GUI_LISTBOX() override;

    void draw() override;
    KS_GUI_EVENT* onButtonUp() override;
    KS_GUI_EVENT* onButtonDown() override;
    KS_GUI_EVENT* onPointerMove() override;
    void setSize(std::int32_t width, std::int32_t height) override;
    void loadGraphics() override;
    void releaseGraphics() override;
    void setAlpha(float value) override;

    // Appends while there are fewer than maxItems items.
    void addItem(const std::string& utf8);
    // The selected item, or null when nothing is selected.
    const std::u16string* selectedText() const;
    // Selects the last item equal to `text`; unchanged when none is.
    void selectByText(const std::u16string& text);
    void setVisibleCount(std::int32_t n);
    // Scrolls so that `row` is the top row, as far as the items reach (never past the last
    // full page of rows).
    void scrollTo(std::int32_t row);
    // Scrolls as little as needed to bring the selected item into view.
    void scrollToSelected();
    // The items below the last row drawn, above the first.
    bool moreBelow() const;
    bool moreAbove() const { return firstRow > 0; }
    void setFontColor(std::uint32_t argb);
    // A row background texture drawn under `count` rows (0 = all).
    void setRowTexture(const std::string& name, std::int32_t count);

    // The row under a pointer at `pointerY` for a list centred at `listY`: never past the last
    // item, -1 without items.
    static std::int32_t rowAt(float pointerY, float listY, float panelHeight, std::int32_t rowHeight,
                              std::size_t count);
    // The selection after an arrow key (38 up, 40 down) was released.
    static std::int32_t stepSelection(std::int32_t selected, std::int32_t key, std::size_t count);

private:
    KCTexture* rowTexture_ = nullptr;
    KCTexture* highlightTexture_ = nullptr;
    KCTexture* glyphTexture_ = nullptr;
    float panelHeight() const;
    float panelWidth() const;
    std::uint32_t withOpacity(std::uint32_t argb) const;
};

}  // namespace KEZ
