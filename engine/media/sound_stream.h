// KCSoundStream: one Ogg Vorbis sound decoded from bytes held in memory and played through an
// OpenAL source.
//
// A stream is either decoded whole into one OpenAL buffer when it is created (effects start
// without decoding work) or decoded in 48000-byte chunks through two OpenAL buffers that the
// sound worker refills (music of any length in constant memory). At most 16 streams hold a
// source at a time; a stream that finds none stays silent until it is stopped and played again.
//
// Locking: play, stop, setGain, isPlaying and playing() take the thread registry's shared lock;
// update() is the worker's step and expects the caller (KCSoundDevice) to hold it already.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <memory>
#include <vector>

class KCSoundStream {
public:
    // Size of the decode buffer of a chunked stream.
    static constexpr std::uint32_t kChunkBytes = 48000;
    // Sources the engine lets play at the same time.
    static constexpr int kMaxSources = 16;

    // Opens the decoder over `bytes` (not copied: they must outlive the stream). A whole stream
    // is decoded into its buffer now. `context` is the OpenAL context to play in, null when
    // there is no audio device (the stream then never sounds). Null when the bytes are not
    // Ogg Vorbis.
    static std::unique_ptr<KCSoundStream> create(const std::uint8_t* bytes, std::uint32_t size,
                                                 int bufferCount, bool whole,
                                                 ALCcontext* context);
    ~KCSoundStream();
    KCSoundStream(const KCSoundStream&) = delete;
    KCSoundStream& operator=(const KCSoundStream&) = delete;

    // Starts playing from the current decoder position (the start after a stop). Returns 1 when
    // it was already playing, 0 otherwise, also when no context or no free source was had.
    std::int32_t play();
    // Stops, gives the source back and rewinds to the start.
    void stop();
    // True while the OpenAL source is actually playing.
    bool isPlaying() const;
    // True between play and stop (also for a stream that got no source).
    bool playing() const;
    // True while the stream holds an OpenAL source.
    bool hasSource() const;
    void setGain(float gain);
    void setLooped(bool looped);

    // The worker's step (caller holds the shared lock): refills, restarts loops and ends
    // finished sounds. `elapsed` is the time since the previous step, in seconds.
    void update(float elapsed);

    bool whole() const { return whole_; }
    bool looped() const { return looped_; }
    int bufferCount() const { return bufferCount_; }
    std::uint32_t chunkBytes() const { return chunkBytes_; }
    int channels() const { return channels_; }
    long rate() const { return rate_; }
    float playTime() const { return playTime_; }
    // Seconds of sound in the stream (0 when the decoder cannot tell).
    float length() const { return length_; }

    // Lets go of the source and the buffers and forgets the context, for a device about to
    // close (caller holds the shared lock). The stream stays silent from then on.
    void detach();

    // Number of sources held by all streams.
    static int sourcesInUse();

private:
    KCSoundStream() = default;

    std::int32_t playLocked();
    void stopLocked();
    bool checkAl();
    void rewind();
    // Decodes up to chunkBytes_ into the decode buffer and hands it to `buffer`. Bytes read,
    // 0 at the end of the data, negative when decoding fails.
    long decodeInto(ALuint buffer);
    // Decodes the next chunk into `buffer` and queues it; at the end of the data a looped
    // stream starts over, a non-looped one is marked as draining. False on failure.
    bool refill(ALuint buffer);
    void updateWhole();
    void updateChunked();

    // Memory file read by the decoder callbacks.
    static std::size_t readMemory(void* out, std::size_t size, std::size_t count, void* self);
    static int seekMemory(void* self, ogg_int64_t offset, int whence);
    static int closeMemory(void* self);
    static long tellMemory(void* self);

    std::uint32_t chunkBytes_ = kChunkBytes;
    OggVorbis_File decoder_{};
    bool decoderOpen_ = false;
    int bufferCount_ = 0;
    std::vector<char> decodeBuffer_;
    float playTime_ = 0.0f;
    float length_ = 0.0f;
    std::uint64_t position_ = 0;
    const std::uint8_t* bytes_ = nullptr;
    std::uint64_t size_ = 0;
    ALenum format_ = AL_FORMAT_STEREO16;
    int channels_ = 0;
    ALuint source_ = 0;
    ALuint buffers_[2] = {0, 0};
    long rate_ = 0;
    bool whole_ = false;
    bool playing_ = false;
    bool looped_ = false;
    // A non-looped chunked stream whose data has all been queued: it stops once the source
    // has played the rest.
    bool draining_ = false;
    ALCcontext* context_ = nullptr;
};
