// gcWindow_TrophyGet ("GG_WINDOW_TROPHY_GET"): announces an earned trophy with its title,
// description, picture and bonus. The game appends earned trophies to `pending` and queues the
// window once per trophy; every opening shows the most recently appended one.
#pragma once

#include <string>
#include <vector>

#include "engine/gui/text/font_ref.h"
#include "engine/gui/windows/window.h"
#include "game/services/trophy.h"

namespace KEZ {
class KC_GUI_WLABEL;
class KC_GUI_IMAGE;
}  // namespace KEZ

class gcWindow_TrophyGet : public KEZ::KCWindow {
public:
    std::u16string title;
    std::u16string description;
    std::u16string bonusFormat;
    KCFontRef titleFont;
    KCFontRef descriptionFont;
    float titleShift[2] = {0.0f, 0.0f};
    float descriptionShift[2] = {0.0f, 0.0f};
    KEZ::KC_GUI_WLABEL* bonusLabel = nullptr;
    KEZ::KC_GUI_IMAGE* image = nullptr;
    std::vector<G_TROPHY*> pending;
    G_TROPHY* shownTrophy = nullptr;  // the one on screen (null before the first)

    void loadSettings(const pugi::xml_node& element) override;
    void onGuiBuilt(const pugi::xml_node& element) override;
    void onOpenBegin() override;
    void drawOverlay() override;
    void onClick(std::int32_t object) override;
    void onClosed() override;
};
