/*
 * KCPanelBase gives panel-like widgets hover, press, release and drag behaviour. onPointerMove
 * raises enter and leave only when pointerOver changes, and moves a grabbed, movable widget while
 * keeping the grab offset. onButtonDown grabs and focuses only while the pointer is over the
 * widget. onButtonUp always lets go, and reports a release only when the pointer is over a focused
 * panel. KC_GUI_PANEL draws one quad, sized from its texture unless setSize came first.
 */
#include "engine/gui/widgets/panel.h"

#include <cmath>

#include "engine/media/texture_resource.h"

namespace KEZ {

KCPanelBase::KCPanelBase(std::int32_t number, std::int32_t kind, std::uint8_t isMovable)
    : KC_GUI_OBJECT(number), movable(isMovable) {
    type = kind;
}

KS_GUI_EVENT* KCPanelBase::onPointerMove() {
    eventCode = 0;
    if (!hasGraphics()) {
        return nullptr;
    }
    KS_GUI_EVENT* event = nullptr;
    const bool inside = pointInside(*transform, pointerX, pointerY, hitArea);
    if (inside && pointerOver == 0) {
        fire(onEnter);
        // Enter and leave fire once per crossing, since pointerOver records the last state.
        event = report(KEvent::kEnter);
        pointerOver = 1;
    } else if (!inside && pointerOver != 0) {
        fire(onLeave);
        event = report(KEvent::kLeave);
        pointerOver = 0;
    }
    // In the same move, a drag event replaces any enter or leave event being returned.
    if (grabbed != 0 && movable != 0) {
        setPosition(pointerX - static_cast<float>(grabOffsetX),
                    pointerY - static_cast<float>(grabOffsetY), transform->posZ);
        fire(dragHook);
        event = report(KEvent::kDrag);
    }
    return event;
}

KS_GUI_EVENT* KCPanelBase::onButtonDown() {
    eventCode = 0;
    if (!hasGraphics() || !leftWentDown()) {
        return nullptr;
    }
    if (pointerOver == 0) {
        focused = 0;
        return nullptr;
    }
    grabbed = 1;
    focused = 1;
    // The offset is truncated to whole pixels. With the pointer at 150.7 and posX 100 the offset
    // is 50, so a pointer at 180 places the panel at 130.
    grabOffsetX = static_cast<std::int32_t>(pointerX) - static_cast<std::int32_t>(transform->posX);
    grabOffsetY = static_cast<std::int32_t>(pointerY) - static_cast<std::int32_t>(transform->posY);
    fire(onPress);
    return report(KEvent::kPress);
}

KS_GUI_EVENT* KCPanelBase::onButtonUp() {
    eventCode = 0;
    if (!hasGraphics() || !leftWentUp()) {
        return nullptr;
    }
    // Let go whatever happens: a release that lands while the pointer was reported off the
    // panel (a fast drag) must not leave it stuck to the pointer.
    grabbed = 0;
    // A release reaches its handler only when the press focused this panel and the pointer is
    // still over it.
    if (pointerOver == 0 || focused == 0) {
        return nullptr;
    }
    fire(onRelease);
    return report(KEvent::kRelease);
}

KC_GUI_PANEL::KC_GUI_PANEL(std::int32_t number, std::string texture)
    : KCPanelBase(number, KGuiKind::kPanel, 1), textureName(std::move(texture)) {}

KC_GUI_PANEL::~KC_GUI_PANEL() {
    if (quad) {
        returnTexture(*quad);
    }
}

void KC_GUI_PANEL::draw() {
    if (visible != 0 && quad) {
        quad->draw();
    }
}

void KC_GUI_PANEL::setSize(std::int32_t w, std::int32_t h) {
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    hitArea = KS_HIT_RECT::centred(width, height);
    // mSized stops loadGraphics from replacing this size with the texture's size.
    mSized = true;
    if (quad) {
        quad->setSize(width, height);
        quad->setHotSpot(HS_MID);
    }
}

void KC_GUI_PANEL::loadGraphics() {
    if (!quad) {
        KCTexture* texture = acquireTexture(textureName);
        quad = std::make_unique<KCQuad>(texture);
        quad->transform().parent = transform.get();
        if (!mSized) {
            width = textureWidth(texture);
            height = textureHeight(texture);
            hitArea = KS_HIT_RECT::centred(width, height);
        }
        quad->setSize(width, height);
        quad->setHotSpot(HS_MID);
    } else {
        // An existing quad keeps its size and only gets its texture back.
        refetchTexture(*quad, textureName);
    }
    setAlpha(alpha);
}

void KC_GUI_PANEL::releaseGraphics() {
    if (quad) {
        returnTexture(*quad);
    }
}

void KC_GUI_PANEL::setAlpha(float value) {
    if (quad) {
        applyAlpha(quad->mesh, value);
    }
}

}  // namespace KEZ
