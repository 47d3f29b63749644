#include "kit/fake_engine_services.h"

#include <algorithm>
#include <memory>

namespace kit {

bool FakeEngineServices::createWindowAndInput(const std::string& title, int, int, int& outWidth,
                                              int& outHeight) {
    calls.push_back("createWindowAndInput");
    lastTitle = title;
    if (!windowOk) return false;
    outWidth = desktopWidth;
    outHeight = desktopHeight;
    return true;
}

bool FakeEngineServices::createRenderer(int, int, bool, bool) {
    calls.push_back("createRenderer");
    return rendererOk;
}

bool FakeEngineServices::openAudio() {
    calls.push_back("openAudio");
    return audio ? audio->open() : audioOk;
}

void FakeEngineServices::applyDisplayMode(int, int, bool, bool) {
    calls.push_back("applyDisplayMode");
}

void FakeEngineServices::setClearColor(std::uint32_t argb) {
    calls.push_back("setClearColor");
    clearColor = argb;
}

std::int32_t FakeEngineServices::beginFrame() {
    calls.push_back("beginFrame");
    ++beginFrames;
    return beginResult;
}

void FakeEngineServices::endFrame() {
    calls.push_back("endFrame");
    ++endFrames;
}

void FakeEngineServices::ageKeys() { calls.push_back("ageKeys"); }

void FakeEngineServices::pumpMessages() {
    calls.push_back("pumpMessages");
    ++pumps;
    if (onPump != nullptr) onPump();
}

std::vector<std::string> FakeEngineServices::only(const std::vector<std::string>& names) const {
    std::vector<std::string> out;
    for (const auto& call : calls) {
        if (std::find(names.begin(), names.end(), call) != names.end()) out.push_back(call);
    }
    return out;
}

InstalledServices::InstalledServices() {
    auto fake = std::make_unique<FakeEngineServices>();
    mFake = fake.get();
    KEZ::setEngineServices(std::move(fake));
}

InstalledServices::~InstalledServices() { KEZ::setEngineServices(nullptr); }

}  // namespace kit
