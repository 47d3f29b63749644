// gcWindow_Pack ("TWindow_Pack"): the pack list. Every normal pack is a card showing whether
// it is open, the stars earned in it (7/30) or the stars it needs, and a ring on the next pack
// to play. A click enters an open pack, explains a closed one, or offers to buy a locked one.
#pragma once

#include <string>
#include <vector>

#include "engine/gui/pages/pages.h"
#include "engine/gui/windows/window.h"

class KCPack;

// The pack list's pages. The cards are the pack manager's own packs, which these pages only
// borrow: each is reached through a link item and drawn through it.
class gcPackPages : public KCPages {
public:
    void draw() override;
    // Appends a link to `pack`.
    void addPack(KCPack* pack);
    // The pack behind an item of this list (null for an item that is not a link).
    static KCPack* packOf(KCPagesItem* item);
};

// What the pack list and the tutorial section share: a page list of the pack manager's packs of
// the given kinds, drawn as cards, its page indicator, and a title window shown beside it.
class gcPackListWindow : public KEZ::KCWindow, public KIPagesDelegate {
public:
    gcPackPages* pages = nullptr;  // owned by `bots`

    gcPackListWindow(std::vector<int> kinds, std::string titleWindow);
    void loadCustom(const pugi::xml_node& element) override;
    void onGuiBuilt(const pugi::xml_node& element) override;
    void onOpenBegin() override;
    void onOpened() override;
    void onCloseBegin() override;
    void onClick(std::int32_t) override {}
    std::unique_ptr<KCPagesItem> createItem(const pugi::xml_node&, std::int32_t) override { return nullptr; }

private:
    std::vector<int> kinds_;
    std::string titleWindow_;
    std::int32_t indicatorNumber_ = 0;
};

class gcWindow_Pack : public gcPackListWindow {
public:
    std::string chosenPack;

    gcWindow_Pack();
    void onOpenBegin() override;
    void refresh() override;
    void onItemClicked(KCPagesItem* item) override;

    // The label text of an open pack: its stars and the most it can have ("7/30").
    static std::string scoreText(const KCPack& pack);

private:
    static void onBuyWithMoney(std::uintptr_t self, std::int32_t answer);
    static void onBuyInStore(std::uintptr_t self, std::int32_t answer);
    KCPack* chosen() const;
};
