// Tessalune's plug into the engine. The engine owns the entry point and the frame loop; a static
// initialiser registers onMain, and onMain registers the rest and hands over to the loop.
#include <atomic>
#include <bit>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/clock.h"
#include "engine/core/engine_services.h"
#include "engine/media/media_services.h"
#include "engine/platform/message_box_sdl.h"
#include "engine/platform/platform_services.h"

namespace {

constexpr std::uint32_t kClearColor = 0xFF444444;  // opaque dark grey
constexpr std::uint32_t kMaxStepBits = 0x3D088889;  // 1/30 s as the float the game has always used

// Before onMain runs, a close request can only mean "quit now".
std::int32_t closeBeforeStart(std::uintptr_t) { std::exit(KCResult::kInitFailed); }

std::int32_t onClose(std::uintptr_t) {
    gApplication.running = false;
    return KCResult::kSuccess;
}

// SIGINT/SIGTERM stop the loop like a close request, also when there is no window to close.
// The flag keeps a signal that arrives just before the loop sets `running` from being lost.
std::atomic<bool> gStopSignalled{false};
void onStopSignal(int) {
    gStopSignalled = true;
    gApplication.running = false;
}

void installStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

std::int32_t onInit(std::uintptr_t) {
    gApplication.updateRateLimit = 60;
    gApplication.drawRateLimit = 60;
    if (KCClock* clock = frameClock()) clock->maxStep = std::bit_cast<float>(kMaxStepBits);
    return KCResult::kSuccess;
}

std::int32_t onUpdate(std::uintptr_t) {
    if (gStopSignalled) gApplication.running = false;
    return KCResult::kSuccess;
}
std::int32_t onDraw(std::uintptr_t) { return KCResult::kSuccess; }
std::int32_t onKeyDown(std::uintptr_t) { return KCResult::kSuccess; }
std::int32_t onKeyUp(std::uintptr_t) { return KCResult::kSuccess; }
std::int32_t onMouseMove(std::uintptr_t) { return KCResult::kSuccess; }
std::int32_t onFocusLost(std::uintptr_t) { return KCResult::kSuccess; }
std::int32_t onFocusGained(std::uintptr_t) { return KCResult::kSuccess; }

// The game's own objects go first (none yet); then its entries leave the table, so nothing
// calls into the game while the engine shuts down.
std::int32_t onLoopEnd(std::uintptr_t) {
    for (KS_CALLBACK* entry : {&gApp.onUpdate, &gApp.onDraw, &gApp.onInit, &gApp.onKeyDown,
                               &gApp.onKeyUp, &gApp.onMouseMove, &gApp.onLoopEnd, &gApp.onClose,
                               &gApp.onFocusLost, &gApp.onFocusGained}) {
        *entry = KS_CALLBACK{};
    }
    return gApplication.shutdown();
}

std::int32_t onMain(std::uintptr_t) {
    gApp.onUpdate = {0, onUpdate};
    gApp.onDraw = {0, onDraw};
    gApp.onInit = {0, onInit};
    gApp.onKeyDown = {0, onKeyDown};
    gApp.onKeyUp = {0, onKeyUp};
    gApp.onMouseMove = {0, onMouseMove};
    gApp.onLoopEnd = {0, onLoopEnd};
    gApp.onClose = {0, onClose};
    gApp.onFocusLost = {0, onFocusLost};
    gApp.onFocusGained = {0, onFocusGained};

    KEZ::installSdlMessageBox();
    KEZ::setEngineServices(std::make_unique<KCPlatformServices>());
    KEZ::installMediaServices();  // the sound device on top of the platform's services
    // The window title is set later, once the configuration names it.
    if (gApplication.initialize("") < 0) return KCResult::kInitFailed;
    if (KIEngineServices* services = KEZ::engineServices()) services->setClearColor(kClearColor);
    installStopSignals();
    gApplication.run();
    return KCResult::kRunOk;
}

struct RegisterWithEngine {
    RegisterWithEngine() {
        gApp.onMain = {0, onMain};
        gApp.onClose = {0, closeBeforeStart};
    }
} gRegisterWithEngine;

}  // namespace
