// Building GUI trees from description files: each child element of a "GUI" node becomes a
// widget of the kind its name gives (case-insensitive), reads its own keys and the common ones
// (ENABLE, VISIBLE, TRANSFORM, SIZE, POSITION, CONTEXT children). Unknown elements and
// elements missing a required key are left out with everything inside them; the rest of the
// document still loads. Graphics are not loaded here: owners do that when they first show.
#pragma once

#include <pugixml.hpp>

#include <memory>

#include "engine/gui/gui_object.h"
#include "engine/gui/gui_tree.h"

namespace KEZ {

// Replaces the root's children with the objects of `guiNode` and rebuilds the draw levels.
void buildGuiTree(KC_GUI_TREE& tree, const pugi::xml_node& guiNode);
// The widget for one element (with its CONTEXT subtree), or null.
std::unique_ptr<KC_GUI_OBJECT> createObject(const pugi::xml_node& element);
// ENABLE, VISIBLE, TRANSFORM, SIZE, POSITION, then CONTEXT.
void applyCommon(KC_GUI_OBJECT& object, const pugi::xml_node& element);

}  // namespace KEZ
