// KCPages: a page list. Items are laid out as pages of `columns` x `rows` on one transform,
// the pages side by side (or stacked); turning a page slides that transform to the page's
// anchor. The list lives in its window's bot list, so it is updated, drawn and given input
// with the window's own bots. Owners implement KIPagesDelegate to make items and to hear
// about clicks and page changes.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/gui/bots/base.h"
#include "engine/gui/gui_tree.h"
#include "engine/gui/pages/page_grid.h"
#include "engine/gui/pages/pages_item.h"
#include "engine/gui/pages/slide_effect.h"
#include "engine/media/transform.h"

class KCRepository;

namespace KEZ {

class KCGUI_PageNumber;

class KCPages : public KC_BASE, public KCSlideEffectDelegate {
public:
    KSPageGrid grid;         // columns, rows, intervals, turn type and turn offset
    float turnSpeed = 0.0f;  // kept for subclasses; slides run at slide.speed
    float turnTime = 0.0f;
    KCTransform transform;  // the grid; owners hang it from their window's transform
    std::int32_t currentPage = 0;
    std::int32_t pageWidth = 0;
    std::int32_t pageHeight = 0;
    std::int32_t pageCount = 0;
    std::deque<std::unique_ptr<KCPagesItem>> items;
    KCSlideEffect slide;
    KC_GUI_TREE gui;  // draws the visible items' trees as one, grouped by texture
    KCGUI_PageNumber* indicator = nullptr;  // in the owner's tree, not owned
    KIPagesDelegate* delegate = nullptr;
    std::uint8_t currentPageOnly = 0;
    std::uint8_t indicatorTurns = 1;
    std::uint8_t dragAllowed = 0;
    float alpha = 1.0f;  // the owning window's opacity, given to every item's tree

    KCPages();
    ~KCPages() override;

    std::int32_t handleMessage(std::int32_t message, float x, float y, std::int32_t z,
                               void* data) override;

    virtual void draw();
    virtual std::int32_t update();
    virtual std::int32_t onButtonUp(std::int32_t code);
    virtual std::int32_t onButtonDown(std::int32_t code);
    virtual std::int32_t onPointerMove();
    // Reads the list's attributes and builds its items; labels are translated through
    // `strings` when given.
    virtual void load(const pugi::xml_node& element, const KIStringTable* strings = nullptr);
    // The description resource `name` of the engine's repository; a missing one ends the
    // program (fatalLoadError).
    virtual void loadFile(const std::string& name);
    // The same from a given repository.
    void loadFile(KCRepository& repository, const std::string& name);
    virtual void refreshItems();
    virtual void loadGraphics();
    virtual void releaseGraphics();
    virtual bool nextPage();
    virtual bool prevPage();
    virtual void setPosition(float x, float y);
    // The item factory of subclasses; null falls back to a plain KCPagesItem.
    virtual std::unique_ptr<KCPagesItem> createItem(const pugi::xml_node& element,
                                                    std::int32_t index);
    virtual void onItemClicked(KCPagesItem*) {}

    void onDragStarted() override;
    void onSlideFinished(std::int32_t page) override;

    // Links the owner's page-number widget: it shows the page count (hidden with one page)
    // and, while `indicatorTurns`, its buttons turn the pages.
    void setPageIndicator(KCGUI_PageNumber* object);
    void indicatorChanged();
    void updatePageCount();
    void layoutItems();
    void rebuildDrawTree();
    // The opacity of every item's tree (the window's fades reach the list as message 60).
    void setAlpha(float value);
    // Takes `item` out of the list and hands it back to the caller; null when it is not in
    // the list. The page count, the indicator and the layout follow.
    std::unique_ptr<KCPagesItem> removeItem(KCPagesItem* item);
    // Adds an item made in code at the end.
    void addItem(std::unique_ptr<KCPagesItem> item);

    std::int32_t itemsPerPage() const { return grid.itemsPerPage(); }
    std::size_t size() const { return items.size(); }
    KCPagesItem* at(std::size_t index) const { return index < items.size() ? items[index].get() : nullptr; }

private:
    static std::int32_t indicatorStep(std::uintptr_t self);
    void refreshIndicator();
    std::pair<std::size_t, std::size_t> currentRange() const;
};

}  // namespace KEZ

using KEZ::KCPages;
