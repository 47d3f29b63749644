// gcWindow_Sidebar ("WindowSidebar"): the menu's side buttons: packs (2), trophies (3),
// options (4), back (5), shop (6), tutorial (8), offers (9) and endless play (10). Back leaves
// the level list for the pack list, or the menu for the title behind the fade.
#pragma once

#include "engine/gui/windows/window.h"

class gcWindow_Sidebar : public KEZ::KCWindow {
public:
    gcWindow_Sidebar();
    std::int32_t onOpen() override;
    void onClick(std::int32_t object) override;

    // The back button exists on touch screens only while the level list is open.
    void setBackEnabled(bool enabled);
};

// The list and title windows of the menu sections, closed in this order.
void closeMenuSections(KEZ::KCWindowManager& windows, bool immediate);
