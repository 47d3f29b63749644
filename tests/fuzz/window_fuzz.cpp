// GUI and window description files: a "window" element read into a window (its keys, show and
// hide effects, settings and GUI tree), and any "GUI" element built into a tree on its own.
#include <pugixml.hpp>

#include "engine/gui/description_loader.h"
#include "engine/gui/gui_tree.h"
#include "engine/gui/windows/window.h"
#include "fuzz_target.h"

namespace {

// A window of no particular kind: the description keys, effects and tree are the base's.
struct PlainWindow : KEZ::KCWindow {
    void onClick(std::int32_t) override {}
};

}  // namespace

FUZZ_TARGET(window) {
    const auto bytes = fuzz::readAsStored(data, size);
    if (!bytes) return;
    pugi::xml_document document;
    if (!document.load_buffer(bytes->data(), bytes->size())) return;
    for (pugi::xml_node element : document.children()) {
        if (pugi::xml_node gui = element.child("GUI")) {
            KEZ::KC_GUI_TREE tree;
            KEZ::buildGuiTree(tree, gui);
        }
        PlainWindow window;
        window.loadDescription(element);
        window.computePositions();
    }
}
