/*
 * Forwards display, input and frame calls to the wrapped platform services when there are any, and
 * serves audio from the process-wide gSoundDevice; installMediaServices puts the wrapper in place
 * of the services already installed.
 */
#include "engine/media/media_services.h"

#include "engine/core/callbacks.h"
#include "engine/media/sound_device.h"

KCMediaServices::KCMediaServices(std::unique_ptr<KIEngineServices> platform)
    : platform_(std::move(platform)) {}

// ---- display and input: the platform's ------------------------------------------------------

bool KCMediaServices::createWindowAndInput(const std::string& title, int width, int height,
                                           int& desktopWidth, int& desktopHeight) {
    // With no platform, creation reports success so a headless run carries on, and the other
    // display calls do nothing.
    if (!platform_) return true;
    return platform_->createWindowAndInput(title, width, height, desktopWidth, desktopHeight);
}

bool KCMediaServices::createRenderer(int width, int height, bool fullscreen,
                                     bool keepDesktopResolution) {
    if (!platform_) return true;
    return platform_->createRenderer(width, height, fullscreen, keepDesktopResolution);
}

void KCMediaServices::applyDisplayMode(int width, int height, bool fullscreen,
                                       bool keepDesktopResolution) {
    if (platform_) platform_->applyDisplayMode(width, height, fullscreen, keepDesktopResolution);
}

void KCMediaServices::setClearColor(std::uint32_t argb) {
    if (platform_) platform_->setClearColor(argb);
}

std::int32_t KCMediaServices::beginFrame() {
    // With no platform, every frame starts as a success.
    return platform_ ? platform_->beginFrame() : KCResult::kSuccess;
}

void KCMediaServices::endFrame() {
    if (platform_) platform_->endFrame();
}

void KCMediaServices::ageKeys() {
    if (platform_) platform_->ageKeys();
}

void KCMediaServices::pumpMessages() {
    if (platform_) platform_->pumpMessages();
}

KITextureConverter* KCMediaServices::textureConverter() {
    return platform_ ? platform_->textureConverter() : nullptr;
}

void KCMediaServices::destroyInput() {
    if (platform_) platform_->destroyInput();
}

void KCMediaServices::destroyRenderer() {
    if (platform_) platform_->destroyRenderer();
}

void KCMediaServices::destroyWindow() {
    if (platform_) platform_->destroyWindow();
}

// ---- sound: ours ----------------------------------------------------------------------------

bool KCMediaServices::openAudio() {
    // The device is created only once; a failed open leaves it in place, and a later call opens
    // the same object again.
    if (!gSoundDevice) gSoundDevice = std::make_unique<KCSoundDevice>();
    return gSoundDevice->openAudio() == KCResult::kSuccess;
}

KS_WORKER KCMediaServices::soundWorker() { return KEZ::soundWorker(); }

// Null until openAudio has run, and null again after closeAudio.
KISoundConverter* KCMediaServices::soundConverter() { return gSoundDevice.get(); }

void KCMediaServices::closeAudio() { gSoundDevice.reset(); }

namespace KEZ {

void installMediaServices() {
    // Already wrapped: wrapping again would stack a second layer around the first.
    if (dynamic_cast<KCMediaServices*>(engineServices()) != nullptr) return;
    // The current services are taken out, leaving none installed for a moment, then handed to the
    // wrapper, which is installed in their place.
    setEngineServices(std::make_unique<KCMediaServices>(setEngineServices(nullptr)));
}

}  // namespace KEZ
