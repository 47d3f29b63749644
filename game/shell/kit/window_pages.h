// Page lists inside game windows: hanging a list from its window, and a bot that lets a
// window's bot list drive a page list the window does not own (a pack's level pages, which
// the level list borrows while it is open).
#pragma once

#include <memory>

#include "engine/gui/bots/base.h"
#include "engine/gui/pages/pages.h"
#include "engine/gui/windows/window.h"

// The pages move with the window; dragging is for touch screens only.
void linkPages(KCPages& pages, KEZ::KCWindow& window, bool mobile);

// A window's page list as its description names it (<pages file="..." gui="N"/>, the element's
// name given by `child`): loads the page file and hangs the list from the window. Returns the
// number of the page indicator in the window's tree, for attachPageIndicator once that tree is
// built; 0 when there is none or the element is missing.
std::int32_t loadWindowPages(const pugi::xml_node& element, const char* child, KCPages& pages,
                             KEZ::KCWindow& window);
void attachPageIndicator(KCPages& pages, KEZ::KCWindow& window, std::int32_t indicatorNumber);

// Forwards every message to a page list it does not own.
class gcPagesLink : public KEZ::KC_BASE {
public:
    explicit gcPagesLink(KCPages* pages) : pages_(pages) {}
    std::int32_t handleMessage(std::int32_t message, float x, float y, std::int32_t z, void* data) override {
        return pages_ != nullptr ? pages_->handleMessage(message, x, y, z, data) : 0;
    }
    KCPages* pages() const { return pages_; }

private:
    KCPages* pages_;
};
