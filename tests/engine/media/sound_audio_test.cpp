// Sound inside the application: the device opens with initialize, the streaming worker runs
// with the frame loop and stops at shutdown, and a missing audio device is reported once.
#include "engine/media/sound_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/message_box.h"
#include "engine/core/paths.h"
#include "engine/core/repository.h"
#include "engine/core/thread_registry.h"
#include "engine/media/sound_device.h"
#include "engine/media/sound_stream.h"
#include "engine/platform/platform.h"
#include "engine/platform/platform_services.h"
#include "kit/current_directory.h"
#include "kit/fake_engine_services.h"
#include "kit/ogg_tone.h"
#include "kit/run_command.h"
#include "kit/temp_root.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> gBoxes;
void recordBox(const std::string& caption, const std::string& text) {
    gBoxes.push_back(caption + "|" + text);
}

// What the frame loop saw of the sound worker.
struct LoopProbe {
    int updates = 0;
    int stopAfter = 30;
    bool workerRan = false;
    KCSoundStream* stream = nullptr;
};
LoopProbe gProbe;

std::int32_t probeUpdate(std::uintptr_t) {
    ++gProbe.updates;
    if (gProbe.updates == 1 && gProbe.stream != nullptr) gProbe.stream->play();
    std::int32_t code = 0;
    if (KEZ::workerExitCode(gApplication.soundThread, code) && code == KEZ::kStillActive) {
        gProbe.workerRan = true;
    }
    std::this_thread::sleep_for(10ms);
    if (gProbe.updates >= gProbe.stopAfter) gApplication.running = false;
    return 1;
}

class SoundAudio : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(KEZ::initializePaths(start.path()));
        start.write("Resources/tone.ogg", kit::makeOggTone({.seconds = 0.1}));
        gApp = KS_APP_CALLBACKS{};
        gApplication.resetDefaults();
        gProbe = {};
        gBoxes.clear();
        previousBox = KEZ::setMessageBoxHandler(recordBox);
        auto platform = std::make_unique<kit::FakeEngineServices>();
        platform->audio = KEZ::soundDeviceAudio();  // the sound device handed over, as the game does
        fake = platform.get();
        KEZ::setEngineServices(std::move(platform));
    }
    void TearDown() override {
        gApplication.shutdown();
        KEZ::setEngineServices(nullptr);
        KEZ::setMessageBoxHandler(previousBox);
        gApp = KS_APP_CALLBACKS{};
    }

    // Loads the tone through the repository (so through the installed sound converter).
    KCSoundStream* loadTone() {
        if (!gRepository || gRepository->mount("") != 1) return nullptr;
        KCFileEntry* entry = gRepository->findFile("tone.ogg");
        return entry ? gRepository->loadSound(*entry, 0, true) : nullptr;
    }

    kit::CurrentDirectoryGuard cwd;
    kit::TempRoot start;
    kit::FakeEngineServices* fake = nullptr;
    KEZ::MessageBoxHandler previousBox = nullptr;
};

TEST_F(SoundAudio, WorkerRunsWithTheLoopAndStopsAtShutdown) {
    const std::size_t workersBefore = KEZ::workerCount();
    gApp.onUpdate = {0, probeUpdate};
    ASSERT_EQ(gApplication.initialize(""), KCResult::kNoCallback);
    EXPECT_TRUE(gBoxes.empty());
    ASSERT_TRUE(gSoundDevice && gSoundDevice->isOpen());
    gProbe.stream = loadTone();
    ASSERT_NE(gProbe.stream, nullptr);

    gApplication.run();  // 30 updates of at least 10 ms: the 0.1 s tone ends on the way
    EXPECT_TRUE(gProbe.workerRan);
    EXPECT_FALSE(gProbe.stream->playing()) << "no worker pass saw the sound end";
    EXPECT_EQ(KEZ::workerCount(), workersBefore + 1);

    gApplication.shutdown();
    EXPECT_EQ(gApplication.soundThread, nullptr);
    EXPECT_EQ(KEZ::workerCount(), workersBefore);
    EXPECT_EQ(gSoundDevice, nullptr);
    // The platform's part was still asked for the rest, in order.
    EXPECT_EQ(fake->only({"createWindowAndInput", "createRenderer", "destroyWindow"}),
              (std::vector<std::string>{"createWindowAndInput", "createRenderer",
                                        "destroyWindow"}));
}

// Run in a child process where OpenAL finds no backend at all.
TEST_F(SoundAudio, DISABLED_NoDeviceWarnsOnceAndRunsSilently) {
    gApp.onUpdate = {0, probeUpdate};
    gProbe.stopAfter = 5;
    ASSERT_EQ(gApplication.initialize(""), KCResult::kNoCallback);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0],
              "Warning|No sound device has been detected. The game will continue without audio.");
    ASSERT_NE(gSoundDevice, nullptr);
    EXPECT_FALSE(gSoundDevice->isOpen());

    KCSoundStream* stream = loadTone();  // sounds still load, and stay silent
    ASSERT_NE(stream, nullptr);
    gApplication.run();
    EXPECT_FALSE(stream->playing());
    EXPECT_EQ(stream->play(), 0);
    EXPECT_TRUE(gProbe.workerRan);
    gApplication.shutdown();
    EXPECT_EQ(gApplication.soundThread, nullptr);
    EXPECT_EQ(gBoxes.size(), 1u);
}

TEST(InstallPlatform, OneCallInstallsServicesAudioAndMessageBox) {
    const KEZ::MessageBoxHandler before = KEZ::setMessageBoxHandler(nullptr);
    KEZ::installPlatform(KEZ::soundDeviceAudio());
    auto* platform = dynamic_cast<KCPlatformServices*>(KEZ::engineServices());
    ASSERT_NE(platform, nullptr);
    EXPECT_TRUE(KEZ::hasMessageBoxHandler());
    // The audio calls reach the handed-over device: its worker is the sound worker.
    EXPECT_EQ(platform->soundWorker().function, KEZ::soundWorker().function);
    KEZ::setEngineServices(nullptr);
    KEZ::setMessageBoxHandler(before);
}

TEST(SoundAudioWithoutDevice, WarnsOnceAndRunsSilently) {
    const kit::CommandResult child = kit::runTestInChild(
        "SoundAudio.DISABLED_NoDeviceWarnsOnceAndRunsSilently", "ALSOFT_DRIVERS=none");
    EXPECT_EQ(child.exitCode, 0) << child.output;
    EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
}

}  // namespace
