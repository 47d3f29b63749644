// The sound device handed to the platform: OpenAL opened through gSoundDevice, its streaming
// worker and its converter for the repository. The game passes it to KEZ::installPlatform.
#pragma once

#include <memory>

#include "engine/core/engine_services.h"

class KCSoundAudio final : public KIAudioDevice {
public:
    // Creates gSoundDevice and opens the default audio device; false when there is none (the
    // device then stays, silent, so sounds still load).
    bool open() override;
    // Closes the device and destroys gSoundDevice with its streams.
    void close() override;
    KS_WORKER worker() override;
    KISoundConverter* converter() override;
};

namespace KEZ {

// The sound device as the platform takes it.
std::unique_ptr<KIAudioDevice> soundDeviceAudio();

}  // namespace KEZ
