// gcWindow_GameFinish ("TWindow_GameFinish"): the won level's results (time, hints, errors,
// money, best time, level number, total money) and its stars, which pop in one after another.
// Next (1) plays the next level (or returns to the menu after a pack's last level), again (2)
// restarts after asking, menu (3) returns to the level list behind the fade.
#pragma once

#include <string>
#include <vector>

#include "engine/core/property_map.h"
#include "engine/gui/windows/window.h"
#include "game/shell/kit/menu_context.h"

class gcWindow_GameFinish : public KEZ::KCWindow {
public:
    KCPropertyMap settings;
    std::vector<KEZ::KC_GUI_OBJECT*> stars;  // the animated stars, in order
    std::u16string numberFormat;
    bool formatSaved = false;
    GG_LEVEL_RESULT result;
    std::int32_t earnedStars = 0;

    void loadSettings(const pugi::xml_node& element) override;
    void onOpenBegin() override;
    void onOpened() override;
    void onClick(std::int32_t object) override;

    // Called by level play at the win.
    void setUp(const GG_LEVEL_RESULT& counters);

    // 3 stars without an error, 2 with one, 1 otherwise.
    static std::int32_t starsFor(std::int32_t errors);

private:
    void setLabel(std::int32_t object, const std::string& text);
    static void onAgainAnswer(std::uintptr_t self, std::int32_t answer);
    static void toSection(std::uintptr_t self);
    static void toLevels(std::uintptr_t self);
};
