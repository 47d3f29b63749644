#include "engine/gui/gui_tree.h"

#include <utility>

namespace KEZ {

KC_GUI_TREE::KC_GUI_TREE() : root(std::make_unique<KC_GUI_OBJECT>(0)) {}

void KC_GUI_TREE::rebuildLevels() {
    levels.clear();
    buildLevels();
    groupLevels();
}

void KC_GUI_TREE::buildLevels() {
    for (auto& child : root->children) {
        collect(*child, 0);
    }
}

void KC_GUI_TREE::collect(KC_GUI_OBJECT& object, std::size_t depth) {
    if (levels.size() <= depth) {
        levels.resize(depth + 1);
    }
    levels[depth].push_back(&object);
    for (auto& child : object.children) {
        collect(*child, depth + 1);
    }
}

void KC_GUI_TREE::groupLevels() {
    for (auto& level : levels) {
        // For each object in turn, pull every later object with its texture up behind the
        // run of that texture: textures end up adjacent in order of first appearance.
        const std::size_t n = level.size();
        std::size_t next = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const KCTexture* texture = level[j]->getTexture();
            for (std::size_t k = next; k < n; ++k) {
                if (level[k]->getTexture() == texture) {
                    std::swap(level[next], level[k]);
                    ++next;
                }
            }
        }
    }
}

void KC_GUI_TREE::drawLevels() {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::vector<KC_GUI_OBJECT*> copy = levels[i];
        for (KC_GUI_OBJECT* object : copy) {
            object->draw();
        }
    }
}

}  // namespace KEZ
