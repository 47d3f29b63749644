// Panels: pictures that report the pointer entering and leaving them and can be dragged with
// the left button when `movable`. KCPanelBase holds that shared behaviour; KC_GUI_PANEL draws
// one texture, KC_GUI_PANEL9 (panel9.h) a stretchable nine-piece frame. Both are centred on
// their anchor.
#pragma once

#include <memory>
#include <string>

#include "engine/gui/gui_object.h"
#include "engine/gui/widgets/widget_support.h"
#include "engine/media/quad.h"

namespace KEZ {

class KCPanelBase : public KC_GUI_OBJECT {
public:
    float width = 0.0f, height = 0.0f;
    KS_HIT_RECT hitArea;
    std::uint8_t movable = 1;
    std::uint8_t grabbed = 0;
    std::uint8_t pointerOver = 0;
    std::int32_t grabOffsetX = 0, grabOffsetY = 0;
    std::unique_ptr<KS_GUI_HOOK> dragHook;

    KS_GUI_EVENT* onButtonUp() override;
    KS_GUI_EVENT* onButtonDown() override;
    // Enter / leave, then, while grabbed, follows the pointer (drag, 9).
    KS_GUI_EVENT* onPointerMove() override;
    float getWidth() const override { return width; }
    float getHeight() const override { return height; }

protected:
    KCPanelBase(std::int32_t number, std::int32_t kind, std::uint8_t isMovable);
    // Whether the graphics exist (input is ignored before).
    virtual bool hasGraphics() const = 0;
    // A size given before the graphics existed, to be kept when they are made.
    bool mSized = false;
};

class KC_GUI_PANEL : public KCPanelBase {
public:
    std::unique_ptr<KCQuad> quad;
    std::string textureName;

    KC_GUI_PANEL(std::int32_t number, std::string texture);
    ~KC_GUI_PANEL() override;

    void draw() override;
    void setSize(std::int32_t w, std::int32_t h) override;
    void loadGraphics() override;
    void releaseGraphics() override;
    void setAlpha(float value) override;

protected:
    bool hasGraphics() const override { return quad != nullptr; }
};

}  // namespace KEZ
