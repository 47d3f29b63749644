/*
 * Adapts the global sound device to the platform's audio interface. open creates the device on
 * first use, close destroys it, and worker and converter hand it out, so converter returns null
 * once the device is closed.
 */
#include "engine/media/sound_audio.h"

#include "engine/core/callbacks.h"
#include "engine/media/sound_device.h"

bool KCSoundAudio::open() {
    if (!gSoundDevice) gSoundDevice = std::make_unique<KCSoundDevice>();
    return gSoundDevice->openAudio() == KCResult::kSuccess;
}

void KCSoundAudio::close() { gSoundDevice.reset(); }

KS_WORKER KCSoundAudio::worker() { return KEZ::soundWorker(); }

KISoundConverter* KCSoundAudio::converter() { return gSoundDevice.get(); }

namespace KEZ {

std::unique_ptr<KIAudioDevice> soundDeviceAudio() { return std::make_unique<KCSoundAudio>(); }

}  // namespace KEZ
