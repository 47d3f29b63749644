// morvane-preview run as content authors run it, on temporary data roots.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/platform/texture.h"
#include "kit/run_command.h"
#include "kit/temp_root.h"

namespace {

const std::string kTool = std::string(TESSALUNE_TOOLS_DIR) + "/morvane-preview";

// Opaque black, the background when no --clear is given. Sprite and text bounds are measured
// against it.
constexpr std::uint32_t kBlack = 0xFF000000u;

// A w x h PNG whose columns are painted by `colourAt`(x) (ARGB).
template <typename ColourAt>
void writeImage(const kit::TempRoot& root, const std::string& relative, int w, int h, ColourAt colourAt) {
    // Pixels are stored as RGBA bytes while colours are given as ARGB, so 0xFFFF0000 becomes the
    // bytes FF 00 00 FF.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = colourAt(x);
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                     static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 24)});
        }
    }
    // Creates the folder holding the file, so nested names such as gfx/box.png can be written.
    root.makeFolder(std::filesystem::path(relative).parent_path().string());
    ASSERT_TRUE(KEZ::writePng((root / relative).c_str(), w, h, rgba.data()));
}

struct Picture {
    KS_IMAGE image;
    std::uint32_t argb(int x, int y) const {
        // Repacks a decoded RGBA pixel as ARGB with alpha forced to FF, so comparisons with opaque
        // constants ignore the stored alpha.
        const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
        return 0xFF000000u | image.rgba[at] << 16 | image.rgba[at + 1] << 8 | image.rgba[at + 2];
    }
    // Bounding box of the pixels that are not `background`.
    bool bounds(std::uint32_t background, int& left, int& top, int& right, int& bottom) const {
        bool any = false;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (argb(x, y) == background) continue;
                // The first pixel that differs from the background seeds all four edges. If none
                // differs, the outputs keep the caller's values and the result is false.
                if (!any) left = right = x, top = bottom = y;
                any = true;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        return any;
    }
};

Picture readPicture(const std::string& path) {
    Picture p;
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void.
    // A decode failure is recorded and the picture is still returned.
    EXPECT_TRUE(KEZ::decodeImageFile(path.c_str(), p.image)) << path;
    return p;
}

kit::CommandResult preview(const std::string& arguments) {
    return kit::runCommand("SDL_VIDEODRIVER=offscreen " + kit::shellQuote(kTool) + " " + arguments + " 2>&1");
}

class Preview : public ::testing::Test {
protected:
    // Shell-quotes a path under the temporary root so it can be passed as one command argument.
    std::string q(const std::string& relative) const { return kit::shellQuote(root / relative); }
    kit::TempRoot root;
};

TEST_F(Preview, SpriteDrawsAtItsPositionFromAMountedFolder) {
    writeImage(root, "gfx/box.png", 64, 64, [](int) { return 0xFFFF0000u; });
    root.write("gfx/box.xml",
               "<SPRITE><FILE>gfx box.png</FILE><HOT_SPOT>HS_UL</HOT_SPOT><POS>100 100</POS></SPRITE>");
    // The file is named as a mounted folder and a name separated by a space, quoted so the shell
    // passes it as one word.
    const auto run = preview("sprite --root " + kit::shellQuote(root.path()) +
                             " --mount gfx --file 'gfx box.xml' --out " + q("out.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const Picture shot = readPicture(root / "out.png");
    // The tool renders a 1024 x 768 frame whatever the sprite's size.
    ASSERT_EQ(shot.image.width, 1024);
    ASSERT_EQ(shot.image.height, 768);
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(shot.bounds(kBlack, left, top, right, bottom));
    // HS_UL puts the image's upper-left corner at POS, so a 64-pixel box covers 100 to 100 + 64 -
    // 1 = 163 on both axes.
    EXPECT_EQ(left, 100);
    EXPECT_EQ(top, 100);
    EXPECT_EQ(right, 163);
    EXPECT_EQ(bottom, 163);
    EXPECT_EQ(shot.argb(130, 140), 0xFFFF0000u);
}

TEST_F(Preview, AnimationShowsItsFirstFrameOnTheGivenBackground) {
    // Four 32 x 32 frames: green, blue, white, red.
    const std::uint32_t frames[] = {0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFFFF0000u};
    // Column x takes frame x / 32: columns 0-31 green, 32-63 blue, 64-95 white, 96-127 red.
    writeImage(root, "strip.png", 128, 32, [&](int x) { return frames[x / 32]; });
    root.write("walk.xml",
               "<SPRITE><FILE>strip.png</FILE><HOT_SPOT>HS_MID</HOT_SPOT><POS>512 384</POS>"
               "<ANIMATION grid='4 1' frames='4' fps='8'/></SPRITE>");
    const auto run = preview("sprite --root " + kit::shellQuote(root.path()) +
                             " --file walk.xml --clear FF404040 --out " + q("anim.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const Picture shot = readPicture(root / "anim.png");
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(shot.bounds(0xFF404040u, left, top, right, bottom));
    // HS_MID centres the 32 x 32 frame on (512, 384): 512 - 16 = 496 to 527 and 384 - 16 = 368 to
    // 399. Green inside the box shows the first frame is drawn.
    EXPECT_EQ(left, 496);
    EXPECT_EQ(right, 527);
    EXPECT_EQ(top, 368);
    EXPECT_EQ(bottom, 399);
    EXPECT_EQ(shot.argb(505, 380), 0xFF00FF00u);
    EXPECT_EQ(shot.argb(0, 0), 0xFF404040u);
}

TEST_F(Preview, TextPrintsGlyphsWithColourAndAlignment) {
    // One glyph: an opaque white 10 x 12 block advancing 14 pixels.
    writeImage(root, "font/atlas.png", 32, 32, [](int) { return 0xFFFFFFFFu; });
    root.write("font/mini.xml",
               "<font><info face='Mini'/><common lineHeight='16' base='12' scaleW='32' scaleH='32'/>"
               "<chars><char id='65' x='0' y='0' width='10' height='12' xoffset='0' yoffset='2' "
               "xadvance='14'/></chars></font>");
    const auto run = preview("text --root " + kit::shellQuote(root.path()) +
                             " --mount font --font 'font mini.xml' --texture 'font atlas.png' --text AAA"
                             " --at 200,300 --align 0 --color FF00FF00 --out " + q("text.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const Picture shot = readPicture(root / "text.png");
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(shot.bounds(kBlack, left, top, right, bottom));
    // Align 0 starts the text at x = 200. A yoffset of 2 puts glyph tops at 302 and bottoms at 302
    // + 12 - 1 = 313. The third glyph starts at 200 + 2 * 14 = 228 and ends 9 pixels later, at
    // 237.
    EXPECT_EQ(left, 200);
    EXPECT_EQ(top, 302);
    EXPECT_EQ(right, 200 + 28 + 9);
    EXPECT_EQ(bottom, 313);
    EXPECT_EQ(shot.argb(205, 305), 0xFF00FF00u);
    // Glyph one covers 200-209 and glyph two starts at 214, so x = 212 lies between them.
    EXPECT_EQ(shot.argb(212, 305), kBlack);  // the gap between two glyphs
}

TEST_F(Preview, MissingResourcesAndBadCommandLines) {
    writeImage(root, "a.png", 4, 4, [](int) { return 0xFFFFFFFFu; });
    root.write("nofile.xml", "<SPRITE><FILE>gone.png</FILE></SPRITE>");
    const std::string base = "--root " + kit::shellQuote(root.path()) + " ";
    struct Case {
        std::string arguments;
        int exitCode;
        const char* mentions;
    };
    // Exit 1 is for a file, folder or root that cannot be found. Exit 2 is for a malformed command
    // line: missing --file, an --at with one number, an --align of 9, a --clear that is not hex
    // digits, or an unknown or absent subcommand.
    const Case cases[] = {
        {"sprite " + base + "--file absent.xml --out " + q("x.png"), 1, "absent.xml"},
        {"sprite " + base + "--file nofile.xml --out " + q("x.png"), 1, "gone.png"},
        {"sprite " + base + "--mount nowhere --file nofile.xml --out " + q("x.png"), 1, "nowhere"},
        {"text " + base + "--font none.xml --texture a.png --text A --at 0,0 --out " + q("x.png"), 1, "none.xml"},
        {"text " + base + "--font a.png --texture b.png --text A --at 0,0 --out " + q("x.png"), 1, "b.png"},
        {"sprite --root " + kit::shellQuote(root / "missing") + " --file a.xml --out " + q("x.png"), 1, "missing"},
        {"sprite " + base + "--out " + q("x.png"), 2, "--file"},
        {"text " + base + "--font f --texture a.png --text A --at 10 --out " + q("x.png"), 2, "--at"},
        {"text " + base + "--font f --texture a.png --text A --at 1,2 --align 9 --out " + q("x.png"), 2, "--align"},
        {"sprite " + base + "--file a --out " + q("x.png") + " --clear red", 2, "--clear"},
        {"movie " + base, 2, "unknown subcommand"},
        {"", 2, "missing subcommand"},
    };
    for (const Case& c : cases) {
        const auto run = preview(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.arguments << "\n" << run.output;
    }
    // No failing run may leave x.png behind.
    EXPECT_FALSE(std::filesystem::exists(root / "x.png"));
}

// The fonts the content build bakes with morvane-fontbake, read by the engine's font loader.
TEST(PreviewBakedFonts, BodyFontFromTheContentBuildPrintsText) {
    const std::string resources = std::string(TESSALUNE_BINARY_DIR) + "/Resources";
    // The test depends on the content build's output; without it the test is skipped rather than
    // failed.
    if (!std::filesystem::exists(resources + "/data/share/font/body.xml")) {
        GTEST_SKIP() << "Resources not built";
    }
    kit::TempRoot out;
    const auto run = preview("text --root " + kit::shellQuote(resources) +
                             " --mount data/share/font --font 'data/share/font body.xml'"
                             " --texture 'data/share/font body.png' --text 'Tessalune \xD0\x96'"
                             " --at 512,384 --out " + kit::shellQuote(out / "body.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The tool's output must name the face recorded in the baked font.
    EXPECT_NE(run.output.find("DejaVu Sans"), std::string::npos) << run.output;
    const Picture shot = readPicture(out / "body.png");
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(shot.bounds(kBlack, left, top, right, bottom));
    // Centred on (512, 384).
    EXPECT_NEAR((left + right) / 2, 512, 4);
    EXPECT_NEAR((top + bottom) / 2, 384, 6);
    EXPECT_GT(right - left, 60);
}

}  // namespace
