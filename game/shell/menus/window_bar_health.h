// gcWindow_BarHealth ("GG_WINDOW_HEALTH"): the player's lives (label 1) and the time to the
// next life (label 2, its description text when the lives are full), updated once a second.
// A click flashes the "FeedBack_Heart" window.
#pragma once

#include <string>

#include "engine/gui/windows/window.h"

namespace KEZ {
class KC_GUI_WLABEL;
}

class gcWindow_BarHealth : public KEZ::KCWindow {
public:
    KEZ::KC_GUI_WLABEL* livesLabel = nullptr;
    KEZ::KC_GUI_WLABEL* countdownLabel = nullptr;
    std::u16string fullText;
    float accumulator = 0.0f;

    void onGuiBuilt(const pugi::xml_node& element) override;
    void onOpenBegin() override;
    void onUpdate() override;
    void onClick(std::int32_t object) override;
    void updateBar();

    // "MM:SS", or "HH:MM:SS" from one hour on.
    static std::string timeText(float seconds);
};
