/*
 * Implements a push button drawn from a five-frame texture as a state machine over normal, hover,
 * pressed and disabled, each state showing its own frame. Pointer moves and a periodic re-check in
 * update both go through hoverCheck, which switches between normal and hover. onButtonDown then
 * moves from hover to pressed, and onButtonUp moves back out of pressed. loadGraphics creates the
 * quad, and every handler does nothing while it is null.
 */
#include "engine/gui/widgets/button5.h"

#include "engine/core/callbacks.h"
#include "engine/gui/widgets/widget_support.h"
#include "engine/media/texture_resource.h"

namespace KEZ {

KC_GUI_BUTTON5::KC_GUI_BUTTON5(std::int32_t number, std::string texture)
    : KC_GUI_OBJECT(number), textureName(std::move(texture)) {
    type = KGuiKind::kButton5;
}

KC_GUI_BUTTON5::~KC_GUI_BUTTON5() {
    if (quad) {
        // Hands the quad's texture back; the quad itself is freed by its unique_ptr.
        returnTexture(*quad);
    }
}

void KC_GUI_BUTTON5::showState() {
    if (quad) {
        quad->showCell(kFrames, state);
    }
}

void KC_GUI_BUTTON5::setState(std::int32_t k) {
    state = k;
    showState();
}

bool KC_GUI_BUTTON5::pointerOver() const {
    if (!quad) return false;
    // The quad draws with the button's own transform, pivot included: the picture spans
    // -pivot .. size - pivot around the position, and so does the hit area.
    const float w = quad->mesh.quadWidth();
    const float h = quad->mesh.quadHeight();
    const float px = transform->hotX;
    const float py = transform->hotY;
    return pointInside(*transform, pointerX, pointerY, KS_HIT_RECT{-px, -py, w - px, h - py});
}

KS_GUI_EVENT* KC_GUI_BUTTON5::hoverCheck() {
    if (!quad) {
        return nullptr;
    }
    if (pointerOver()) {
        // Enter is reported only from normal, so a disabled or already pressed button under the
        // pointer stays as it is.
        if (state == kNormal) {
            setState(kHover);
            fire(onEnter);
            focused = 1;
            return report(KEvent::kEnter);
        }
        return nullptr;
    }
    // Leaving also resets a pressed button and clears focus, so the later button-up finds no
    // pressed state and reports no click.
    if (state == kHover || state == kPressed) {
        setState(kNormal);
        fire(onLeave);
        focused = 0;
        return report(KEvent::kLeave);
    }
    return nullptr;
}

KS_GUI_EVENT* KC_GUI_BUTTON5::update() {
    eventCode = 0;
    hoverTimer += frameDelta();
    if (hoverTimer >= kHoverInterval) {
        hoverTimer = 0.0f;
        hoverCheck();
        eventCode = 0;  // what the re-check changed is not reported
    }
    return nullptr;
}

KS_GUI_EVENT* KC_GUI_BUTTON5::onPointerMove() {
    eventCode = 0;
    return hoverCheck();
}

KS_GUI_EVENT* KC_GUI_BUTTON5::onButtonDown() {
    eventCode = 0;
    // A press needs the pointer to have entered first: the hover state plus the focus that
    // hoverCheck set.
    if (!quad || focused == 0 || state != kHover || !leftWentDown()) {
        return nullptr;
    }
    setState(kPressed);
    fire(onPress);
    return report(KEvent::kPress);
}

KS_GUI_EVENT* KC_GUI_BUTTON5::onButtonUp() {
    eventCode = 0;
    if (!quad || focused == 0 || state != kPressed || !leftWentUp()) {
        return nullptr;
    }
    // The release is reported either way; only the frame shown depends on where the pointer is.
    setState(pointerOver() ? kHover : kNormal);
    fire(onRelease);
    return report(KEvent::kRelease);
}

void KC_GUI_BUTTON5::draw() {
    if (visible != 0 && quad) {
        quad->draw();
    }
}

float KC_GUI_BUTTON5::getWidth() const { return quad ? quad->mesh.quadWidth() : 0.0f; }
float KC_GUI_BUTTON5::getHeight() const { return quad ? quad->mesh.quadHeight() : 0.0f; }

void KC_GUI_BUTTON5::setEnabled(bool value) {
    KC_GUI_OBJECT::setEnabled(value);
    // Enabling forces normal even with the pointer over the button; the next hover check brings
    // hover back.
    setState(value ? kNormal : kDisabled);
}

void KC_GUI_BUTTON5::loadGraphics() {
    if (!quad) {
        KCTexture* texture = acquireTexture(textureName);
        quad = std::make_unique<KCQuad>(texture, transform.get());
        // Each frame is a fifth of the texture's width: a texture 500 pixels wide gives a button
        // 100 pixels wide.
        quad->setSize(textureWidth(texture) / kFrames, textureHeight(texture));
        showState();
    } else {
        refetchTexture(*quad, textureName);
    }
    // Reapplies the stored alpha to the new or refetched mesh.
    setAlpha(alpha);
}

void KC_GUI_BUTTON5::releaseGraphics() {
    if (quad) {
        returnTexture(*quad);
    }
}

void KC_GUI_BUTTON5::setAlpha(float value) {
    if (quad) {
        applyAlpha(quad->mesh, value);
    }
}

}  // namespace KEZ
