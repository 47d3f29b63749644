// Streams and the device on OpenAL Soft's null backend (real mixing, no output).
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/thread_registry.h"
#include "engine/media/sound_device.h"
#include "engine/media/sound_stream.h"
#include "kit/ogg_tone.h"

namespace {

using namespace std::chrono_literals;

// The device is opened on the null backend for each test. Every stream made through make() asks
// for 3 buffers.
class SoundStreamTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(device.openAudio(), 1); }

    // Streams read their bytes for as long as they live: the fixture keeps them.
    KCSoundStream* make(const std::vector<std::uint8_t>& bytes, bool whole) {
        // A deque keeps the addresses of earlier byte vectors fixed as new ones are added, so the
        // streams' pointers stay valid.
        const std::vector<std::uint8_t>& kept = files.emplace_back(bytes);
        return device.createStream(kept.data(), static_cast<std::uint32_t>(kept.size()), 3,
                                   whole);
    }

    // Runs worker passes by hand for `duration`.
    void pump(std::chrono::milliseconds duration) {
        // Each call passes 0.01 s, matching the 10 ms sleep between calls.
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            device.updateStreams(0.01f);
            std::this_thread::sleep_for(10ms);
        }
    }

    std::deque<std::vector<std::uint8_t>> files;
    KCSoundDevice device;
};

TEST_F(SoundStreamTest, DecodesFromMemoryWholeOrInChunks) {
    // 22050 Hz × 0.2 s gives 4410 samples.
    const auto mono = kit::makeOggTone({.channels = 1, .rate = 22050, .seconds = 0.2});
    const auto stereo = kit::makeOggTone({.channels = 2, .rate = 44100, .seconds = 0.25});
    ASSERT_FALSE(mono.empty());

    KCSoundStream* whole = make(mono, true);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(whole->whole());
    EXPECT_EQ(whole->channels(), 1);
    EXPECT_EQ(whole->rate(), 22050);
    // A whole stream's single chunk holds every sample: 4410 × 4 = 17640 bytes.
    EXPECT_EQ(whole->chunkBytes(), 4410u * 4);  // samples x 4
    EXPECT_EQ(whole->bufferCount(), 3);

    KCSoundStream* chunked = make(stereo, false);
    ASSERT_NE(chunked, nullptr);
    // A chunked stream uses a fixed 48000-byte chunk whatever the sound's length.
    EXPECT_EQ(chunked->chunkBytes(), 48000u);
    EXPECT_EQ(chunked->channels(), 2);
    EXPECT_EQ(device.streamCount(), 2u);

    // Destroying a stream removes it from the device's count.
    device.destroyStream(whole);
    EXPECT_EQ(device.streamCount(), 1u);
}

TEST_F(SoundStreamTest, RejectsBytesThatAreNotVorbis) {
    // Bytes that are not Vorbis, a tone cut to 60 bytes, and a null pointer with zero length all
    // give null. None of them is added to the device.
    const std::vector<std::uint8_t> junk(4000, 0x4F);
    std::vector<std::uint8_t> truncated = kit::makeOggTone({});
    truncated.resize(60);
    EXPECT_EQ(make(junk, true), nullptr);
    EXPECT_EQ(make(truncated, false), nullptr);
    EXPECT_EQ(device.createStream(nullptr, 0, 0, true), nullptr);
    EXPECT_EQ(device.streamCount(), 0u);
}

TEST_F(SoundStreamTest, PlayReportsWhetherItWasAlreadyPlaying) {
    const auto tone = kit::makeOggTone({.seconds = 1.0});
    KCSoundStream* stream = make(tone, true);
    ASSERT_NE(stream, nullptr);
    // play() returns 0 when it starts the stream and 1 when the stream was already playing.
    // playing() is what was asked for, while isPlaying() and hasSource() show a source actually
    // holding it.
    EXPECT_EQ(stream->play(), 0);
    EXPECT_TRUE(stream->isPlaying());
    EXPECT_EQ(stream->play(), 1);
    stream->stop();
    EXPECT_FALSE(stream->playing());
    EXPECT_FALSE(stream->hasSource());
    EXPECT_EQ(KCSoundStream::sourcesInUse(), 0);
}

// A whole sound that ends restarts when looped and stops otherwise.
TEST_F(SoundStreamTest, WholeSoundLoopsOrStopsAtItsEnd) {
    // A 0.1 s tone is pumped for 250 ms, well past its end. After that, fifteen short pumps watch
    // for the looped copy sounding, because a restart can fall between two samples. The unlooped
    // copy has given back its source, leaving the looped one as the only user.
    const auto tone = kit::makeOggTone({.seconds = 0.1});
    KCSoundStream* looped = make(tone, true);
    KCSoundStream* once = make(tone, true);
    ASSERT_TRUE(looped && once);
    looped->setLooped(true);
    looped->play();
    once->play();

    pump(250ms);  // well past the end of the sound
    bool loopedSounds = false;
    for (int pass = 0; pass < 15; ++pass) {
        pump(10ms);
        loopedSounds = loopedSounds || looped->isPlaying();
    }
    EXPECT_TRUE(loopedSounds);
    EXPECT_TRUE(looped->playing());
    EXPECT_FALSE(once->playing());
    EXPECT_FALSE(once->hasSource());
    EXPECT_EQ(KCSoundStream::sourcesInUse(), 1);
}

// Chunked streams play through all of their data, loop when asked, and stop at the end.
TEST_F(SoundStreamTest, ChunkedSoundPlaysToItsEndOrLoops) {
    // 0.4 s of 44.1 kHz stereo is about 70 kB: two chunks and a bit.
    const auto tone = kit::makeOggTone({.channels = 2, .rate = 44100, .seconds = 0.4});
    // 0.4 s of audio is still playing after 250 ms. After 850 ms in all, the unlooped stream has
    // ended and released its source, while the looped one goes on.
    KCSoundStream* once = make(tone, false);
    KCSoundStream* looped = make(tone, false);
    ASSERT_TRUE(once && looped);
    looped->setLooped(true);
    once->play();
    looped->play();

    pump(250ms);
    EXPECT_TRUE(once->playing()) << "stopped before its last chunk was heard";
    pump(600ms);
    EXPECT_FALSE(once->playing());
    EXPECT_FALSE(once->hasSource());
    EXPECT_TRUE(looped->playing());
    EXPECT_TRUE(looped->isPlaying());

    // A stopped chunked stream plays again from its start.
    EXPECT_EQ(once->play(), 0);
    pump(100ms);
    EXPECT_TRUE(once->isPlaying());
}

// Seventeen looped streams are started. Once every source is taken, the 17th is still marked
// playing but has no source, so it stays silent.
TEST_F(SoundStreamTest, SeventeenthSoundIsSilentUntilASourceFrees) {
    const auto tone = kit::makeOggTone({.seconds = 0.2});
    std::vector<KCSoundStream*> streams;
    for (int i = 0; i < 17; ++i) {
        streams.push_back(make(tone, true));
        ASSERT_NE(streams.back(), nullptr);
        streams.back()->setLooped(true);
        streams.back()->play();
    }
    KCSoundStream* extra = streams.back();
    EXPECT_EQ(KCSoundStream::sourcesInUse(), KCSoundStream::kMaxSources);
    EXPECT_TRUE(extra->playing());
    EXPECT_FALSE(extra->hasSource());
    EXPECT_FALSE(extra->isPlaying());

    // A freed source is not handed to a stream that is already marked playing. play() on such a
    // stream returns 1 and takes nothing.
    streams[3]->stop();
    EXPECT_EQ(extra->play(), 1) << "still counts as playing: no source is taken on the way";
    EXPECT_FALSE(extra->hasSource());

    // Stopping the stream first makes play() start it afresh, so it takes the freed source and the
    // pool is full again.
    extra->stop();
    EXPECT_EQ(extra->play(), 0);
    EXPECT_TRUE(extra->hasSource());
    EXPECT_TRUE(extra->isPlaying());
    EXPECT_EQ(KCSoundStream::sourcesInUse(), KCSoundStream::kMaxSources);

    // Destroying the streams gives back every source they held.
    for (KCSoundStream* stream : streams) device.destroyStream(stream);
    EXPECT_EQ(KCSoundStream::sourcesInUse(), 0);
}

// The worker thread walks the list while the main thread adds, plays and removes streams.
TEST_F(SoundStreamTest, StreamsComeAndGoWhileTheWorkerRuns) {
    // The worker runs soundWorkerMain with the device's address as its argument. Each of the 40
    // rounds alternates looping and the order of destruction while the worker walks the device's
    // streams.
    const auto whole = kit::makeOggTone({.seconds = 0.05});
    const auto chunked = kit::makeOggTone({.channels = 2, .seconds = 0.3});
    KS_THREAD_RECORD* worker =
        KEZ::createWorker(&KEZ::soundWorkerMain, reinterpret_cast<std::uintptr_t>(&device));
    ASSERT_NE(worker, nullptr);

    for (int round = 0; round < 40; ++round) {
        KCSoundStream* a = make(whole, true);
        KCSoundStream* b = make(chunked, false);
        ASSERT_TRUE(a && b);
        a->setLooped(round % 2 == 0);
        a->play();
        b->play();
        std::this_thread::sleep_for(3ms);
        b->setGain(0.5f);
        device.destroyStream(round % 2 ? a : b);
        std::this_thread::sleep_for(2ms);
        device.destroyStream(round % 2 ? b : a);
    }
    EXPECT_EQ(device.streamCount(), 0u);
    EXPECT_EQ(KCSoundStream::sourcesInUse(), 0);

    // The code given to terminateWorker is the one workerExitCode reports afterwards.
    ASSERT_TRUE(KEZ::terminateWorker(worker, -113));
    std::int32_t code = 0;
    EXPECT_TRUE(KEZ::workerExitCode(worker, code));
    EXPECT_EQ(code, -113);
    KEZ::forgetWorker(worker);
}

// Closing the device silences every stream; they can still be destroyed afterwards.
TEST_F(SoundStreamTest, ClosingTheDeviceSilencesStreams) {
    const auto tone = kit::makeOggTone({.seconds = 1.0});
    KCSoundStream* stream = make(tone, true);
    ASSERT_NE(stream, nullptr);
    stream->play();
    // After the close, play() returns 0 without marking the stream playing, and the stream can
    // still be destroyed.
    device.closeAudio();
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(stream->hasSource());
    EXPECT_EQ(KCSoundStream::sourcesInUse(), 0);
    EXPECT_EQ(stream->play(), 0);
    EXPECT_FALSE(stream->playing());
    device.destroyStream(stream);
    EXPECT_EQ(device.streamCount(), 0u);
}

TEST(SoundDeviceWithoutAudio, StreamsDecodeButNeverSound) {
    // On a device that was never opened, streams still decode, but play() keeps returning 0.
    // updateStreams, stop and setGain run on such a device as well.
    KCSoundDevice device;  // never opened, as when no audio device exists
    const auto tone = kit::makeOggTone({});
    KCSoundStream* stream =
        device.createStream(tone.data(), static_cast<std::uint32_t>(tone.size()), 0, true);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->play(), 0);
    EXPECT_EQ(stream->play(), 0);
    EXPECT_FALSE(stream->playing());
    EXPECT_FALSE(stream->isPlaying());
    device.updateStreams(0.01f);
    stream->stop();
    stream->setGain(0.3f);
    EXPECT_EQ(KEZ::soundWorker().function, nullptr);  // no engine device installed
}

}  // namespace
