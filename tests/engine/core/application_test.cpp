#include "engine/core/application.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/callbacks.h"
#include "engine/core/engine_services.h"
#include "engine/core/entry_point.h"
#include "engine/core/message_box.h"
#include "engine/core/paths.h"
#include "engine/core/repository.h"
#include "engine/core/thread_registry.h"
#include "kit/current_directory.h"
#include "kit/fake_engine_services.h"
#include "kit/fake_time.h"
#include "kit/temp_root.h"

namespace {

struct Counts {
    int updates = 0;
    int draws = 0;
    int loopEnds = 0;
    std::uint32_t stopAtMs = 0;  // onUpdate clears `running` once time reaches this
    std::uint32_t advancePerUpdate = 0;
};
Counts counts;
kit::FakeTime* clock = nullptr;

// Every test starts from an empty callback table and a default application on fake time, in a
// temporary starting folder (the repository made by initialize uses its data root).
class Application : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(KEZ::initializePaths(start.path()));
        gApp = KS_APP_CALLBACKS{};
        gApplication.resetDefaults();
        counts = {};
    }
    void TearDown() override {
        gApplication.shutdown();
        KEZ::setEngineServices(nullptr);
        gApp = KS_APP_CALLBACKS{};
    }

    kit::CurrentDirectoryGuard cwd;
    kit::TempRoot start;
    kit::FakeTime time{1000};


    static std::int32_t countUpdate(std::uintptr_t) {
        ++counts.updates;
        clock->advance(counts.advancePerUpdate);
        if (clock->milliseconds() >= counts.stopAtMs) gApplication.running = false;
        return 1;
    }
    static std::int32_t countDraw(std::uintptr_t) { return ++counts.draws, 1; }
    static std::int32_t countLoopEnd(std::uintptr_t) { return ++counts.loopEnds, 1; }
    static std::int32_t stopInUpdate(std::uintptr_t) {
        ++counts.updates;
        gApplication.running = false;
        return 1;
    }
    static std::int32_t returnSeven(std::uintptr_t) { return 7; }

    void registerCounters() {
        clock = &time;
        gApp.onUpdate = {0, countUpdate};
        gApp.onDraw = {0, countDraw};
        gApp.onLoopEnd = {0, countLoopEnd};
    }
};

TEST_F(Application, CommandLineOptions) {
    struct Case {
        std::vector<const char*> argv;
        std::vector<std::pair<std::string, std::string>> expected;  // key -> text view
    };
    const Case cases[] = {
        {{"./game"}, {}},
        {{"./game", "-a", "x", "-b"}, {{"a", "x"}, {"b", "1"}}},
        {{"./game", "-a", "-b", "y"}, {{"a", "1"}, {"b", "y"}}},
        {{"./game", "x"}, {}},
        {{"-w", "800", "-w", "640"}, {{"w", "640"}}},  // the first argument is scanned too
        {{"./game", "-full", "x", "y", "-n", "-"}, {{"", "1"}, {"full", "x"}, {"n", "1"}}},
    };
    for (const auto& c : cases) {
        KCPropertyMap options;
        KEZ::parseCommandLine(static_cast<int>(c.argv.size()), c.argv.data(), options);
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& [key, property] : options) got.emplace_back(key, property.asString);
        EXPECT_EQ(got, c.expected) << "first argument after the program: "
                                   << (c.argv.size() > 1 ? c.argv[1] : "(none)");
    }
    KCPropertyMap options;
    const char* argv[] = {"game", "-b"};
    KEZ::parseCommandLine(2, argv, options);
    EXPECT_TRUE(options.find("b").asBool());
}

TEST_F(Application, EntryPointReportsMissingOnMainOrItsResult) {
    const char* argv[] = {"./game", "-level", "3"};
    EXPECT_EQ(KEZ::entryPoint(3, argv), KCResult::kNoCallback);
    ASSERT_NE(appOptions, nullptr);
    EXPECT_EQ(appOptions->find("level").asInt, 3);

    gApp.onMain = {0, returnSeven};
    EXPECT_EQ(KEZ::entryPoint(1, argv), 7);
    EXPECT_TRUE(appOptions->empty());  // a fresh options map each time
}

// A close request while the loader thread still loads ends the loop and onMain returns with
// the worker running: the program must end without running the static destructors under it.
struct DestructorsRan {
    ~DestructorsRan() { std::_Exit(3); }
};

std::int32_t loadUntilStopped(std::uintptr_t) {
    while (!KEZ::workerStopRequested()) std::this_thread::yield();
    return 1;
}

std::int32_t closeDuringLoading(std::uintptr_t) {
    KEZ::createWorker(loadUntilStopped, 0);
    return KCResult::kRunOk;
}

using ApplicationDeathTest = Application;

TEST_F(ApplicationDeathTest, ProgramEndsAtOnceWhileAWorkerStillRuns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* argv[] = {"./game"};
    gApp.onMain = KS_CALLBACK{0, closeDuringLoading};
    EXPECT_EXIT(
        {
            static DestructorsRan guard;
            std::exit(KEZ::programMain(1, argv));
        },
        ::testing::ExitedWithCode(0), "");  // a normal run's status, without destructors
    // Without a worker left the status is simply returned (7 is no success: 1).
    gApp.onMain = {0, returnSeven};
    EXPECT_EQ(KEZ::programMain(1, argv), 1);
}

TEST_F(Application, InitializeCreatesInOrderThenCallsOnInit) {
    kit::InstalledServices services;
    EXPECT_EQ(gApplication.initialize("Title"), KCResult::kNoCallback);
    // The display starts first, before the sound device's thread exists (starting it may fork).
    ASSERT_FALSE(services->calls.empty());
    EXPECT_EQ(services->calls.front(), "startDisplay");
    // The sound device opens beside the window and the renderer, so only those two are ordered.
    EXPECT_EQ(services->only({"createWindowAndInput", "createRenderer"}),
              (std::vector<std::string>{"createWindowAndInput", "createRenderer"}));
    EXPECT_EQ(services->only({"openAudio"}).size(), 1u);
    EXPECT_EQ(services->calls.size(), 4u);
    EXPECT_EQ(services->lastTitle, "Title");
    EXPECT_EQ(gApplication.title, "Title");
    EXPECT_EQ(gApplication.desktopWidth, 1920);
    EXPECT_EQ(gApplication.desktopHeight, 1080);
    ASSERT_NE(frameClock(), nullptr);
    EXPECT_EQ(frameClock()->out, &gApp.frameDelta);
    EXPECT_NE(gRepository, nullptr);
    EXPECT_TRUE(gApp.stepFrame.registered());
    EXPECT_TRUE(gApp.releaseResource.registered());

    gApp.onInit = {0, returnSeven};
    EXPECT_EQ(gApplication.initialize(""), 7);
}

TEST_F(Application, ReleaseResourceEntryGivesBackRepositoryReferences) {
    start.write("Resources/settings.xml", "<settings/>");
    gApplication.initialize("");
    ASSERT_NE(gRepository, nullptr);
    ASSERT_EQ(gRepository->mount(""), 1);
    pugi::xml_document* doc = gRepository->acquireXml("settings.xml");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(gRepository->acquireXml("settings.xml"), doc);
    const auto word = reinterpret_cast<std::uintptr_t>(doc);
    EXPECT_EQ(gApp.releaseResource.call(word), KCResult::kNothing);  // one reference left
    EXPECT_EQ(gApp.releaseResource.call(word), KCResult::kSuccess);
}

// Stands in for the renderer's converter: every texture is the same opaque token.
class TokenTextures : public KITextureConverter {
public:
    KCTexture* textureFromMemory(const std::uint8_t*, std::uint32_t) override { return token(); }
    KCTexture* defaultTexture() override { return nullptr; }
    void releaseTexture(KCTexture*) override { ++released; }
    KCTexture* token() { return reinterpret_cast<KCTexture*>(&slot); }
    int released = 0;
    char slot = 0;
};

TEST_F(Application, RepositoryTakesTheConvertersUntilShutdown) {
    start.write("Resources/logo.png", "png");
    TokenTextures textures;
    kit::InstalledServices services;
    services->textures = &textures;
    gApplication.initialize("");
    ASSERT_NE(gRepository, nullptr);
    ASSERT_EQ(gRepository->mount(""), 1);
    KCFileEntry* logo = gRepository->findFile("logo.png");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(gRepository->loadTexture(*logo), textures.token());
    EXPECT_EQ(gRepository->loadSound(*logo, 2, true), nullptr);  // no sound converter

    // The texture is still loaded at shutdown; the renderer is gone by then, so the repository
    // must not hand it back to a dead converter.
    gApplication.shutdown();
    EXPECT_EQ(gRepository, nullptr);
    EXPECT_EQ(textures.released, 0);
}

std::string gBoxes;
void recordBox(const std::string& caption, const std::string& text) {
    gBoxes += caption + "|" + text + "\n";
}

TEST_F(Application, MissingAudioWarnsOnceAndContinues) {
    kit::InstalledServices services;
    services->audioOk = false;
    gApp.onInit = {0, returnSeven};
    gBoxes.clear();
    auto old = KEZ::setMessageBoxHandler(recordBox);
    EXPECT_EQ(gApplication.initialize(""), 7);
    KEZ::setMessageBoxHandler(old);
    EXPECT_EQ(gBoxes,
              "Warning|No sound device has been detected. The game will continue without "
              "audio.\n");
}

TEST_F(Application, NoWindowFailsBeforeOnInit) {
    kit::InstalledServices services;
    services->windowOk = false;
    gApp.onInit = {0, returnSeven};
    EXPECT_EQ(gApplication.initialize(""), KCResult::kFailure);
    EXPECT_EQ(services->only({"createWindowAndInput", "createRenderer"}),
              (std::vector<std::string>{"createWindowAndInput"}));
}

TEST_F(Application, HeadlessRunWithoutServices) {
    registerCounters();
    counts.stopAtMs = 1000 + 500;
    counts.advancePerUpdate = 10;
    gApplication.drawRateLimit = 0;
    ASSERT_EQ(gApplication.initialize(""), KCResult::kNoCallback);
    gApplication.run();
    EXPECT_EQ(counts.updates, 50);
    EXPECT_EQ(counts.draws, 49);  // the last update stopped the loop before its draw
    EXPECT_EQ(counts.loopEnds, 1);
}

// Updates and draws per simulated second for the limits, with time moving only by the pacing
// sleeps and by `advance` ms per update.
struct PacingCase {
    std::int32_t updateLimit;
    std::int32_t drawLimit;
    std::uint32_t advance;
    int updatesPerSecond;
    int drawsPerSecond;
};

TEST_F(Application, PacingCountsPerSimulatedSecond) {
    const PacingCase cases[] = {
        {60, 60, 0, 60, 60},   // the game's limits
        {0, 0, 5, 200, 200},   // unlimited: one update and one draw per iteration
        {0, 60, 5, 200, 60},   // only draws limited
        {30, 60, 0, 30, 30},   // draws cannot outrun updates
        {60, 0, 0, 60, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.updateLimit << "/" << c.drawLimit);
        SetUp();
        registerCounters();
        kit::InstalledServices services;
        ASSERT_EQ(gApplication.initialize(""), KCResult::kNoCallback);
        gApplication.updateRateLimit = c.updateLimit;
        gApplication.drawRateLimit = c.drawLimit;
        const std::uint64_t sleepsBefore = time.sleepCalls();
        constexpr int kSeconds = 10;
        counts.stopAtMs = time.milliseconds() + kSeconds * 1000;
        counts.advancePerUpdate = c.advance;
        gApplication.run();

        EXPECT_NEAR(counts.updates, c.updatesPerSecond * kSeconds, kSeconds);
        EXPECT_NEAR(counts.draws, c.drawsPerSecond * kSeconds, kSeconds);
        EXPECT_NEAR(gApplication.updatesPerSecond, c.updatesPerSecond, 1);
        EXPECT_NEAR(gApplication.framesPerSecond, c.drawsPerSecond, 1);
        EXPECT_EQ(services->beginFrames, counts.draws);
        EXPECT_EQ(services->endFrames, counts.draws);
        if (c.updateLimit != 0) {
            EXPECT_GT(time.sleepCalls(), sleepsBefore);  // paced by sleeping, not spinning
        } else {
            EXPECT_EQ(time.sleepCalls(), sleepsBefore);
        }
        gApplication.shutdown();
        time.set(1000);
    }
}

TEST_F(Application, ClearingRunningInUpdateSkipsTheDrawAndEndsOnce) {
    kit::InstalledServices services;
    registerCounters();
    gApp.onUpdate = {0, stopInUpdate};
    gApplication.initialize("");
    gApplication.run();
    EXPECT_EQ(counts.updates, 1);
    EXPECT_EQ(counts.draws, 0);
    EXPECT_EQ(counts.loopEnds, 1);
    EXPECT_EQ(services->beginFrames, 0);
    // The step still finishes: keys age and messages are pumped after onUpdate.
    EXPECT_EQ(services->only({"ageKeys", "pumpMessages"}),
              (std::vector<std::string>{"ageKeys", "pumpMessages"}));
}

TEST_F(Application, ClearingRunningInAnInputCallbackSkipsTheDraw) {
    kit::InstalledServices services;
    registerCounters();
    counts.stopAtMs = 0xFFFFFFFFu;
    gApplication.drawRateLimit = 0;
    services->onPump = [] {
        static int pumps = 0;
        if (++pumps == 3) gApplication.running = false;
    };
    gApplication.initialize("");
    gApplication.run();
    EXPECT_EQ(counts.updates, 3);
    EXPECT_EQ(counts.draws, 2);
    EXPECT_EQ(counts.loopEnds, 1);
}

TEST_F(Application, FailedBeginOfFrameDrawsAndCountsNothing) {
    kit::InstalledServices services;
    services->beginResult = KCResult::kDeviceReset;
    registerCounters();
    counts.stopAtMs = 1000 + 2000;
    counts.advancePerUpdate = 10;
    gApplication.drawRateLimit = 0;
    gApplication.initialize("");
    gApplication.run();
    EXPECT_EQ(counts.updates, 200);
    EXPECT_EQ(services->beginFrames, 199);
    EXPECT_EQ(counts.draws, 0);
    EXPECT_EQ(services->endFrames, 0);
    EXPECT_EQ(gApplication.framesPerSecond, 0u);
    EXPECT_EQ(gApplication.drawCount, 0);
}

TEST_F(Application, StepFrameTableEntry) {
    registerCounters();
    counts.stopAtMs = 0xFFFFFFFFu;
    gApplication.drawRateLimit = 0;
    EXPECT_FALSE(gApp.stepFrame.registered());
    gApplication.initialize("");
    ASSERT_TRUE(gApp.stepFrame.registered());

    EXPECT_EQ(gApp.stepFrame.call(), KCResult::kStopOrBusy);  // not running
    EXPECT_EQ(counts.updates, 0);

    gApplication.running = true;
    EXPECT_EQ(gApp.stepFrame.call(), KCResult::kSuccess);
    EXPECT_EQ(counts.updates, 1);
    EXPECT_EQ(counts.draws, 1);

    gApp.onUpdate = {0, stopInUpdate};
    EXPECT_EQ(gApp.stepFrame.call(), KCResult::kStopOrBusy);
    EXPECT_EQ(counts.draws, 1);

    gApplication.shutdown();
    EXPECT_FALSE(gApp.stepFrame.registered());
}

TEST_F(Application, SetFullscreenAppliesOnlyChanges) {
    kit::InstalledServices services;
    gApplication.width = 800;
    gApplication.setFullscreen(false);
    EXPECT_EQ(gApplication.width, 1024);
    EXPECT_EQ(gApplication.height, 768);
    EXPECT_TRUE(gApplication.keepDesktopResolution);
    gApplication.setFullscreen(false);
    gApplication.setFullscreen(true);
    EXPECT_TRUE(gApplication.fullscreen);
    EXPECT_EQ(services->only({"applyDisplayMode"}).size(), 2u);
}

std::atomic<bool> gWorkerStopped{false};
std::int32_t soundWorkerBody(std::uintptr_t) {
    while (!KEZ::workerStopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    gWorkerStopped = true;
    return 1;
}

// Xlib ends the process with exit() on an X server error, in the middle of the loop: the
// sound worker must have stopped before the static destructors run (the sound device is one).
struct NoWorkerAtStaticDestruction {
    ~NoWorkerAtStaticDestruction() {
        if (KEZ::anyWorkerRunning()) std::_Exit(3);
    }
};

std::int32_t exitInTheLoop(std::uintptr_t) { std::exit(0); }

void runUntilExitInTheLoop() {
    static NoWorkerAtStaticDestruction guard;
    kit::InstalledServices services;
    services->worker = {soundWorkerBody, 0};
    gApp.onLoopStart = {0, exitInTheLoop};
    const char* argv[] = {"game"};
    KEZ::entryPoint(1, argv);
    gApplication.initialize("");
    gApplication.run();
}

TEST_F(ApplicationDeathTest, ExitDuringTheLoopStopsTheSoundWorkerBeforeStaticDestructors) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runUntilExitInTheLoop(), ::testing::ExitedWithCode(0), "");
}

TEST_F(Application, ShutdownStopsTheSoundWorkerAndDestroysInOrder) {
    kit::InstalledServices services;
    services->worker = {soundWorkerBody, 0};
    gApp.onUpdate = {0, stopInUpdate};
    const char* argv[] = {"game"};
    KEZ::entryPoint(1, argv);  // creates appOptions (onMain is not registered)
    const std::size_t workersBefore = KEZ::workerCount();
    gApplication.initialize("");
    gApplication.run();
    ASSERT_NE(gApplication.soundThread, nullptr);
    EXPECT_EQ(KEZ::workerCount(), workersBefore + 1);

    services->calls.clear();
    EXPECT_EQ(gApplication.shutdown(), KCResult::kSuccess);
    EXPECT_TRUE(gWorkerStopped);
    EXPECT_EQ(gApplication.soundThread, nullptr);
    EXPECT_EQ(KEZ::workerCount(), workersBefore);
    EXPECT_EQ(services->calls, (std::vector<std::string>{"destroyInput", "destroyRenderer",
                                                         "destroyWindow", "closeAudio"}));
    EXPECT_EQ(frameClock(), nullptr);
    EXPECT_EQ(gRepository, nullptr);
    EXPECT_EQ(appOptions, nullptr);
    EXPECT_FALSE(gApp.releaseResource.registered());
}

}  // namespace

namespace {

// With lazy frames, onDraw begins the frame only on odd draws: the even ones run their
// callback but neither begin nor present anything.
std::int32_t drawOnOddCalls(std::uintptr_t) {
    ++counts.draws;
    if (counts.draws % 2 == 1) {
        EXPECT_TRUE(gApplication.beginFrame());
        EXPECT_TRUE(gApplication.beginFrame());  // a second call begins nothing new
    }
    return 1;
}

}  // namespace

TEST_F(Application, LazyFramesPresentOnlyWhatOnDrawBegan) {
    kit::InstalledServices services;
    registerCounters();
    gApp.onDraw = {0, drawOnOddCalls};
    gApplication.lazyFrames = true;
    gApplication.drawRateLimit = 0;
    counts.stopAtMs = 0xFFFFFFFFu;
    gApplication.initialize("");
    gApplication.running = true;
    for (int i = 0; i < 10; ++i) gApplication.stepFrame();
    EXPECT_EQ(counts.draws, 10);
    EXPECT_EQ(services->beginFrames, 5);
    EXPECT_EQ(services->endFrames, 5);
}

// ---- Steps on demand ---------------------------------------------------------------------------

namespace {

// A game on lazy frames: onDraw presents a frame only when input came or its clock asked for
// one (`clockSeconds` > 0: a clock redrawn once a second).
struct OnDemand {
    bool inputSeen = false;
    float clockSeconds = 0.0f;
    float clockDue = 0.0f;
    std::vector<float> deltas;
    std::vector<std::uint32_t> drawnAtMs;
    std::uint32_t stopAtMs = 0;
    std::uint32_t inputAtMs = 0;  // a pointer move arrives during the wait that passes this
    bool inputDelivered = false;
};
OnDemand demand;

std::int32_t demandUpdate(std::uintptr_t) {
    ++counts.updates;
    demand.deltas.push_back(gApp.frameDelta);
    if (clock->milliseconds() >= demand.stopAtMs) gApplication.running = false;
    return 1;
}

std::int32_t demandDraw(std::uintptr_t) {
    bool draw = demand.inputSeen;
    demand.inputSeen = false;
    if (demand.clockSeconds > 0.0f) {
        demand.clockDue -= gApp.frameDelta;
        if (demand.clockDue <= 0.0f) {
            draw = true;
            demand.clockDue += demand.clockSeconds;
        }
        gApplication.wakeAfter(demand.clockDue);
    }
    if (draw && gApplication.beginFrame()) {
        ++counts.draws;
        demand.drawnAtMs.push_back(clock->milliseconds());
    }
    return 1;
}

// The event arrives part-way through the wait that spans inputAtMs.
void demandWait(std::uint32_t timeoutMs) {
    const std::uint32_t now = clock->milliseconds();
    if (!demand.inputDelivered && demand.inputAtMs != 0 && now + timeoutMs >= demand.inputAtMs) {
        clock->set(demand.inputAtMs);
        demand.inputDelivered = true;
        return;
    }
    clock->advance(timeoutMs);
}

void demandPump() {
    if (demand.inputDelivered && clock->milliseconds() == demand.inputAtMs) demand.inputSeen = true;
}

class OnDemandSteps : public Application {
protected:
    void SetUp() override {
        Application::SetUp();
        demand = {};
        clock = &time;
        gApp.onUpdate = {0, demandUpdate};
        gApp.onDraw = {0, demandDraw};
        services->onWait = demandWait;
        services->onPump = demandPump;
        gApplication.updateRateLimit = 60;
        gApplication.drawRateLimit = 60;
    }
    // Initialises and runs until `seconds` of simulated time passed.
    void runFor(std::uint32_t seconds) {
        ASSERT_EQ(gApplication.initialize(""), KCResult::kNoCallback);
        gApplication.lazyFrames = true;
        gApplication.waitBetweenSteps = true;
        if (KCClock* frame = frameClock()) frame->maxStep = 1.0f / 30.0f;
        demand.stopAtMs = time.milliseconds() + seconds * 1000;
        gApplication.run();
    }
    std::uint64_t waitedMs() {
        std::uint64_t sum = 0;
        for (std::uint32_t w : services->waits) sum += w;
        return sum;
    }
    kit::InstalledServices services;
};

// At rest nothing asks for a step: the loop blocks in the wait (the longest one, over and over)
// instead of stepping 60 times a second, and presents nothing.
TEST_F(OnDemandSteps, AtRestTheLoopBlocksAndDrawsNothing) {
    runFor(10);
    EXPECT_EQ(services->beginFrames, 0);
    EXPECT_LE(counts.updates, 12);
    ASSERT_FALSE(services->waits.empty());
    for (std::uint32_t w : services->waits) EXPECT_EQ(w, gApplication.longestWaitMs);
    EXPECT_GE(waitedMs(), 9000u);
    EXPECT_LE(time.sleepCalls(), 2u);  // only the first step is paced to its slot
    // The waited seconds reached the frame delta whole, despite the 1/30 s clamp.
    ASSERT_GE(demand.deltas.size(), 3u);
    EXPECT_NEAR(demand.deltas[2], 1.0f, 0.002f);
}

// A clock that changes once a second wakes the loop once a second: one frame each.
TEST_F(OnDemandSteps, AClockWakesTheLoopAtItsOwnRate) {
    demand.clockSeconds = 1.0f;
    runFor(10);
    EXPECT_NEAR(services->beginFrames, 10, 1);
    EXPECT_NEAR(counts.updates, 10, 2);
}

// Something that moves asks for its next frame every step: the loop steps at the paced rate.
std::int32_t animateDraw(std::uintptr_t) {
    gApplication.wakeAfter(0.0f);
    if (gApplication.beginFrame()) ++counts.draws;
    return 1;
}

TEST_F(OnDemandSteps, AnAnimationStepsAtThePacedRate) {
    gApp.onDraw = {0, animateDraw};
    runFor(5);
    // The pacing rounds its sleeps to whole ms and drops the fraction at each second's end.
    EXPECT_GE(counts.draws, 45 * 5);
    EXPECT_LE(counts.draws, 61 * 5);
    for (std::uint32_t w : services->waits) EXPECT_LE(w, 17u);  // at most until the next slot
    EXPECT_GT(time.sleepCalls(), 0u);  // paced by sleeping
}

// Input arriving during a long wait ends it at once; that step draws the change.
TEST_F(OnDemandSteps, InputEndsTheWaitAndItsStepDraws) {
    demand.inputAtMs = time.milliseconds() + 2500;
    runFor(5);
    EXPECT_EQ(services->beginFrames, 1);
    EXPECT_TRUE(demand.inputDelivered);
    // The step that drew came right after the input, not at the end of the wait it cut short.
    EXPECT_EQ(demand.drawnAtMs, std::vector<std::uint32_t>{demand.inputAtMs});
}

TEST_F(OnDemandSteps, WakeReachesThePlatformAndALoopThatDoesNotWaitNeverWaits) {
    gApplication.initialize("");
    gApplication.wake();
    EXPECT_EQ(services->wakes.load(), 1);
    gApplication.running = true;
    demand.stopAtMs = 0xFFFFFFFFu;
    gApplication.waitForNextStep();  // waitBetweenSteps is not set: returns at once
    EXPECT_TRUE(services->waits.empty());
}

}  // namespace

// Start-up timings are taken once the first frame is on screen: after the present of a step
// that drew, with the device finished, and only once.
TEST_F(Application, AfterNextPresentRunsOnceAfterAFramePresentedAndFinished) {
    kit::InstalledServices services;
    registerCounters();
    gApp.onDraw = {0, drawOnOddCalls};
    gApplication.lazyFrames = true;
    gApplication.drawRateLimit = 0;
    gApplication.initialize("");
    gApplication.running = true;
    counts.stopAtMs = 0xFFFFFFFFu;
    counts.draws = 1;  // the first step draws nothing (even), the second presents
    int called = 0;
    std::vector<std::string> callsWhenCalled;
    gApplication.afterNextPresent([&] {
        ++called;
        callsWhenCalled = services->only({"endFrame", "finishFrame"});
    });
    gApplication.stepFrame();
    EXPECT_EQ(called, 0);
    gApplication.stepFrame();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(callsWhenCalled, (std::vector<std::string>{"endFrame", "finishFrame"}));
    gApplication.stepFrame();
    gApplication.stepFrame();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(services->only({"finishFrame"}).size(), 1u);  // later frames do not wait
}
