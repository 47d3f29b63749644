// CPU cost of the renderer's batching: submitting quads (copy, CPU transform by `world`, index
// rebasing) and flushing them.
//
// Second argument 0: a renderer without an OpenGL device, so the figures are the engine's own
// work (batching, copies, transforms, statistics). 1: an offscreen window with a real device
// (Mesa llvmpipe when there is no display); flushing then includes the driver's upload and
// draw calls, and with llvmpipe the draw calls run the vertex shader on the CPU, so these
// figures are far above what a hardware driver costs. Clearing and presenting happen outside
// the timed region either way.
//
// Counters: ns_per_quad (CPU time per submitted quad), batches (draws issued per frame).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/platform/input.h"
#include "engine/platform/renderer.h"
#include "engine/platform/system_window.h"

namespace {

constexpr std::uint32_t kSpriteState = 0x2432;  // blended, textured triangles, camera B
constexpr std::uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

struct Screen {
    std::unique_ptr<KCSystemWindow> window;
    std::unique_ptr<KCRenderer> renderer;
    std::vector<KCTexture*> textures;
    KCRenderer bare;                       // no device: batching only
    std::vector<KCTexture> bareTextures{8};  // stand-ins; only their identity matters

    Screen() {
        if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        }
        window = std::make_unique<KCSystemWindow>(1024, 768);
        window->createWindow("renderer bench");
        renderer = std::make_unique<KCRenderer>();
        if (renderer->initDevice(window.get()) != 1) {
            renderer.reset();
            return;
        }
        for (int i = 0; i < 8; ++i) {
            textures.push_back(renderer->createTexture(64, 64));
        }
    }

    // The renderer for the run; null (and the run marked skipped) when there is no device.
    KCRenderer* pick(bool withDevice, benchmark::State& state) {
        if (!withDevice) {
            return &bare;
        }
        if (!renderer) {
            state.SkipWithError("no OpenGL device");
        }
        return renderer.get();
    }
    KCTexture* texture(bool withDevice, std::size_t i) {
        return withDevice ? textures[i] : &bareTextures[i];
    }
};

void beginUntimed(benchmark::State& state, KCRenderer& r) {
    state.PauseTiming();
    if (r.hasDevice()) {
        r.beginFrame();
    } else {
        r.drawCalls = r.batches = r.stateChanges = 0;
    }
    state.ResumeTiming();
}

void endUntimed(benchmark::State& state, KCRenderer& r) {
    state.PauseTiming();
    r.world = KS_MATRIX::identity();
    if (r.hasDevice()) {
        r.endFrame();
    }
    state.ResumeTiming();
}

Screen& screen() {
    static Screen instance;
    return instance;
}

// A quad with texture coordinates. Kept at 2 x 2 pixels: the CPU work is the same for any
// size, and small quads keep llvmpipe's untimed rasterisation from dominating the run time.
void makeQuad(KCVertex out[4], float x, float y) {
    const float w = 2, h = 2;
    out[0] = {x, y, 0, 0, 0, 0, 0xFFFFFFFF, 0, 0};
    out[1] = {x + w, y, 0, 0, 0, 0, 0xFFFFFFFF, 1, 0};
    out[2] = {x + w, y + h, 0, 0, 0, 0, 0xFFFFFFFF, 1, 1};
    out[3] = {x, y + h, 0, 0, 0, 0, 0xFFFFFFFF, 0, 1};
}

void reportPerQuad(benchmark::State& state, int quads, std::uint32_t batches) {
    state.counters["batches"] = batches;
    state.counters["ns_per_quad"] = benchmark::Counter(static_cast<double>(state.iterations()) * quads * 1e-9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * quads);
}

// 10,000 quads sharing one texture and state; with range(0) = 1 every quad also gets its own
// world matrix, as sprites do.
void BM_SubmitAndFlushSharedTexture(benchmark::State& state) {
    Screen& s = screen();
    const bool withDevice = state.range(1) != 0;
    KCRenderer* picked = s.pick(withDevice, state);
    if (picked == nullptr) {
        return;
    }
    KCRenderer& r = *picked;
    KCTexture* texture = s.texture(withDevice, 0);
    constexpr int kQuads = 10000;
    const bool perQuadWorld = state.range(0) != 0;
    KCVertex quad[4];
    makeQuad(quad, 0, 0);
    std::uint32_t batches = 0;
    for (auto _ : state) {
        beginUntimed(state, r);
        for (int i = 0; i < kQuads; ++i) {
            if (perQuadWorld) {
                r.world = KS_MATRIX::translation(static_cast<float>(i % 992), static_cast<float>(i % 736), 0);
            }
            r.submit(quad, texture, kSpriteState, 4, kQuadIndices, 6);
        }
        r.flush();
        batches = r.batches;
        endUntimed(state, r);
    }
    reportPerQuad(state, kQuads, batches);
}
BENCHMARK(BM_SubmitAndFlushSharedTexture)
    ->ArgNames({"world", "device"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A menu-like frame: 1,500 quads in runs of `range(0)` quads per texture over eight textures,
// every fourth run additive, each quad with its own world matrix.
void BM_MixedTextureFrame(benchmark::State& state) {
    Screen& s = screen();
    const bool withDevice = state.range(1) != 0;
    KCRenderer* picked = s.pick(withDevice, state);
    if (picked == nullptr) {
        return;
    }
    KCRenderer& r = *picked;
    constexpr int kQuads = 1500;
    const int run = static_cast<int>(state.range(0));
    KCVertex quad[4];
    makeQuad(quad, 0, 0);
    std::uint32_t batches = 0, changes = 0;
    for (auto _ : state) {
        beginUntimed(state, r);
        for (int i = 0; i < kQuads; ++i) {
            const int group = i / run;
            const std::uint32_t renderState = (group % 4 == 3) ? (kSpriteState | 4u) : kSpriteState;
            r.world = KS_MATRIX::translation(static_cast<float>(i % 992), static_cast<float>(i % 736), 0);
            r.submit(quad, s.texture(withDevice, static_cast<std::size_t>(group % 8)), renderState, 4,
                     kQuadIndices, 6);
        }
        r.flush();
        batches = r.batches;
        changes = r.stateChanges;
        endUntimed(state, r);
    }
    reportPerQuad(state, kQuads, batches);
    state.counters["state_changes"] = changes;
}
BENCHMARK(BM_MixedTextureFrame)
    ->ArgNames({"run", "device"})
    ->ArgsProduct({{1, 10, 100}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
