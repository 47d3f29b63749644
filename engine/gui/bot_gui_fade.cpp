/*
 * Drives a GUI object's visibility and subtree alpha from composite bots. Each bot's inner list
 * holds a float lerp tick whose setter is setSubtreeAlpha, and the object's address is passed to
 * it as the tick's integer word. The bot finishes once that inner list has emptied. stop drops the
 * lerp and writes the end state directly.
 */
#include "engine/gui/bot_gui_fade.h"

#include <memory>

#include "engine/gui/bots/bot_tick.h"

namespace KEZ {

// `object` is the KC_GUI_OBJECT pointer that pushFade stored as an integer.
void setSubtreeAlpha(std::uintptr_t object, const float& alpha) {
    reinterpret_cast<KC_GUI_OBJECT*>(object)->setAlphaTree(alpha);
}

namespace {

void pushFade(KCBotList& list, float seconds, float from, float to, KC_GUI_OBJECT* object) {
    list.push(std::make_unique<KCBot_LerpTick<float>>(
        seconds, from, to, 0.0f, reinterpret_cast<std::uintptr_t>(object), &setSubtreeAlpha));
}

}  // namespace

KCBot_GuiShow::KCBot_GuiShow(float seconds, float delay, KC_GUI_OBJECT* shown)
    : KCBot(delay), duration(seconds), object(shown) {
    if (object != nullptr) {
        // The object is hidden already at construction, so it stays unseen during the start delay.
        object->setVisible(false);
        object->setAlphaTree(0.0f);
    }
}

void KCBot_GuiShow::onStart() {
    if (object == nullptr) {
        return;
    }
    object->setVisible(true);
    // The alpha is reset here as well, because the object becomes visible before the fade has
    // ticked even once.
    object->setAlphaTree(0.0f);
    pushFade(inner, duration, 0.0f, 1.0f, object);
}

std::int32_t KCBot_GuiShow::update(float) { return inner.empty() ? KCResult::kFinished : 0; }

void KCBot_GuiShow::stop() {
    // The running fade goes too, or it would pull the alpha back below 1 at the next frame.
    abandonInner();
    if (object != nullptr) {
        object->setVisible(true);
        object->setAlphaTree(1.0f);
    }
}

// The arguments come in the order (delay, seconds), which is the reverse of KCBot_GuiShow's.
KCBot_GuiHide::KCBot_GuiHide(float delay, float seconds, KC_GUI_OBJECT* hidden)
    : KCBot(delay), duration(seconds), object(hidden) {}

void KCBot_GuiHide::onStart() {
    if (object == nullptr) {
        return;
    }
    // A duration of 0 pushes no fade, so the inner list is empty and update finishes on the next
    // tick.
    if (duration != 0.0f) {
        object->setAlphaTree(1.0f);
        pushFade(inner, duration, 1.0f, 0.0f, object);
    } else {
        object->setAlphaTree(0.0f);
        object->setVisible(false);
    }
}

std::int32_t KCBot_GuiHide::update(float) {
    if (!inner.empty()) {
        return 0;
    }
    if (object != nullptr) {
        // Visibility goes off only after the fade has run out, so the fade itself stays visible to
        // the end.
        object->setVisible(false);
    }
    return KCResult::kFinished;
}

void KCBot_GuiHide::stop() {
    abandonInner();
    if (object != nullptr) {
        object->setAlphaTree(0.0f);
        object->setVisible(false);
    }
}

}  // namespace KEZ
