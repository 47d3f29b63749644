// A small seeded random generator (SplitMix64) whose sequence is fixed by its own definition.
//
// The standard library's distributions may differ between library versions, so a seed would
// not make the same puzzle everywhere; this one does, on every machine and compiler.
#pragma once

#include <cstdint>

class gcSeededRandom {
public:
    explicit gcSeededRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ull;
        return scramble(state_);
    }

    // A whole number in [0, count); 0 when count is not positive.
    int below(int count) {
        return count > 0 ? static_cast<int>(next() % static_cast<std::uint64_t>(count)) : 0;
    }

    // A whole number in [low, high].
    int between(int low, int high) { return low + below(high - low + 1); }

    // A fraction in [0, 1), from the top 53 bits.
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

    double between(double low, double high) { return low + (high - low) * unit(); }

    bool chance(double probability) { return unit() < probability; }

    // One well-mixed number from two, for deriving the seeds of independent streams.
    static std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
        return scramble(a ^ scramble(b + 0x9E3779B97F4A7C15ull));
    }

private:
    static std::uint64_t scramble(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t state_;
};
