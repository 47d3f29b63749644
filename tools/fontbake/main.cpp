// morvane-fontbake: bakes a TrueType/OpenType font into the engine's bitmap font files.
// Exit status: 0 baked; 2 bad input (options, font, atlas too small); 1 the output could not
// be written.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/fontbake/bake_options.h"
#include "tools/fontbake/bmfont_writer.h"
#include "tools/fontbake/font_baker.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kWriteFailed = 1;

// Prints at most eight code names and then " ...": with 11 missing characters, the count 11 is
// printed, followed by eight names and " ...".
void reportMissing(const std::vector<uint32_t>& missing) {
    if (missing.empty()) return;
    std::string list;
    for (size_t i = 0; i < missing.size() && i < 8; ++i)
        list += " " + fontbake::codeName(missing[i]);
    if (missing.size() > 8) list += " ...";
    std::fprintf(stderr,
                 "morvane-fontbake: warning: %zu requested character(s) not in the font:%s\n",
                 missing.size(), list.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace fontbake;
    // Skips argv[0], the program's own name, so only the options reach the parser.
    const std::vector<std::string> args(argv + 1, argv + argc);
    BakeOptions options;
    std::string error;
    if (!parseOptions(args, options, error)) {
        std::fprintf(stderr, "morvane-fontbake: %s\n\n%s", error.c_str(), usageText().c_str());
        return kBadInput;
    }
    // Help is honoured only after the options parse; a parse error prints the usage text to stderr
    // and returns kBadInput, even when help was asked for.
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }

    BakedFont font;
    if (!bakeFont(options, font, error)) {
        std::fprintf(stderr, "morvane-fontbake: %s\n", error.c_str());
        return kBadInput;
    }
    // Characters missing from the font only warn; the bake goes on and the run can still exit with
    // 0.
    reportMissing(font.missing);

    const std::string xmlPath = options.outputBase + ".xml";
    const std::string pngPath = options.outputBase + ".png";
    // The description names its page by bare file name, so the XML points at the PNG next to it
    // wherever the output folder is.
    const std::string pageFile = std::filesystem::path(pngPath).filename().string();
    // The atlas is written first; if that fails, the description is never attempted.
    if (!writeAtlas(font, pngPath, error) || !writeDescription(font, xmlPath, pageFile, error)) {
        std::fprintf(stderr, "morvane-fontbake: %s\n", error.c_str());
        return kWriteFailed;
    }
    std::printf("morvane-fontbake: %s: %zu glyphs, %zu kerning pairs, %dx%d atlas\n",
                xmlPath.c_str(), font.glyphs.size(), font.kernings.size(), font.atlasWidth,
                font.atlasHeight);
    return 0;
}
