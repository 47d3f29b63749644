// KCWindow_Editbox ("G_WINDOW_EDITBOX"): asks for a short text (a player name). Text box 2
// keeps the keyboard focus and refuses spaces and punctuation; OK (button 3) is enabled only
// for a non-empty text the validator accepts; label 5 tells why a typed text is refused.
// Button 3 or 4 reports through the result hook and closes the window; OK on a text that is
// not accepted (Enter pressed with the last key still down) does nothing but show why.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/windows/window.h"

namespace KEZ {

class KC_GUI_LINEBOX;
class KC_GUI_BUTTON5;
class KC_GUI_WLABEL;

class KCWindow_Editbox : public KCWindow {
public:
    // The characters a name may not contain.
    static const char16_t* const kForbidden;

    struct ResultHook {
        std::uintptr_t user = 0;
        void (*function)(std::uintptr_t user, bool ok, const std::u16string& text) = nullptr;
    };
    struct ValidatorHook {
        std::uintptr_t user = 0;
        bool (*function)(std::uintptr_t user, const std::u16string& text) = nullptr;
    };

    KC_GUI_LINEBOX* textBox = nullptr;
    KC_GUI_BUTTON5* okButton = nullptr;
    KC_GUI_WLABEL* errorLabel = nullptr;
    std::uint32_t textColor = 0xFFFFFFFF;
    std::uint32_t textColorError = 0xFFFF0000;
    ResultHook resultHook;
    ValidatorHook validator;

    void onGuiBuilt(const pugi::xml_node& element) override;
    void loadSettings(const pugi::xml_node& element) override;
    void onOpenBegin() override;
    void onOpened() override;
    std::int32_t onButtonDown(std::int32_t argument) override;
    KS_GUI_EVENT* onButtonUp(std::int32_t argument) override;
    void onClick(std::int32_t object) override;

    void setOkEnabled(bool enabled);

private:
    // Enables OK for the text as it stands; true when it is accepted.
    bool validate();
};

}  // namespace KEZ
