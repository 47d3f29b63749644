// KCWindow_Confirm ("G_WINDOW_CONFIRM"): a yes / no / cancel question. Label 2 shows the
// message; buttons 3 (yes), 4 (no) and 5 (cancel) report through two result hooks and close
// the window.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/text/wide_format.h"
#include "engine/gui/windows/window.h"

namespace KEZ {

class KC_GUI_WLABEL;

class KCWindow_Confirm : public KCWindow {
public:
    struct BoolHook {
        std::uintptr_t user = 0;
        void (*function)(std::uintptr_t user, bool yes) = nullptr;
    };
    struct IntHook {
        std::uintptr_t user = 0;
        void (*function)(std::uintptr_t user, std::int32_t answer) = nullptr;  // 1 yes, -1 no, 0 cancel
    };

    BoolHook resultHook1;
    IntHook resultHook2;
    KC_GUI_WLABEL* messageLabel = nullptr;
    std::u16string messageTemplate;

    void onGuiBuilt(const pugi::xml_node& element) override;
    void onClick(std::int32_t object) override;

    // Fills the label's text printf-style (%s takes a const char16_t*), at most 512
    // characters; the label's text at the first call is kept as the template. The template
    // is a translation: a conversion that does not fit the arguments is shown as written.
    template <class... Args>
    void setMessage(Args... args) {
        if (!prepareTemplate()) return;
        std::u16string text;
        const KSFormatArg list[] = {KSFormatArg(args)..., KSFormatArg(0)};  // never empty
        if (!formatWideChecked(text, 512, messageTemplate.c_str(), std::span<const KSFormatArg>(list, sizeof...(Args)))) {
            text = messageTemplate.substr(0, 512);  // too long once filled: the template itself
        }
        showMessage(text);
    }

    // Shows `text` as the message instead, keeping the template for later setMessage calls.
    void showText(const std::u16string& text) {
        if (prepareTemplate()) showMessage(text);
    }

private:
    bool prepareTemplate();
    void showMessage(const std::u16string& text);
};

}  // namespace KEZ
