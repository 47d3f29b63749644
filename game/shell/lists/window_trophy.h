// gcWindow_Trophy ("GG_WINDOW_TROPHY"): the trophy list, pages of gcPagesItem_Trophy. Each item
// names its trophy in the property "trophy" and shows its title, description, bonus and the
// earned or the unearned picture; it follows trophies earned while it exists.
#pragma once

#include <cstdint>

#include "engine/gui/bots/listener.h"
#include "engine/gui/pages/pages.h"
#include "engine/gui/windows/window.h"
#include "game/services/trophy.h"

class gcPagesItem_Trophy : public KCPagesItem, public KEZ::gListener {
public:
    gcPagesItem_Trophy(const pugi::xml_node& element, std::int32_t index, const KEZ::KIStringTable* strings);
    ~gcPagesItem_Trophy() override;

    void loadGraphics() override;
    void refreshItem() override;
    void onTrophyEarned(G_TROPHY* trophy);

    // The trophy this item shows, or null when the list has none of that name.
    G_TROPHY* trophy() const;

private:
    void showEarned(const G_TROPHY* trophy);
};

class gcWindow_Trophy : public KEZ::KCWindow, public KIPagesDelegate {
public:
    KCPages* pages = nullptr;  // owned by `bots`

    gcWindow_Trophy();
    void loadCustom(const pugi::xml_node& element) override;
    void onGuiBuilt(const pugi::xml_node& element) override;
    void onOpenBegin() override;
    void onOpened() override;
    void onCloseBegin() override;
    void onClosed() override;
    void refresh() override;
    void onClick(std::int32_t object) override;
    std::unique_ptr<KCPagesItem> createItem(const pugi::xml_node& element, std::int32_t index) override;

private:
    std::int32_t indicatorNumber_ = 0;
    void setCurrentPageOnly(std::uint8_t value);
};
