// Composite bots that show or hide a GUI object with a fade of its whole subtree's alpha.
//
// KCBot_GuiShow hides its object as soon as it is made, so an object scheduled to appear
// later is not seen before its delay runs out; at the start it makes the subtree visible and
// fades it in. KCBot_GuiHide fades the subtree out (or hides it at once for a duration of 0)
// and leaves it invisible.
#pragma once

#include "engine/gui/bots/bot.h"
#include "engine/gui/gui_object.h"

namespace KEZ {

class KCBot_GuiShow : public KCBot {
public:
    float duration = 0.0f;
    KC_GUI_OBJECT* object = nullptr;

    KCBot_GuiShow(float seconds, float delay, KC_GUI_OBJECT* shown);

    void onStart() override;
    std::int32_t update(float delta) override;
    // Jumps to fully shown and finishes at the next update.
    void stop() override;
};

class KCBot_GuiHide : public KCBot {
public:
    float duration = 0.0f;
    KC_GUI_OBJECT* object = nullptr;

    KCBot_GuiHide(float delay, float seconds, KC_GUI_OBJECT* hidden);

    void onStart() override;
    std::int32_t update(float delta) override;
    // Jumps to fully hidden and finishes at the next update.
    void stop() override;
};

// The setter the fades use: the alpha of the object's subtree.
void setSubtreeAlpha(std::uintptr_t object, const float& alpha);

}  // namespace KEZ
