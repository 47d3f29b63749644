// The millisecond timer and sleeping, behind a replaceable source.
//
// The frame clock and the loop's pacing read time only through here, so tests can install a
// fake source and step time by hand. The default source is std::chrono's steady clock.
#pragma once

#include <cstdint>

class KITimeSource {
public:
    virtual ~KITimeSource() = default;
    // Milliseconds since an arbitrary start; wraps around after 2^32 ms like any 32-bit timer.
    virtual std::uint32_t milliseconds() = 0;
    // Blocks the calling thread for about `ms` milliseconds.
    virtual void sleep(std::uint32_t ms) = 0;
};

namespace KEZ {

// The source in use (never null: the steady-clock source when nothing is installed).
KITimeSource& timeSource();

// Installs a source the caller keeps alive (nullptr restores the default). Returns the old one,
// or nullptr when the default was in use.
KITimeSource* setTimeSource(KITimeSource* source);

inline std::uint32_t systemMilliseconds() { return timeSource().milliseconds(); }
inline void sleepMilliseconds(std::uint32_t ms) { timeSource().sleep(ms); }

}  // namespace KEZ
