// Ogg Vorbis files made in memory for sound tests: a sine tone of a given length, so a test
// controls exactly what a stream decodes and how long it plays.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {

struct Tone {
    int channels = 1;
    long rate = 44100;
    double seconds = 0.5;
    double frequency = 440.0;
    double amplitude = 0.5;  // 0..1 of full scale
};

// The encoded file; empty if the encoder refuses the parameters.
std::vector<std::uint8_t> makeOggTone(const Tone& tone);

}  // namespace kit
