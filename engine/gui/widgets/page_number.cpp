/*
 * A page indicator that owns its previous and next buttons. setButton, setPageCount and
 * setCurrentPage each end in refresh(), which keeps the buttons enabled only while they can still
 * turn the page. Update, move and press input is forwarded to the buttons through passOn.
 * onButtonUp instead checks which button reported a release, moves current by one and calls
 * pageChanged. draw() paints the buttons and then one mark per page. The graphics calls also load,
 * release and fade the buttons, which are not children in the tree.
 */
#include "engine/gui/widgets/page_number.h"

#include "engine/gui/widgets/widget_support.h"
#include "engine/media/texture_resource.h"

namespace KEZ {

KCGUI_PageNumber::KCGUI_PageNumber(std::int32_t number) : KC_GUI_OBJECT(number) {}

KCGUI_PageNumber::~KCGUI_PageNumber() {
    if (mark) {
        returnTexture(*mark);
    }
}

// The button's parent and transform are tied to the indicator so it moves with it. A null button
// just empties the slot.
void KCGUI_PageNumber::setButton(int which, std::unique_ptr<KC_GUI_BUTTON5> button) {
    if (button) {
        button->parent = this;
        button->transform->parent = transform.get();
    }
    (which == 0 ? previous : next) = std::move(button);
    refresh();
}

void KCGUI_PageNumber::setPageCount(std::int32_t count) {
    pages = count;
    refresh();
}

void KCGUI_PageNumber::setCurrentPage(std::int32_t page) {
    current = page;
    refresh();
}

// With 3 pages and current 2, previous is enabled and next is disabled. With 0 pages, both are
// disabled.
void KCGUI_PageNumber::refresh() {
    if (previous) {
        previous->setEnabled(current > 0);
    }
    if (next) {
        next->setEnabled(current < pages - 1);
    }
}

// Buttons are asked in order, previous first. The first event returned is re-reported under this
// widget, and the later button is not dispatched on that call.
KS_GUI_EVENT* KCGUI_PageNumber::passOn(KS_GUI_EVENT* (KC_GUI_OBJECT::*dispatch)()) {
    eventCode = 0;
    for (KC_GUI_BUTTON5* button : {previous.get(), next.get()}) {
        if (button == nullptr) {
            continue;
        }
        if (KS_GUI_EVENT* event = (button->*dispatch)()) {
            return report(event->eventCode);
        }
    }
    return nullptr;
}

KS_GUI_EVENT* KCGUI_PageNumber::update() { return passOn(&KC_GUI_OBJECT::dispatchUpdate); }

KS_GUI_EVENT* KCGUI_PageNumber::onPointerMove() {
    return passOn(&KC_GUI_OBJECT::dispatchPointerMove);
}

KS_GUI_EVENT* KCGUI_PageNumber::onButtonDown() {
    return passOn(&KC_GUI_OBJECT::dispatchButtonDown);
}

KS_GUI_EVENT* KCGUI_PageNumber::onButtonUp() {
    eventCode = 0;
    std::int32_t step = 0;
    // The previous button wins. Next is only dispatched when previous reported no release.
    if (previous) {
        KS_GUI_EVENT* event = previous->dispatchButtonUp();
        if (event != nullptr && event->eventCode == KEvent::kRelease) {
            step = -1;
        }
    }
    if (step == 0 && next) {
        KS_GUI_EVENT* event = next->dispatchButtonUp();
        if (event != nullptr && event->eventCode == KEvent::kRelease) {
            step = 1;
        }
    }
    if (step == 0) {
        return nullptr;
    }
    const std::int32_t page = current + step;
    // A step that would leave 0..pages-1 changes nothing, but the release is still reported.
    if (page >= 0 && page < pages) {
        current = page;
        refresh();
        if (pageChanged.registered()) {
            pageChanged.call();
        }
    }
    return report(KEvent::kRelease);
}

void KCGUI_PageNumber::draw() {
    if (visible == 0) {
        return;
    }
    if (previous) {
        previous->draw();
    }
    if (next) {
        next->draw();
    }
    // Marks are drawn only when there are at least two pages.
    if (drawPagination == 0 || pages < 2 || !mark) {
        return;
    }
    const float w = mark->mesh.quadWidth();
    KCTransform& t = mark->transform();
    for (std::int32_t i = 0; i < pages; ++i) {
        if (i == current) {
            mark->setRegion(0.0f, 0.0f, 0.5f, 1.0f);
        } else {
            mark->setRegion(0.5f, 0.0f, 1.0f, 1.0f);
        }
        // Marks centre on the anchor through integer halving. Four pages 10 wide land at -20, -10,
        // 0 and 10.
        t.posX = static_cast<float>(i - pages / 2) * w;
        t.posY = 0.0f;
        mark->draw();
    }
}

void KCGUI_PageNumber::loadGraphics() {
    if (previous) {
        previous->loadGraphics();
    }
    if (next) {
        next->loadGraphics();
    }
    if (!mark) {
        KCTexture* texture = acquireTexture(markTexture);
        mark = std::make_unique<KCQuad>(texture);
        mark->transform().parent = transform.get();
        // The quad is half the texture's width because the texture holds the current and other
        // marks side by side.
        mark->setSize(textureWidth(texture) / 2.0f, textureHeight(texture));
    } else {
        // The quad is kept and only its texture is fetched again after a release.
        refetchTexture(*mark, markTexture);
    }
    setAlpha(alpha);
}

void KCGUI_PageNumber::setAlpha(float value) {
    for (KC_GUI_BUTTON5* button : {previous.get(), next.get()}) {
        if (button != nullptr) button->setAlphaTree(value);
    }
    if (mark) applyAlpha(mark->mesh, value);
}

void KCGUI_PageNumber::releaseGraphics() {
    if (previous) {
        previous->releaseGraphics();
    }
    if (next) {
        next->releaseGraphics();
    }
    if (mark) {
        returnTexture(*mark);
    }
}

}  // namespace KEZ
