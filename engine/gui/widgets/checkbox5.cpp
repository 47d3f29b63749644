/*
 * Implements a check box drawn from a five-frame texture, with state unchecked, hover, pressed or
 * checked. A checked box also uses three flags: overChecked while the pointer is over it, pressing
 * between a press and its release, and locked to keep the checking click silent. onPointerMove
 * drives enter and leave, and onButtonDown sets pressing. onButtonUp then either checks a pressed
 * box or unchecks a checked one. For a checked box, draw picks the box frame from the flags and
 * draws the mark frame over it.
 */
#include "engine/gui/widgets/checkbox5.h"

#include "engine/media/texture_resource.h"

namespace KEZ {

KC_GUI_CHECKBOX5::KC_GUI_CHECKBOX5(std::int32_t number, std::string texture)
    : KC_GUI_CHECKBOX_INTERFACE(number), textureName(std::move(texture)) {
    type = KGuiKind::kCheckbox5;
}

KC_GUI_CHECKBOX5::~KC_GUI_CHECKBOX5() {
    if (quad) {
        returnTexture(*quad);
    }
}

void KC_GUI_CHECKBOX5::showFrame(std::int32_t frame) {
    if (quad) {
        quad->showCell(kFrames, frame);
    }
}

KS_GUI_EVENT* KC_GUI_CHECKBOX5::onPointerMove() {
    eventCode = 0;
    if (!quad) {
        return nullptr;
    }
    KS_GUI_EVENT* event = nullptr;
    if (pointInside(*transform, pointerX, pointerY, hitArea)) {
        if (isChecked()) {
            // Once per visit, not on every move over the box.
            if (overChecked == 0) {
                overChecked = 1;
                focused = 1;
                fire(onEnter);
                event = report(KEvent::kEnter);
            }
        } else if (state == kUnchecked) {
            state = kHover;
            fire(onEnter);
            event = report(KEvent::kEnter);
            focused = 1;
        }
    } else if (isChecked()) {
        // A checked box that the pointer leaves reports nothing; only its flags are cleared, so
        // the next visit reports enter again.
        overChecked = 0;
        pressing = 0;
        locked = 0;
    } else if (state == kHover) {
        state = kUnchecked;
        pressing = 0;
        locked = 0;
        fire(onLeave);
        event = report(KEvent::kLeave);
        focused = 0;
    }
    showFrame(state);
    return event;
}

KS_GUI_EVENT* KC_GUI_CHECKBOX5::onButtonDown() {
    eventCode = 0;
    if (!quad || !leftWentDown()) {
        return nullptr;
    }
    if (state == kHover && focused != 0) {
        state = kPressed;
        showFrame(state);
    } else if (!(isChecked() && overChecked != 0)) {
        return nullptr;
    }
    pressing = 1;
    fire(onPress);
    return report(KEvent::kPress);
}

KS_GUI_EVENT* KC_GUI_CHECKBOX5::onButtonUp() {
    eventCode = 0;
    if (!quad || pressing == 0 || !leftWentUp()) {
        return nullptr;
    }
    // To uncheck, state becomes hover rather than unchecked, because the pointer is still over the
    // box.
    if (isChecked() && locked == 0) {
        pressing = 0;
        state = kHover;
        showFrame(state);
        fire(onRelease);
        return report(KEvent::kRelease);
    }
    if (state == kPressed) {
        pressing = 0;
        state = kChecked;
        showFrame(state);
        if (locked == 0) {
            fire(onRelease);
            return report(KEvent::kRelease);
        }
    }
    return nullptr;
}

void KC_GUI_CHECKBOX5::draw() {
    if (visible == 0 || !quad) {
        return;
    }
    if (!isChecked()) {
        showFrame(state);
        quad->draw();
        return;
    }
    // Look of a checked box: pressed while pressing or locked, hover while the pointer is over it,
    // plain otherwise.
    const std::int32_t box = (pressing != 0 || locked != 0) ? kPressed
                             : overChecked != 0            ? kHover
                                                           : kUnchecked;
    showFrame(box);
    quad->draw();
    showFrame(kMarkFrame);
    quad->draw();
}

void KC_GUI_CHECKBOX5::setSize(std::int32_t width, std::int32_t height) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // Without a quad, the size is only kept in hitArea, and loadGraphics uses it later.
    hitArea = KS_HIT_RECT::centred(w, h);
    if (quad) {
        quad->setSize(w, h);
        quad->setHotSpot(HS_MID);
    }
}

void KC_GUI_CHECKBOX5::loadGraphics() {
    if (!quad) {
        KCTexture* texture = acquireTexture(textureName);
        quad = std::make_unique<KCQuad>(texture);
        quad->transform().parent = transform.get();
        // A size given before the graphics existed wins over the texture's.
        const float w = hitArea.right > hitArea.left ? hitArea.right - hitArea.left
                                                     : textureWidth(texture) / kFrames;
        const float h = hitArea.bottom > hitArea.top ? hitArea.bottom - hitArea.top
                                                     : textureHeight(texture);
        quad->setSize(w, h);
        quad->setHotSpot(HS_MID);
        hitArea = KS_HIT_RECT::centred(w, h);
        showFrame(state);
    } else {
        refetchTexture(*quad, textureName);
    }
    setAlpha(alpha);
}

void KC_GUI_CHECKBOX5::releaseGraphics() {
    if (quad) {
        returnTexture(*quad);
    }
}

void KC_GUI_CHECKBOX5::setChecked(bool value, bool) {
    // immediate is ignored because nothing animates here, and any hover look is replaced by the
    // plain state.
    state = value ? kChecked : kUnchecked;
    showFrame(state);
}

}  // namespace KEZ
