// Level play on the built Resources/: the start of a level (load, layout, graphics, first
// frame) and one running frame (update and draw submission) with a full-row selection drag and
// cell effects running, for square pictures of 5 to 30 cells a side; and a frame of a 60 x 60
// picture (too large for the screen, so zoomed) while the player drags it around.
//
// The window is offscreen with a real OpenGL device (Mesa llvmpipe without a display). The
// frame figure stops before the flush of the last batch and the present, so it is the CPU cost
// of level play and the batching; "batches" counts the draws the frame issues.
// Resources come from the build folder next to bench/ (TESSALUNE_RESOURCES overrides).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/callbacks.h"
#include "engine/core/repository.h"
#include "engine/gui/bots/broadcaster.h"
#include "engine/gui/text/font_list.h"
#include "engine/platform/input.h"
#include "engine/platform/renderer.h"
#include "engine/platform/system_window.h"
#include "engine/platform/texture_converter.h"
#include "game/play/gameplay.h"
#include "game/puzzle/pack_manager.h"

namespace {

namespace fs = std::filesystem;

class BenchHost : public KIGameplayHost {
public:
    KEZ::KCBroadcaster broadcaster;
    KCPropertyMap stats;
    KEZ::KCBroadcaster& events() override { return broadcaster; }
    bool hasPlayer() const override { return true; }
    int playerItem(const std::string& name) const override { return name == "error" ? 5 : 0; }
    KCPropertyMap* statistics() override { return &stats; }
    void addStat(const std::string&, int) override {}
    void resetStat(const std::string&) override {}
    int lives() const override { return 5; }
    KCPackManager* packs() override { return nullptr; }
    GG_UNLOCK_RULES unlockRules() const override { return {}; }
    KCSoundManager* sounds() override { return nullptr; }
    void levelFinishShown(bool) override {}
    void levelLost() override {}
    void saveGame() override {}
    bool showWindow(const std::string&) override { return true; }
    bool flashWindow(const std::string&) override { return true; }
};

fs::path resourcesDir() {
    if (const char* dir = std::getenv("TESSALUNE_RESOURCES")) return dir;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "Resources";
}

// A picture of n x n with stripes and a diagonal, so every line has a few clues.
std::string levelXml(int n, int ownCell = 0) {
    const int cell = ownCell > 0 ? ownCell : n <= 5 ? 56 : n <= 10 ? 40 : n <= 15 ? 30 : n <= 20 ? 26 : n <= 25 ? 22 : 18;
    const std::string c = std::to_string(cell);
    std::string xml = "<tessalune><level><settings elSize='" + c + " " + c + "' grid='" + std::to_string(n) + " " +
                      std::to_string(n) + "' block='5 5' shiftBlock='0 0' position='616 460' bonuses='3'>" +
                      "<block><FILE>data/share/image/gui block_" + c + ".png</FILE><HOT_SPOT>HS_UL</HOT_SPOT><SIZE>" +
                      std::to_string(5 * cell) + " " + std::to_string(5 * cell) + "</SIZE></block>" +
                      "<selection_yes><FILE>data/share/image/gui select_fill.png</FILE><HOT_SPOT>HS_MID</HOT_SPOT><SIZE>" +
                      c + " " + c + "</SIZE></selection_yes>" +
                      "<selection_no><FILE>data/share/image/gui select_cross.png</FILE><HOT_SPOT>HS_MID</HOT_SPOT><SIZE>" +
                      c + " " + c + "</SIZE></selection_no></settings><gElements>";
    for (int r = 0; r < n; ++r) {
        for (int col = 0; col < n; ++col) {
            const bool picture = (r + col) % 4 != 0 || col == r;
            xml += picture ? "<e type='100'/>" : "<e type='101'/>";
        }
    }
    return xml + "</gElements></level></tessalune>";
}

struct Stage {
    std::unique_ptr<KCInput> input = std::make_unique<KCInput>();
    std::unique_ptr<KCSystemWindow> window;
    std::unique_ptr<KCRenderer> renderer;
    std::unique_ptr<KCTextureConverter> converter;
    fs::path root;
    BenchHost host;
    std::unique_ptr<gcGameplay> gameplay;
    bool ready = false;

    Stage() {
        if (std::getenv("SDL_VIDEODRIVER") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        window = std::make_unique<KCSystemWindow>(1024, 768);
        window->createWindow("gameplay bench");
        renderer = std::make_unique<KCRenderer>();
        if (renderer->initDevice(window.get(), 0.1f, 0.0f) != KCResult::kSuccess) return;
        renderer->setDisplayMode(1024, 768, false, false);
        // A data root of our own: the built data folder linked in, and the bench's levels.
        root = fs::temp_directory_path() / ("tessalune_bench_" + std::to_string(::getpid()));
        fs::create_directories(root);
        std::error_code error;
        fs::create_directory_symlink(resourcesDir() / "data", root / "data", error);
        if (error) return;
        for (int n = 5; n <= 30; n += 5) std::ofstream(root / ("level" + std::to_string(n) + ".xml")) << levelXml(n);
        std::ofstream(root / "level60.xml") << levelXml(60, 22);
        converter = std::make_unique<KCTextureConverter>(*renderer);
        gRepository = std::make_unique<KCRepository>(root.string() + "/");
        gRepository->setTextureConverter(converter.get());
        for (const char* folder : {"", "data/share/main/other", "data/share/image/gui", "data/share/font"}) {
            gRepository->mount(folder);
        }
        if (!KEZ::loadFontList("data/share/font fonts.xml")) return;
        pugi::xml_document* files = gRepository->acquireXml("data/share/main/other gameplay.xml");
        if (files == nullptr) return;
        KCPropertyMap gameplayFiles;
        gameplayFiles.loadFromXml(files->document_element());
        gRepository->release(files);
        gameplay = std::make_unique<gcGameplay>(host);
        gameplay->loadComponents(gameplayFiles);
        ready = true;
    }

    ~Stage() {
        gameplay.reset();
        KEZ::clearFontList();
        if (gRepository) {
            gRepository->collectGarbage();
            gRepository.reset();
        }
        std::error_code error;
        fs::remove_all(root, error);
        converter.reset();
        renderer.reset();
    }
};

Stage& stage() {
    static Stage instance;
    return instance;
}

// One frame of level play: `step` moves the level on (a pan, say), then it is updated and
// drawn; the frame's begin and end, the graphics device's part, are not timed. Returns the
// frame's draw batches.
std::uint32_t timedFrame(benchmark::State& state, Stage& s, const std::function<void()>& step = {}) {
    state.PauseTiming();
    s.renderer->beginFrame();
    state.ResumeTiming();
    if (step) step();
    s.gameplay->update(frameDelta());
    s.gameplay->draw();
    state.PauseTiming();
    s.renderer->endFrame();
    const std::uint32_t batches = s.renderer->batches;
    state.ResumeTiming();
    return batches;
}

void BM_LevelStart(benchmark::State& state) {
    Stage& s = stage();
    if (!s.ready) {
        state.SkipWithError("no OpenGL device or no Resources");
        return;
    }
    const std::string level = "level" + std::to_string(state.range(0)) + ".xml";
    for (auto _ : state) {
        s.gameplay->releaseGraphics();
        if (!s.gameplay->loadLevel(level)) {
            state.SkipWithError(s.gameplay->lastError().c_str());
            return;
        }
        s.gameplay->prepareGraphics();
        s.renderer->beginFrame();
        s.gameplay->draw();
        s.renderer->endFrame();
    }
}
BENCHMARK(BM_LevelStart)->DenseRange(5, 30, 5)->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state) {
    Stage& s = stage();
    if (!s.ready) {
        state.SkipWithError("no OpenGL device or no Resources");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    const std::string level = "level" + std::to_string(n) + ".xml";
    s.gameplay->releaseGraphics();
    if (!s.gameplay->loadLevel(level)) {
        state.SkipWithError(s.gameplay->lastError().c_str());
        return;
    }
    s.gameplay->prepareGraphics();
    frameDelta() = 1.0f / 60.0f;
    gcProcess& process = s.gameplay->process();
    // Half the rows opened, then effects that never end, then a drag over a whole row.
    for (int r = 0; r < n; r += 2) {
        for (int c = 0; c < n; ++c) {
            gcElement* cell = process.cellAt(c, r);
            process.openCell(cell, cell->type);
        }
    }
    s.gameplay->update(frameDelta());
    s.gameplay->command({"process", "effect_start", "random", "all", "0", "0", "0", "shine"});
    s.gameplay->command({"process", "effect_start", "cell", "filled_and_opened", "0", "0", "0.5", "shine"});
    const gcElement& first = *process.cellAt(0, n - 1);
    const gcElement& last = *process.cellAt(n - 1, n - 1);
    s.gameplay->pointerMoved({static_cast<int>(first.position.x), static_cast<int>(first.position.y), 0, 0});
    s.gameplay->buttonDown(1, {static_cast<int>(first.position.x), static_cast<int>(first.position.y), 1, 0});
    s.gameplay->pointerMoved({static_cast<int>(last.position.x), static_cast<int>(last.position.y), 2, 0});
    std::uint32_t batches = 0;
    for (auto _ : state) batches = timedFrame(state, s);
    state.counters["batches"] = batches;
    state.counters["selected"] = static_cast<double>(process.cells(GECellSet::Selected).size());
    s.gameplay->buttonUp(1, {static_cast<int>(last.position.x), static_cast<int>(last.position.y), -1, 0});
    s.gameplay->close();
}
BENCHMARK(BM_Frame)->DenseRange(5, 30, 5)->Unit(benchmark::kMicrosecond);

// A 60 x 60 picture at the given cell size, half its rows opened, panned a few pixels every
// frame (back and forth across the whole grid) as a middle-button drag does.
void BM_PanFrame(benchmark::State& state) {
    Stage& s = stage();
    if (!s.ready) {
        state.SkipWithError("no OpenGL device or no Resources");
        return;
    }
    s.gameplay->releaseGraphics();
    if (!s.gameplay->loadLevel("level60.xml")) {
        state.SkipWithError(s.gameplay->lastError().c_str());
        return;
    }
    s.gameplay->prepareGraphics();
    frameDelta() = 1.0f / 60.0f;
    gcProcess& process = s.gameplay->process();
    for (int r = 0; r < 60; r += 2) {
        for (int c = 0; c < 60; ++c) {
            gcElement* cell = process.cellAt(c, r);
            process.openCell(cell, cell->type);
        }
    }
    gcGridView& view = s.gameplay->view();
    const float x = view.viewport().left + 10.0f;
    const float y = view.viewport().top + 10.0f;
    view.zoomTo(static_cast<int>(state.range(0)), x, y);
    s.gameplay->update(frameDelta());
    float step = -7.0f;
    std::uint32_t batches = 0;
    for (auto _ : state) {
        batches = timedFrame(state, s, [&] {
            if (!view.panBy(step, step * 0.6f)) {
                step = -step;  // an edge: back the other way
                view.panBy(step, step * 0.6f);
            }
        });
    }
    state.counters["batches"] = batches;
    state.counters["cell"] = view.cellSize();
    s.gameplay->close();
}
BENCHMARK(BM_PanFrame)->Arg(14)->Arg(22)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
