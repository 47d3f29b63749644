// KCSoundDevice: the OpenAL output device, its listener and the list of every sound stream.
//
// The device owns the streams and is the repository's converter from sound files to streams.
// The main thread creates, plays and destroys them; the sound
// worker (soundWorkerMain) walks the list every 10 ms under the thread registry's shared lock.
// Without an audio device everything still works: streams are made, decode, and never sound.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/resource_hooks.h"
#include "engine/core/thread_registry.h"

class KCSoundStream;

class KCSoundDevice : public KISoundConverter {
public:
    KCSoundDevice();
    ~KCSoundDevice() override;
    KCSoundDevice(const KCSoundDevice&) = delete;
    KCSoundDevice& operator=(const KCSoundDevice&) = delete;

    // Opens the default device, makes a context current and places the listener. 1, or -1
    // when there is no device.
    std::int32_t openAudio();
    // Silences every stream, makes no context current, destroys the context and closes the
    // device. The streams stay (silent) until destroyed.
    void closeAudio();
    bool isOpen() const { return device_ != nullptr; }
    ALCcontext* context() const { return context_; }

    // A stream over `bytes` (which must outlive it), added to the list; null when the bytes
    // are not Ogg Vorbis. `whole` decodes it into one buffer now, else it is played in chunks.
    KCSoundStream* createStream(const std::uint8_t* bytes, std::uint32_t size, int bufferCount,
                                bool whole) override;
    // Removes the stream from the list and deletes it. Unknown streams are ignored.
    void destroyStream(KCSoundStream* stream) override;
    std::size_t streamCount() const;

    // One worker pass over every stream: takes the shared lock when there is anything to do.
    void updateStreams(float elapsed);

    // Listener placement (position, velocity, orientation "at" then "up").
    float listenerPosition[3] = {1.0f, 1.0f, 1.0f};
    float listenerVelocity[3] = {0.0f, 0.0f, 0.0f};
    float listenerOrientation[6] = {1.0f, 1.0f, 2.0f, 0.0f, 0.0f, 0.0f};
    ALCenum lastError = ALC_NO_ERROR;

private:
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::vector<std::unique_ptr<KCSoundStream>> streams_;  // guarded by the shared lock
};

// The engine's sound device (created by the audio services, null before).
extern std::unique_ptr<KCSoundDevice> gSoundDevice;

namespace KEZ {

// Time between two passes of the sound worker.
constexpr int kSoundWorkerSleepMs = 10;

// The sound worker's body; `device` is a KCSoundDevice*. Runs passes until the registry asks
// it to stop, then returns 0.
std::int32_t soundWorkerMain(std::uintptr_t device);

// The worker record for the frame loop to start (no function when there is no device).
KS_WORKER soundWorker();

}  // namespace KEZ
