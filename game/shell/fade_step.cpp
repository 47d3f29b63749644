#include "game/shell/fade_step.h"

#include "engine/gui/windows/window_manager.h"

namespace {

constexpr const char* kFade = "Fade_Transition";

// One fade at a time, so one pending step.
struct FadeState {
    KEZ::KCWindowManager* windows = nullptr;
    GG_FLOW_STEP pending;
    bool opening = false;
};
FadeState gFade;

void runPending(KEZ::KCWindow* fade) {
    const GG_FLOW_STEP step = gFade.pending;
    gFade.pending = {};
    gFade.opening = false;
    fade->onOpenedHook = {};
    KEZ::KCWindowManager* windows = gFade.windows;
    if (step.function != nullptr) step.function(step.user);
    if (!step.holdsFade) windows->hide(kFade, false);
}

void onFadeOpened(std::uintptr_t user) { runPending(reinterpret_cast<KEZ::KCWindow*>(user)); }

void openFade(KEZ::KCWindow* fade) {
    gFade.opening = true;
    fade->onOpenedHook.user = reinterpret_cast<std::uintptr_t>(fade);
    fade->onOpenedHook.function = &onFadeOpened;
    gFade.windows->show(kFade, false);
}

// The fade was going out when the step came: once it is gone, it comes in again.
void onFadeClosed(std::uintptr_t user) {
    auto* fade = reinterpret_cast<KEZ::KCWindow*>(user);
    fade->onClosedHook = {};
    if (gFade.pending.function != nullptr) openFade(fade);
}

}  // namespace

void runBehindFade(KEZ::KCWindowManager& windows, GG_FLOW_STEP step) {
    KEZ::KCWindow* fade = windows.find(kFade);
    if (fade == nullptr) {
        if (step.function != nullptr) step.function(step.user);
        return;
    }
    gFade.windows = &windows;
    gFade.pending = step;
    if (fade->isOpen == 0) {
        openFade(fade);
    } else if (gFade.opening) {
        // The hook set when it started opening will run the new step.
    } else if (fade->busy == 0) {
        runPending(fade);  // already covering the screen
    } else {
        fade->onClosedHook.user = reinterpret_cast<std::uintptr_t>(fade);
        fade->onClosedHook.function = &onFadeClosed;
    }
}
