// Starts and ends the real game inside a test program as `tessalune -nosplash` does, so that
// every scenario boots alike.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/engine_services.h"
#include "engine/core/paths.h"
#include "engine/media/sound_audio.h"
#include "engine/platform/platform.h"
#include "game/shell/start_up.h"

namespace game_boot {

// The per-user folder is `userFolder`, the data root `dataRoot`; `options` adds to the command
// line. The loop is then the test's to step. Fails, saying why, when the game does not start.
inline ::testing::AssertionResult start(const std::string& userFolder,
                                        const std::function<void(KCPropertyMap&)>& options = {},
                                        const std::string& dataRoot = TESSALUNE_BINARY_DIR) {
    setenv("XDG_DATA_HOME", userFolder.c_str(), 1);
    if (!KEZ::initializePaths(dataRoot)) return ::testing::AssertionFailure() << "no data root at " << dataRoot;
    appOptions = std::make_unique<KCPropertyMap>();
    appOptions->setBool("nosplash", true);
    if (options) options(*appOptions);
    gApplication.resetDefaults();
    KEZ::installPlatform(KEZ::soundDeviceAudio());
    gcStartUp::registerCallbacks();
    const std::int32_t result = gApplication.initialize("Tessalune");
    if (result != KCResult::kSuccess) return ::testing::AssertionFailure() << "the game's start gave " << result;
    gApplication.running = true;
    return ::testing::AssertionSuccess();
}

// Ends the loop as closing the window does: the game saves and shuts down.
inline void stop() {
    gApplication.running = false;
    gApp.onLoopEnd.call();
}

// One run of the game in a test fixture: `stop` ends it only when it started and only once, so
// a test that fails half-way still shuts the game down in its TearDown and the next one boots
// cleanly.
class Session {
public:
    ::testing::AssertionResult start(const std::string& userFolder,
                                     const std::function<void(KCPropertyMap&)>& options = {}) {
        ::testing::AssertionResult result = game_boot::start(userFolder, options);
        running_ = static_cast<bool>(result);
        return result;
    }
    void stop() {
        if (!running_) return;
        running_ = false;
        game_boot::stop();
    }

private:
    bool running_ = false;
};

}  // namespace game_boot
