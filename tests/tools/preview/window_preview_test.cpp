// morvane-preview window: a window description rendered through a window manager.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/texture.h"
#include "kit/gui_assets.h"
#include "kit/run_command.h"
#include "kit/temp_root.h"

namespace {

const std::string kTool = std::string(TESSALUNE_TOOLS_DIR) + "/morvane-preview";

constexpr std::uint32_t kEmpty = 0xFF404040u;
constexpr std::uint32_t kFilled = 0xFF00A000u;
constexpr std::uint32_t kRunner = 0xFFE0E0E0u;
constexpr std::uint32_t kNormal = 0xFFC00000u;
constexpr std::uint32_t kHover = 0xFF00C000u;
constexpr std::uint32_t kPressed = 0xFF0000C0u;

class WindowPreview : public ::testing::Test {
protected:
    kit::TempRoot root;

    void SetUp() override {
        // The lists give the frame colours: the track has empty then filled, the runner has one,
        // and the button has normal, hover, pressed and two more normal frames.
        kit::writeStrip(root, "ui/track.png", {kEmpty, kFilled}, 100, 10);
        kit::writeStrip(root, "ui/runner.png", {kRunner}, 20, 20);
        kit::writeStrip(root, "ui/button.png", {kNormal, kHover, kPressed, kNormal, kNormal}, 40, 20);
        // A window resting at pixel (100, 100) that drops in from the top in half a second,
        // with a volume slider at (200, 50) inside it.
        root.write("ui/options.xml", R"(<window _type="GG_WINDOW_OPTIONS" _name="options"
                _typePos="POS_IN_PIX" _position="100 100" _typeOpen="SH_MOVE_DOWN">
            <GUI><SIMPLESLIDER ID="7" PROGRESS="ui track.png" RUNNER="ui runner.png">
                <POSITION>200 50</POSITION></SIMPLESLIDER>
                 <BUTTON5 ID="8" TEXTURE="ui button.png"><POSITION>400 50</POSITION></BUTTON5></GUI></window>)");
    }

    kit::CommandResult run(const std::string& options) {
        // Every run mounts ui, so descriptions and textures are named as "ui name".
        return kit::runCommand("SDL_VIDEODRIVER=offscreen " + kit::shellQuote(kTool) + " window --root " +
                               kit::shellQuote(root.path()) + " --mount ui " + options + " 2>&1");
    }

    std::uint32_t pixel(const KS_IMAGE& image, int x, int y) const {
        // The same RGBA-to-ARGB repacking the other preview tests use, with alpha forced to FF.
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4;
        return 0xFF000000u | image.rgba[at] << 16 | image.rgba[at + 1] << 8 | image.rgba[at + 2];
    }
};

TEST_F(WindowPreview, WaitsForTheShowEffectAndDrawsTheWindowAtRest) {
    const auto result = run("--file 'ui options.xml' --out " + kit::shellQuote(root / "rest.png"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The output names the window by its _name.
    EXPECT_NE(result.output.find("\"options\""), std::string::npos) << result.output;
    KS_IMAGE image;
    ASSERT_TRUE(KEZ::decodeImageFile((root / "rest.png").c_str(), image));
    ASSERT_EQ(image.width, 1024);
    // The slider rests at (300, 150) with its runner at the left end (value 0).
    EXPECT_EQ(pixel(image, 262, 150), kRunner);
    EXPECT_EQ(pixel(image, 320, 150), kEmpty);
    EXPECT_EQ(pixel(image, 520, 160), kNormal);  // the button at (500, 150)
}

TEST_F(WindowPreview, PointerOverAButtonShowsItsHoverFrame) {
    // (520, 160) lies inside the 40 x 20 button at (100 + 400, 100 + 50) = (500, 150).
    const auto result = run("--file 'ui options.xml' --pointer 520,160 --out " + kit::shellQuote(root / "hover.png"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    KS_IMAGE image;
    ASSERT_TRUE(KEZ::decodeImageFile((root / "hover.png").c_str(), image));
    EXPECT_EQ(pixel(image, 520, 160), kHover);
}

TEST_F(WindowPreview, SecondsStopTheShowEffectPartWay) {
    // 0.25 seconds is half of the half-second drop, so the slider has not reached its resting
    // place and the output reports the window mid-effect.
    const auto result = run("--file 'ui options.xml' --seconds 0.25 --out " + kit::shellQuote(root / "moving.png"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("still in its show effect"), std::string::npos) << result.output;
    KS_IMAGE image;
    ASSERT_TRUE(KEZ::decodeImageFile((root / "moving.png").c_str(), image));
    EXPECT_NE(pixel(image, 320, 150), kEmpty);  // not there yet
}

TEST_F(WindowPreview, MissingDescriptionAndBadOptions) {
    auto result = run("--file 'ui nowhere.xml' --out " + kit::shellQuote(root / "x.png"));
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("nowhere.xml"), std::string::npos);
    // A pointer with one coordinate is a bad command line and exits with 2, and so does a run
    // without --file.
    result = run("--file 'ui options.xml' --pointer 12 --out " + kit::shellQuote(root / "x.png"));
    EXPECT_EQ(result.exitCode, 2) << result.output;
    result = run("--out " + kit::shellQuote(root / "x.png"));
    EXPECT_EQ(result.exitCode, 2) << result.output;
    // Every run ends in bounded time: no endless or overflowing frame counts.
    for (const char* seconds : {"inf", "nan", "601", "-1", "1e9"}) {
        result = run("--file 'ui options.xml' --seconds " + std::string(seconds) + " --out " +
                     kit::shellQuote(root / "x.png"));
        EXPECT_EQ(result.exitCode, 2) << seconds << "\n" << result.output;
        EXPECT_NE(result.output.find("0 to 600"), std::string::npos) << result.output;
    }
}

}  // namespace
