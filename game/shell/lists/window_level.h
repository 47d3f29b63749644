// gcWindow_Level ("GG_WINDOW_LEVEL"): the level list of the current pack. Each level button
// shows whether the level is open, its number and its stars, with a ring on the next level
// to play. A click on an open level starts it behind the fade; with no lives left (outside
// the tutorial) it offers the shop instead.
#pragma once

#include <string>

#include "engine/core/property_map.h"
#include "engine/gui/pages/pages.h"
#include "engine/gui/text/string_table.h"
#include "engine/gui/windows/window.h"

class gcPagesLink;

class gcWindow_Level : public KEZ::KCWindow, public KIPagesDelegate {
public:
    KCPropertyMap settings;
    std::string chosenLevel;
    KCPages* shownPages = nullptr;  // the current pack's level pages while borrowed

    void loadSettings(const pugi::xml_node& element) override;
    void onOpenBegin() override;
    void onOpened() override;
    void onCloseBegin() override;
    void onClosed() override;
    void refresh() override;
    void onClick(std::int32_t) override {}
    std::unique_ptr<KCPagesItem> createItem(const pugi::xml_node&, std::int32_t) override { return nullptr; }
    void onItemClicked(KCPagesItem* item) override;

    // Shows a star image filled (right half of its texture) or empty (left half).
    static void showStar(KCPagesItem& level, std::int32_t object, bool filled);

private:
    // The player's own puzzles: file names, and the reason on those that cannot be played.
    void showPlayerPuzzles(const KEZ::KIStringTable* strings);
    static void onFadeIn(std::uintptr_t self);
    static void onChromeClosed(std::uintptr_t self);
    bool starting_ = false;  // a level is on its way: further clicks wait
};
