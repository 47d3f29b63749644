/*
 * The data-only page item: its constructor reads the "size" attribute and the "property" child,
 * and handleMessage answers only the width, height and refresh messages, returning 0 for every
 * other one.
 */
#include "engine/gui/pages_item.h"

#include "engine/gui/description_values.h"

KCPagesItem::KCPagesItem() { tag = -1; }

KCPagesItem::KCPagesItem(const pugi::xml_node& element, std::int32_t index) {
    tag = index;
    KEZ::readIntPair(element.attribute("size").value(), width, height);
    if (const pugi::xml_node property = element.child("property")) {
        properties.loadFromXml(property);
    }
}

std::int32_t KCPagesItem::handleMessage(std::int32_t message, float, float, std::int32_t, void*) {
    switch (message) {
        case KEZ::KMessage::kWidth:
            return width;
        case KEZ::KMessage::kHeight:
            return height;
        case KEZ::KMessage::kRefreshItem:
            refreshItem();
            return 1;
        default:
            return 0;
    }
}
