// Per-frame costs of what every screen does many times: laying out label text into one mesh,
// advancing frame animations and flattening nested transforms (no renderer: CPU work only).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/gui/text/mesh_font.h"
#include "engine/media/animation.h"

namespace {

// Builds a font description: line height 20 on a 512 x 512 atlas, one 12 x 16 glyph advancing 11
// for each code 32 to 126, laid out on a 16-column grid of 20-pixel cells (code 65 lands at x 20,
// y 80).
std::string description() {
    std::string xml = "<font><common lineHeight='20' scaleW='512' scaleH='512'/><chars>";
    for (int c = 32; c < 127; ++c) {
        xml += "<char id='" + std::to_string(c) + "' x='" + std::to_string(c % 16 * 20) + "' y='" +
               std::to_string(c / 16 * 20) + "' width='12' height='16' xoffset='1' yoffset='2' xadvance='11'/>";
    }
    xml += "</chars><kernings>";
    // Each uppercase code is kerned by -1 against the code 32 above it, its lowercase letter (65
    // with 97).
    for (int c = 65; c < 91; ++c) {
        xml += "<kerning first='" + std::to_string(c) + "' second='" + std::to_string(c + 32) + "' amount='-1'/>";
    }
    return xml + "</kernings></font>";
}

void BM_MeshFontPrint(benchmark::State& state) {
    pugi::xml_document doc;
    doc.load_string(description().c_str());
    KCTexture atlas;
    KCMeshFont font;
    font.load(doc, &atlas, 600);
    std::u16string text;
    // Codes cycle through the 52 starting at 'A', so they run past 'Z' into punctuation and
    // lowercase; every fortieth character is a line break, so long texts span several lines.
    for (int i = 0; i < state.range(0); ++i) text += static_cast<char16_t>(i % 40 == 39 ? u'\n' : u'A' + i % 52);
    for (auto _ : state) {
        font.printText(0.0f, 0.0f, text);
        benchmark::DoNotOptimize(font.vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeshFontPrint)->Arg(16)->Arg(600);

void BM_AnimationUpdate(benchmark::State& state) {
    std::vector<G_ANIMATION> animations(static_cast<std::size_t>(state.range(0)));
    for (G_ANIMATION& a : animations) {
        a.setGrid(8, 4);
        a.frames = 30;
        a.fps = 24.0f;
        a.pingPong = true;
        a.play();
    }
    for (auto _ : state) {
        // Each update advances by one 60 Hz frame, so a 24 fps animation moves on a frame only
        // every two or three iterations.
        for (G_ANIMATION& a : animations) benchmark::DoNotOptimize(a.update(1.0f / 60.0f));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimationUpdate)->Arg(1000);

void BM_WorldMatrixOfNestedTransform(benchmark::State& state) {
    // Element 0 is the root; each later element hangs off the one before, offset by 10 and turned
    // by 0.1, so the last one's world matrix combines the whole chain of range(0) transforms.
    std::vector<KCTransform> chain(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 1; i < chain.size(); ++i) {
        chain[i].parent = &chain[i - 1];
        chain[i].posX = 10.0f;
        chain[i].rotZ = 0.1f;
    }
    for (auto _ : state) benchmark::DoNotOptimize(chain.back().worldMatrix());
}
BENCHMARK(BM_WorldMatrixOfNestedTransform)->Arg(1)->Arg(4);

}  // namespace
