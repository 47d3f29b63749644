/*
 * Drives the health bar. It shows the player's lives and the countdown to the next life,
 * refreshing once per second of accumulated frame time. While a life is coming back, it keeps the
 * application waking each second so the countdown redraws. When no life is coming back, label 2
 * shows the localized text that the layout gives as its key.
 */
#include "game/shell/menus/window_bar_health.h"

#include <cmath>
#include <cstdio>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/utf16.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_manager.h"
#include "game/shell/kit/flash_window.h"
#include "game/shell/kit/menu_context.h"

// Negative and NaN inputs become 0, and values are capped at 2e9 before the int64 cast. For
// example, 3725 seconds gives h=1, m=125/60=2 and sec=5, so "01:02:05". 59.9 seconds gives
// "00:59".
std::string gcWindow_BarHealth::timeText(float seconds) {
    if (!(seconds > 0.0f)) seconds = 0.0f;  // also NaN
    if (seconds > 2.0e9f) seconds = 2.0e9f;
    const auto s = static_cast<std::int64_t>(std::trunc(seconds));
    const auto h = static_cast<std::int64_t>(std::trunc(seconds / 3600.0f));
    const auto m = (s % 3600) / 60;
    const auto sec = (s % 3600) % 60;
    char text[48];
    if (h != 0) {
        std::snprintf(text, sizeof text, "%0*lld:%0*lld:%0*lld", 2, static_cast<long long>(h), 2,
                      static_cast<long long>(m), 2, static_cast<long long>(sec));
    } else {
        std::snprintf(text, sizeof text, "%0*lld:%0*lld", 2, static_cast<long long>(m), 2,
                      static_cast<long long>(sec));
    }
    return text;
}

void gcWindow_BarHealth::onGuiBuilt(const pugi::xml_node&) {
    livesLabel = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(1);
    countdownLabel = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(2);
    if (countdownLabel == nullptr) return;
    gcMenuContext* context = gcMenuContext::get();
    // The countdown label's layout text serves as the localization key. Without a context the raw
    // text is kept.
    const std::string key = KEZ::utf16ToUtf8(countdownLabel->text);
    fullText = context != nullptr ? context->localize(key) : countdownLabel->text;
}

void gcWindow_BarHealth::updateBar() {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr || !context->hasPlayer()) return;
    if (livesLabel != nullptr) livesLabel->setText(std::to_string(context->lives()));
    if (countdownLabel == nullptr) return;
    const float remaining = context->lifeRemaining();
    // Zero or less remaining means no life is coming back, so the full text replaces the time.
    if (remaining <= 0.0f) {
        countdownLabel->setTextWide(fullText);
    } else {
        countdownLabel->setText(timeText(remaining));
    }
}

void gcWindow_BarHealth::onOpenBegin() { updateBar(); }

void gcWindow_BarHealth::onUpdate() {
    accumulator += frameDelta();
    if (accumulator >= 1.0f) {
        // The accumulator resets to 0 rather than subtracting 1, so any overshoot past one second
        // is dropped.
        accumulator = 0.0f;
        updateBar();
    }
    // While a life comes back its countdown changes every second: the loop wakes for it and
    // draws it, and waits for nothing when the lives are full.
    gcMenuContext* context = gcMenuContext::get();
    if (context != nullptr && context->hasPlayer() && context->lifeRemaining() > 0.0f) {
        // A frame is requested only right after an update, and wakeAfter schedules the next one.
        // For example, at accumulator 0.3 the wake comes after 0.7 seconds.
        if (accumulator == 0.0f) gApplication.requestFrame();
        gApplication.wakeAfter(1.0f - accumulator);
    }
}

void gcWindow_BarHealth::onClick(std::int32_t) {
    flashWindow(*manager, "FeedBack_Heart");
}
