/*
 * Asks for a short text, checking it as the player types: each key press other than the three
 * mouse buttons, and every release, runs validate. validate asks the validator hook, colours the
 * text and enables or disables OK through setOkEnabled, which also shows or hides the error label.
 * onOpenBegin empties the box and disables OK, and onOpened gives the box focus once the show
 * effect is over. onClick sends the text with the answer to the result hook, then closes.
 */
#include "engine/gui/windows/window_editbox.h"

#include "engine/gui/widgets/button5.h"
#include "engine/gui/description_values.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/widgets/linebox.h"
#include "engine/gui/windows/window_manager.h"

namespace KEZ {

const char16_t* const KCWindow_Editbox::kForbidden = u" `\\*/.-+=_?&^!@#$%(){}[]|><,~;:";

void KCWindow_Editbox::onGuiBuilt(const pugi::xml_node&) {
    textBox = dynamic_cast<KC_GUI_LINEBOX*>(gui->root->findChild(2));
    if (textBox != nullptr) {
        // Keeps the keyboard focus on the box, so typed keys always reach it.
        textBox->focusLocked = 1;
        // The box is given the shared table's pointer, which must outlive it.
        textBox->edit.forbidden = kForbidden;
    }
    okButton = dynamic_cast<KC_GUI_BUTTON5*>(gui->root->findChild(3));
    errorLabel = dynamic_cast<KC_GUI_WLABEL*>(gui->root->findChild(5));
}

void KCWindow_Editbox::loadSettings(const pugi::xml_node& element) {
    if (auto a = element.attribute("text_color")) textColor = readHexColor(a.value());
    if (auto a = element.attribute("text_color_error")) textColorError = readHexColor(a.value());
}

void KCWindow_Editbox::onOpenBegin() {
    if (textBox != nullptr) {
        textBox->setFontColor(textColor);
        textBox->clearText();
    }
    // With the box just emptied, OK starts disabled and the error label stays hidden.
    setOkEnabled(false);
}

void KCWindow_Editbox::onOpened() {
    if (textBox != nullptr) textBox->setFocused(true);
}

void KCWindow_Editbox::setOkEnabled(bool enabled) {
    if (errorLabel != nullptr) {
        // The label is hidden first, so it shows only in the one case below.
        errorLabel->visible = 0;
        errorLabel->setVisible(false);
    }
    if (okButton == nullptr) return;
    if (enabled) {
        // A button already usable keeps its state (lit or pressed under the pointer).
        if (okButton->state == KC_GUI_BUTTON5::kDisabled) okButton->setState(KC_GUI_BUTTON5::kNormal);
        return;
    }
    okButton->setState(KC_GUI_BUTTON5::kDisabled);
    const bool hasText = textBox != nullptr && !textBox->edit.text.empty();
    // An empty box disables OK without showing the error; only a refused, non-empty text shows it.
    if (errorLabel != nullptr && hasText) {
        errorLabel->visible = 1;
        errorLabel->setVisible(true);
    }
}

bool KCWindow_Editbox::validate() {
    if (textBox == nullptr) return false;
    const std::u16string& text = textBox->edit.text;
    // An empty text is refused without asking the validator, and its colour is not changed.
    bool accepted = !text.empty();
    if (accepted && validator.function != nullptr) {
        accepted = validator.function(validator.user, text);
        textBox->setFontColor(accepted ? textColor : textColorError);
    }
    setOkEnabled(accepted);
    return accepted;
}

// Typing changes the text on the key's press: OK follows at once, not only at the release,
// so a key answering the box (Enter) meets the text as it is.
std::int32_t KCWindow_Editbox::onButtonDown(std::int32_t argument) {
    const std::int32_t result = KCWindow::onButtonDown(argument);
    constexpr std::int32_t kLeft = 1, kRight = 2, kMiddle = 4;  // buttons type nothing
    if (busy == 0 && argument != kLeft && argument != kRight && argument != kMiddle) validate();
    return result;
}

KS_GUI_EVENT* KCWindow_Editbox::onButtonUp(std::int32_t argument) {
    KS_GUI_EVENT* event = KCWindow::onButtonUp(argument);
    // Runs for every release, the mouse buttons included, after the tree and the click have
    // handled it.
    validate();
    return event;
}

void KCWindow_Editbox::onClick(std::int32_t object) {
    bool ok = false;
    if (object == 3) {
        if (!validate()) return;  // stays open, its label saying why
        ok = true;
    } else if (object != 4) {
        return;
    }
    // Copied before the close, so the hook gets the text even if the box is cleared later.
    const std::u16string text = textBox != nullptr ? textBox->edit.text : std::u16string();
    if (resultHook.function != nullptr) resultHook.function(resultHook.user, ok, text);
    close(false);
}

}  // namespace KEZ
