/*
 * Turns the font baker's command line into BakeOptions. Generic reading goes through
 * tool_args::parse, after which each option is checked in turn: the numeric limits, then the
 * outline, shadow, atlas and kerning forms. The two plain arguments become the font path and
 * output base, and the charset list expands into sorted, de-duplicated code points. A help flag
 * returns before any other check, and the first failure stops with a one-line error. The file also
 * provides the named character sets, code-point names and the usage text.
 */
#include "tools/fontbake/bake_options.h"

#include "engine/core/text/text_reading.h"
#include "tools/common/tool_args.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace fontbake {

namespace {

// The highest Unicode code point; parseCode rejects anything above it.
constexpr uint32_t kMaxCode = 0x10FFFF;
constexpr int kMaxPixelSize = 512;
constexpr int kMaxBorder = 32;  // padding, spacing
constexpr int kMaxEffect = 16;  // outline thickness, shadow offset
constexpr int kMinAtlas = 16;
constexpr int kMaxAtlas = 8192;

using KEZ::text::parseHex;
using KEZ::text::parseInteger;
using KEZ::text::split;
using KEZ::text::trim;

std::optional<int> parseBounded(std::string_view s, int lo, int hi) {
    const auto v = parseInteger(s, lo, hi);
    if (!v) return std::nullopt;
    // lo and hi are ints, so any value parseInteger accepts fits the cast.
    return static_cast<int>(*v);
}

// "U+0416", "0x416" or "1046".
std::optional<uint32_t> parseCode(const std::string& raw) {
    const std::string_view s = trim(raw);
    // The prefix needs at least one digit after it; a bare "U+" falls through to the decimal parse
    // and fails. "U+0416" reads as hex 416, which is 1046.
    if (s.size() > 2 && ((s[0] == 'U' || s[0] == 'u') && s[1] == '+')) {
        const auto v = parseHex(s.substr(2));
        if (!v || *v > kMaxCode) return std::nullopt;
        return static_cast<uint32_t>(*v);
    }
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        const auto v = parseHex(s.substr(2));
        if (!v || *v > kMaxCode) return std::nullopt;
        return static_cast<uint32_t>(*v);
    }
    const auto v = parseInteger(s, 0, kMaxCode);
    if (!v) return std::nullopt;
    return static_cast<uint32_t>(*v);
}

// Eight hexadecimal digits AARRGGBB, the way data files write colours.
std::optional<uint32_t> parseColour(const std::string& s) {
    // Exactly eight characters, so a short hex form such as "FFF" is rejected even though it is
    // valid hex.
    if (s.size() != 8) return std::nullopt;
    const auto v = parseHex(s);
    if (!v) return std::nullopt;
    return static_cast<uint32_t>(*v);
}

// v & (v - 1) clears the lowest set bit, leaving zero only for powers of two; for example, 48 & 47
// = 32, so 48 fails.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// "N" or "N:AARRGGBB"
bool parseOutline(const std::string& value, OutlineStyle& out, std::string& error) {
    const auto parts = split(value, ':');
    const auto thickness = parseBounded(parts[0], 1, kMaxEffect);
    // "2:FF0000FF" gives thickness 2 with that colour. A third part, as in "2:a:b", or a thickness
    // outside 1..16 is rejected.
    if (parts.size() > 2 || !thickness) {
        error = "--outline expects a thickness 1.." + std::to_string(kMaxEffect) +
                " with an optional :AARRGGBB colour, got \"" + value + "\"";
        return false;
    }
    out.thickness = *thickness;
    if (parts.size() == 2) {
        const auto colour = parseColour(parts[1]);
        if (!colour) {
            error = "--outline colour must be eight hex digits AARRGGBB, got \"" + parts[1] + "\"";
            return false;
        }
        out.colour = *colour;
    }
    return true;
}

// "DX,DY" or "DX,DY:AARRGGBB"
bool parseShadow(const std::string& value, ShadowStyle& out, std::string& error) {
    const auto parts = split(value, ':');
    const auto offsets = split(parts[0], ',');
    std::optional<int> dx, dy;
    if (offsets.size() == 2) {
        // Each offset is trimmed, so "2, 3" is read like "2,3".
        dx = parseBounded(trim(offsets[0]), -kMaxEffect, kMaxEffect);
        dy = parseBounded(trim(offsets[1]), -kMaxEffect, kMaxEffect);
    }
    // "0,0" is rejected because a shadow under the glyph itself would not show.
    if (parts.size() > 2 || !dx || !dy || (*dx == 0 && *dy == 0)) {
        error = "--shadow expects DX,DY (each -" + std::to_string(kMaxEffect) + ".." +
                std::to_string(kMaxEffect) +
                ", not both 0) with an optional :AARRGGBB colour, got \"" + value + "\"";
        return false;
    }
    out.enabled = true;
    out.dx = *dx;
    out.dy = *dy;
    if (parts.size() == 2) {
        const auto colour = parseColour(parts[1]);
        if (!colour) {
            error = "--shadow colour must be eight hex digits AARRGGBB, got \"" + parts[1] + "\"";
            return false;
        }
        out.colour = *colour;
    }
    return true;
}

// "auto" or "WxH" with powers of two.
bool parseAtlas(const std::string& value, BakeOptions& options, std::string& error) {
    if (value == "auto") {
        // Zero width and height record the "auto" choice.
        options.atlasWidth = options.atlasHeight = 0;
        return true;
    }
    // "512x256" gives 512 by 256. "100x100" passes the range check but fails the power-of-two
    // test.
    const auto parts = split(value, 'x');
    std::optional<int> w, h;
    if (parts.size() == 2) {
        w = parseBounded(parts[0], kMinAtlas, kMaxAtlas);
        h = parseBounded(parts[1], kMinAtlas, kMaxAtlas);
    }
    if (!w || !h || !isPowerOfTwo(*w) || !isPowerOfTwo(*h)) {
        error = "--atlas expects \"auto\" or WxH with powers of two from " +
                std::to_string(kMinAtlas) + " to " + std::to_string(kMaxAtlas) + ", got \"" +
                value + "\"";
        return false;
    }
    options.atlasWidth = *w;
    options.atlasHeight = *h;
    return true;
}

// Used when no --charset is given; usageText repeats it as literal text.
const char* const kDefaultCharset = "latin1,cyrillic,punct";

}  // namespace

const std::vector<NamedCharset>& namedCharsets() {
    // Built once on first use. Each pair is an inclusive range of code points.
    static const std::vector<NamedCharset> sets = {
        {"ascii", {{0x20, 0x7E}}},
        {"latin1", {{0x20, 0x7E}, {0xA0, 0xFF}}},
        {"latin-ext", {{0x100, 0x17F}}},
        // Russian, Ukrainian, Belarusian, Serbian, Macedonian, Bulgarian.
        {"cyrillic", {{0x400, 0x45F}, {0x490, 0x491}}},
        // Typographic dashes, quotes, bullet, ellipsis, euro, numero and trade mark signs.
        {"punct",
         {{0x2013, 0x2014},
          {0x2018, 0x201A},
          {0x201C, 0x201E},
          {0x2022, 0x2022},
          {0x2026, 0x2026},
          {0x20AC, 0x20AC},
          {0x2116, 0x2116},
          {0x2122, 0x2122}}},
    };
    return sets;
}

bool parseCharset(const std::string& text, std::vector<uint32_t>& codes, std::string& error) {
    bool any = false;
    for (const std::string& rawItem : split(text, ',')) {
        const std::string item(trim(rawItem));
        // Empty items are skipped, so "ascii,,punct" and a trailing comma are accepted. An input
        // with no items at all still fails below.
        if (item.empty()) continue;
        const auto& sets = namedCharsets();
        const auto named = std::find_if(sets.begin(), sets.end(),
                                        [&](const NamedCharset& s) { return item == s.name; });
        if (named != sets.end()) {
            for (const auto& [lo, hi] : named->ranges) {
                for (uint32_t c = lo; c <= hi; ++c) codes.push_back(c);
            }
            any = true;
            continue;
        }
        // A range "A-B" or a single code; "U+" and "0x" prefixes never contain '-'.
        const auto dash = item.find('-');
        // For "U+0400-U+045F", lo is 0x400 and hi is 0x45F. With no dash, substr(0, npos) takes
        // the whole item and hi equals lo. A leading dash leaves an empty lo, which fails.
        const auto lo = parseCode(item.substr(0, dash));
        const auto hi = dash == std::string::npos ? lo : parseCode(item.substr(dash + 1));
        // A reversed range such as "90-65" is an error rather than an empty set.
        if (!lo || !hi || *lo > *hi) {
            error =
                "unknown character set or bad code range \"" + item +
                "\" (names: ascii, latin1, latin-ext, cyrillic, punct; codes: 65, 0x41, U+0041, "
                "ranges A-B)";
            return false;
        }
        // Overlapping sets and ranges push duplicates here; parseOptions sorts and removes them.
        for (uint32_t c = *lo; c <= *hi; ++c) codes.push_back(c);
        any = true;
    }
    if (!any) {
        error = "--charset names no characters";
        return false;
    }
    return true;
}

bool parseOptions(const std::vector<std::string>& args, BakeOptions& options, std::string& error) {
    tool_args::Args parsed;
    if (!tool_args::parse(args,
                          {{"--size"},
                           {"--charset"},
                           {"--padding"},
                           {"--spacing"},
                           {"--outline"},
                           {"--shadow"},
                           {"--atlas"},
                           {"--kerning"},
                           {"-h", false},
                           {"--help", false}},
                          parsed, error)) {
        return false;
    }
    // Help is checked before the plain-argument count, so "-h" alone succeeds without a font or
    // output name.
    if (parsed.has("-h") || parsed.has("--help")) {
        options.help = true;
        return true;
    }
    // Starting from the current fields keeps their defaults when an option is absent. The
    // temporaries are long long because integerOption writes that type.
    long long size = options.pixelSize;
    long long padding = options.padding;
    long long spacing = options.spacing;
    // Checked in this order, so the message reports the first bad option.
    if (!tool_args::integerOption(parsed, "--size", 1, kMaxPixelSize, size, error) ||
        !tool_args::integerOption(parsed, "--padding", 0, kMaxBorder, padding, error) ||
        !tool_args::integerOption(parsed, "--spacing", 0, kMaxBorder, spacing, error)) {
        return false;
    }
    options.pixelSize = static_cast<int>(size);
    options.padding = static_cast<int>(padding);
    options.spacing = static_cast<int>(spacing);
    if (parsed.has("--outline") &&
        !parseOutline(parsed.value("--outline"), options.outline, error)) {
        return false;
    }
    if (parsed.has("--shadow") && !parseShadow(parsed.value("--shadow"), options.shadow, error)) {
        return false;
    }
    if (parsed.has("--atlas") && !parseAtlas(parsed.value("--atlas"), options, error)) return false;
    if (parsed.has("--kerning")) {
        const std::string value = parsed.value("--kerning");
        if (value == "all") {
            // -1 keeps every kerning pair, 0 keeps none, and N keeps pairs of at most N pixels
            // either way.
            options.maxKerning = -1;
        } else if (value == "none") {
            options.maxKerning = 0;
        } else if (const auto v = parseBounded(value, 1, kMaxPixelSize)) {
            options.maxKerning = *v;
        } else {
            error = "--kerning expects all, none or a pixel amount 1.." +
                    std::to_string(kMaxPixelSize) + ", got \"" + value + "\"";
            return false;
        }
    }

    if (parsed.positional.size() != 2) {
        error = "expected a font file and an output name, got " +
                std::to_string(parsed.positional.size()) + " argument(s)";
        return false;
    }
    options.fontPath = parsed.positional[0];
    options.outputBase = parsed.positional[1];

    // Cleared so that parsing into the same options again does not add to earlier codes.
    options.codes.clear();
    // Only the last --charset is read, and a repeated option replaces the earlier ones.
    if (!parseCharset(parsed.value("--charset", kDefaultCharset), options.codes, error))
        return false;
    // Sorting then std::unique removes duplicates: "ascii,latin1" lists 0x20..0x7E twice and keeps
    // it once.
    std::sort(options.codes.begin(), options.codes.end());
    options.codes.erase(std::unique(options.codes.begin(), options.codes.end()),
                        options.codes.end());
    return true;
}

std::string codeName(uint32_t code) {
    char text[16];
    // At least four hex digits, so 65 becomes "U+0041" and 0x1F600 becomes "U+1F600". Sixteen
    // bytes hold the longest result.
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

std::string usageText() {
    // The defaults and limits written here repeat kDefaultCharset and the constants above as plain
    // text, so they must be changed together.
    return "usage: morvane-fontbake [options] FONT.ttf OUTPUT\n"
           "Bakes a TrueType/OpenType font into a bitmap font: OUTPUT.xml (BMFont XML layout with\n"
           "kerning pairs) and OUTPUT.png (white glyphs, antialiased coverage in alpha).\n"
           "\n"
           "  --size PX            em size in pixels (1..512, default 20)\n"
           "  --charset LIST       comma-separated names and codes (default "
           "latin1,cyrillic,punct)\n"
           "                       names: ascii, latin1, latin-ext, cyrillic, punct\n"
           "                       codes: 65, 0x41 or U+0041; ranges: U+0400-U+045F\n"
           "  --padding N          transparent border around each glyph (0..32, default 1)\n"
           "  --spacing N          gap between glyph rectangles (0..32, default 1)\n"
           "  --outline N[:COLOR]  outline N pixels wide under the glyph (default colour "
           "FF000000)\n"
           "  --shadow DX,DY[:COLOR]  drop shadow offset by DX,DY (default colour 80000000)\n"
           "  --atlas auto|WxH     atlas size, powers of two (default: smallest that fits)\n"
           "  --kerning all|none|N kerning pairs to keep: all (default), none, or those of at "
           "most\n"
           "                       N pixels either way\n"
           "  -h, --help           this text\n"
           "\n"
           "Exit status: 0 baked, 2 bad input (options, font file, atlas too small), 1 write "
           "error.\n";
}

}  // namespace fontbake
