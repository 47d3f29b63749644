// KCPagesItem: one item of a page list — a size, a property map and (later) its own GUI tree.
//
// This is the data half of a page item: what the pack and level catalogue and the windows
// that list them read. Drawing, the item's GUI tree and pointer input join it with the page
// list's slide and draw code.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>

#include "engine/core/property_map.h"
#include "engine/gui/base.h"

namespace KEZ {

// Messages a page item answers besides the common ones.
namespace KMessage {
constexpr std::int32_t kSetPosition = 12;
constexpr std::int32_t kWidth = 23;
constexpr std::int32_t kHeight = 24;
constexpr std::int32_t kSetParent = 32;
constexpr std::int32_t kRefreshItem = 56;
}  // namespace KMessage

}  // namespace KEZ

class KCPagesItem : public KEZ::KC_BASE {
public:
    std::int32_t width = 0;
    std::int32_t height = 0;
    KCPropertyMap properties;

    // An item made in code: index -1, no size, no properties.
    KCPagesItem();
    // An item from its description element: "size" (width and height) and the "property"
    // child. `index` is the number of items the list made before this one.
    KCPagesItem(const pugi::xml_node& element, std::int32_t index);
    ~KCPagesItem() override = default;

    std::int32_t index() const { return tag; }

    std::int32_t handleMessage(std::int32_t message, float x, float y, std::int32_t z, void* data) override;

    // Gives back what the item acquired (mounts, resources). Nothing for a plain item.
    virtual void releaseItem() {}
    // The property stored under `name`; a neutral, unattached property when there is none.
    virtual KCProperty& getProperty(const std::string& name) { return properties.find(name); }
    virtual void refreshItem() {}
};
