// What really comes out: OpenAL Soft's "wave" backend writes the mix to a file.
//
// OpenAL Soft reads its configuration once per process, and the other tests of this program
// have opened the null backend by then. So the test runs its capturing half in a fresh copy of
// this program (the disabled test below), then measures the file that copy wrote.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/core/thread_registry.h"
#include "engine/media/sound_device.h"
#include "engine/media/sound_stream.h"
#include "kit/ogg_tone.h"
#include "kit/run_command.h"
#include "kit/temp_root.h"

namespace {

using namespace std::chrono_literals;

constexpr char kCaptureDirVariable[] = "TESSALUNE_CAPTURE_DIR";
constexpr double kWholeSeconds = 0.4;
constexpr double kChunkedSeconds = 0.8;  // three 48000-byte chunks of 44.1 kHz stereo
constexpr double kGapSeconds = 0.3;

// Waits until the stream has ended (the worker stops it), at most `limit`.
bool waitUntilStopped(const KCSoundStream& stream, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (stream.playing()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The capturing half: plays a whole tone, a pause, then a chunked tone, through the real
// worker thread, into the wave file named by the configuration it writes.
TEST(SoundCapture, DISABLED_PlayTonesIntoWaveFile) {
    const char* dir = std::getenv(kCaptureDirVariable);
    ASSERT_NE(dir, nullptr) << "run by SoundCapture.TonesPlayForTheirLength";
    const std::string folder = dir;
    {
        std::ofstream conf(folder + "alsoft.conf");
        conf << "[general]\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
             << "[wave]\nfile = " << folder << "out.wav\n";
    }
    setenv("ALSOFT_CONF", (folder + "alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);

    const auto whole = kit::makeOggTone({.channels = 1, .seconds = kWholeSeconds});
    const auto chunked = kit::makeOggTone({.channels = 2, .seconds = kChunkedSeconds});
    KCSoundDevice device;
    ASSERT_EQ(device.openAudio(), 1);
    KCSoundStream* first =
        device.createStream(whole.data(), static_cast<std::uint32_t>(whole.size()), 0, true);
    KCSoundStream* second =
        device.createStream(chunked.data(), static_cast<std::uint32_t>(chunked.size()), 0, false);
    ASSERT_TRUE(first && second);
    KS_THREAD_RECORD* worker =
        KEZ::createWorker(&KEZ::soundWorkerMain, reinterpret_cast<std::uintptr_t>(&device));

    std::this_thread::sleep_for(100ms);
    first->play();
    EXPECT_TRUE(waitUntilStopped(*first, 2000ms));
    std::this_thread::sleep_for(std::chrono::duration<double>(kGapSeconds));
    second->play();
    EXPECT_TRUE(waitUntilStopped(*second, 3000ms));
    std::this_thread::sleep_for(200ms);

    KEZ::terminateWorker(worker, -113);
    KEZ::forgetWorker(worker);
    device.destroyStream(first);
    device.destroyStream(second);
    device.closeAudio();  // the backend finishes the file
}

// Samples of a 16-bit PCM or 32-bit float wave file, as mono values in -1..1.
std::vector<float> readWave(const std::string& path, int& rate) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> samples;
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0) return samples;
    int channels = 0, bits = 0;
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        std::uint32_t length = 0;
        std::memcpy(&length, file.data() + at + 4, 4);
        const char* body = file.data() + at + 8;
        if (std::memcmp(file.data() + at, "fmt ", 4) == 0) {
            std::uint16_t ch = 0, bitsPerSample = 0;
            std::uint32_t sampleRate = 0;
            std::memcpy(&ch, body + 2, 2);
            std::memcpy(&sampleRate, body + 4, 4);
            std::memcpy(&bitsPerSample, body + 14, 2);
            channels = ch;
            rate = static_cast<int>(sampleRate);
            bits = bitsPerSample;
        } else if (std::memcmp(file.data() + at, "data", 4) == 0 && channels > 0) {
            // The length may not be final; read to the end of the file.
            const std::size_t frameBytes = static_cast<std::size_t>(channels) * bits / 8;
            for (std::size_t p = at + 8; p + frameBytes <= file.size(); p += frameBytes) {
                float sum = 0.0f;
                for (int c = 0; c < channels; ++c) {
                    if (bits == 16) {
                        std::int16_t v = 0;
                        std::memcpy(&v, file.data() + p + c * 2, 2);
                        sum += static_cast<float>(v) / 32768.0f;
                    } else {
                        float v = 0.0f;
                        std::memcpy(&v, file.data() + p + c * 4, 4);
                        sum += v;
                    }
                }
                samples.push_back(sum / static_cast<float>(channels));
            }
            return samples;
        }
        at += 8 + length + (length & 1);
    }
    return samples;
}

// Lengths in seconds of the stretches where the signal is clearly above silence.
std::vector<double> soundingStretches(const std::vector<float>& samples, int rate) {
    const std::size_t window = static_cast<std::size_t>(rate) / 100;  // 10 ms
    std::vector<double> stretches;
    std::size_t run = 0;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        double energy = 0.0;
        for (std::size_t i = start; i < start + window; ++i) energy += samples[i] * samples[i];
        const bool loud = std::sqrt(energy / static_cast<double>(window)) > 0.02;
        if (loud) {
            ++run;
        } else if (run > 0) {
            stretches.push_back(static_cast<double>(run) / 100.0);
            run = 0;
        }
    }
    if (run > 0) stretches.push_back(static_cast<double>(run) / 100.0);
    return stretches;
}

TEST(SoundCapture, TonesPlayForTheirLength) {
    kit::TempRoot dir;
    const kit::CommandResult child =
        kit::runTestInChild("SoundCapture.DISABLED_PlayTonesIntoWaveFile",
                            std::string(kCaptureDirVariable) + "=" + kit::shellQuote(dir.path()));
    ASSERT_EQ(child.exitCode, 0) << child.output;

    int rate = 0;
    const std::vector<float> samples = readWave(dir.path() + "out.wav", rate);
    ASSERT_EQ(rate, 44100);
    ASSERT_GT(samples.size(), static_cast<std::size_t>(rate));
    const std::vector<double> stretches = soundingStretches(samples, rate);
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_NEAR(stretches[0], kWholeSeconds, 0.05);
    EXPECT_NEAR(stretches[1], kChunkedSeconds, 0.05);
}

}  // namespace
