// KCPagesItem: one item of a page list (a level, a pack, a shop offer, a help page). It has a
// size, a property map and its own GUI tree built from its description element; the page
// list places it, draws its tree together with the other items' trees and hands it input.
// Subclasses add what they acquire and how they refresh.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/property_map.h"
#include "engine/gui/bots/base.h"
#include "engine/gui/gui_tree.h"
#include "engine/gui/text/string_table.h"
#include "engine/media/transform.h"

namespace KEZ {

// Messages a page item answers besides the common ones (it also answers kSetAlpha: the
// opacity of its tree).
namespace KMessage {
constexpr std::int32_t kSetPosition = 12;  // x, y: the item's position on the grid
constexpr std::int32_t kWidth = 23;
constexpr std::int32_t kHeight = 24;
constexpr std::int32_t kSetParent = 32;  // data: the grid's KCTransform
constexpr std::int32_t kRefreshItem = 56;
}  // namespace KMessage

class KCPagesItem : public KC_BASE {
public:
    std::int32_t width = 0;
    std::int32_t height = 0;
    KCPropertyMap properties;
    std::unique_ptr<KC_GUI_TREE> gui;  // null when the description has no GUI
    KCTransform transform;

    // An item made in code: index -1, no GUI, no properties.
    KCPagesItem();
    // Reads "size", the "GUI" child (labels translated through `strings` when given, else
    // they keep their keys) and the "property" child. `index` goes into `tag`: the number of
    // items the list made before this one.
    KCPagesItem(const pugi::xml_node& element, std::int32_t index, const KIStringTable* strings = nullptr);
    ~KCPagesItem() override;

    // What the describing constructor reads, for items made before their description is
    // known (a pack reads its own): "size", the "GUI" tree (replacing any earlier one) and
    // the "property" child.
    void readDescription(const pugi::xml_node& element, const KIStringTable* strings = nullptr);

    std::int32_t index() const { return tag; }

    std::int32_t handleMessage(std::int32_t message, float x, float y, std::int32_t z,
                               void* data) override;

    virtual void releaseItem() {}
    // The property stored under `name`; a neutral empty property when there is none.
    virtual KCProperty& getProperty(const std::string& name) { return properties.find(name); }
    virtual void loadGraphics();
    virtual void releaseGraphics();
    virtual void draw();
    // Runs the tree's per-frame update (hover re-checks, switches, animations).
    virtual void update();
    // KCResult::kStopOrBusy when the release is a click on this item: one of its widgets
    // reported an event, or the button went down and came up on the item's rectangle. A
    // release alone (its press went to another window, or fell outside) is no click.
    virtual std::int32_t onButtonUp(std::int32_t code);
    virtual std::int32_t onButtonDown(std::int32_t code);
    virtual std::int32_t onPointerMove();
    virtual void refreshItem() {}

    // Shows or hides the widget numbered `id` together with everything inside it.
    void setWidgetVisible(std::int32_t id, bool flag);

private:
    bool pointerOnItem() const;
    bool pressed_ = false;  // the button went down on the item and has not come up yet
};

// What a page list's owner provides: the items for description elements, and what it wants
// to hear about clicks and page changes.
class KIPagesDelegate {
public:
    virtual ~KIPagesDelegate() = default;
    // An item for `element` (the list takes it over), or null to skip the element (owners
    // that add their items in code).
    virtual std::unique_ptr<KCPagesItem> createItem(const pugi::xml_node& element,
                                                    std::int32_t index) = 0;
    virtual void onItemClicked(KCPagesItem*) {}
    virtual void onDragStarted() {}
    virtual void onPageChanged(std::int32_t) {}
};

}  // namespace KEZ

// Game code names these without the engine namespace.
using KEZ::KCPagesItem;
using KEZ::KIPagesDelegate;
