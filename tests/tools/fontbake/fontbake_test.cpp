// morvane-fontbake, run as the content build runs it: bakes DejaVu Sans and checks the BMFont
// description and the atlas against each other, then the error paths and exit codes.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/run_command.h"
#include "kit/temp_root.h"

namespace fs = std::filesystem;

namespace {

// Runs the morvane-fontbake tool as a shell command and reads back its BMFont XML description and
// PNG atlas into a Baked value, so the tests can check the two files against each other. A fixture
// bakes DejaVu Sans once per suite and shares the parsed result with three read-only tests. The
// other tests each bake into their own TempRoot to probe options, exit code 2 for bad input and
// exit code 1 for unwritable output, reading messages from the merged stderr. The last test reads
// the fonts already produced by the content build, so the resources target must be built before it
// runs.
const std::string kTool = std::string(TESSALUNE_TOOLS_DIR) + "/morvane-fontbake";
// Absolute system paths; every bake that names these fonts needs the files installed there.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Used both as keys into Baked::glyphs and as the expected code points of baked characters.
constexpr uint32_t kA = 'A';
constexpr uint32_t kZhe = 0x416;  // Ж

// The arguments are joined unquoted, so callers must wrap each path in shellQuote themselves.
kit::CommandResult bake(const std::string& args) {
    // stderr joins stdout so tests can read the error messages.
    return kit::runCommand(kit::shellQuote(kTool) + " " + args + " 2>&1");
}

// Mirrors one <char> element; load fills it by aggregate initialisation, so the field order must
// match the attribute order used there.
struct Glyph {
    int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
};

// Pixels are stored row by row with four bytes each, always RGBA because load asks stb_image for
// four channels.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // No bounds check, so callers must keep 0 <= x < width and 0 <= y < height. For example, at
    // width 256, pixel (3,2) starts at byte (2*256+3)*4 = 2060.
    const uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

// A baked font read back the way the engine reads it.
struct Baked {
    pugi::xml_document doc;
    pugi::xml_node font;
    std::map<uint32_t, Glyph> glyphs;
    std::map<std::pair<uint32_t, uint32_t>, int> kerning;
    Image atlas;
    int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0;

    // Takes the output base path without extension and reads base.xml and then base.png. On
    // failure it sets error and returns false, possibly leaving the object partly filled.
    bool load(const std::string& base, std::string& error) {
        if (!doc.load_file((base + ".xml").c_str())) {
            error = "cannot parse " + base + ".xml";
            return false;
        }
        // Missing elements yield empty pugixml nodes whose attributes read as 0, so a description
        // lacking common or chars still loads, only with zero values.
        font = doc.child("font");
        const auto common = font.child("common");
        lineHeight = common.attribute("lineHeight").as_int();
        // The parameter named base shadows the member, hence the explicit this->.
        this->base = common.attribute("base").as_int();
        scaleW = common.attribute("scaleW").as_int();
        scaleH = common.attribute("scaleH").as_int();
        for (auto c : font.child("chars").children("char")) {
            // A repeated id overwrites the earlier entry, so glyphs.size() counts distinct codes;
            // the chars count check in the first test relies on that.
            glyphs[c.attribute("id").as_uint()] = {
                c.attribute("x").as_int(),       c.attribute("y").as_int(),
                c.attribute("width").as_int(),   c.attribute("height").as_int(),
                c.attribute("xoffset").as_int(), c.attribute("yoffset").as_int(),
                c.attribute("xadvance").as_int()};
        }
        for (auto k : font.child("kernings").children("kerning")) {
            // The key is the ordered (first, second) pair, so (A,V) and (V,A) are separate
            // entries.
            kerning[{k.attribute("first").as_uint(), k.attribute("second").as_uint()}] =
                k.attribute("amount").as_int();
        }
        // channels receives the file's own channel count and is not used, since the last argument
        // forces RGBA output.
        int channels = 0;
        // The deleter is stbi_image_free, so the decoded buffer is released on every return path
        // once it has been copied.
        std::unique_ptr<uint8_t, void (*)(void*)> pixels(
            stbi_load((base + ".png").c_str(), &atlas.width, &atlas.height, &channels, 4),
            stbi_image_free);
        if (!pixels) {
            error = "cannot decode " + base + ".png";
            return false;
        }
        // The byte count is computed in size_t so that width*height*4 cannot overflow int.
        atlas.rgba.assign(pixels.get(),
                          pixels.get() + static_cast<size_t>(atlas.width) * atlas.height * 4);
        return true;
    }

    // Returns the highest alpha inside the glyph's rectangle, or 0 for a zero-sized glyph; the
    // rectangle must lie inside the atlas.
    int maxAlpha(const Glyph& g) const {
        int best = 0;
        for (int y = g.y; y < g.y + g.height; ++y)
            for (int x = g.x; x < g.x + g.width; ++x) best = std::max(best, int{atlas.at(x, y)[3]});
        return best;
    }
};

// v & (v-1) clears the lowest set bit, leaving 0 only for single-bit values: 256 & 255 = 0, while
// 384 & 383 = 256. Zero and negatives are rejected first.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// One plain bake shared by the tests that only read it.
class FontbakeDejaVu : public ::testing::Test {
protected:
    // Runs once for the whole suite. It records failures in bakeExit_ and loaded_ rather than
    // asserting, so each test can report them through SetUp.
    static void SetUpTestSuite() {
        root_ = new kit::TempRoot();
        const auto result = bake("--size 20 --charset latin1,cyrillic " + kit::shellQuote(kDejaVu) +
                                 " " + kit::shellQuote(*root_ / "body"));
        bakeExit_ = result.exitCode;
        bakeOutput_ = new std::string(result.output);
        baked_ = new Baked();
        std::string error;
        // Short-circuits so load is never tried after a failed bake.
        loaded_ = bakeExit_ == 0 && baked_->load(*root_ / "body", error);
    }
    // Frees the baked data before the TempRoot that holds its files.
    static void TearDownTestSuite() {
        delete baked_;
        delete bakeOutput_;
        delete root_;
    }
    // An ASSERT in SetUp stops the test body, so the tests can dereference baked_ without checking
    // it again.
    void SetUp() override { ASSERT_TRUE(loaded_) << "exit " << bakeExit_ << ": " << *bakeOutput_; }

    // Raw static pointers, created in SetUpTestSuite and deleted in TearDownTestSuite, so the bake
    // outlives each individual test.
    static inline kit::TempRoot* root_ = nullptr;
    static inline Baked* baked_ = nullptr;
    static inline std::string* bakeOutput_ = nullptr;
    static inline int bakeExit_ = -1;
    static inline bool loaded_ = false;
};

TEST_F(FontbakeDejaVu, DescriptionHasTheLayoutTheEngineReads) {
    const Baked& b = *baked_;
    EXPECT_STREQ(b.font.child("info").attribute("face").as_string(), "DejaVu Sans");
    EXPECT_EQ(b.font.child("info").attribute("size").as_int(), 20);
    // DejaVu Sans at 20 px: ascent ~19, line ~23.
    EXPECT_GE(b.lineHeight, 20);
    EXPECT_LE(b.lineHeight, 28);
    EXPECT_GT(b.base, 14);
    EXPECT_LT(b.base, b.lineHeight);
    EXPECT_TRUE(isPowerOfTwo(b.scaleW) && isPowerOfTwo(b.scaleH)) << b.scaleW << "x" << b.scaleH;
    EXPECT_EQ(b.scaleW, b.atlas.width);
    EXPECT_EQ(b.scaleH, b.atlas.height);
    EXPECT_STREQ(b.font.child("pages").child("page").attribute("file").as_string(), "body.png");
    // The declared count must equal the number of distinct ids parsed.
    EXPECT_EQ(b.font.child("chars").attribute("count").as_uint(), b.glyphs.size());

    // Latin-1 printable (95 + 96) and Cyrillic U+0400..U+045F, U+0490..U+0491.
    EXPECT_EQ(b.glyphs.size(), 95u + 96u + 96u + 2u);
    // These codes probe the range ends and the middle: space as the first printable character,
    // 0xFF as the last Latin-1 one, 0x451 inside Cyrillic, plus '?'.
    for (uint32_t code :
         {kA, kZhe, uint32_t{' '}, uint32_t{'?'}, uint32_t{0xFF}, uint32_t{0x451}}) {
        EXPECT_EQ(b.glyphs.count(code), 1u) << "missing U+" << std::hex << code;
    }
    const Glyph& a = b.glyphs.at(kA);
    const Glyph& zhe = b.glyphs.at(kZhe);
    const Glyph& i = b.glyphs.at('i');
    const Glyph& space = b.glyphs.at(' ');
    EXPECT_GE(a.xadvance, 11);
    EXPECT_LE(a.xadvance, 16);
    EXPECT_GT(zhe.xadvance, a.xadvance);  // Ж is the widest Cyrillic capital
    EXPECT_LT(i.xadvance, a.xadvance);
    EXPECT_GT(space.xadvance, 3);
    // A space has no image, only an advance.
    EXPECT_EQ(space.width, 0);
    // A capital stands on the baseline: its image ends there (plus padding), starting a cap
    // height above it.
    EXPECT_NEAR(a.yoffset + a.height, b.base + 1, 1);
    // Subtracting the two padding rows leaves the inked height, which must lie between 13 and 17.
    EXPECT_NEAR(a.height - 2, 15, 2);
    EXPECT_EQ(a.height, zhe.height);
}

TEST_F(FontbakeDejaVu, RecordsTheFontsKerningPairs) {
    const Baked& b = *baked_;
    // The declared kernings count must match the pairs read.
    ASSERT_EQ(b.font.child("kernings").attribute("count").as_uint(), b.kerning.size());
    ASSERT_FALSE(b.kerning.empty());
    for (const auto& [pair, amount] : b.kerning) {
        // A pair with amount zero must not be written at all.
        EXPECT_NE(amount, 0);
        EXPECT_TRUE(b.glyphs.count(pair.first) && b.glyphs.count(pair.second))
            << pair.first << "," << pair.second;
    }
    // DejaVu pulls these pairs together.
    for (const char* pair : {"AV", "To", "VA"}) {
        const auto it = b.kerning.find({uint32_t(pair[0]), uint32_t(pair[1])});
        ASSERT_NE(it, b.kerning.end()) << pair;
        EXPECT_LT(it->second, 0) << pair;
        EXPECT_GT(it->second, -6) << pair;
    }
    // A pair the font does not kern must be absent rather than present with zero.
    EXPECT_EQ(b.kerning.count({uint32_t('o'), uint32_t('o')}), 0u);
}

TEST_F(FontbakeDejaVu, AtlasHoldsEachGlyphInsideItsRectangle) {
    const Baked& b = *baked_;
    std::vector<std::pair<uint32_t, Glyph>> drawn;
    for (const auto& [code, g] : b.glyphs) {
        // Glyphs without an image, such as space, have no rectangle to test.
        if (g.width == 0) continue;
        ASSERT_GE(g.x, 0);
        ASSERT_GE(g.y, 0);
        ASSERT_LE(g.x + g.width, b.atlas.width) << code;
        ASSERT_LE(g.y + g.height, b.atlas.height) << code;
        EXPECT_GT(b.maxAlpha(g), 200) << "glyph U+" << std::hex << code << " has no solid pixels";
        drawn.emplace_back(code, g);
    }
    // Most of the 289 requested codes must carry an image.
    EXPECT_GT(drawn.size(), 280u);

    // Rectangles never overlap, so no glyph bleeds into another.
    for (size_t i = 0; i < drawn.size(); ++i) {
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            const Glyph& p = drawn[i].second;
            const Glyph& q = drawn[j].second;
            const bool apart = p.x + p.width <= q.x || q.x + q.width <= p.x ||
                               p.y + p.height <= q.y || q.y + q.height <= p.y;
            ASSERT_TRUE(apart) << drawn[i].first << " overlaps " << drawn[j].first;
        }
    }

    // The one-pixel padding ring is transparent; the glyph itself is white with alpha.
    for (uint32_t code : {kA, kZhe}) {
        const Glyph& g = b.glyphs.at(code);
        for (int x = g.x; x < g.x + g.width; ++x) {
            // Checks the top and bottom rows of the rectangle.
            EXPECT_EQ(b.atlas.at(x, g.y)[3], 0);
            EXPECT_EQ(b.atlas.at(x, g.y + g.height - 1)[3], 0);
        }
        for (int y = g.y; y < g.y + g.height; ++y) {
            // Checks the left and right columns; the inner loop then covers every pixel, including
            // transparent ones.
            EXPECT_EQ(b.atlas.at(g.x, y)[3], 0);
            EXPECT_EQ(b.atlas.at(g.x + g.width - 1, y)[3], 0);
            for (int x = g.x; x < g.x + g.width; ++x) {
                const uint8_t* px = b.atlas.at(x, y);
                // A bitwise AND of the three colour channels equals 255 only when all three are
                // 255, so even fully transparent pixels must be white.
                ASSERT_EQ(px[0] & px[1] & px[2], 255) << "glyph pixels must be white";
            }
        }
    }
    // Antialiased: partly covered edge pixels exist, not just 0 and 255.
    int partial = 0;
    const Glyph& zhe = b.glyphs.at(kZhe);
    for (int y = zhe.y; y < zhe.y + zhe.height; ++y)
        for (int x = zhe.x; x < zhe.x + zhe.width; ++x)
            partial += b.atlas.at(x, y)[3] > 0 && b.atlas.at(x, y)[3] < 255;
    EXPECT_GT(partial, 5);
}

// Mixes U+ ranges, a bare hex code and an unavailable code. The missing code is named in the
// output while the bake still exits 0.
TEST(Fontbake, CharsetOptionPicksCodesAndReportsMissingOnes) {
    kit::TempRoot root;
    // U+10FFFD is a private-use code no text font carries.
    const auto result = bake("--charset U+0041-U+0043,0x416,U+10FFFD " + kit::shellQuote(kDejaVu) +
                             " " + kit::shellQuote(root / "few"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("U+10FFFD"), std::string::npos) << result.output;
    Baked b;
    std::string error;
    ASSERT_TRUE(b.load(root / "few", error)) << error;
    std::vector<uint32_t> codes;
    for (const auto& [code, g] : b.glyphs) codes.push_back(code);
    // std::map iterates in ascending code order, so the vector comparison also checks that no
    // other code was added.
    EXPECT_EQ(codes, (std::vector<uint32_t>{'A', 'B', 'C', kZhe}));
    EXPECT_EQ(b.atlas.width, b.scaleW);
    EXPECT_LE(b.atlas.width, 64);  // four glyphs need only a small page
}

TEST(Fontbake, GivenAtlasSizeIsUsedOrRefused) {
    kit::TempRoot root;
    const std::string font = kit::shellQuote(kDejaVu);
    // An explicit size is used as given, even when it is larger than the glyphs need.
    auto result = bake("--atlas 1024x512 " + font + " " + kit::shellQuote(root / "big"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    Baked b;
    std::string error;
    ASSERT_TRUE(b.load(root / "big", error)) << error;
    EXPECT_EQ(b.atlas.width, 1024);
    EXPECT_EQ(b.atlas.height, 512);
    EXPECT_EQ(b.scaleW, 1024);
    EXPECT_EQ(b.scaleH, 512);

    result = bake("--atlas 64x64 " + font + " " + kit::shellQuote(root / "tiny"));
    // A page too small for the glyphs is bad input: exit 2, and no partial description or atlas is
    // left behind.
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("do not fit"), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(root / "tiny.xml"));
    EXPECT_FALSE(fs::exists(root / "tiny.png"));
}

TEST(Fontbake, OutlineAndShadowAreDarkLayersUnderAWhiteFill) {
    kit::TempRoot root;
    const std::string font = kit::shellQuote(kDejaVuBold);
    // Both bakes use the same face, size and characters, so any difference comes only from the
    // effect options.
    ASSERT_EQ(
        bake("--size 32 --charset 65,86 " + font + " " + kit::shellQuote(root / "plain")).exitCode,
        0);
    const auto result = bake("--size 32 --charset 65,86 --outline 2:FF000000 --shadow 2,3 " + font +
                             " " + kit::shellQuote(root / "fx"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    Baked plain, fx;
    std::string error;
    ASSERT_TRUE(plain.load(root / "plain", error)) << error;
    ASSERT_TRUE(fx.load(root / "fx", error)) << error;

    const Glyph& p = plain.glyphs.at(kA);
    const Glyph& f = fx.glyphs.at(kA);
    // Outline 2 on each side plus a shadow 2 right and 3 down.
    EXPECT_EQ(f.width, p.width + 4 + 2);
    EXPECT_EQ(f.height, p.height + 4 + 3);
    // The advance and line height grow only by the outline on both sides, not by the shadow
    // offset.
    EXPECT_EQ(f.xadvance, p.xadvance + 4);
    EXPECT_EQ(fx.lineHeight, plain.lineHeight + 4);
    // The effects must leave the kerning pairs unchanged.
    EXPECT_EQ(fx.kerning, plain.kerning);

    int white = 0, dark = 0;
    for (int y = f.y; y < f.y + f.height; ++y) {
        for (int x = f.x; x < f.x + f.width; ++x) {
            const uint8_t* px = fx.atlas.at(x, y);
            // White counts opaque pixels with full red. Dark counts fairly opaque pixels with red
            // under 40, which can only come from the outline or shadow layers.
            if (px[3] == 255 && px[0] == 255) ++white;
            if (px[3] > 100 && px[0] < 40) ++dark;
        }
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(dark, 20);
}

// --kerning keeps the small pairs (a limit in pixels) or none; the glyphs stay the same.
TEST(Fontbake, KerningLimitDropsTheLargerPairs) {
    kit::TempRoot root;
    const std::string font = kit::shellQuote(kDejaVu);
    std::map<std::string, Baked> baked;
    // Each mode bakes to its own base path, named after the mode, under one root.
    for (const char* mode : {"all", "1", "none"}) {
        const auto result = bake(std::string("--size 40 --charset ascii --kerning ") + mode + " " +
                                 font + " " + kit::shellQuote(root / mode));
        ASSERT_EQ(result.exitCode, 0) << mode << ": " << result.output;
        std::string error;
        ASSERT_TRUE(baked[mode].load(root / mode, error)) << error;
    }
    const Baked& all = baked["all"];
    const Baked& small = baked["1"];
    ASSERT_FALSE(all.kerning.empty());
    EXPECT_TRUE(baked["none"].kerning.empty());
    // With none, the kernings element is omitted entirely, so the node test is false.
    EXPECT_FALSE(baked["none"].font.child("kernings")) << "no empty kernings element";
    std::size_t kept = 0;
    for (const auto& [pair, amount] : all.kerning) {
        const auto it = small.kerning.find(pair);
        // The limit keeps pairs by magnitude, positive or negative: -1 and +1 stay and -2 is
        // dropped. Kept pairs keep their amount unchanged.
        if (std::abs(amount) <= 1) {
            ASSERT_NE(it, small.kerning.end()) << pair.first << "," << pair.second;
            EXPECT_EQ(it->second, amount);
            ++kept;
        } else {
            EXPECT_EQ(it, small.kerning.end()) << pair.first << "," << pair.second << " " << amount;
        }
    }
    EXPECT_EQ(small.kerning.size(), kept);
    // Proves that the limit removed something, so the test cannot pass by keeping every pair.
    EXPECT_LT(kept, all.kerning.size()) << "at 40 px some pairs exceed one pixel";
    EXPECT_EQ(small.glyphs.size(), all.glyphs.size());
}

TEST(Fontbake, BadInputExitsWithTwoAndSaysWhy) {
    kit::TempRoot root;
    // Writes a text file with a font extension, so the tool must inspect the content rather than
    // the file name.
    const std::string notAFont = root.write("notes.ttf", "this is not a font");
    const std::string font = kit::shellQuote(kDejaVu);
    const std::string out = kit::shellQuote(root / "out");
    struct Case {
        std::string args;
        std::string message;
    };
    // Each case breaks one thing, and the expected message only has to appear somewhere in the
    // output.
    const std::vector<Case> cases = {
        {kit::shellQuote(root / "missing.ttf") + " " + out, "does not exist"},
        {kit::shellQuote(notAFont) + " " + out, "not a font"},
        {font, "expected a font file and an output name"},
        {"--size 0 " + font + " " + out, "--size"},
        {"--size 20px " + font + " " + out, "--size"},
        {"--size " + font + " " + out, "--size"},
        {"--padding -1 " + font + " " + out, "--padding"},
        {"--charset klingon " + font + " " + out, "klingon"},
        {"--charset 0x50-0x40 " + font + " " + out, "0x50-0x40"},
        {"--charset U+10FFF0-U+10FFF1 " + font + " " + out, "none of the requested characters"},
        {"--atlas 100x100 " + font + " " + out, "--atlas"},
        {"--outline 2:red " + font + " " + out, "--outline"},
        {"--shadow 0,0 " + font + " " + out, "--shadow"},
        {"--kerning some " + font + " " + out, "--kerning"},
        {"--kerning -2 " + font + " " + out, "--kerning"},
        {"--bogus " + font + " " + out, "unknown option"},
    };
    for (const Case& c : cases) {
        const auto result = bake(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.args << "\n" << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.args << "\n"
                                                                    << result.output;
    }
    // Every case writes to the same out base, so none of them may have created a description or an
    // atlas.
    EXPECT_FALSE(fs::exists(root / "out.xml"));
    EXPECT_FALSE(fs::exists(root / "out.png"));
}

TEST(Fontbake, UnwritableOutputExitsWithOne) {
    kit::TempRoot root;
    // The parent folders do not exist, and the tool must not create them.
    const auto result = bake("--charset 65 " + kit::shellQuote(kDejaVu) + " " +
                             kit::shellQuote(root / "no/such/folder/out"));
    // Exit 1 separates a write failure from bad input, which gives 2.
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("cannot write"), std::string::npos) << result.output;
}

// The fonts the content build bakes into Resources/: every font list entry names a
// description and an atlas that exist and agree, and covers Latin and Cyrillic.
TEST(Fontbake, ContentBuildFontsAreListedAndComplete) {
    const fs::path fontDir = fs::path(TESSALUNE_BINARY_DIR) / "Resources/data/share/font";
    pugi::xml_document list;
    // The list comes from the build tree, not the repository, so the resources target must be
    // built first.
    ASSERT_TRUE(list.load_file((fontDir / "fonts.xml").c_str())) << "build the `resources` target";
    std::map<std::string, int> lineHeights;
    // Iterates every child element, whatever its tag name.
    for (auto entry : list.child("fonts").children()) {
        const std::string name = entry.attribute("name").as_string();
        const std::string xml = entry.attribute("xml").as_string();
        const std::string texture = entry.attribute("texture").as_string();
        // Repository names: the mounted folder, one blank, the file.
        ASSERT_EQ(xml, "data/share/font " + name + ".xml");
        ASSERT_EQ(texture, "data/share/font " + name + ".png");
        Baked b;
        std::string error;
        // The entry name serves as the base path inside fontDir, so name.xml and name.png must lie
        // beside fonts.xml.
        ASSERT_TRUE(b.load((fontDir / name).string(), error)) << error;
        EXPECT_EQ(b.scaleW, b.atlas.width) << name;
        EXPECT_EQ(b.scaleH, b.atlas.height) << name;
        // A Latin capital, a Cyrillic capital, a digit, U+0401 and the dash U+2014, which lies
        // outside both scripts' main blocks.
        for (uint32_t code : {kA, kZhe, uint32_t{'0'}, uint32_t{0x401}, uint32_t{0x2014}}) {
            EXPECT_EQ(b.glyphs.count(code), 1u) << name << " lacks U+" << std::hex << code;
        }
        // The engine moves only the kerned glyph, so the content fonts are baked without pairs.
        EXPECT_TRUE(b.kerning.empty()) << name;
        // Titles and headings in the display face, the rest in the text face.
        const std::string face = b.font.child("info").attribute("face").as_string();
        EXPECT_EQ(face, name == "title" || name == "heading" ? "Comfortaa" : "DejaVu Sans") << name;
        lineHeights[name] = b.lineHeight;
    }
    // Keyed by name, so a duplicate entry would collapse; exactly eight distinct names are
    // expected, the ones compared below.
    ASSERT_EQ(lineHeights.size(), 8u);
    // Titles, headings, body text, small text and clue numbers, from large to small.
    EXPECT_GT(lineHeights["title"], lineHeights["heading"]);
    EXPECT_GT(lineHeights["heading"], lineHeights["body"]);
    EXPECT_GT(lineHeights["body"], lineHeights["clue"]);
    EXPECT_GT(lineHeights["clue"], lineHeights["small"]);
    EXPECT_GT(lineHeights["small"], lineHeights["clue_small"]);
    // The narrow clue faces stand in for their wide ones on two-digit columns, a size smaller.
    EXPECT_GT(lineHeights["clue"], lineHeights["clue_narrow"]);
    EXPECT_GT(lineHeights["clue_small"], lineHeights["clue_small_narrow"]);
}

}  // namespace
