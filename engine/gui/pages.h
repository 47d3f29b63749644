// KCPages: a list of page items shown as pages of columns x rows items.
//
// This is the list's catalogue part: the page layout read from a description (its numbers
// kept in a KSPageGrid), the owned items in index order and the page count. Sliding between
// pages, drawing and input belong to the page list's view code.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/gui/base.h"
#include "engine/gui/page_grid.h"
#include "engine/gui/pages_item.h"

class KCRepository;

class KCPages : public KEZ::KC_BASE {
public:
    KEZ::KSPageGrid grid;  // columns, rows, intervals, turn type and offset
    float turnSpeed = 0.0f;
    float turnTime = 0.0f;
    std::int32_t currentPage = 0;
    std::int32_t pageCount = 0;
    float slideRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // left, top, right, bottom
    std::deque<std::unique_ptr<KCPagesItem>> items;

    KCPages() = default;
    ~KCPages() override = default;

    std::int32_t handleMessage(std::int32_t message, float x, float y, std::int32_t z, void* data) override;

    // Reads the layout attributes, then makes one item per child element through createItem
    // (a plain KCPagesItem when it returns null).
    virtual void load(const pugi::xml_node& element);
    // Loads the description in the first element of an XML resource. A missing resource is a
    // fatal data error (the program stops naming it).
    void loadFile(KCRepository& repository, const std::string& name);
    // The item factory of subclasses; null makes a plain item.
    virtual std::unique_ptr<KCPagesItem> createItem(const pugi::xml_node& element, std::int32_t index);

    // Appends an item made in code.
    void addItem(std::unique_ptr<KCPagesItem> item);
    std::size_t size() const { return items.size(); }
    KCPagesItem* at(std::size_t index) const { return index < items.size() ? items[index].get() : nullptr; }
    std::int32_t itemsPerPage() const { return grid.itemsPerPage(); }

    void updatePageCount() { pageCount = grid.pageCount(items.size()); }
};
