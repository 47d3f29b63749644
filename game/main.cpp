// Tessalune's plug into the engine. The engine owns the entry point and the frame loop; a static
// initialiser registers onMain, which installs the platform's services and hands over to the
// game's start-up (game/shell/start_up.cpp).
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/core/callbacks.h"
#include "engine/core/engine_services.h"
#include "engine/media/media_services.h"
#include "engine/platform/message_box_sdl.h"
#include "engine/platform/platform_services.h"
#include "game/shell/start_up.h"

namespace {

// Before onMain runs, a close request can only mean "quit now".
std::int32_t closeBeforeStart(std::uintptr_t) { std::exit(1); }

std::int32_t onMain(std::uintptr_t user) {
    KEZ::installSdlMessageBox();
    KEZ::setEngineServices(std::make_unique<KCPlatformServices>());
    KEZ::installMediaServices();  // the sound device on top of the platform's services
    return gcStartUp::onMain(user);
}

struct RegisterWithEngine {
    RegisterWithEngine() {
        gApp.onMain = {0, onMain};
        gApp.onClose = {0, closeBeforeStart};
    }
} gRegisterWithEngine;

}  // namespace
