#include "game/shell/kit/fade_step.h"

#include "engine/gui/windows/window_manager.h"

namespace {

constexpr const char* kFade = "Fade_Transition";

// One fade at a time, so one pending step.
struct FadeState {
    KEZ::KCWindowManager* windows = nullptr;
    GG_FLOW_STEP pending;
};
FadeState gFade;

void runPending(KEZ::KCWindow* fade) {
    const GG_FLOW_STEP step = gFade.pending;
    gFade.pending = {};
    fade->onOpenedHook = {};
    KEZ::KCWindowManager* windows = gFade.windows;
    if (step.function != nullptr) step.function(step.user);
    if (!step.holdsFade) windows->hide(kFade, false);
}

void onFadeOpened(std::uintptr_t user) { runPending(reinterpret_cast<KEZ::KCWindow*>(user)); }

void openFade(KEZ::KCWindow* fade) {
    fade->onOpenedHook.user = reinterpret_cast<std::uintptr_t>(fade);
    fade->onOpenedHook.function = &onFadeOpened;
    gFade.windows->show(kFade, false);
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
    if (fade->isOpen == 0 || fade->closing() || fade->busy != 0) {
        openFade(fade);  // opens it, turns a fade going out back, or waits for one coming in
    } else {
        runPending(fade);  // already covering the screen
    }
}
