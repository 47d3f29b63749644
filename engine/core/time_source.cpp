#include "engine/core/time_source.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace KEZ {
namespace {

class SteadyTimeSource final : public KITimeSource {
public:
    std::uint32_t milliseconds() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // Truncating to 32 bits gives the same wrap-around as a classic tick counter.
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void sleep(std::uint32_t ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

// Workers (sound streaming) sleep through the source too, so the pointer is atomic.
std::atomic<KITimeSource*> gInstalled{nullptr};

}  // namespace

KITimeSource& timeSource() {
    // A function-local default is ready even for callers that run during static initialisation.
    static SteadyTimeSource steady;
    KITimeSource* installed = gInstalled.load(std::memory_order_acquire);
    return installed ? *installed : static_cast<KITimeSource&>(steady);
}

KITimeSource* setTimeSource(KITimeSource* source) {
    return gInstalled.exchange(source, std::memory_order_acq_rel);
}

}  // namespace KEZ
