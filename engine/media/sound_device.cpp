/*
 * Owns the OpenAL device, its context and the sound streams, all shared between the main thread
 * and a worker that calls updateStreams in a loop. Changes to streams_, device_ and context_
 * happen between lockShared and unlockShared. This way the worker never sees a half-closed device
 * or a stream being removed. The worker receives the device as an integer argument and measures
 * its own elapsed time.
 */
#include "engine/media/sound_device.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/media/sound_stream.h"

std::unique_ptr<KCSoundDevice> gSoundDevice;

KCSoundDevice::KCSoundDevice() = default;

KCSoundDevice::~KCSoundDevice() {
    closeAudio();
    KEZ::lockShared();
    // The streams move into a local under the lock and are destroyed when it leaves scope, after
    // unlockShared.
    std::vector<std::unique_ptr<KCSoundStream>> streams = std::move(streams_);
    streams_.clear();
    KEZ::unlockShared();
}

std::int32_t KCSoundDevice::openAudio() {
    // An already open device gives the same result as a fresh successful open.
    if (device_ != nullptr) return 1;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) return -1;
    ALCcontext* context = alcCreateContext(device, nullptr);
    // lastError keeps the ALC error state for callers. A failed context closes the device, so
    // nothing stays half open.
    lastError = alcGetError(device);
    if (context == nullptr) {
        alcCloseDevice(device);
        return -1;
    }
    alcMakeContextCurrent(context);
    alListenerfv(AL_POSITION, listenerPosition);
    alListenerfv(AL_VELOCITY, listenerVelocity);
    alListenerfv(AL_ORIENTATION, listenerOrientation);
    lastError = alcGetError(device);
    // The handles are published under the lock only after the context is current and the listener
    // is set, so updateStreams skips streams until then.
    KEZ::lockShared();
    device_ = device;
    context_ = context;
    KEZ::unlockShared();
    return 1;
}

void KCSoundDevice::closeAudio() {
    if (device_ == nullptr) return;
    KEZ::lockShared();
    // Sources and buffers belong to the context: silence every stream before it goes.
    for (auto& stream : streams_) stream->detach();
    ALCdevice* device = device_;
    ALCcontext* context = context_;
    device_ = nullptr;
    context_ = nullptr;
    KEZ::unlockShared();
    // The context stops being current before it is destroyed, and the device closes last, all
    // outside the lock.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

KCSoundStream* KCSoundDevice::createStream(const std::uint8_t* bytes, std::uint32_t size,
                                           int bufferCount, bool whole) {
    std::unique_ptr<KCSoundStream> stream =
        KCSoundStream::create(bytes, size, bufferCount, whole, context_);
    if (!stream) return nullptr;
    KCSoundStream* raw = stream.get();
    KEZ::lockShared();
    streams_.push_back(std::move(stream));
    KEZ::unlockShared();
    return raw;
}

void KCSoundDevice::destroyStream(KCSoundStream* stream) {
    if (stream == nullptr) return;
    std::unique_ptr<KCSoundStream> doomed;
    KEZ::lockShared();
    auto it = std::find_if(streams_.begin(), streams_.end(),
                           [stream](const auto& owned) { return owned.get() == stream; });
    // A pointer the device does not hold finds nothing and is left alone.
    if (it != streams_.end()) {
        doomed = std::move(*it);
        streams_.erase(it);
    }
    doomed.reset();  // releases its source and buffers under the lock, like stop does
    KEZ::unlockShared();
}

std::size_t KCSoundDevice::streamCount() const {
    KEZ::lockShared();
    const std::size_t count = streams_.size();
    KEZ::unlockShared();
    return count;
}

void KCSoundDevice::updateStreams(float elapsed) {
    KEZ::lockShared();
    // While no device is open the streams are not updated, so they stay silent until the device is
    // reopened.
    if (device_ != nullptr) {
        for (auto& stream : streams_) stream->update(elapsed);
    }
    KEZ::unlockShared();
}

namespace KEZ {

std::int32_t soundWorkerMain(std::uintptr_t device) {
    auto* sound = reinterpret_cast<KCSoundDevice*>(device);
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    while (!workerStopRequested()) {
        const Clock::time_point now = Clock::now();
        // The worker measures its own time: the frame delta belongs to the main thread.
        const float elapsed = std::chrono::duration<float>(now - last).count();
        last = now;
        sound->updateStreams(elapsed);
        // The fixed sleep between passes is included in the next elapsed value.
        std::this_thread::sleep_for(std::chrono::milliseconds(kSoundWorkerSleepMs));
    }
    return 0;
}

KS_WORKER soundWorker() {
    // Without a device an empty KS_WORKER is returned.
    if (!gSoundDevice) return {};
    return KS_WORKER{&soundWorkerMain, reinterpret_cast<std::uintptr_t>(gSoundDevice.get())};
}

}  // namespace KEZ
