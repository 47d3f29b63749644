/*
 * Fills a page list from an XML element. Layout attributes are applied in the order the element
 * lists them, then each child element becomes one owned item, and the page count follows every
 * change to the columns, rows or item list. loadFile borrows the parsed document from the
 * repository only while load runs.
 */
#include "engine/gui/pages.h"

#include <string_view>

#include "engine/core/fatal_load_error.h"
#include "engine/core/repository.h"
#include "engine/gui/description_values.h"

std::int32_t KCPages::handleMessage(std::int32_t, float, float, std::int32_t, void*) { return 0; }

void KCPages::load(const pugi::xml_node& element) {
    for (const pugi::xml_attribute attribute : element.attributes()) {
        const std::string key = attribute.name();
        const std::string_view value = attribute.value();
        // cols and rows each recompute the page count at once, so the count matches whichever of
        // them has been read so far.
        if (key == "cols" || key == "rows") {
            (key == "cols" ? grid.columns : grid.rows) = KEZ::readInt(value);
            updatePageCount();
        } else if (key == "interval_x") {
            grid.intervalX = KEZ::readInt(value);
        } else if (key == "interval_y") {
            grid.intervalY = KEZ::readInt(value);
        } else if (key == "turn_type") {
            grid.turnType = KEZ::turnTypeFromName(attribute.value());
        } else if (key == "turn_speed") {
            turnSpeed = KEZ::readFloat(value);
        } else if (key == "turn_time") {
            // Attributes come in document order: turn_time zeroes turnSpeed, but a turn_speed
            // placed after it sets it again.
            turnTime = KEZ::readFloat(value);
            turnSpeed = 0.0f;
        } else if (key == "turn_offset") {
            KEZ::readFloatPair(value, grid.turnOffset.x, grid.turnOffset.y);
        } else if (key == "slide_rect") {
            KEZ::readFloats(value, 4, slideRect);
        }
    }
    std::int32_t index = 0;
    // index counts element children only, so text and comment nodes between them take no number.
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        std::unique_ptr<KCPagesItem> item = createItem(child, index);
        if (!item) {
            item = std::make_unique<KCPagesItem>(child, index);
        }
        addItem(std::move(item));
        ++index;
    }
}

std::unique_ptr<KCPagesItem> KCPages::createItem(const pugi::xml_node&, std::int32_t) { return nullptr; }

void KCPages::loadFile(KCRepository& repository, const std::string& name) {
    pugi::xml_document* document = repository.acquireXml(name);
    if (document == nullptr) {
        KEZ::fatalLoadError(name);
    }
    load(document->document_element());
    repository.release(document);
}

void KCPages::addItem(std::unique_ptr<KCPagesItem> item) {
    // A null item is dropped without touching the page count.
    if (!item) {
        return;
    }
    items.push_back(std::move(item));
    updatePageCount();
}
