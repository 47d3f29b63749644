/*
 * A scrolling list of UTF-16 rows drawn over a child panel. The first loadGraphics call builds the
 * font, the highlight quad and an optional row-background quad, and derives rowHeight; later calls
 * only re-acquire released textures. firstRow and visibleCount choose the page drawn, and selected
 * indexes items, with -1 meaning none. Hovering sets focus. A left press inside picks a row
 * through rowAt. Releasing an arrow key moves the selection through stepSelection, and
 * scrollToSelected then keeps it in view.
 */
#include "engine/gui/widgets/listbox.h"

#include <algorithm>

#include "engine/core/repository.h"
#include "engine/core/utf16.h"
#include "engine/gui/text/sprite_font.h"
#include "engine/gui/widgets/widget_support.h"
#include "engine/media/texture_resource.h"
#include "engine/platform/input.h"

namespace KEZ {

KC_GUI_LISTBOX::KC_GUI_LISTBOX(std::int32_t number, const std::string& highlightTexture,
                               const std::string& panelTexture, const std::string& sliderTexture,
                               const std::string& fontDescription, const std::string& fontTexture)
    : KC_GUI_OBJECT(number),
      highlightTextureName(highlightTexture),
      fontTextureName(fontTexture),
      sliderTextureName(sliderTexture),
      panelTextureName(panelTexture),
      fontName(fontDescription) {
    type = 14;
    // The panel is fixed in place and follows the list's transform, so dragging cannot separate it
    // from the rows.
    listPanel = std::make_unique<KC_GUI_PANEL>(1, panelTexture);
    listPanel->movable = 0;
    listPanel->transform->parent = transform.get();
}

KC_GUI_LISTBOX::~KC_GUI_LISTBOX() { releaseGraphics(); }

std::int32_t KC_GUI_LISTBOX::rowAt(float pointerY, float listY, float panelHeight, std::int32_t rowHeight,
                                   std::size_t count) {
    // With no rows below firstRow the click selects nothing. A non-positive row height answers 0
    // rather than dividing by it.
    if (count == 0) return -1;
    if (rowHeight <= 0) return 0;
    // The offset is measured from the panel's top edge and truncated. With listY 100, height 60,
    // rowHeight 20 and the pointer at 115, the result is (115-100+30)/20 = 2.25, so row 2.
    const auto row = static_cast<std::int32_t>((pointerY - listY + panelHeight * 0.5f) /
                                               static_cast<float>(rowHeight));
    return std::clamp(row, 0, static_cast<std::int32_t>(count) - 1);
}

std::int32_t KC_GUI_LISTBOX::stepSelection(std::int32_t current, std::int32_t key, std::size_t count) {
    const auto last = static_cast<std::int32_t>(count) - 1;
    // Down stops at the last item and up stops at 0. From -1, either key gives 0 when there are
    // items. With no items, down gives -1.
    if (key == 40) return std::min(current + 1, last);
    if (key == 38) return std::max(current - 1, 0);
    return current;
}

float KC_GUI_LISTBOX::panelHeight() const { return listPanel->getHeight(); }
float KC_GUI_LISTBOX::panelWidth() const { return listPanel->getWidth(); }

void KC_GUI_LISTBOX::loadGraphics() {
    listPanel->loadGraphics();
    if (!created) {
        // The first row height is the panel height split evenly and truncated, so 60 over 3 rows
        // gives 20.
        rowHeight = visibleCount > 0 ? static_cast<std::int32_t>(panelHeight() / static_cast<float>(visibleCount)) : 0;
        glyphTexture_ = acquireTexture(fontTextureName);
        if (gRepository) {
            if (pugi::xml_document* description = gRepository->acquireXml(fontName)) {
                font = std::make_unique<KCSpriteFont>(*description, glyphTexture_);
                gRepository->release(description);
            }
        }
        if (font) font->quad->setColor(withOpacity(fontColor));
        if (!rowTextureName.empty()) {
            rowTexture_ = acquireTexture(rowTextureName);
            rowQuad = std::make_unique<KCQuad>(rowTexture_);
            rowQuad->setHotSpot(4);
            rowQuad->transform().parent = transform.get();
            // A row texture replaces the even split with the row image's own height.
            rowHeight = static_cast<std::int32_t>(rowQuad->mesh.quadHeight());
        }
        highlightTexture_ = acquireTexture(highlightTextureName);
        highlight = std::make_unique<KCQuad>(highlightTexture_);
        highlight->setHotSpot(4);
        highlight->transform().parent = transform.get();
        // Hit tests are made around the panel, with an area the panel's size.
        inputPlace.parent = listPanel->transform.get();
        inputArea = KS_HIT_RECT::centred(panelWidth(), panelHeight());
        created = true;
        // A size requested before the graphics existed is applied now. setSize re-derives
        // rowHeight from the height.
        if (requestedWidth > 0 || requestedHeight > 0) setSize(requestedWidth, requestedHeight);
    } else {
        if (glyphTexture_ == nullptr) glyphTexture_ = acquireTexture(fontTextureName);
        if (highlightTexture_ == nullptr) highlightTexture_ = acquireTexture(highlightTextureName);
        if (rowQuad && rowTexture_ == nullptr) rowTexture_ = acquireTexture(rowTextureName);
        if (font) font->quad->setTexture(glyphTexture_);
        if (highlight) highlight->setTexture(highlightTexture_);
        if (rowQuad) rowQuad->setTexture(rowTexture_);
    }
    setAlpha(alpha);
}

void KC_GUI_LISTBOX::releaseGraphics() {
    if (listPanel) listPanel->releaseGraphics();
    // Each pointer is nulled so the next loadGraphics re-acquires exactly these textures.
    for (KCTexture** t : {&rowTexture_, &highlightTexture_, &glyphTexture_}) {
        releaseTexture(*t);
        *t = nullptr;
    }
    if (font) font->quad->setTexture(defaultTexture());
    if (highlight) highlight->setTexture(defaultTexture());
    if (rowQuad) rowQuad->setTexture(defaultTexture());
}

void KC_GUI_LISTBOX::setAlpha(float value) {
    if (font) applyAlpha(font->quad->mesh, value);
    if (highlight) applyAlpha(highlight->mesh, value);
    if (rowQuad) applyAlpha(rowQuad->mesh, value);
    if (listPanel) listPanel->setAlpha(value);
}

void KC_GUI_LISTBOX::setSize(std::int32_t width, std::int32_t height) {
    requestedWidth = width;
    requestedHeight = height;
    if (!created) return;  // applied when the graphics are loaded
    // The row and highlight quads stretch to the new width and keep their heights. The hot spot is
    // set again after resizing so they stay centred.
    inputArea = KS_HIT_RECT::centred(static_cast<float>(width), static_cast<float>(height));
    if (visibleCount > 0) rowHeight = height / visibleCount;
    listPanel->setSize(width, height);
    for (KCQuad* quad : {rowQuad.get(), highlight.get()}) {
        if (quad == nullptr) continue;
        quad->setSize(static_cast<float>(width), quad->mesh.quadHeight());
        quad->setHotSpot(4);
    }
}

KS_GUI_EVENT* KC_GUI_LISTBOX::onPointerMove() {
    eventCode = 0;
    // Focus here only means the pointer is over the list. It gates both clicks and arrow keys.
    focused = pointInside(inputPlace, pointerX, pointerY, inputArea) ? 1 : 0;
    return nullptr;
}

KS_GUI_EVENT* KC_GUI_LISTBOX::onButtonDown() {
    eventCode = 0;
    if (focused == 0 || !leftWentDown()) return nullptr;
    if (!pointInside(inputPlace, pointerX, pointerY, inputArea)) return nullptr;
    const KCTransform world = transform->flattened();
    // Only the items from firstRow on can be hit. With firstRow 5 and 7 items, below is 2, so the
    // clicked row clamps to 0..1 and selects item 5 or 6.
    const std::size_t below = items.size() - std::min(items.size(), static_cast<std::size_t>(firstRow));
    const std::int32_t row = rowAt(pointerY, world.posY, panelHeight(), rowHeight, below);
    selected = row < 0 ? -1 : firstRow + row;
    return report(7);
}

KS_GUI_EVENT* KC_GUI_LISTBOX::onButtonUp() {
    eventCode = 0;
    if (focused == 0 || gInput == nullptr) return nullptr;
    // Only one arrow is handled per call, and down is checked first.
    if (gInput->wentUp(40)) {
        selected = stepSelection(selected, 40, items.size());
    } else if (gInput->wentUp(38)) {
        selected = stepSelection(selected, 38, items.size());
    }
    scrollToSelected();
    return nullptr;
}

std::uint32_t KC_GUI_LISTBOX::withOpacity(std::uint32_t argb) const {
    // The row colours keep their own alpha, scaled by the list's opacity (window fades).
    const std::uint32_t a = (argb >> 24) * alphaByte(alpha) / 255u;
    return (argb & 0x00FFFFFFu) | (a << 24);
}

void KC_GUI_LISTBOX::draw() {
    if (visible == 0 || !created) return;
    listPanel->draw();
    const float ph = panelHeight();
    const float pw = panelWidth();
    const KCTransform panelWorld = listPanel->transform->flattened();
    scrollTo(firstRow);  // items may have gone since the last scroll
    const auto first = static_cast<std::size_t>(firstRow);
    // Fewer rows than visibleCount are drawn when the items run out. Two items with visibleCount 3
    // draw 2 rows.
    const std::size_t rowsShown = std::min(items.size() - std::min(items.size(), first),
                                           static_cast<std::size_t>(std::max(0, visibleCount)));
    const float lineHeight = font ? static_cast<float>(font->lineHeight) : 0.0f;
    for (std::size_t i = 0; i < rowsShown; ++i) {
        const std::size_t item = first + i;
        // This is the row centre relative to the list. With panel height 60 and rowHeight 20, rows
        // 0, 1 and 2 sit at -20, 0 and 20.
        const float y = static_cast<float>(static_cast<std::int32_t>(i) * rowHeight) - ph * 0.5f +
                        static_cast<float>(rowHeight / 2);
        if (rowQuad) {
            rowQuad->transform().posY = y;
            rowQuad->draw();
        }
        const bool isSelected = static_cast<std::int32_t>(item) == selected;
        if (isSelected && highlight) {
            highlight->transform().posY = y;
            highlight->draw();
        }
        if (!font) continue;
        // The colour is set per row because the selected row uses selectedColor.
        font->quad->setColor(withOpacity(isSelected ? selectedColor : fontColor));
        // Text starts one inset in from the panel's left edge. For a panel 200 wide with divisor
        // 20, that is posX - 90 + leftMargin.
        const float tx = panelWorld.posX - (pw * 0.5f - pw / static_cast<float>(textInsetDivisor)) +
                         static_cast<float>(leftMargin);
        // The baseline is truncated to a whole pixel before the upper margin is added.
        const float ty = static_cast<float>(static_cast<std::int32_t>(
                             static_cast<float>(static_cast<std::int32_t>(i) * rowHeight) + panelWorld.posY -
                             (ph * 0.5f - static_cast<float>(rowHeight / 2) + lineHeight / 2.0f))) +
                         static_cast<float>(upperMargin);
        // The font quad is detached because tx and ty are already world positions built from the
        // panel.
        font->quad->transform().parent = nullptr;
        font->draw(tx, ty, items[item]);
    }
}

void KC_GUI_LISTBOX::addItem(const std::string& utf8) {
    // Items beyond maxItems are dropped without notice.
    if (items.size() < maxItems) items.push_back(utf8ToUtf16(utf8));
}

const std::u16string* KC_GUI_LISTBOX::selectedText() const {
    if (selected < 0 || static_cast<std::size_t>(selected) >= items.size()) return nullptr;
    return &items[static_cast<std::size_t>(selected)];
}

void KC_GUI_LISTBOX::scrollTo(std::int32_t row) {
    // The count is capped to the int32 range. The top row can go no further than the last full
    // page, so 10 items with 3 visible allow firstRow 0..7.
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(items.size(), 0x7FFFFFFF));
    const std::int32_t lastTop = std::max(0, count - std::max(1, visibleCount));
    firstRow = std::clamp(row, 0, lastTop);
}

void KC_GUI_LISTBOX::scrollToSelected() {
    // With nothing selected, or the selection already on the page, this only re-clamps. For
    // example, firstRow 0, 3 visible and selection 5 scroll to 3, showing rows 3 to 5.
    if (selected < 0) {
        scrollTo(firstRow);
    } else if (selected < firstRow) {
        scrollTo(selected);
    } else if (selected >= firstRow + std::max(1, visibleCount)) {
        scrollTo(selected - std::max(1, visibleCount) + 1);
    } else {
        scrollTo(firstRow);
    }
}

bool KC_GUI_LISTBOX::moreBelow() const {
    return static_cast<std::size_t>(firstRow) + static_cast<std::size_t>(std::max(0, visibleCount)) < items.size();
}

void KC_GUI_LISTBOX::selectByText(const std::u16string& text) {
    // The search runs backwards, so the last equal item wins.
    for (std::size_t i = items.size(); i-- > 0;) {
        if (items[i] == text) {
            selected = static_cast<std::int32_t>(i);
            scrollToSelected();
            return;
        }
    }
}

void KC_GUI_LISTBOX::setVisibleCount(std::int32_t n) {
    visibleCount = n;
    // A non-positive count leaves rowHeight as it was.
    if (n > 0) rowHeight = static_cast<std::int32_t>(panelHeight() / static_cast<float>(n));
}

void KC_GUI_LISTBOX::setFontColor(std::uint32_t argb) {
    // Both colours are set together, so the selected row stops standing out until selectedColor is
    // set again.
    fontColor = selectedColor = argb;
    if (font) font->quad->setColor(withOpacity(argb));
}

void KC_GUI_LISTBOX::setRowTexture(const std::string& name, std::int32_t count) {
    rowTextureName = name;
    // 0 means every row and is stored as 99999.
    visibleCount = count == 0 ? 99999 : count;
}

}  // namespace KEZ
