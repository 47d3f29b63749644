// gcWindow_Help ("GG_WINDOW_HELP"): pages of help text turned with a page indicator; 2 closes.
// gcWindow_HelpEx ("TWindow_HelpEx") is the help topic window: its settings name the objects
// that switch between the topics, and the page item of "Help_Solving" whose property "tutorial"
// is true starts the tutorial behind the fade.
#pragma once

#include "engine/core/property_map.h"
#include "engine/gui/pages/pages.h"
#include "engine/gui/windows/window.h"

class gcWindow_Help : public KEZ::KCWindow, public KIPagesDelegate {
public:
    KCPages* pages = nullptr;  // owned by `bots`

    gcWindow_Help();
    void loadCustom(const pugi::xml_node& element) override;
    void onGuiBuilt(const pugi::xml_node& element) override;
    void onClick(std::int32_t object) override;
    std::unique_ptr<KCPagesItem> createItem(const pugi::xml_node& element, std::int32_t index) override;

private:
    std::int32_t indicatorNumber_ = 0;
};

class gcWindow_HelpEx : public gcWindow_Help {
public:
    KCPropertyMap settings;

    void loadSettings(const pugi::xml_node& element) override;
    void onClick(std::int32_t object) override;
    void onItemClicked(KCPagesItem* item) override;
};
