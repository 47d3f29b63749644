// GUI framework per-frame costs: a bot list full of moving bots ticked for one frame, and an
// event delivered to many listeners, immediately and through the queue.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/callbacks.h"
#include "engine/gui/bots/bot_list.h"
#include "engine/gui/bots/bot_move.h"
#include "engine/gui/bots/broadcaster.h"

namespace {

using namespace KEZ;

// n moving bots with a long duration, so none finishes during the measurement.
void BM_TickMovingBots(benchmark::State& state) {
    frameDelta() = 1.0f / 60.0f;
    std::vector<KCTransform> transforms(static_cast<std::size_t>(state.range(0)));
    KCBotList list;
    for (KCTransform& t : transforms) {
        list.emplace<KC_BOT_MOVE>(&t, KS_POINT3{500, 300, 0}, 1e9f, 0.0f, 0.0f);
    }
    for (auto _ : state) {
        list.tick();
        benchmark::DoNotOptimize(transforms.front().posX);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TickMovingBots)->Arg(64)->Arg(1024);

struct Counter : gListener {
    int seen = 0;
    void onEvent() { ++seen; }
};

void BM_PostToListeners(benchmark::State& state) {
    const bool queued = state.range(1) != 0;
    std::vector<std::unique_ptr<Counter>> listeners;
    KCBroadcaster bus;
    for (int i = 0; i < state.range(0); ++i) {
        listeners.push_back(std::make_unique<Counter>());
        listeners.back()->listen(5, listeners.back().get(), &Counter::onEvent);
        bus.addListener(listeners.back().get());
    }
    for (auto _ : state) {
        bus.post(5, queued);
        if (queued) bus.flush();
    }
    benchmark::DoNotOptimize(listeners.front()->seen);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PostToListeners)->Args({16, 0})->Args({16, 1})->Args({256, 0});

}  // namespace
