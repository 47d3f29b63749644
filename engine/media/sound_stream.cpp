/*
 * Plays Ogg Vorbis data held in memory through OpenAL. The decoder reads the bytes through four
 * static callbacks that treat the stream object as a file with a position. create opens the
 * decoder and, for a whole stream, decodes everything into one buffer at once. play and stop take
 * or give back one source from a pool counted by gSourcesInUse. For chunked streams, the worker's
 * update step refills and requeues the two buffers. Each public method takes the shared lock and
 * hands off to a *Locked variant, and update runs under the caller's lock.
 */
#include "engine/media/sound_stream.h"

#include <cstdio>
#include <cstring>

#include "engine/core/thread_registry.h"

namespace {

// Sources held by all streams; changed only under the shared lock.
int gSourcesInUse = 0;

// Holds the registry's shared lock for one scope.
class SharedLock {
public:
    SharedLock() { KEZ::lockShared(); }
    ~SharedLock() { KEZ::unlockShared(); }
    SharedLock(const SharedLock&) = delete;
    SharedLock& operator=(const SharedLock&) = delete;
};

}  // namespace

// ---- memory file --------------------------------------------------------------------------------

std::size_t KCSoundStream::readMemory(void* out, std::size_t size, std::size_t count,
                                      void* self) {
    auto* stream = static_cast<KCSoundStream*>(self);
    // A return of 0 tells the decoder the end of the data has been reached.
    if (size == 0 || count == 0 || stream->position_ >= stream->size_) return 0;
    const std::uint64_t left = stream->size_ - stream->position_;
    std::size_t items = count;
    // Only whole items are returned: with size 4, count 10 and 9 bytes left, items is 2, 8 bytes
    // are copied and the position moves by 8.
    if (static_cast<std::uint64_t>(items) * size > left) items = static_cast<std::size_t>(left / size);
    std::memcpy(out, stream->bytes_ + stream->position_, items * size);
    stream->position_ += static_cast<std::uint64_t>(items) * size;
    return items;
}

int KCSoundStream::seekMemory(void* self, ogg_int64_t offset, int whence) {
    auto* stream = static_cast<KCSoundStream*>(self);
    ogg_int64_t base = 0;
    switch (whence) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = static_cast<ogg_int64_t>(stream->position_); break;
        case SEEK_END: base = static_cast<ogg_int64_t>(stream->size_); break;
        default: return -1;
    }
    const ogg_int64_t target = base + offset;
    // The end itself (target equal to size) is a valid position; anything before 0 or past the end
    // fails with -1 and leaves the position unchanged.
    if (target < 0 || target > static_cast<ogg_int64_t>(stream->size_)) return -1;
    stream->position_ = static_cast<std::uint64_t>(target);
    return 0;
}

// The bytes belong to the caller, so closing frees nothing.
int KCSoundStream::closeMemory(void*) { return 0; }

long KCSoundStream::tellMemory(void* self) {
    return static_cast<long>(static_cast<KCSoundStream*>(self)->position_);
}

// ---- creation -----------------------------------------------------------------------------------

std::unique_ptr<KCSoundStream> KCSoundStream::create(const std::uint8_t* bytes,
                                                     std::uint32_t size, int bufferCount,
                                                     bool whole, ALCcontext* context) {
    if (bytes == nullptr || size == 0) return nullptr;
    std::unique_ptr<KCSoundStream> stream(new KCSoundStream());
    stream->bytes_ = bytes;
    stream->size_ = size;
    stream->bufferCount_ = bufferCount;
    stream->whole_ = whole;

    const ov_callbacks callbacks{&KCSoundStream::readMemory, &KCSoundStream::seekMemory,
                                 &KCSoundStream::closeMemory, &KCSoundStream::tellMemory};
    // The datasource is the heap-allocated stream, whose address does not change while the decoder
    // uses it.
    if (ov_open_callbacks(stream.get(), &stream->decoder_, nullptr, 0, callbacks) != 0) {
        return nullptr;
    }
    // From here on, an early null return still clears the decoder in the destructor. context_ is
    // still null at that point, so no OpenAL call is made.
    stream->decoderOpen_ = true;
    const vorbis_info* info = ov_info(&stream->decoder_, -1);
    if (info == nullptr || info->channels < 1 || info->rate <= 0) return nullptr;
    stream->channels_ = info->channels;
    stream->format_ = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    stream->rate_ = info->rate;
    const ogg_int64_t totalSamples = ov_pcm_total(&stream->decoder_, -1);
    // For example, 441000 samples at 44100 Hz give a length of 10.0 s.
    stream->length_ = totalSamples > 0 ? static_cast<float>(static_cast<double>(totalSamples) / static_cast<double>(info->rate)) : 0.0f;

    if (whole) {
        const ogg_int64_t samples = ov_pcm_total(&stream->decoder_, -1);
        // The bound keeps samples * 4 within 32 bits. Four bytes per sample frame fits 16-bit
        // stereo: 441000 samples need 1764000 bytes.
        if (samples < 0 || samples > 0x3FFFFFFF) return nullptr;
        stream->chunkBytes_ = static_cast<std::uint32_t>(samples * 4);
    } else {
        stream->chunkBytes_ = kChunkBytes;
    }
    stream->decodeBuffer_.resize(stream->chunkBytes_);
    stream->context_ = context;

    if (whole && context != nullptr) {
        SharedLock lock;
        // Clears any earlier error so that checkAl sees only the buffer creation.
        alGetError();
        alGenBuffers(2, stream->buffers_);
        if (!stream->checkAl()) {
            stream->buffers_[0] = stream->buffers_[1] = 0;
            // The stream is still returned without buffers; playLocked then refuses to play it.
            return stream;
        }
        stream->decodeInto(stream->buffers_[0]);
        // The whole sound now sits in the buffer. Rewinding only puts the decoder back at the
        // start.
        stream->rewind();
        stream->checkAl();
    }
    return stream;
}

KCSoundStream::~KCSoundStream() {
    // A detached or deviceless stream has no context, so only the decoder is freed.
    if (context_ != nullptr) {
        if (source_ != 0) {
            alDeleteSources(1, &source_);
            --gSourcesInUse;
        }
        if (buffers_[0] != 0) alDeleteBuffers(2, buffers_);
        alGetError();
    }
    if (decoderOpen_) ov_clear(&decoder_);
}

int KCSoundStream::sourcesInUse() {
    SharedLock lock;
    return gSourcesInUse;
}

// ---- helpers ------------------------------------------------------------------------------------

bool KCSoundStream::checkAl() {
    // Any pending error stops the stream, giving its source back to the pool.
    if (alGetError() == AL_NO_ERROR) return true;
    stopLocked();
    return false;
}

void KCSoundStream::rewind() {
    if (decoderOpen_) ov_pcm_seek(&decoder_, 0);
}

long KCSoundStream::decodeInto(ALuint buffer) {
    long filled = 0;
    int bitstream = 0;
    while (filled < static_cast<long>(chunkBytes_)) {
        const long got = ov_read(&decoder_, decodeBuffer_.data() + filled,
                                 static_cast<int>(chunkBytes_ - filled), 0, 2, 1, &bitstream);
        if (got == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
        if (got < 0) return -1;
        if (got == 0) break;
        filled += got;
    }
    alBufferData(buffer, format_, decodeBuffer_.data(), static_cast<ALsizei>(filled),
                 static_cast<ALsizei>(rate_));
    return filled;
}

bool KCSoundStream::refill(ALuint buffer) {
    // Once draining, buffers are no longer queued, so the source runs out after playing what it
    // already holds.
    if (draining_) return true;
    long got = decodeInto(buffer);
    if (got == 0) {
        rewind();
        if (!looped_) {
            draining_ = true;
            return true;
        }
        // A looped stream starts over from the beginning in the same buffer, so the loop has no
        // gap.
        got = decodeInto(buffer);
    }
    if (got <= 0) return false;
    alSourceQueueBuffers(source_, 1, &buffer);
    return true;
}

// ---- playing ------------------------------------------------------------------------------------

std::int32_t KCSoundStream::play() {
    SharedLock lock;
    return playLocked();
}

std::int32_t KCSoundStream::playLocked() {
    if (context_ == nullptr) return 0;
    if (playing_) return 1;
    // The flag is set before the source checks, so a stream that gets no source still counts as
    // playing. It then stays silent until stopped, because a later play returns 1.
    playing_ = true;
    playTime_ = 0.0f;
    draining_ = false;
    // For example, with 16 sources held the 17th stream plays nothing.
    if (gSourcesInUse >= kMaxSources) return 0;
    if (whole_ && buffers_[0] == 0) return 0;  // the buffers could not be made at load

    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
        source_ = 0;
        return 0;
    }
    ++gSourcesInUse;
    if (whole_) {
        // A whole stream plays its one decoded buffer directly, without a queue.
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffers_[0]));
    } else {
        // Both buffers go in with data: OpenAL refuses to queue a filled buffer behind an
        // empty one of another format.
        alGenBuffers(2, buffers_);
        if (!checkAl()) return 0;
        for (ALuint buffer : buffers_) {
            if (!refill(buffer)) {
                stopLocked();
                return 0;
            }
        }
    }
    alSourcePlay(source_);
    checkAl();
    return 0;
}

void KCSoundStream::stop() {
    SharedLock lock;
    stopLocked();
}

void KCSoundStream::stopLocked() {
    if (context_ == nullptr) return;
    // A stream that found no source is stopped too, so that its next play may find one.
    playing_ = false;
    draining_ = false;
    // Rewinding here makes the next play start at the beginning.
    rewind();
    if (source_ == 0) return;
    alSourceStop(source_);
    alDeleteSources(1, &source_);
    source_ = 0;
    --gSourcesInUse;
    // A whole stream keeps its buffer, because decoding it again would cost a full decode; a
    // chunked stream frees its two.
    if (!whole_ && buffers_[0] != 0) {
        alDeleteBuffers(2, buffers_);
        buffers_[0] = buffers_[1] = 0;
    }
    alGetError();
}

void KCSoundStream::detach() {
    if (context_ == nullptr) return;
    playing_ = false;
    draining_ = false;
    if (source_ != 0) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
        source_ = 0;
        --gSourcesInUse;
    }
    // Whole buffers go too, since the context they belong to is closing. With context_ null
    // afterwards, every later call does nothing.
    if (buffers_[0] != 0) alDeleteBuffers(2, buffers_);
    buffers_[0] = buffers_[1] = 0;
    alGetError();
    context_ = nullptr;
}

bool KCSoundStream::isPlaying() const {
    SharedLock lock;
    if (context_ == nullptr || source_ == 0) return false;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool KCSoundStream::playing() const {
    SharedLock lock;
    return playing_;
}

bool KCSoundStream::hasSource() const {
    SharedLock lock;
    return source_ != 0;
}

void KCSoundStream::setGain(float gain) {
    SharedLock lock;
    if (context_ == nullptr || source_ == 0) return;
    // A source made by a later play starts at OpenAL's default gain, so callers set the gain again
    // after playing.
    alSourcef(source_, AL_GAIN, gain);
    alGetError();
}

void KCSoundStream::setLooped(bool looped) {
    SharedLock lock;
    looped_ = looped;
}

// ---- the worker's step --------------------------------------------------------------------------

void KCSoundStream::update(float elapsed) {
    if (context_ == nullptr || source_ == 0 || !playing_) return;
    if (whole_) {
        updateWhole();
    } else {
        updateChunked();
    }
    // Time is added after the step, so the first step after play still sees 0. updateChunked
    // relies on that.
    playTime_ += elapsed;
}

void KCSoundStream::updateWhole() {
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return;
    // The source has finished. A looped stream takes a new source and plays the buffer from its
    // start again.
    stopLocked();
    if (looped_) playLocked();
}

void KCSoundStream::updateChunked() {
    // Clears stale errors so the checkAl calls below react only to this step.
    alGetError();
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // Only one processed buffer is handled per pass; a second one waits for the next pass.
    if (processed > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        if (!checkAl()) return;
        if (!refill(buffer)) {
            stopLocked();  // undecodable data: end here rather than hang silent but "playing"
            return;
        }
        if (!checkAl()) return;
    }

    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED) return;
    if (draining_) {
        // Everything decoded has been heard.
        stopLocked();
        return;
    }
    // On the first step after play the source is left alone, so it is not treated as having run
    // dry before it started.
    if (playTime_ == 0.0f) return;
    // Ran dry: take back whatever else was played, refill it and start again.
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // A source that runs out of queued data stops. Every played buffer is taken back and refilled
    // before the source is started again.
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        if (!checkAl() || !refill(buffer)) {
            stopLocked();
            return;
        }
    }
    alSourcePlay(source_);
    checkAl();
}
