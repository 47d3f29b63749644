// KC_GUI_IMAGE: a picture in a GUI tree, an animated sprite placed by the object's own
// transform. It never produces events itself; the button handlers pass on an event someone
// else set on it (game code marks images that way).
#pragma once

#include "engine/gui/gui_object.h"
#include "engine/media/animation.h"

namespace KEZ {

class KC_GUI_IMAGE : public KC_GUI_OBJECT {
public:
    G_ANIMATION sprite;

    explicit KC_GUI_IMAGE(std::int32_t number);
    ~KC_GUI_IMAGE() override;

    // Advances the animation; reports nothing.
    KS_GUI_EVENT* update() override;
    void draw() override;
    KS_GUI_EVENT* onButtonUp() override { return pending(); }
    KS_GUI_EVENT* onButtonDown() override { return pending(); }
    float getWidth() const override { return sprite.width; }
    float getHeight() const override { return sprite.height; }
    KCTexture* getTexture() const override { return sprite.mesh.texture; }
    void loadGraphics() override;
    void releaseGraphics() override;
    void setAlpha(float value) override;

private:
    KS_GUI_EVENT* pending() { return eventCode != 0 ? this : nullptr; }
};

}  // namespace KEZ
