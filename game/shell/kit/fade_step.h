// Running a step of the game flow behind the full-screen fade ("Fade_Transition"): the fade
// comes in, the step runs while the screen is covered, and the fade goes out again. Used for
// every change of place (title to packs, levels to a level, a level back to the menu).
//
// A second request while the fade is still coming in replaces the step (the last one wins),
// one while it is going out turns it back, and without a fade window the step runs at once,
// so the flow never stops on an empty screen.
#pragma once

#include <cstdint>

namespace KEZ {
class KCWindowManager;
}

struct GG_FLOW_STEP {
    void (*function)(std::uintptr_t user) = nullptr;
    std::uintptr_t user = 0;
    // The step hides the fade itself, later (a level start waits for the menu to close).
    bool holdsFade = false;
};

void runBehindFade(KEZ::KCWindowManager& windows, GG_FLOW_STEP step);
