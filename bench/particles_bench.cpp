// CPU cost of one frame of a particle system holding about 4000 live particles: the update
// (ageing, colour keys, motion, one emission, removal of the dead) of a plain and of an
// extended system. Drawing is left out: it is the renderer's work.
#include <benchmark/benchmark.h>

#include "engine/core/callbacks.h"
#include "engine/media/particle_random.h"
#include "engine/media/particle_system_ex.h"

namespace {

constexpr int kLive = 4000;
constexpr float kFrame = 1.0f / 60.0f;

// A system in steady state: one particle born and one dying per frame, kLive alive.
template <class System>
void steadyState(System& system) {
    gApp.frameDelta = kFrame;
    KEZ::setParticleSeed(0);
    system.prototype.lifetime = static_cast<float>(kLive) * kFrame;
    system.frequency = 1000.0f;
    system.period = 1.0f / system.frequency;
    system.spreadAngle = 1.0f;
    system.areaRadius = 40.0f;
    system.areaX0 = 512.0f;
    system.areaY0 = 384.0f;
    system.emitting = true;
    while (system.count < kLive) system.update();
}

template <class System>
void BM_UpdateFrame(benchmark::State& state) {
    System system;
    steadyState(system);
    for (auto _ : state) {
        system.update();
        benchmark::DoNotOptimize(system.live);
    }
    state.counters["live"] = static_cast<double>(system.count);
    state.SetItemsProcessed(state.iterations() * system.count);
}

BENCHMARK(BM_UpdateFrame<KEZ::KC_PARTICLE_SYSTEM>)->Name("particles/update/plain");
BENCHMARK(BM_UpdateFrame<KEZ::KC_PARTICLE_SYSTEM_EX>)->Name("particles/update/extended");

}  // namespace
