// KC_BASESLIDER / KC_GUI_SLIDER13: a slider of three parts, each with a circular hit area: a
// start button before START, an end button after END and a runner between the two points.
// The buttons step the value by `step`; the runner is dragged along the track. Every change
// of the value goes through setValue, which keeps it in range and calls the value-changed
// hook.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/callbacks.h"
#include "engine/core/vector2.h"
#include "engine/gui/gui_object.h"
#include "engine/media/quad.h"

namespace KEZ {

class KC_BASESLIDER : public KC_GUI_OBJECT {
public:
    enum Part { kStart = 0, kEnd = 1, kRunner = 2 };

    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 100.0f;
    float step = 5.0f;
    float buttonDistance = 1.5f;
    float radius = 20.0f;
    std::int32_t state[3] = {0, 0, 0};  // 0 normal, 1 pointer over, 2 pressed
    std::uint8_t dragging = 0;
    KS_VECTOR2 startPoint;  // widget-local
    KS_VECTOR2 endPoint;
    KS_VECTOR2 direction;  // unit vector from START to END
    KCTransform parts[3];  // children of the widget's transform
    // Named by the description (SCRIPTS, "VALUE_CHANGED"); the game binds its function.
    std::unique_ptr<KS_GUI_HOOK> valueChanged;

    KC_BASESLIDER(std::int32_t number, KS_VECTOR2 start, KS_VECTOR2 end);

    KS_GUI_EVENT* onButtonDown() override;
    KS_GUI_EVENT* onButtonUp() override;
    KS_GUI_EVENT* onPointerMove() override;

    // The value limited to the range; the runner moves with it; the hook is called.
    virtual void setValue(float v);

    // Where the parts sit, widget-local: the buttons a distance of radius x buttonDistance
    // beyond START and END.
    KS_VECTOR2 partPosition(Part part) const;

protected:
    bool pointerIn(Part part) const;
    bool pointerNear() const;
    void placeParts();
};

class KC_GUI_SLIDER13 : public KC_BASESLIDER {
public:
    std::string textureName;
    std::unique_ptr<KCQuad> quads[3];

    KC_GUI_SLIDER13(std::int32_t number, const std::string& texture, KS_VECTOR2 start, KS_VECTOR2 end);
    ~KC_GUI_SLIDER13() override;

    void draw() override;
    void loadGraphics() override;
    void releaseGraphics() override;
    void setAlpha(float alpha) override;

private:
    KCTexture* texture_ = nullptr;
};

}  // namespace KEZ
