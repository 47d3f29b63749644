// gcWindow_GameMenu ("TWindow_GameMenu"): the pause menu of a level: resume (1), restart (2),
// leave to the level list (3), options (4) and shop (5). Restarting and leaving ask first.
#pragma once

#include "engine/gui/windows/window.h"

class gcWindow_GameMenu : public KEZ::KCWindow {
public:
    void onOpenBegin() override;
    std::int32_t onOpen() override;
    void onClick(std::int32_t object) override;

private:
    static void onRestartAnswer(std::uintptr_t self, std::int32_t answer);
    static void onLeaveAnswer(std::uintptr_t self, std::int32_t answer);
    static void toLevels(std::uintptr_t self);
};

// Whether the current pack is a tutorial pack.
class gcMenuContext;
bool inTutorialPack(gcMenuContext& context);
