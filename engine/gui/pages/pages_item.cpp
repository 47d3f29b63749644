/*
 * Runs one page item. The constructor reads the item's description into a size, an optional GUI
 * tree tied to the item's own transform, and a property map; handleMessage then routes the page
 * list's messages to the item. Position and parent messages change only the item's transform,
 * which the tree follows. Input goes to the tree first: onButtonDown records whether the press
 * landed on the item, and onButtonUp turns that record into a click. The methods that use the tree
 * do nothing, or return 0 or false, when the item has none.
 */
#include "engine/gui/pages/pages_item.h"

#include "engine/gui/description_loader.h"
#include "engine/gui/description_values.h"
#include "engine/gui/text/localize_tree.h"
#include "engine/platform/input.h"

namespace KEZ {

KCPagesItem::KCPagesItem() { tag = -1; }

KCPagesItem::KCPagesItem(const pugi::xml_node& element, std::int32_t index,
                         const KIStringTable* strings) {
    tag = index;
    readDescription(element, strings);
}

void KCPagesItem::readDescription(const pugi::xml_node& element, const KIStringTable* strings) {
    readIntPair(element.attribute("size").value(), width, height);
    const pugi::xml_node guiNode = element.child("GUI");
    // Dropped first, so a second call on a description without a GUI child leaves the item with no
    // tree rather than the old one.
    gui.reset();
    if (guiNode) {
        gui = std::make_unique<KC_GUI_TREE>();
        // Ties the tree's root to the item's transform, so kSetPosition and kSetParent, which
        // change only that transform, move the whole tree.
        gui->setOwnerTransform(&transform);
        buildGuiTree(*gui, guiNode);
        if (strings != nullptr) localizeTree(*gui->root, *strings);
    }
    if (const pugi::xml_node property = element.child("property")) properties.loadFromXml(property);
}

KCPagesItem::~KCPagesItem() = default;

std::int32_t KCPagesItem::handleMessage(std::int32_t message, float x, float y, std::int32_t,
                                        void* data) {
    switch (message) {
    case KMessage::kUpdate:
        update();
        return 0;
    case KMessage::kDraw:
        draw();
        return 0;
    case KMessage::kSetPosition:
        // The position is set absolutely, with z reset to zero; returning 1 reports the message as
        // handled.
        transform.posX = x;
        transform.posY = y;
        transform.posZ = 0.0f;
        return 1;
    case KMessage::kWidth:
        return width;
    case KMessage::kHeight:
        return height;
    case KMessage::kSetParent:
        transform.parent = static_cast<KCTransform*>(data);
        return 0;
    case KMessage::kKeyDown:
        return onButtonDown(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(data)));
    case KMessage::kKeyUp:
        return onButtonUp(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(data)));
    case KMessage::kPointerMove:
        return onPointerMove();
    case KMessage::kGraphicsLoaded:
        loadGraphics();
        return 1;
    case KMessage::kGraphicsReleased:
        releaseGraphics();
        return 1;
    case KMessage::kRefreshItem:
        refreshItem();
        return 1;
    case KMessage::kSetAlpha:
        if (gui) gui->root->setAlphaTree(x);
        return 1;
    default:
        return 0;
    }
}

void KCPagesItem::loadGraphics() {
    if (gui) gui->loadGraphics();
}

void KCPagesItem::releaseGraphics() {
    if (gui) gui->releaseGraphics();
}

void KCPagesItem::update() {
    if (gui) gui->lastEvent = gui->root->dispatchUpdate();
}

void KCPagesItem::draw() {
    if (gui) gui->drawLevels();
}

bool KCPagesItem::pointerOnItem() const {
    if (!gui || gInput == nullptr) return false;
    // The rectangle is centred on the tree root's flattened world position: an item 100 wide
    // standing at x 300 spans 250 to 350, edges included.
    const KCTransform world = gui->root->transform->flattened();
    const std::int32_t left = static_cast<std::int32_t>(world.posX) - width / 2;
    const std::int32_t top = static_cast<std::int32_t>(world.posY) - height / 2;
    const std::int32_t px = gInput->pointerX;
    const std::int32_t py = gInput->pointerY;
    return left <= px && px <= left + width && top <= py && py <= top + height;
}

std::int32_t KCPagesItem::onButtonUp(std::int32_t) {
    if (!gui) return 0;
    // Read and cleared before dispatching, so every release ends the pending press whatever the
    // tree answers.
    const bool pressed = pressed_;
    pressed_ = false;
    gui->lastEvent = gui->root->dispatchButtonUp();
    if (gui->lastEvent != nullptr) return KCResult::kStopOrBusy;
    // A click is a press and a release on the item's rectangle.
    return pressed && pointerOnItem() ? KCResult::kStopOrBusy : 0;
}

std::int32_t KCPagesItem::onButtonDown(std::int32_t) {
    if (!gui) return 0;
    gui->lastEvent = gui->root->dispatchButtonDown();
    // Recorded after the tree has handled the press; a press off the item leaves nothing for the
    // release to complete.
    pressed_ = pointerOnItem();
    return 0;
}

std::int32_t KCPagesItem::onPointerMove() {
    if (gui) gui->lastEvent = gui->root->dispatchPointerMove();
    return 0;
}

void KCPagesItem::setWidgetVisible(std::int32_t id, bool flag) {
    if (!gui) return;
    KC_GUI_OBJECT* object = gui->root->findChild(id);
    if (object == nullptr) return;
    object->visible = flag ? 1 : 0;
    object->setVisible(flag);
}

}  // namespace KEZ
