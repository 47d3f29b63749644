/*
 * Fills the question label and turns a click on one of its three buttons into the two result
 * hooks, then closes. onGuiBuilt finds the label, and prepareTemplate keeps its first text as the
 * template for the message calls in the header.
 */
#include "engine/gui/windows/window_confirm.h"

#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_manager.h"

namespace KEZ {

void KCWindow_Confirm::onGuiBuilt(const pugi::xml_node&) {
    // Null when control 2 is missing or is not a label; then no message can be set.
    messageLabel = dynamic_cast<KC_GUI_WLABEL*>(gui->root->findChild(2));
}

void KCWindow_Confirm::onClick(std::int32_t object) {
    bool yes = false;
    std::int32_t answer = 0;
    switch (object) {
    case 3: yes = true, answer = 1; break;
    case 4: answer = -1; break;
    case 5: answer = 0; break;
    // Clicks on any other control leave the window open and call no hook.
    default: return;
    }
    // Both hooks hear the answer before the close starts: yes gives true and 1, no gives false and
    // -1, cancel gives false and 0.
    if (resultHook1.function != nullptr) resultHook1.function(resultHook1.user, yes);
    if (resultHook2.function != nullptr) resultHook2.function(resultHook2.user, answer);
    if (manager != nullptr) {
        // Closes the instance the manager has on its stack under this name, and does nothing when
        // none is shown.
        if (KCWindow* self = manager->findShown(name)) self->close(false);
    } else {
        close(false);
    }
}

bool KCWindow_Confirm::prepareTemplate() {
    if (messageLabel == nullptr) return false;
    // Taken only once, so later messages keep filling the original text rather than the last
    // message shown.
    if (messageTemplate.empty()) messageTemplate = messageLabel->text;
    return true;
}

void KCWindow_Confirm::showMessage(const std::u16string& text) { messageLabel->setTextWide(text); }

}  // namespace KEZ
