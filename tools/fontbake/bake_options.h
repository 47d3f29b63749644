// morvane-fontbake command line: what to bake and how.
//
// Parsing never prints and never exits; it returns false with a message so that main()
// decides how to report (exit code 2 for every kind of bad input).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontbake {

// A glyph layer drawn under the fill: its colour is ARGB, as everywhere in the engine.
struct OutlineStyle {
    int thickness = 0;  // pixels; 0 = no outline
    uint32_t colour = 0xFF000000u;
};

struct ShadowStyle {
    bool enabled = false;
    int dx = 0;
    int dy = 0;
    uint32_t colour = 0x80000000u;
};

struct BakeOptions {
    std::string fontPath;
    std::string outputBase;       // writes <outputBase>.xml and <outputBase>.png
    int pixelSize = 20;           // em size in pixels
    std::vector<uint32_t> codes;  // sorted, unique character codes to bake
    int padding = 1;              // transparent border kept around each glyph image
    int spacing = 1;              // empty pixels between neighbouring glyph rectangles
    OutlineStyle outline;
    ShadowStyle shadow;
    // Largest kerning pair kept, in pixels either way; -1 keeps every pair, 0 bakes none. A
    // renderer that moves only the kerned glyph (not the pen) leaves the amount as a gap after
    // the pair, so large pairs can look worse than none.
    int maxKerning = -1;
    int atlasWidth = 0;  // 0 = choose the smallest power-of-two atlas that fits
    int atlasHeight = 0;
    bool help = false;
};

// The named character sets understood by --charset, in the order the help text lists them.
struct NamedCharset {
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;  // inclusive
};
const std::vector<NamedCharset>& namedCharsets();

// "latin1,cyrillic,U+2116,0x400-0x45F,65-90": names and single codes or ranges, comma
// separated. Appends to `codes` (sorted and made unique by the caller).
bool parseCharset(const std::string& text, std::vector<uint32_t>& codes, std::string& error);

// argv without the program name. On false, `error` says what was wrong.
bool parseOptions(const std::vector<std::string>& args, BakeOptions& options, std::string& error);

std::string usageText();

// "U+0416" for messages.
std::string codeName(uint32_t code);

}  // namespace fontbake
