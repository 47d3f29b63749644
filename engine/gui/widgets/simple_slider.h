// KC_GUI_SIMPLE_SLIDER: a track and a runner; dragging the runner sets `value` between 0 and 1
// (the volume sliders). Events: 7 drag start, 9 drag, 8 drag end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gui/gui_object.h"
#include "engine/gui/widgets/widget_support.h"
#include "engine/media/quad.h"

namespace KEZ {

class KC_GUI_SIMPLE_SLIDER : public KC_GUI_OBJECT {
public:
    std::string trackTextureName;
    std::string runnerTextureName;
    float runnerWidth = 0.0f;
    float runnerHeight = 0.0f;
    float trackWidth = 0.0f;  // half the track texture: its left half is the empty look
    float trackHeight = 0.0f;
    std::unique_ptr<KCQuad> track;
    std::unique_ptr<KCQuad> runner;
    KCTransform runnerPlace;  // hangs from the runner
    KS_HIT_RECT runnerArea;   // around runnerPlace
    float travel = 0.0f;  // how far the runner's centre can move
    float value = 0.0f;   // 0 .. 1
    std::uint8_t dragging = 0;

    KC_GUI_SIMPLE_SLIDER(std::int32_t number, const std::string& trackTexture,
                         const std::string& runnerTexture);
    ~KC_GUI_SIMPLE_SLIDER() override;

    void draw() override;
    KS_GUI_EVENT* onButtonUp() override;
    KS_GUI_EVENT* onButtonDown() override;
    KS_GUI_EVENT* onPointerMove() override;
    void loadGraphics() override;
    void releaseGraphics() override;
    void setAlpha(float alpha) override;

    void setValue(float v);
    // Moves the runner under screen x `px`, kept on the track, and updates `value`.
    void moveRunnerTo(float px);

private:
    KCTexture* trackTexture_ = nullptr;
    KCTexture* runnerTexture_ = nullptr;
};

}  // namespace KEZ
