// KC_GUI_CHECKBOX_IOS: an on/off switch. A knob slides over a track: left when on, right when
// off. A press on the track toggles it and reports a click (8) at once; the knob then slides
// for 0.3 s, and presses during the slide still report the click but do not toggle again.
#pragma once

#include <memory>
#include <string>

#include "engine/gui/bots/bot_list.h"
#include "engine/gui/widgets/checkbox_interface.h"
#include "engine/gui/widgets/widget_support.h"
#include "engine/media/quad.h"

namespace KEZ {

class KC_GUI_CHECKBOX_IOS : public KC_GUI_CHECKBOX_INTERFACE {
public:
    static constexpr float kSlideSeconds = 0.3f;

    std::unique_ptr<KCQuad> track;  // "TX_PANEL"
    std::unique_ptr<KCQuad> knob;   // "TX_BTN", placed relative to the track
    std::string trackTexture, knobTexture;
    std::uint8_t checked = 1;
    std::uint8_t ready = 1;  // 0 while the knob slides
    float onX = 0.0f, onY = 0.0f, offX = 0.0f, offY = 0.0f;
    KS_HIT_RECT hitArea;
    KCBotList bots;

    KC_GUI_CHECKBOX_IOS(std::int32_t number, std::string trackName, std::string knobName);
    ~KC_GUI_CHECKBOX_IOS() override;

    KS_GUI_EVENT* update() override;
    void draw() override;
    KS_GUI_EVENT* onButtonDown() override;
    float getWidth() const override { return hitArea.right - hitArea.left; }
    float getHeight() const override { return hitArea.bottom - hitArea.top; }
    void loadGraphics() override;
    void releaseGraphics() override;

    bool isChecked() const override { return checked != 0; }
    void setChecked(bool value, bool immediate) override;

private:
    static std::int32_t slideDone(std::uintptr_t self);
};

}  // namespace KEZ
