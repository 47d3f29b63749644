// gcWindow_BarMoney ("GG_WINDOW_SUNIME"): the stars of all packs (label 1) and the player's
// money (label 2), which follows every change of the money at once through the message bus.
#pragma once

#include <string>

#include "engine/gui/bots/listener.h"
#include "engine/gui/windows/window.h"

class KCProperty;

namespace KEZ {
class KC_GUI_WLABEL;
}

class gcWindow_BarMoney : public KEZ::KCWindow, public KEZ::gListener {
public:
    KEZ::KC_GUI_WLABEL* starsLabel = nullptr;
    KEZ::KC_GUI_WLABEL* moneyLabel = nullptr;

    gcWindow_BarMoney();
    ~gcWindow_BarMoney() override;
    void onGuiBuilt(const pugi::xml_node& element) override;
    void onOpenBegin() override;
    void onClick(std::int32_t) override {}
    void onPropertyChanged(const std::string& key, const KCProperty* property);
};
