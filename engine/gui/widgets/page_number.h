// KCGUI_PageNumber: the page indicator of a paged list. Two five-frame buttons (previous,
// next) turn the page and are disabled at either end; a row of marks, centred on the anchor,
// shows which page is current (the left half of the mark texture for the current page, the
// right half for the others). The buttons belong to the indicator, not to the tree: input
// reaching the indicator goes to them.
#pragma once

#include <memory>
#include <string>

#include "engine/gui/widgets/button5.h"
#include "engine/media/quad.h"

namespace KEZ {

class KCGUI_PageNumber : public KC_GUI_OBJECT {
public:
    std::uint8_t drawPagination = 1;
    std::unique_ptr<KCQuad> mark;  // null until graphics are loaded
    std::string markTexture;
    std::int32_t pages = 0;
    std::int32_t current = 0;
    std::unique_ptr<KC_GUI_BUTTON5> previous, next;
    KS_CALLBACK pageChanged;  // called with its user word after a button turned the page

    explicit KCGUI_PageNumber(std::int32_t number);
    ~KCGUI_PageNumber() override;

    // Takes a button (0 previous, 1 next), placing it relative to the indicator.
    void setButton(int which, std::unique_ptr<KC_GUI_BUTTON5> button);

    void setPageCount(std::int32_t count);
    void setCurrentPage(std::int32_t page);

    KS_GUI_EVENT* update() override;
    void draw() override;
    KS_GUI_EVENT* onButtonUp() override;
    KS_GUI_EVENT* onButtonDown() override;
    KS_GUI_EVENT* onPointerMove() override;
    void loadGraphics() override;
    void releaseGraphics() override;
    // The buttons are not children: fades reach them (and the marks) from here.
    void setAlpha(float value) override;

private:
    // Enables the buttons that can still turn the page.
    void refresh();
    KS_GUI_EVENT* passOn(KS_GUI_EVENT* (KC_GUI_OBJECT::*dispatch)());
};

}  // namespace KEZ
