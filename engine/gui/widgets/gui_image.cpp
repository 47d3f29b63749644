#include "engine/gui/widgets/gui_image.h"

#include "engine/gui/widgets/widget_support.h"

namespace KEZ {

KC_GUI_IMAGE::KC_GUI_IMAGE(std::int32_t number) : KC_GUI_OBJECT(number) {
    type = KGuiKind::kImage;
    sprite.shareTransform(transform.get());
}

// The sprite (a member) goes before the base's transform it shares, and gives its texture back.
KC_GUI_IMAGE::~KC_GUI_IMAGE() = default;

KS_GUI_EVENT* KC_GUI_IMAGE::update() {
    sprite.update();
    return nullptr;
}

void KC_GUI_IMAGE::draw() {
    if (visible != 0) {
        sprite.draw();
    }
}

void KC_GUI_IMAGE::loadGraphics() {
    sprite.loadTexture();
    setAlpha(alpha);
}

void KC_GUI_IMAGE::releaseGraphics() { sprite.releaseTexture(); }

void KC_GUI_IMAGE::setAlpha(float value) { applyAlpha(sprite.mesh, value); }

}  // namespace KEZ
