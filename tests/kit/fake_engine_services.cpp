/*
 * Implements the recording fake of the platform layer. Each override first appends its own name to
 * `calls` under `callsMutex_`, then counts, stores its arguments or answers from the public
 * fields. The audio calls go to `audio` when one is attached. InstalledServices hands a fresh fake
 * to the engine and keeps only a raw pointer to it for the test.
 */
#include "kit/fake_engine_services.h"

#include <algorithm>
#include <memory>

#include "engine/core/time_source.h"

namespace kit {

void FakeEngineServices::record(const char* name) {
    std::lock_guard<std::mutex> lock(callsMutex_);
    calls.push_back(name);
}

bool FakeEngineServices::createWindowAndInput(const std::string& title, int, int, int& outWidth,
                                              int& outHeight) {
    record("createWindowAndInput");
    lastTitle = title;
    // A refused window leaves `outWidth` and `outHeight` untouched, so callers must not read them
    // after false.
    if (!windowOk) return false;
    outWidth = desktopWidth;
    outHeight = desktopHeight;
    return true;
}

bool FakeEngineServices::createRenderer(int, int, bool, bool) {
    record("createRenderer");
    return rendererOk;
}

bool FakeEngineServices::openAudio() {
    record("openAudio");
    // An attached device's own open result replaces `audioOk`.
    return audio ? audio->open() : audioOk;
}

void FakeEngineServices::applyDisplayMode(int, int, bool, bool) {
    record("applyDisplayMode");
}

void FakeEngineServices::setClearColor(std::uint32_t argb) {
    record("setClearColor");
    clearColor = argb;
}

std::int32_t FakeEngineServices::beginFrame() {
    record("beginFrame");
    ++beginFrames;
    return beginResult;
}

void FakeEngineServices::endFrame() {
    record("endFrame");
    ++endFrames;
}

void FakeEngineServices::ageKeys() { record("ageKeys"); }

void FakeEngineServices::pumpMessages() {
    record("pumpMessages");
    ++pumps;
    // The callback runs after `pumps` is incremented, so it already sees the count that includes
    // this pump.
    if (onPump != nullptr) onPump();
}

void FakeEngineServices::waitForEvents(std::uint32_t timeoutMs) {
    record("waitForEvents");
    waits.push_back(timeoutMs);
    if (onWait != nullptr) {
        onWait(timeoutMs);
    } else {
        // With no `onWait`, the wait goes through the engine's sleep. Under an installed FakeTime,
        // that moves the fake clock by the timeout instead of blocking.
        KEZ::sleepMilliseconds(timeoutMs);
    }
}

void FakeEngineServices::wakeLoop() {
    record("wakeLoop");
    ++wakes;
}

// Keeps order and repeats. For example, calls {beginFrame, pumpMessages, endFrame, beginFrame}
// filtered by {beginFrame, endFrame} give {beginFrame, endFrame, beginFrame}.
std::vector<std::string> FakeEngineServices::only(const std::vector<std::string>& names) const {
    std::vector<std::string> out;
    for (const auto& call : calls) {
        if (std::find(names.begin(), names.end(), call) != names.end()) out.push_back(call);
    }
    return out;
}

InstalledServices::InstalledServices() {
    auto fake = std::make_unique<FakeEngineServices>();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards and the
    // engine becomes the owner.
    mFake = fake.get();
    KEZ::setEngineServices(std::move(fake));
}

// Removing the services destroys the fake, so `mFake` must not be used after this guard ends.
InstalledServices::~InstalledServices() { KEZ::setEngineServices(nullptr); }

}  // namespace kit
