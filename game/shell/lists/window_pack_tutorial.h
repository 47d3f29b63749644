// gcWindow_PackTutorial ("TWindow_PackTutorial"): the tutorial section, a list of the tutorial
// packs drawn as the pack list draws the normal ones. A click enters the pack's level list.
#pragma once

#include "game/shell/lists/window_pack.h"

class gcWindow_PackTutorial : public gcPackListWindow {
public:
    gcWindow_PackTutorial();
    void onOpenBegin() override;
    void onItemClicked(KCPagesItem* item) override;
};
