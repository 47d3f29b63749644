#include "engine/core/application.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <future>

#include "engine/core/callbacks.h"
#include "engine/core/engine_services.h"
#include "engine/core/message_box.h"
#include "engine/core/repository.h"
#include "engine/core/time_source.h"

KCApplication gApplication;
std::unique_ptr<KCPropertyMap> appOptions;
std::int32_t gGamePhase = 0;

namespace {

std::unique_ptr<KCClock> gFrameClock;
std::unique_ptr<KIEngineServices> gServices;

constexpr char kNoAudioCaption[] = "Warning";
constexpr char kNoAudioText[] =
    "No sound device has been detected. The game will continue without audio.";

std::int32_t tableStepFrame(std::uintptr_t) { return gApplication.stepFrame(); }

// The argument word is the resource's data pointer; 1 when that was its last reference.
std::int32_t tableReleaseResource(std::uintptr_t data) {
    if (!gRepository) return KCResult::kNothing;
    return gRepository->release(reinterpret_cast<const void*>(data)) ? KCResult::kSuccess
                                                                      : KCResult::kNothing;
}

// The sound worker is stopped as shutdown stops it (it checks every few milliseconds). Other
// workers are left alone: a loader may be blocked for long, and waiting for it here would
// hold up the end of the process.
void stopSoundWorkerAtExit() {
    if (gApplication.soundThread == nullptr) return;
    if (KEZ::terminateWorker(gApplication.soundThread, KCResult::kTerminated)) {
        KEZ::forgetWorker(gApplication.soundThread);
    }
    gApplication.soundThread = nullptr;
}

}  // namespace

KCClock* frameClock() { return gFrameClock.get(); }

namespace KEZ {

std::unique_ptr<KIEngineServices> setEngineServices(std::unique_ptr<KIEngineServices> services) {
    std::swap(gServices, services);
    return services;
}

KIEngineServices* engineServices() { return gServices.get(); }

}  // namespace KEZ

// ---- Defaults and start-up ----------------------------------------------------------------------

KCApplication::KCApplication() { resetDefaults(); }

void KCApplication::resetDefaults() {
    fullscreen = false;
    keepDesktopResolution = false;
    running = false;
    title = "Morvane Game";
    desktopWidth = 0;
    desktopHeight = 0;
    width = 1024;
    height = 768;
    framesPerSecond = 0;
    drawRateLimit = 60;
    updatesPerSecond = 0;
    updateRateLimit = 0;
    drawAccum = 0.0f;
    updateAccum = 0.0f;
    paceClock = KCClock{};
    paceClock.reset();
    drawCount = 0;
    lazyFrames = false;
    waitBetweenSteps = false;
    longestWaitMs = 1000;
    wakeRequested_ = false;
    frameRequested_ = false;
    wakeAtMs_ = 0;
    waitedMs_ = 0;
    afterPresent_ = nullptr;
    updateCount = 0;
    soundThread = nullptr;
}

std::int32_t KCApplication::initialize(const std::string& newTitle) {
    title = newTitle;
    KIEngineServices* services = KEZ::engineServices();

    // The sound device opens on its own thread while the window and the renderer are made:
    // the two share nothing, and each costs a noticeable part of the time to the first frame.
    std::future<bool> audio;
    if (services != nullptr) {
        services->startDisplay();
        audio = std::async(std::launch::async, [services] { return services->openAudio(); });
        // Without a window (or a renderer for it) nothing can be shown; the game's onMain turns
        // a negative result into its start-up failure code.
        if (!services->createWindowAndInput(title, width, height, desktopWidth, desktopHeight) ||
            !services->createRenderer(width, height, fullscreen, keepDesktopResolution)) {
            audio.wait();
            return KCResult::kFailure;
        }
    }

    gFrameClock = std::make_unique<KCClock>();
    gFrameClock->out = &gApp.frameDelta;
    gFrameClock->reset();

    if (audio.valid() && !audio.get()) {
        KEZ::showMessageBox(kNoAudioCaption, kNoAudioText);
    }

    // Made after the renderer and the sound device so that it can take their converters.
    gRepository = std::make_unique<KCRepository>();
    if (services != nullptr) {
        gRepository->setTextureConverter(services->textureConverter());
        gRepository->setSoundConverter(services->soundConverter());
    }

    gApp.stepFrame = KS_CALLBACK{0, tableStepFrame};
    gApp.releaseResource = KS_CALLBACK{0, tableReleaseResource};

    if (!gApp.onInit.registered()) return KCResult::kNoCallback;
    return gApp.onInit.call();
}

// ---- The loop -----------------------------------------------------------------------------------

void KCApplication::run() {
    // exit() called while the loop runs (Xlib ends the process so on an X server error) would
    // run the static destructors with the sound worker still going: it reads the sound device
    // while it is freed. Registered after the engine's statics, the hook stops it before their
    // destructors run.
    static const bool exitHook = std::atexit(stopSoundWorkerAtExit) == 0;
    (void)exitHook;
    if (KIEngineServices* services = KEZ::engineServices()) {
        const KS_WORKER worker = services->soundWorker();
        if (worker.function != nullptr) {
            soundThread = KEZ::createWorker(worker.function, worker.argument);
        }
    }
    running = true;
    if (gApp.onLoopStart.registered()) gApp.onLoopStart.call();
    while (running) {
        const bool updated = updateStep();
        if (!running) break;
        // An iteration that only slept has no new frame time: drawing it would feed the stale
        // delta to the draw pacing and to the game's per-frame logic a second time.
        if (!updated) continue;  // the pacing slept until the step's slot: run it now
        drawStep();
        if (running) waitForNextStep();
    }
    if (gApp.onLoopEnd.registered()) gApp.onLoopEnd.call();
}

std::int32_t KCApplication::stepFrame() {
    if (!running) return KCResult::kStopOrBusy;
    const bool updated = updateStep();
    if (!running) return KCResult::kStopOrBusy;
    if (updated) drawStep();
    return KCResult::kSuccess;
}

bool KCApplication::updateStep() {
    updateAccum += paceClock.tick();
    if (updateRateLimit != 0) {
        // The k-th update of a second may run once k/limit seconds have accumulated in it.
        const float target =
            static_cast<float>(updateCount + 1) * (1.0f / static_cast<float>(updateRateLimit));
        if (target > updateAccum) {
            KEZ::sleepMilliseconds(static_cast<std::uint32_t>((target - updateAccum) * 1000.0f));
            return false;
        }
    }

    ++updateCount;
    if (updateAccum >= 1.0f) {
        updatesPerSecond = static_cast<std::uint32_t>(updateCount);
        updateAccum = 0.0f;
        updateCount = 0;
    }

    // This step runs now: what still moves asks again during it.
    wakeRequested_ = false;
    if (gFrameClock) gFrameClock->tick(waitedMs_);
    waitedMs_ = 0;
    callOnUpdate();
    if (KIEngineServices* services = KEZ::engineServices()) {
        services->ageKeys();
        services->pumpMessages();
    }
    return true;
}

void KCApplication::drawStep() {
    drawAccum += gApp.frameDelta;
    if (drawRateLimit != 0) {
        const float target =
            static_cast<float>(drawCount + 1) * (1.0f / static_cast<float>(drawRateLimit));
        if (target > drawAccum) {
            // onDraw did not run, so nothing asked for a step: come back at the draw's slot.
            wakeAfter(target - drawAccum);
            return;
        }
    }

    KIEngineServices* services = KEZ::engineServices();
    frameBegun_ = false;
    if (!lazyFrames && !beginFrame()) return;

    ++drawCount;
    if (drawAccum >= 1.0f) {
        framesPerSecond = static_cast<std::uint32_t>(drawCount);
        drawAccum = 0.0f;
        drawCount = 0;
    }

    if (gApp.onDraw.registered()) gApp.onDraw.call();
    const bool presented = frameBegun_;
    if (services != nullptr && presented) services->endFrame();
    frameBegun_ = false;
    if (presented && afterPresent_) {
        if (services != nullptr) services->finishFrame();
        const std::function<void()> then = std::move(afterPresent_);
        afterPresent_ = nullptr;
        then();
    }
}

void KCApplication::afterNextPresent(std::function<void()> then) { afterPresent_ = std::move(then); }

bool KCApplication::beginFrame() {
    if (frameBegun_) return true;
    KIEngineServices* services = KEZ::engineServices();
    if (services != nullptr && services->beginFrame() != KCResult::kSuccess) return false;
    frameBegun_ = true;
    // The frame begun now shows what was asked for so far; a request made while it is drawn
    // is for the next one.
    frameRequested_ = false;
    return true;
}

// ---- Waiting between steps ----------------------------------------------------------------------

void KCApplication::wakeAfter(float seconds) {
    const float clamped = seconds > 0.0f ? seconds : 0.0f;
    const std::uint32_t after =
        clamped >= static_cast<float>(longestWaitMs) / 1000.0f
            ? longestWaitMs
            : static_cast<std::uint32_t>(std::ceil(clamped * 1000.0f));  // never early
    const std::uint32_t at = KEZ::systemMilliseconds() + after;
    // Compared as a signed difference, so a timer that wraps around still orders right.
    if (!wakeRequested_ || static_cast<std::int32_t>(at - wakeAtMs_) < 0) wakeAtMs_ = at;
    wakeRequested_ = true;
}

void KCApplication::requestFrame() {
    frameRequested_ = true;
    wakeAfter(0.0f);
}

void KCApplication::wake() {
    if (KIEngineServices* services = KEZ::engineServices()) services->wakeLoop();
}

std::uint32_t KCApplication::nextWaitMs() const {
    if (!wakeRequested_) return longestWaitMs;
    const std::int32_t due = static_cast<std::int32_t>(wakeAtMs_ - KEZ::systemMilliseconds());
    return due <= 0 ? 0 : std::min(static_cast<std::uint32_t>(due), longestWaitMs);
}

void KCApplication::waitForNextStep() {
    if (!waitBetweenSteps) return;
    const std::uint32_t now = KEZ::systemMilliseconds();
    const std::uint32_t timeout = nextWaitMs();
    if (timeout == 0) return;
    // A wait starts a new pacing second: the steps of the second before it are no credit for a
    // burst of steps after it (the pacing lets the k-th step of a second run once k/limit
    // seconds have passed in it).
    updateAccum = 0.0f;
    updateCount = 0;
    drawAccum = 0.0f;
    drawCount = 0;
    if (KIEngineServices* services = KEZ::engineServices()) {
        services->waitForEvents(timeout);
    } else {
        KEZ::sleepMilliseconds(timeout);  // headless: nothing can arrive but time
    }
    waitedMs_ += KEZ::systemMilliseconds() - now;
}

std::int32_t KCApplication::callOnUpdate() {
    if (!gApp.onUpdate.registered()) return KCResult::kNothing;
    // The delta travels as the bits of the float in the argument word.
    return gApp.onUpdate.call(std::bit_cast<std::uint32_t>(gApp.frameDelta));
}

// ---- Display mode and shut-down -----------------------------------------------------------------

void KCApplication::setFullscreen(bool flag) {
    if (width == 1024 && height == 768 && fullscreen == flag && keepDesktopResolution) return;
    width = 1024;
    height = 768;
    fullscreen = flag;
    keepDesktopResolution = true;
    if (KIEngineServices* services = KEZ::engineServices()) {
        services->applyDisplayMode(width, height, fullscreen, keepDesktopResolution);
    }
}

std::int32_t KCApplication::shutdown() {
    if (soundThread != nullptr) {
        if (KEZ::terminateWorker(soundThread, KCResult::kTerminated)) {
            KEZ::forgetWorker(soundThread);
        }
        soundThread = nullptr;
    }
    KIEngineServices* services = KEZ::engineServices();
    if (gRepository) {
        // The converters go with the renderer and the sound device below.
        gRepository->setTextureConverter(nullptr);
        gRepository->setSoundConverter(nullptr);
    }
    if (services != nullptr) {
        services->destroyInput();
        services->destroyRenderer();
        services->destroyWindow();
    }
    gFrameClock.reset();
    if (services != nullptr) services->closeAudio();
    gRepository.reset();
    appOptions.reset();
    gApp.stepFrame = KS_CALLBACK{};
    gApp.releaseResource = KS_CALLBACK{};
    return KCResult::kSuccess;
}
