// gcWindow_Title ("GG_WINDOW_TITLE"): the title screen. Play (1) goes to the pack list behind
// the fade, options (2) opens the options, exit (3) asks before quitting; without a player,
// play and options ask for a name first.
#pragma once

#include "engine/gui/windows/window.h"

class gcWindow_Title : public KEZ::KCWindow {
public:
    void onOpenBegin() override;
    void onCloseBegin() override;
    void onClick(std::int32_t object) override;
};
