// KC_GUI_TREE: the holder of one GUI tree (a window's or a page item's). The root is a plain
// object numbered 0 that only carries the children and is never drawn. Drawing goes level by
// level (depth 0 first), with objects of the same texture next to each other inside a level
// so that consecutive draws share a texture; the levels are computed once per build.
#pragma once

#include <memory>
#include <vector>

#include "engine/gui/gui_object.h"

namespace KEZ {

class KC_GUI_TREE {
public:
    KS_GUI_EVENT* lastEvent = nullptr;
    std::unique_ptr<KC_GUI_OBJECT> root;
    std::vector<std::vector<KC_GUI_OBJECT*>> levels;

    KC_GUI_TREE();
    KC_GUI_TREE(const KC_GUI_TREE&) = delete;
    KC_GUI_TREE& operator=(const KC_GUI_TREE&) = delete;

    // Links the root's transform to the owner's (a window or page item).
    void setOwnerTransform(KCTransform* owner) { root->transform->parent = owner; }

    // Clears the levels, fills them from the tree and groups each by texture; call after the
    // tree changed shape (the description loader does it after building).
    void rebuildLevels();
    void buildLevels();
    void groupLevels();
    // Draws every level in order, each from a copy so a draw may change the tree.
    void drawLevels();

    void loadGraphics() { root->loadGraphicsTree(); }
    void releaseGraphics() { root->releaseGraphicsTree(); }

    // Dispatches from the root and keeps the result in `lastEvent`.
    KS_GUI_EVENT* dispatchUpdate() { return lastEvent = root->dispatchUpdate(); }
    KS_GUI_EVENT* dispatchButtonUp() { return lastEvent = root->dispatchButtonUp(); }
    KS_GUI_EVENT* dispatchButtonDown() { return lastEvent = root->dispatchButtonDown(); }
    KS_GUI_EVENT* dispatchPointerMove() { return lastEvent = root->dispatchPointerMove(); }

    KC_GUI_OBJECT* findChild(std::int32_t number) const { return root->findChild(number); }

private:
    void collect(KC_GUI_OBJECT& object, std::size_t depth);
};

}  // namespace KEZ
