// morvane-preview particles on a temporary data root: the effect after some seconds of
// emission, nothing before it starts, and the errors an author can make.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/platform/texture.h"
#include "kit/run_command.h"
#include "kit/temp_root.h"

namespace {

// The tool's directory comes from the TESSALUNE_TOOLS_DIR build definition, so each test runs the
// built binary by its full path.
const std::string kTool = std::string(TESSALUNE_TOOLS_DIR) + "/morvane-preview";

kit::CommandResult preview(const std::string& arguments) {
    // SDL_VIDEODRIVER=offscreen lets the tool render without a display, and 2>&1 folds its error
    // stream into the captured output that the tests search for messages.
    return kit::runCommand("SDL_VIDEODRIVER=offscreen " + kit::shellQuote(kTool) + " " + arguments + " 2>&1");
}

class ParticlesPreview : public ::testing::Test {
protected:
    void SetUp() override {
        // 4 x 4 pixels of four bytes each, all 255: an opaque white texture, so each particle
        // draws as a lit square.
        std::vector<std::uint8_t> white(4 * 4 * 4, 255);
        ASSERT_TRUE(KEZ::writePng((root / "spark.png").c_str(), 4, 4, white.data()));
        // Particles that stay where they are born: inside a circle of radius 40 around the
        // screen centre, one per frame, living longer than the preview runs.
        root.write("still.xml",
                   "<particles texture=\"spark.png\" frequency=\"1000\" area=\"40\" gravity=\"0 0\">"
                   "<lifetime>5</lifetime><velocity>0 0</velocity></particles>");
    }

    // Bounding box of the pixels that are not black; false when every pixel is black.
    bool litBounds(const std::string& png, int& left, int& top, int& right, int& bottom) {
        KS_IMAGE image;
        EXPECT_TRUE(KEZ::decodeImageFile(png.c_str(), image));
        bool any = false;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // Decoded images are RGBA, four bytes per pixel. Alpha is ignored, and a pixel
                // counts as lit when red, green or blue is non-zero.
                const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
                if (image.rgba[at] == 0 && image.rgba[at + 1] == 0 && image.rgba[at + 2] == 0) continue;
                // The first lit pixel seeds all four edges, so the min and max below start from a
                // real pixel. When nothing is lit, the outputs keep the caller's values.
                if (!any) left = right = x, top = bottom = y;
                any = true;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        return any;
    }

    std::string base() const { return "particles --root " + kit::shellQuote(root.path()) + " "; }

    kit::TempRoot root;
};

TEST_F(ParticlesPreview, EmittedParticlesLieInsideTheEmissionArea) {
    const auto run = preview(base() + "--file still.xml --seconds 0.5 --out " + kit::shellQuote(root / "out.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // With one particle born per frame, 30 live particles after 0.5 seconds means the tool steps
    // 60 frames a second.
    EXPECT_NE(run.output.find("30 live particles"), std::string::npos) << run.output;

    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(litBounds(root / "out.png", left, top, right, bottom));
    // Centre (512, 384), radius 40, points 4 pixels wide.
    EXPECT_GE(left, 512 - 40 - 3);
    EXPECT_LE(right, 512 + 40 + 3);
    EXPECT_GE(top, 384 - 40 - 3);
    EXPECT_LE(bottom, 384 + 40 + 3);
}

TEST_F(ParticlesPreview, NoTimeMeansNoParticles) {
    // Zero seconds is accepted and still writes an image, and that image must be entirely black.
    const auto run = preview(base() + "--file still.xml --seconds 0 --out " + kit::shellQuote(root / "out.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int left = 0, top = 0, right = 0, bottom = 0;
    EXPECT_FALSE(litBounds(root / "out.png", left, top, right, bottom));
}

TEST_F(ParticlesPreview, MissingResourcesAndBadOptions) {
    // One description lacks the texture attribute, and one names a texture that is not on the
    // root.
    root.write("notexture.xml", "<particles frequency=\"10\"/>");
    root.write("gone.xml", "<particles texture=\"gone.png\"/>");
    const std::string out = " --out " + kit::shellQuote(root / "x.png");
    struct Case {
        std::string arguments;
        int exitCode;
        const char* mentions;
    };
    // Exit 1 marks a missing or unusable resource. Exit 2 marks a bad command line: --seconds
    // absent, negative or not a number. Each output must name what went wrong.
    const Case cases[] = {
        {base() + "--file absent.xml --seconds 1" + out, 1, "absent.xml"},
        {base() + "--file notexture.xml --seconds 1" + out, 1, "names no texture"},
        {base() + "--file gone.xml --seconds 1" + out, 1, "gone.png"},
        {base() + "--file still.xml" + out, 2, "--seconds"},
        {base() + "--file still.xml --seconds -1" + out, 2, "--seconds"},
        {base() + "--file still.xml --seconds soon" + out, 2, "--seconds"},
    };
    for (const Case& c : cases) {
        const auto run = preview(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.arguments << "\n" << run.output;
    }
    // None of the failing runs may leave an output image behind.
    EXPECT_FALSE(std::filesystem::exists(root / "x.png"));
}

}  // namespace
