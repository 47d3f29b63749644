/*
 * Implements the GUI object tree: each object owns its children and links each child's transform
 * to its own. Input and update dispatch try children before the parent, stop at the first object
 * that reports an event, and move focus to the branch that reported a capturing one. Enablement,
 * visibility, focus, alpha and graphics loading and release are applied recursively over the whole
 * subtree.
 */
#include "engine/gui/gui_object.h"

#include "engine/platform/input.h"

namespace KEZ {

KC_GUI_OBJECT::KC_GUI_OBJECT(std::int32_t number) : transform(std::make_unique<KCTransform>()) {
    id = number;
}

KC_GUI_OBJECT::~KC_GUI_OBJECT() {
    // Children first to last, each taking its subtree along; their transforms point at ours,
    // so ours goes after them.
    for (auto& child : children) {
        child.reset();
    }
    children.clear();
    transform.reset();
}

void KC_GUI_OBJECT::setPosition(float x, float y, float z) {
    transform->posX = x;
    transform->posY = y;
    transform->posZ = z;
}

void KC_GUI_OBJECT::setEnabled(bool value) {
    enabled = value ? 1 : 0;
    for (auto& child : children) {
        child->setEnabled(value);
    }
}

KC_GUI_OBJECT* KC_GUI_OBJECT::attach(std::unique_ptr<KC_GUI_OBJECT> child) {
    if (!child) {
        return nullptr;
    }
    child->parent = this;
    child->transform->parent = transform.get();
    // Only the attached object gets this context; any children it already holds keep theirs.
    child->context = context;
    children.push_back(std::move(child));
    return children.back().get();
}

KS_GUI_EVENT* KC_GUI_OBJECT::dispatch(Handler handler, bool pointerMove, bool clearBeforeOnly) {
    // A disabled object hides its whole subtree from dispatch, including the pointer refresh.
    if (enabled == 0) {
        return nullptr;
    }
    if (pointerMove && gInput != nullptr) {
        pointerX = static_cast<float>(gInput->pointerX);
        pointerY = static_cast<float>(gInput->pointerY);
    }
    // Children are tried in order and the first one to return an event ends the walk, so later
    // siblings are skipped this time and the parent's own handler does not run.
    for (std::size_t i = 0; i < children.size(); ++i) {
        KS_GUI_EVENT* event = children[i]->dispatch(handler, pointerMove, clearBeforeOnly);
        if (event == nullptr) {
            continue;
        }
        if (KEvent::isCapturing(event->eventCode)) {
            // A capturing event focuses this object and unfocuses the other children's subtrees.
            focused = 1;
            // An update has not visited the children after the reporting one yet: they keep
            // their focus.
            const std::size_t end = clearBeforeOnly ? i : children.size();
            for (std::size_t j = 0; j < end; ++j) {
                if (j != i) {
                    children[j]->setFocused(false);
                }
            }
        }
        return event;
    }
    // Reached only when no child reported an event.
    return (this->*handler)();
}

KS_GUI_EVENT* KC_GUI_OBJECT::dispatchUpdate() {
    return dispatch(&KC_GUI_OBJECT::update, false, true);
}
KS_GUI_EVENT* KC_GUI_OBJECT::dispatchButtonUp() {
    return dispatch(&KC_GUI_OBJECT::onButtonUp, false, false);
}
KS_GUI_EVENT* KC_GUI_OBJECT::dispatchButtonDown() {
    return dispatch(&KC_GUI_OBJECT::onButtonDown, false, false);
}
KS_GUI_EVENT* KC_GUI_OBJECT::dispatchPointerMove() {
    return dispatch(&KC_GUI_OBJECT::onPointerMove, true, false);
}

void KC_GUI_OBJECT::drawTree() {
    // A hidden object skips drawing itself and its children, whatever the children's own flags
    // say.
    if (visible == 0) {
        return;
    }
    draw();
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i]->drawTree();
    }
}

void KC_GUI_OBJECT::setVisible(bool value) {
    visible = value ? 1 : 0;
    for (auto& child : children) {
        child->setVisible(value);
    }
}

void KC_GUI_OBJECT::setAlphaTree(float value) {
    alpha = value;
    for (auto& child : children) {
        child->setAlphaTree(value);
    }
    // The children get the value before this object's setAlpha runs.
    setAlpha(value);
}

void KC_GUI_OBJECT::setFocused(bool value) {
    focused = value ? 1 : 0;
    for (auto& child : children) {
        child->setFocused(value);
    }
}

KC_GUI_OBJECT* KC_GUI_OBJECT::findChild(std::int32_t number) const {
    for (const auto& child : children) {
        // Depth-first: a child's whole subtree is searched before its later siblings, and when ids
        // repeat the first match wins.
        if (child->id == number) {
            return child.get();
        }
        if (KC_GUI_OBJECT* found = child->findChild(number)) {
            return found;
        }
    }
    return nullptr;
}

void KC_GUI_OBJECT::loadGraphicsTree() {
    loadGraphics();
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i]->loadGraphicsTree();
    }
}

void KC_GUI_OBJECT::releaseGraphicsTree() {
    releaseGraphics();
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i]->releaseGraphicsTree();
    }
}

}  // namespace KEZ
