/*
 * Runs a paged item list: it owns the items, moves them together through one transform driven by a
 * slide effect, draws them through a GUI tree whose levels borrow the item roots, and keeps an
 * optional page indicator and delegate informed. Messages are routed by handleMessage; input
 * reaches the slide first, then only the items of the current page, in index order. Every item
 * added or removed recomputes the page count, the slide's anchors and the indicator, and rebuilds
 * the draw tree. setPosition also returns the list, slide and indicator to page 0.
 */
#include "engine/gui/pages/pages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/fatal_load_error.h"
#include "engine/core/repository.h"
#include "engine/core/text/text_reading.h"
#include "engine/gui/description_values.h"
#include "engine/gui/widgets/page_number.h"

namespace KEZ {

// The slide moves this list's transform, and its anchors are built before any item exists.
KCPages::KCPages() {
    slide.owner = this;
    slide.moved = &transform;
    slide.rebuildAnchors();
}

KCPages::~KCPages() {
    // The draw tree borrows the items' roots; it must let go of them before the items die.
    gui.levels.clear();
    items.clear();
}

// The key code travels as an integer inside the data pointer, and kSetAlpha carries its value in
// x; y and z are not used.
std::int32_t KCPages::handleMessage(std::int32_t message, float x, float, std::int32_t, void* data) {
    const auto code = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(data));
    switch (message) {
    case KMessage::kUpdate: return update();
    case KMessage::kDraw: draw(); return 0;
    case KMessage::kKeyDown: return onButtonDown(code);
    case KMessage::kKeyUp: return onButtonUp(code);
    case KMessage::kPointerMove: onPointerMove(); return 0;
    case KMessage::kGraphicsLoaded: loadGraphics(); return 0;
    case KMessage::kGraphicsReleased: releaseGraphics(); return 0;
    case KMessage::kSetAlpha: setAlpha(x); return 0;
    default: return 0;
    }
}

void KCPages::draw() { gui.drawLevels(); }

// Items update before the slide, and the result is always 1.
std::int32_t KCPages::update() {
    for (auto& item : items) item->handleMessage(KMessage::kUpdate, 0, 0, 0, nullptr);
    slide.handleMessage(KMessage::kUpdate, 0, 0, 0, nullptr);
    return 1;
}

// Follows currentPage, which in this code changes only in onSlideFinished and setPosition, not
// while a slide is still moving.
std::pair<std::size_t, std::size_t> KCPages::currentRange() const {
    return grid.pageRange(currentPage, items.size());
}

std::int32_t KCPages::onButtonDown(std::int32_t code) {
    // Only codes 1 and 2 are handled; the slide always sees the press, whatever the items answer.
    if (code != 1 && code != 2) return 0;
    slide.handleMessage(KMessage::kKeyDown, 0, 0, 0, nullptr);
    const auto [first, last] = currentRange();
    for (std::size_t i = first; i < last; ++i) {
        void* data = reinterpret_cast<void*>(static_cast<std::intptr_t>(code));
        if (items[i]->handleMessage(KMessage::kKeyDown, 0, 0, 0, data) == KCResult::kStopOrBusy) {
            return KCResult::kStopOrBusy;
        }
    }
    return 0;
}

std::int32_t KCPages::onButtonUp(std::int32_t code) {
    if (code != 1 && code != 2) return 0;
    // A release that ended a drag is not a click on an item.
    if (slide.handleMessage(KMessage::kKeyUp, 0, 0, 0, nullptr) == KCResult::kStopOrBusy) return 0;
    const auto [first, last] = currentRange();
    for (std::size_t i = first; i < last; ++i) {
        void* data = reinterpret_cast<void*>(static_cast<std::intptr_t>(code));
        KCPagesItem* item = items[i].get();
        if (item->handleMessage(KMessage::kKeyUp, 0, 0, 0, data) == KCResult::kStopOrBusy) {
            // The delegate hears of the click before the list's own onItemClicked, and the result
            // is 1 rather than kStopOrBusy.
            if (delegate != nullptr) delegate->onItemClicked(item);
            onItemClicked(item);
            return 1;
        }
    }
    return 0;
}

std::int32_t KCPages::onPointerMove() {
    // The slide's answer is ignored, so items on the current page get the move even while a drag
    // is under way.
    slide.handleMessage(KMessage::kPointerMove, 0, 0, 0, nullptr);
    const auto [first, last] = currentRange();
    for (std::size_t i = first; i < last; ++i) {
        if (items[i]->handleMessage(KMessage::kPointerMove, 0, 0, 0, nullptr) == KCResult::kStopOrBusy) {
            return KCResult::kStopOrBusy;
        }
    }
    return 0;
}

namespace {

// Columns or rows of a page: beyond kMostPerSide (or negative) the value is not a layout but a
// typing error, and reads as 0 like any unreadable one (no page) instead of overflowing.
constexpr std::int32_t kMostPerSide = 1000;
// "4" reads 4, while "-3" and "1200" read 0, which makes itemsPerPage and the page count 0.
std::int32_t readGridCount(const char* text) {
    const std::int32_t count = readInt(text);
    return count < 0 || count > kMostPerSide ? 0 : count;
}

// Numbers separated by blanks into `out`, as many as there are (missing ones stay 0); each read
// as far as it goes, 0 when it is not a finite number.
template <std::size_t N>
void readWords(const char* text, float (&out)[N]) {
    // "10 20 30" read into float[2] gives 10 and 20; the third word is ignored.
    const std::vector<std::string> words = text::splitWords(text);
    for (std::size_t i = 0; i < N && i < words.size(); ++i) out[i] = readFloat(words[i]);
}

}  // namespace

// Attributes are looked up by name in a fixed order, so document order does not matter: turn_time
// always wins over turn_speed, leaving turnSpeed 0.
void KCPages::load(const pugi::xml_node& element, const KIStringTable* strings) {
    if (pugi::xml_attribute a = element.attribute("cols")) {
        grid.columns = readGridCount(a.value());
        // cols and rows each recompute the page count and lay out any items already held at once.
        updatePageCount();
        layoutItems();
    }
    if (pugi::xml_attribute a = element.attribute("rows")) {
        grid.rows = readGridCount(a.value());
        updatePageCount();
        layoutItems();
    }
    if (pugi::xml_attribute a = element.attribute("interval_x")) grid.intervalX = readInt(a.value());
    if (pugi::xml_attribute a = element.attribute("interval_y")) grid.intervalY = readInt(a.value());
    if (pugi::xml_attribute a = element.attribute("turn_type")) {
        grid.turnType = turnTypeFromName(a.value());
        slide.type = grid.turnType;
    }
    if (pugi::xml_attribute a = element.attribute("turn_speed")) turnSpeed = readFloat(a.value());
    if (pugi::xml_attribute a = element.attribute("turn_time")) {
        turnTime = readFloat(a.value());
        turnSpeed = 0.0f;
    }
    if (pugi::xml_attribute a = element.attribute("turn_offset")) {
        float v[2] = {0, 0};
        readWords(a.value(), v);
        grid.turnOffset = {v[0], v[1]};
    } else {
        // Without turn_offset, pages lie one application screen apart.
        grid.turnOffset = {static_cast<float>(gApplication.width), static_cast<float>(gApplication.height)};
    }
    if (pugi::xml_attribute a = element.attribute("pos")) {
        float v[2] = {0, 0};
        readWords(a.value(), v);
        // setPosition also resets to page 0 and rebuilds the draw tree.
        setPosition(v[0], v[1]);
    }
    // The slide copies the offset only after turn_offset or its default is settled.
    slide.offsetX = grid.turnOffset.x;
    slide.offsetY = grid.turnOffset.y;
    if (pugi::xml_attribute a = element.attribute("slide_rect")) {
        float v[4] = {0, 0, 0, 0};
        readWords(a.value(), v);
        slide.slideRect = {v[0], v[1], v[2], v[3]};
    } else {
        slide.slideRect = {0, 0, 0, 0};  // no drag area: drags never start
    }
    // Zones are computed from the slide rectangle just set, so both must come in this order.
    slide.computeZones();

    std::int32_t index = 0;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        std::unique_ptr<KCPagesItem> item;
        // With a delegate its factory alone decides and the string table is not used; a null
        // result skips the child without advancing index, so item indices stay consecutive.
        if (delegate != nullptr) {
            item = delegate->createItem(child, index);
        } else {
            item = createItem(child, index);
            if (!item) item = std::make_unique<KCPagesItem>(child, index, strings);
        }
        if (!item) continue;
        addItem(std::move(item));
        index += 1;
    }
}

void KCPages::loadFile(const std::string& name) {
    // Without a global repository the name is reported as a fatal load error.
    if (!gRepository) fatalLoadError(name);
    loadFile(*gRepository, name);
}

void KCPages::loadFile(KCRepository& repository, const std::string& name) {
    pugi::xml_document* document = repository.acquireXml(name);
    if (document == nullptr) fatalLoadError(name);
    // Files are loaded with no string table.
    load(document->document_element(), nullptr);
    repository.release(document);
}

void KCPages::refreshItems() {
    for (auto& item : items) item->handleMessage(KMessage::kRefreshItem, 0, 0, 0, nullptr);
}

void KCPages::loadGraphics() {
    for (auto& item : items) item->handleMessage(KMessage::kGraphicsLoaded, 0, 0, 0, nullptr);
    // Positions are recomputed after the items loaded their graphics, from the size the first item
    // then reports.
    layoutItems();
}

void KCPages::releaseGraphics() {
    for (auto& item : items) item->handleMessage(KMessage::kGraphicsReleased, 0, 0, 0, nullptr);
}

// Pages are counted from the slide's current page, not currentPage; the result is turnTo's.
bool KCPages::nextPage() { return slide.turnTo(slide.current + 1); }
bool KCPages::prevPage() { return slide.turnTo(slide.current - 1); }

void KCPages::setPosition(float x, float y) {
    transform.posX = x;
    transform.posY = y;
    transform.posZ = 0.0f;
    // The slide is pointed at this transform again and takes its new position as home.
    slide.moved = &transform;
    slide.setHome(transform);
    // The grid now shows page 0: so do the list, its input and its indicator.
    slide.bots.clear();
    slide.current = slide.destination = 0;
    currentPage = 0;
    if (indicator != nullptr) indicator->setCurrentPage(0);
    rebuildDrawTree();
}

void KCPages::setAlpha(float value) {
    alpha = value;
    // As a message: items that stand for another one (a borrowed pack) pass it on.
    for (auto& item : items) item->handleMessage(KMessage::kSetAlpha, value, 0.0f, 0, nullptr);
}

std::unique_ptr<KCPagesItem> KCPages::createItem(const pugi::xml_node&, std::int32_t) { return nullptr; }

void KCPages::onDragStarted() {
    if (delegate != nullptr) delegate->onDragStarted();
}

void KCPages::onSlideFinished(std::int32_t page) {
    currentPage = page;
    if (delegate != nullptr) delegate->onPageChanged(page);
    // A negative page reaches currentPage and the delegate but not the indicator.
    if (indicator != nullptr && page >= 0) indicator->setCurrentPage(page);
}

void KCPages::refreshIndicator() {
    if (indicator == nullptr) return;
    indicator->setPageCount(pageCount);
    // The indicator shows only with two or more pages; both the visible field and setVisible are
    // set.
    const bool show = pageCount > 1;
    indicator->visible = show ? 1 : 0;
    indicator->setVisible(show);
}

void KCPages::setPageIndicator(KCGUI_PageNumber* object) {
    indicator = object;
    if (indicator == nullptr) return;
    refreshIndicator();
    indicator->setCurrentPage(currentPage);
    // The callback carries this list's address as userData, and indicatorStep casts it back.
    indicator->pageChanged.userData = reinterpret_cast<std::uintptr_t>(this);
    indicator->pageChanged.function = &KCPages::indicatorStep;
}

std::int32_t KCPages::indicatorStep(std::uintptr_t self) {
    reinterpret_cast<KCPages*>(self)->indicatorChanged();
    return 0;
}

void KCPages::indicatorChanged() {
    // An indicator change turns the slide only when indicatorTurns is 1.
    if (indicator != nullptr && indicatorTurns == 1) slide.turnTo(indicator->current);
}

void KCPages::updatePageCount() {
    // Keeps the list, the slide's page count and anchors, and the indicator in step.
    pageCount = grid.pageCount(items.size());
    slide.pageCount = pageCount;
    slide.rebuildAnchors();
    refreshIndicator();
}

void KCPages::layoutItems() {
    if (items.empty()) return;
    // Every item is placed with the first item's width and height; layout returns one position per
    // item.
    const std::int32_t w = items.front()->handleMessage(KMessage::kWidth, 0, 0, 0, nullptr);
    const std::int32_t h = items.front()->handleMessage(KMessage::kHeight, 0, 0, 0, nullptr);
    const KSPageGrid::Layout layout = grid.layout(w, h, items.size());
    pageWidth = layout.pageWidth;
    pageHeight = layout.pageHeight;
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->handleMessage(KMessage::kSetPosition, layout.positions[i].x,
                                layout.positions[i].y, 0, nullptr);
    }
}

void KCPages::rebuildDrawTree() {
    // The list's tree borrows the item roots: its levels are filled from them directly (item
    // roots at level 0, their children at level 1, ...) so no item changes owner.
    std::size_t first = 0;
    std::size_t last = items.size();
    // With currentPageOnly set to 1, only the current page's item roots are drawn.
    if (currentPageOnly == 1) {
        const auto range = currentRange();
        first = range.first;
        last = range.second;
    }
    gui.levels.clear();
    std::vector<KC_GUI_OBJECT*> level;
    for (std::size_t i = first; i < last; ++i) {
        if (items[i]->gui) level.push_back(items[i]->gui->root.get());
    }
    // Builds the levels breadth first from the roots, then groupLevels reorders each level so
    // equal textures are adjacent.
    while (!level.empty()) {
        std::vector<KC_GUI_OBJECT*> next;
        for (KC_GUI_OBJECT* object : level) {
            for (const auto& child : object->children) next.push_back(child.get());
        }
        gui.levels.push_back(std::move(level));
        level = std::move(next);
    }
    gui.groupLevels();
}

std::unique_ptr<KCPagesItem> KCPages::removeItem(KCPagesItem* item) {
    const auto it = std::find_if(items.begin(), items.end(),
                                 [item](const auto& owned) { return owned.get() == item; });
    // An item not owned by this list gives null and changes nothing; otherwise ownership passes to
    // the caller and the count, layout and draw tree are redone.
    if (it == items.end()) return nullptr;
    std::unique_ptr<KCPagesItem> removed = std::move(*it);
    items.erase(it);
    updatePageCount();
    layoutItems();
    rebuildDrawTree();
    return removed;
}

void KCPages::addItem(std::unique_ptr<KCPagesItem> item) {
    if (!item) return;
    // The item's transform hangs from the list's transform, and a list alpha other than 1 is
    // passed on at once.
    item->handleMessage(KMessage::kSetParent, 0, 0, 0, &transform);
    if (alpha != 1.0f) item->handleMessage(KMessage::kSetAlpha, alpha, 0.0f, 0, nullptr);
    items.push_back(std::move(item));
    updatePageCount();
    // addItem does not lay out: positions come from the next layoutItems, run on reading cols or
    // rows, on graphics load or on removal.
    rebuildDrawTree();
}

}  // namespace KEZ
