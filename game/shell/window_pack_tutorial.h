// gcWindow_PackTutorial ("TWindow_PackTutorial"): the tutorial section, a list of the tutorial
// packs drawn as the pack list draws the normal ones. A click enters the pack's level list.
#pragma once

#include "engine/gui/pages/pages.h"
#include "engine/gui/windows/window.h"
#include "game/shell/window_pack.h"

class gcWindow_PackTutorial : public KEZ::KCWindow, public KIPagesDelegate {
public:
    gcPackPages* pages = nullptr;  // owned by `bots`

    gcWindow_PackTutorial();
    void loadCustom(const pugi::xml_node& element) override;
    void onGuiBuilt(const pugi::xml_node& element) override;
    void onOpenBegin() override;
    void onOpened() override;
    void onCloseBegin() override;
    void onClick(std::int32_t) override {}
    std::unique_ptr<KCPagesItem> createItem(const pugi::xml_node&, std::int32_t) override { return nullptr; }
    void onItemClicked(KCPagesItem* item) override;

private:
    std::int32_t indicatorNumber_ = 0;
};
