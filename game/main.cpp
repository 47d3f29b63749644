// Tessalune's plug into the engine. The engine owns the entry point and the frame loop; a static
// initialiser registers onMain, which installs the platform's services and hands over to the
// game's start-up (game/shell/start_up.cpp).
#include <cstdint>

#include "engine/core/callbacks.h"
#include "engine/core/paths.h"
#include "engine/core/process_end.h"
#include "engine/media/sound_audio.h"
#include "engine/platform/platform.h"
#include "game/shell/start_up.h"

namespace {

// Before onMain runs, a close request can only mean "quit now".
std::int32_t closeBeforeStart(std::uintptr_t) { KEZ::endProcessNow(1); }

std::int32_t onMain(std::uintptr_t user) {
    // Started where there is no Resources/ (a desktop launcher runs it in the home folder), the
    // game reads the data installed with it (the install rules put it there).
    KEZ::setInstalledDataFolder(TESSALUNE_DATA_FOLDER);
    KEZ::installPlatform(KEZ::soundDeviceAudio());  // the sound device handed to the platform
    return gcStartUp::onMain(user);
}

struct RegisterWithEngine {
    RegisterWithEngine() {
        gApp.onMain = {0, onMain};
        gApp.onClose = {0, closeBeforeStart};
    }
} gRegisterWithEngine;

}  // namespace
