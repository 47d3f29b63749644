#include "engine/gui/pages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/fatal_load_error.h"
#include "engine/core/repository.h"

namespace {

std::int32_t turnTypeOf(const char* text) {
    if (std::strcmp(text, "SLIDE_HORIZONTAL") == 0) {
        return KEZ::KTurnType::kHorizontal;
    }
    if (std::strcmp(text, "SLIDE_VERTICAL") == 0) {
        return KEZ::KTurnType::kVertical;
    }
    return KEZ::KTurnType::kMomental;
}

}  // namespace

std::int32_t KCPages::handleMessage(std::int32_t, float, float, std::int32_t, void*) { return 0; }

void KCPages::updatePageCount() {
    const auto count = static_cast<std::int32_t>(items.size());
    pageCount = itemsPerPage > 0 ? (count + itemsPerPage - 1) / itemsPerPage : 0;
}

void KCPages::load(const pugi::xml_node& element) {
    for (const pugi::xml_attribute attribute : element.attributes()) {
        const std::string key = attribute.name();
        if (key == "cols" || key == "rows") {
            (key == "cols" ? columns : rows) = attribute.as_int();
            itemsPerPage = columns * rows;
            updatePageCount();
        } else if (key == "interval_x") {
            intervalX = attribute.as_int();
        } else if (key == "interval_y") {
            intervalY = attribute.as_int();
        } else if (key == "turn_type") {
            turnType = turnTypeOf(attribute.value());
        } else if (key == "turn_speed") {
            turnSpeed = attribute.as_float();
        } else if (key == "turn_time") {
            turnTime = attribute.as_float();
            turnSpeed = 0.0f;
        } else if (key == "turn_offset") {
            std::sscanf(attribute.value(), "%f %f", &turnOffset.x, &turnOffset.y);
        } else if (key == "slide_rect") {
            std::sscanf(attribute.value(), "%f %f %f %f", &slideRect[0], &slideRect[1], &slideRect[2], &slideRect[3]);
        }
    }
    std::int32_t index = 0;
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
    if (!item) {
        return;
    }
    items.push_back(std::move(item));
    updatePageCount();
}
