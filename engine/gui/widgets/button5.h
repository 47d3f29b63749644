// KC_GUI_BUTTON5: a push button drawn from a texture of five equal frames side by side
// (0 normal, 1 pointer over, 2 pressed, 3 unused, 4 disabled). Pointer over it: enter (3);
// left button down on it: press (7); up again while pressed: release (8), a click, also when
// the pointer has left in between only if it came back first (leaving resets the button).
#pragma once

#include <memory>
#include <string>

#include "engine/gui/gui_object.h"
#include "engine/media/quad.h"

namespace KEZ {

class KC_GUI_BUTTON5 : public KC_GUI_OBJECT {
public:
    enum State : std::int32_t { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 4 };
    static constexpr std::int32_t kFrames = 5;
    static constexpr float kHoverInterval = 0.1f;

    std::int32_t state = kNormal;
    std::unique_ptr<KCQuad> quad;  // null until graphics are loaded
    std::string textureName;
    float hoverTimer = 0.0f;

    KC_GUI_BUTTON5(std::int32_t number, std::string texture);
    ~KC_GUI_BUTTON5() override;

    // Re-checks the hover state every 0.1 s (the pointer may stand still while the button
    // moves under it); reports nothing.
    KS_GUI_EVENT* update() override;
    void draw() override;
    KS_GUI_EVENT* onButtonUp() override;
    KS_GUI_EVENT* onButtonDown() override;
    KS_GUI_EVENT* onPointerMove() override;
    float getWidth() const override;
    float getHeight() const override;
    void setEnabled(bool value) override;
    void loadGraphics() override;
    void releaseGraphics() override;
    void setAlpha(float value) override;

    // Sets `state` and shows frame k.
    void setState(std::int32_t k);
    bool pointerOver() const;

private:
    KS_GUI_EVENT* hoverCheck();
    void showState();
};

}  // namespace KEZ
