/*
 * Exercises KCRenderer against an offscreen screen. Quads submitted between beginFrame and
 * endFrame are batched by texture and state word, flushed, and read back as screenshots to check
 * pixels, blending, texturing and letterboxing. The fixture's frame() runs one whole frame and
 * captures it, while solidPng and tempPath make PNG bytes and temporary files for texture loading.
 * Further tests cover batching statistics and buffer limits, the order of frame calls, and texture
 * uploads and releases across threads. Others check texture lifetimes and, without a device, error
 * reporting, colour conversion and the projection.
 */
#include "engine/platform/renderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/message_box.h"
#include "kit/offscreen_screen.h"

namespace {

using namespace KEZ::RenderState;

// Every untouched pixel should read this after a frame, and tests find drawn pixels as those that
// differ from it.
constexpr std::uint32_t kClear = 0xFF444444;
constexpr std::uint32_t kFlat = kBlend | kTriangles | kCameraA;  // untextured triangles
constexpr std::uint32_t kSprite = 0x2432;  // what sprites use: textured, filter 3, camera B
// Two triangles over corners 0-1-2 and 0-2-3 of a quad.
constexpr std::uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

struct Quad {
    KCVertex v[4];
};

// Corners go top-left, top-right, bottom-right, bottom-left with texture coordinates 0 to 1,
// matching kQuadIndices.
Quad quad(float x, float y, float w, float h, std::uint32_t colour = 0xFFFFFFFF) {
    return Quad{{{x, y, 0, 0, 0, 0, colour, 0, 0},
                 {x + w, y, 0, 0, 0, 0, colour, 1, 0},
                 {x + w, y + h, 0, 0, 0, 0, colour, 1, 1},
                 {x, y + h, 0, 0, 0, 0, colour, 0, 1}}};
}

std::string tempPath(const std::string& name) { return testing::TempDir() + "renderer_test_" + name; }

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A w x h PNG of one colour (r, g, b, a), as file bytes.
std::vector<std::uint8_t> solidPng(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) {
        rgba.insert(rgba.end(), {r, g, b, a});
    }
    // The PNG is written to a temporary file, read back as bytes, and the file is removed.
    const std::string path = tempPath("solid.png");
    EXPECT_TRUE(KEZ::writePng(path.c_str(), w, h, rgba.data()));
    auto bytes = readFile(path);
    std::remove(path.c_str());
    return bytes;
}

// Picks one 8-bit channel: shift 16 is red, 8 green, 0 blue and 24 alpha.
int channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

class RendererOffscreen : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(screen.ready()); }

    KCRenderer& renderer() { return screen.renderer(); }
    void draw(const Quad& q, KCTexture* texture, std::uint32_t state) {
        renderer().submit(q.v, texture, state, 4, kQuadIndices, 6);
    }
    // Expects beginFrame to return 1 and endFrame 0. Every quad in the frame gets the same
    // texture.
    kit::Screenshot frame(const std::vector<std::pair<Quad, std::uint32_t>>& quads, KCTexture* texture = nullptr) {
        EXPECT_EQ(renderer().beginFrame(), 1);
        for (const auto& [q, state] : quads) {
            draw(q, texture, state);
        }
        EXPECT_EQ(renderer().endFrame(), 0);
        return screen.capture();
    }

    kit::OffscreenScreen screen;
};

TEST_F(RendererOffscreen, QuadsLightExactlyTheirLogicalPixels) {
    struct Case {
        float x, y, w, h;
    };
    // A quad from x to x + w lights pixels x through x + w - 1. So (10, 20, 1, 1) lights only (10,
    // 20), and the lit count equals w * h. (511, 383) sits at the screen centre.
    for (const Case c : {Case{10, 20, 1, 1}, Case{0, 0, 3, 2}, Case{1000, 700, 24, 68}, Case{511, 383, 2, 2}}) {
        const kit::Screenshot shot = frame({{quad(c.x, c.y, c.w, c.h), kFlat}});
        ASSERT_EQ(shot.width, 1024);
        ASSERT_EQ(shot.height, 768);
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_TRUE(shot.boundsOfOther(kClear, left, top, right, bottom));
        EXPECT_EQ(left, static_cast<int>(c.x)) << c.x << "," << c.y;
        EXPECT_EQ(top, static_cast<int>(c.y)) << c.x << "," << c.y;
        EXPECT_EQ(right, static_cast<int>(c.x + c.w) - 1) << c.x << "," << c.y;
        EXPECT_EQ(bottom, static_cast<int>(c.y + c.h) - 1) << c.x << "," << c.y;
        EXPECT_EQ(shot.countOther(kClear), static_cast<std::size_t>(c.w * c.h));
        EXPECT_EQ(shot.argb(static_cast<int>(c.x), static_cast<int>(c.y)), 0xFFFFFFFFu);
    }
}

TEST_F(RendererOffscreen, WorldMatrixMovesSubmittedVerticesOnTheCpu) {
    // Scaling by (2, 3) and then moving by (100, 50), the 4 x 4 quad spans x 100 to 108 and y 50
    // to 62, so the last lit pixels are 107 and 61.
    renderer().world = KS_MATRIX::scaling(2, 3, 1) * KS_MATRIX::translation(100, 50, 0);
    const kit::Screenshot shot = frame({{quad(0, 0, 4, 4), kFlat}});
    renderer().world = KS_MATRIX::identity();
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(shot.boundsOfOther(kClear, left, top, right, bottom));
    EXPECT_EQ(left, 100);
    EXPECT_EQ(top, 50);
    EXPECT_EQ(right, 107);
    EXPECT_EQ(bottom, 61);
}

TEST_F(RendererOffscreen, VertexColourModulatesTheTexture) {
    const auto png = solidPng(4, 4, 200, 100, 50, 255);
    KCTexture* texture = renderer().textureFromMemory(png.data(), png.size());
    ASSERT_NE(texture, renderer().defaultTexture);
    EXPECT_EQ(texture->width, 4);
    EXPECT_EQ(texture->height, 4);

    const kit::Screenshot shot =
        frame({{quad(10, 10, 8, 8, 0xFF808080), kSprite}, {quad(30, 10, 8, 8, 0xFFFFFFFF), kSprite}}, texture);
    const std::uint32_t halved = shot.argb(14, 14);
    // 0x80 is about half, so 200, 100, 50 become about 100, 50, 25, hence the tolerance of 1.
    EXPECT_NEAR(channel(halved, 16), 100, 1);
    EXPECT_NEAR(channel(halved, 8), 50, 1);
    EXPECT_NEAR(channel(halved, 0), 25, 1);
    // White leaves the texel as it is: 0xC8, 0x64, 0x32 are 200, 100, 50.
    EXPECT_EQ(shot.argb(34, 14), 0xFFC86432u);

    // Without the textured bit the texture is not bound: the vertex colour alone.
    const kit::Screenshot plain = frame({{quad(10, 10, 8, 8, 0xFF00FF00), kFlat}}, texture);
    EXPECT_EQ(plain.argb(14, 14), 0xFF00FF00u);
}

// Textures drawn 1:1 keep their texels: with linear filtering, every pixel samples the centre
// of its own texel, also far from the screen centre where a stretched projection drifts.
TEST_F(RendererOffscreen, TexelsLandOnTheirOwnPixelsWithLinearFiltering) {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const std::uint8_t v = ((x + y) % 2 == 0) ? 255 : 0;  // checkerboard of single texels
            rgba.insert(rgba.end(), {v, v, v, 255});
        }
    }
    const std::string path = tempPath("checker.png");
    ASSERT_TRUE(KEZ::writePng(path.c_str(), kSize, kSize, rgba.data()));
    KCTexture* texture = renderer().textureFromFile(path);
    std::remove(path.c_str());
    ASSERT_NE(texture, renderer().defaultTexture);

    // Clears the filter field and puts 2 in it, keeping every other bit of kSprite.
    constexpr std::uint32_t kLinearSprite = (kSprite & ~kFilterMask) | (2u << kFilterShift);
    // The quad goes near the left edge, about the centre, and near the right edge (950 + 64 = 1014
    // < 1024).
    for (const float left : {4.0f, 480.0f, 950.0f}) {
        const kit::Screenshot shot = frame({{quad(left, 600, kSize, kSize), kLinearSprite}}, texture);
        int wrong = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // A texel blended with its neighbours would come out grey and count as wrong.
                const std::uint32_t want = ((x + y) % 2 == 0) ? 0xFFFFFFFFu : 0xFF000000u;
                wrong += shot.argb(static_cast<int>(left) + x, 600 + y) != want ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "quad at x = " << left;
    }
}

TEST_F(RendererOffscreen, BlendingFollowsTheStateWord) {
    struct Case {
        const char* name;
        std::uint32_t colour, state, expected;
    };
    // Against the 0x44 clear, alpha 0x80 gives about 255 x 0.5 + 68 x 0.5, or 0xA2, and additive
    // gives 0x10 + 0x44 = 0x54. Opaque ignores the alpha, and without the blending bit even alpha
    // 0 draws full red.
    const Case cases[] = {
        {"alpha", 0x80FFFFFF, kFlat, 0xFFA2A2A2},
        {"additive", 0xFF101010, kFlat | kAdditive, 0xFF545454},
        {"opaque", 0x80FF0000, kFlat | kOpaque, 0xFFFF0000},
        {"no blending bit", 0x00FF0000, kTriangles, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        const kit::Screenshot shot = frame({{quad(5, 5, 4, 4, c.colour), c.state}});
        const std::uint32_t got = shot.argb(6, 6);
        // Only red, green and blue are compared, each within 1.
        for (int shift : {16, 8, 0}) {
            EXPECT_NEAR(channel(got, shift), channel(c.expected, shift), 1) << c.name;
        }
    }
}

TEST_F(RendererOffscreen, SameTextureAndStateShareOneBatch) {
    KCTexture* first = renderer().createTexture(8, 8);
    KCTexture* second = renderer().createTexture(8, 8);
    ASSERT_EQ(renderer().beginFrame(), 1);
    // Both quads share a texture and a state, so they join one open batch of 8 vertices and 12
    // indices.
    draw(quad(0, 0, 8, 8), first, kSprite);
    draw(quad(8, 0, 8, 8), first, kSprite);
    EXPECT_EQ(renderer().batches, 0u);  // still open
    EXPECT_EQ(renderer().pendingVertices, 8);
    EXPECT_EQ(renderer().pendingIndices, 12);
    // A new texture closes the open batch before it starts its own.
    draw(quad(16, 0, 8, 8), second, kSprite);
    EXPECT_EQ(renderer().batches, 1u);
    ASSERT_EQ(renderer().endFrame(), 0);
    // drawCalls counts submits, while batches counts the flushed groups.
    EXPECT_EQ(renderer().drawCalls, 3u);
    EXPECT_EQ(renderer().batches, 2u);
    EXPECT_EQ(renderer().stateChanges, 1u);  // the texture changed, the state did not

    // Statistics start again with each frame; bit 18 alone keeps the batch, bit 3 breaks it.
    ASSERT_EQ(renderer().beginFrame(), 1);
    EXPECT_EQ(renderer().drawCalls, 0u);
    draw(quad(0, 0, 8, 8), first, kSprite);
    draw(quad(0, 0, 8, 8), first, kSprite | kAntialias);
    EXPECT_EQ(renderer().pendingVertices, 8);
    draw(quad(0, 0, 8, 8), first, kSprite | (1u << 3));
    EXPECT_EQ(renderer().batches, 1u);
    EXPECT_EQ(renderer().stateChanges, 1u);
    ASSERT_EQ(renderer().endFrame(), 0);
    EXPECT_EQ(renderer().batches, 2u);
}

TEST_F(RendererOffscreen, FlushesBeforeTheBufferWouldOverflow) {
    std::vector<KCVertex> many(5000, quad(0, 0, 1, 1).v[0]);
    ASSERT_EQ(renderer().beginFrame(), 1);
    renderer().submit(many.data(), nullptr, kFlat, 4000, nullptr, 0);
    EXPECT_EQ(renderer().pendingVertices, 4000);
    EXPECT_EQ(renderer().batches, 0u);
    // 4000 vertices fit, but 5000 more would pass the capacity, so this submit flushes first and
    // then holds its own 5000. The capacity is therefore between 5000 and 8999.
    renderer().submit(many.data(), nullptr, kFlat, 5000, nullptr, 0);
    EXPECT_EQ(renderer().batches, 1u);
    EXPECT_EQ(renderer().pendingVertices, 5000);

    // A mesh larger than the whole buffer, or with indices outside itself, is refused.
    std::vector<KCVertex> huge(KCRenderer::kVertexCapacity + 1, quad(0, 0, 1, 1).v[0]);
    renderer().submit(huge.data(), nullptr, kFlat, static_cast<int>(huge.size()), nullptr, 0);
    const std::uint16_t outside[3] = {0, 1, 4};
    // Index 4 points past the four vertices given.
    renderer().submit(quad(0, 0, 1, 1).v, nullptr, kFlat, 4, outside, 3);
    EXPECT_EQ(renderer().pendingVertices, 5000);
    // Refused submits still count as draw calls but add nothing pending.
    EXPECT_EQ(renderer().drawCalls, 4u);
    ASSERT_EQ(renderer().endFrame(), 0);
    EXPECT_EQ(renderer().batches, 2u);
}

TEST_F(RendererOffscreen, FrameResults) {
    // endFrame without beginFrame, a second beginFrame and a second endFrame each return -1.
    EXPECT_EQ(renderer().endFrame(), -1);
    EXPECT_EQ(renderer().beginFrame(), 1);
    EXPECT_EQ(renderer().beginFrame(), -1);
    EXPECT_EQ(renderer().endFrame(), 0);
    EXPECT_EQ(renderer().endFrame(), -1);
}

TEST_F(RendererOffscreen, FullScreenLetterboxesOntoADesktopSizedBackBuffer) {
    screen.window().overrideDesktopSize(1920, 1080);
    screen.setDisplayMode(1024, 768, true, true);
    EXPECT_EQ(renderer().backBufferWidth, 1920);
    EXPECT_EQ(renderer().backBufferHeight, 1080);
    // 1024 x 1.40625 = 1440 of 1920 pixels wide gives 0.75. The height fills all 1080, so its
    // scale is 1.0.
    EXPECT_FLOAT_EQ(renderer().letterbox.m[0][0], 0.75f);
    EXPECT_FLOAT_EQ(renderer().letterbox.m[1][1], 1.0f);
    EXPECT_FLOAT_EQ(renderer().letterbox.m[2][2], 1.0f);

    // The logical screen's corners land where the window's pointer mapping expects them.
    const kit::Screenshot shot = frame({{quad(0, 0, 1, 1), kFlat}, {quad(1023, 767, 1, 1), kFlat}});
    ASSERT_EQ(shot.width, 1920);
    // Logical (0, 0) lands at 240, the pillar-box width (1920 - 1440) / 2. Logical (1023, 767)
    // lands at 240 + 1439 = 1679 and 1079.
    EXPECT_EQ(shot.argb(240, 0), 0xFFFFFFFFu);
    EXPECT_EQ(shot.argb(239, 0), kClear);
    EXPECT_EQ(shot.argb(1679, 1079), 0xFFFFFFFFu);
    EXPECT_EQ(shot.argb(1680, 1079), kClear);

    screen.setDisplayMode(1024, 768, false, false);
    EXPECT_EQ(renderer().backBufferWidth, 1024);
    EXPECT_TRUE(renderer().letterbox.isIdentity());
}

TEST_F(RendererOffscreen, PointSpritesAreSizedSquaresAroundTheirPosition) {
    const KS_POINT_VERTEX point{100, 60, 0, 8, 0xFFFFFFFF};
    ASSERT_EQ(renderer().beginFrame(), 1);
    renderer().drawPointSprites(&point, 1, nullptr, 0x3416 & ~kTextured);
    ASSERT_EQ(renderer().endFrame(), 0);
    const kit::Screenshot shot = screen.capture();
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(shot.boundsOfOther(kClear, left, top, right, bottom));
    // An 8-pixel point centred on (100, 60) covers about 96 to 103 on x and 56 to 63 on y.
    EXPECT_EQ(right - left + 1, 8);
    EXPECT_EQ(bottom - top + 1, 8);
    EXPECT_NEAR(left, 96, 1);
    EXPECT_NEAR(top, 56, 1);
    EXPECT_EQ(renderer().batches, 1u);

    // Textured, opaque points sample their texture across the point.
    const auto png = solidPng(2, 2, 0, 0, 255, 255);
    KCTexture* blue = renderer().textureFromMemory(png.data(), png.size());
    ASSERT_EQ(renderer().beginFrame(), 1);
    renderer().drawPointSprites(&point, 1, blue, kOpaque | kTextured | kPointSprites);
    ASSERT_EQ(renderer().endFrame(), 0);
    // The point's centre pixel shows the texture's pure blue.
    EXPECT_EQ(screen.capture().argb(100, 60), 0xFF0000FFu);
}

TEST_F(RendererOffscreen, TexturesFromAnotherThreadAreUploadedBeforeDrawing) {
    const auto png = solidPng(2, 2, 10, 200, 30, 255);
    KCTexture* texture = nullptr;
    // The texture is made on a thread with no OpenGL context, so it has no GL name yet.
    std::thread loader([&] { texture = renderer().textureFromMemory(png.data(), png.size()); });
    loader.join();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->glName, 0u);  // no OpenGL context on that thread
    const kit::Screenshot shot = frame({{quad(0, 0, 4, 4), kSprite}}, texture);
    // The frame uploaded the texture before drawing; 0x0A, 0xC8, 0x1E are the PNG's 10, 200, 30.
    EXPECT_NE(texture->glName, 0u);
    EXPECT_EQ(shot.argb(1, 1), 0xFF0AC81Eu);
}

// The loader thread creates and releases textures while the main thread begins frames, which
// upload what is waiting: an upload must never reach a texture released in between (the
// sanitizers see a use after free or a race on the GL name otherwise).
TEST_F(RendererOffscreen, TexturesReleasedOnTheLoaderThreadWhileFramesUpload) {
    const auto png = solidPng(8, 8, 1, 2, 3, 255);
    const std::size_t before = renderer().textureCount();
    std::atomic<bool> done{false};
    std::thread loader([&] {
        // Each texture is released right after it is made, often before the main thread's next
        // beginFrame has uploaded it.
        for (int i = 0; i < 300; ++i) {
            KCTexture* texture = renderer().textureFromMemory(png.data(), png.size());
            std::this_thread::yield();
            EXPECT_TRUE(renderer().releaseTexture(texture));
        }
        done = true;
    });
    // Frames keep starting until the loader ends, so uploads interleave with creations and
    // releases.
    while (!done) {
        ASSERT_EQ(renderer().beginFrame(), 1);
        ASSERT_EQ(renderer().endFrame(), 0);
    }
    loader.join();
    // Every texture made was released, so the count is back where it began.
    EXPECT_EQ(renderer().textureCount(), before);
    frame({});  // deletes the names released off the main thread
}

TEST_F(RendererOffscreen, TextureLifetimes) {
    const std::size_t before = renderer().textureCount();
    // Null, the default texture, and a texture the renderer never made are all refused.
    EXPECT_FALSE(renderer().releaseTexture(nullptr));
    EXPECT_FALSE(renderer().releaseTexture(renderer().defaultTexture));
    KCTexture foreign;
    EXPECT_FALSE(renderer().releaseTexture(&foreign));

    // Undecodable or missing images give the default texture, which is transparent.
    const char junk[] = "not an image";
    EXPECT_EQ(renderer().textureFromMemory(junk, sizeof junk), renderer().defaultTexture);
    EXPECT_EQ(renderer().textureFromFile(tempPath("missing.png")), renderer().defaultTexture);
    const kit::Screenshot shot = frame({{quad(0, 0, 4, 4), kSprite}}, renderer().defaultTexture);
    EXPECT_EQ(shot.argb(1, 1), kClear);

    const std::string path = tempPath("file.png");
    const auto png = solidPng(3, 5, 1, 2, 3, 4);
    // Written to a real file so that textureFromFile is exercised, not only textureFromMemory.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                 static_cast<std::streamsize>(png.size()));
    KCTexture* loaded = renderer().textureFromFile(path);
    std::remove(path.c_str());
    ASSERT_NE(loaded, renderer().defaultTexture);
    EXPECT_EQ(loaded->width, 3);
    EXPECT_EQ(loaded->height, 5);
    // Loading adds one texture and releasing it removes it. A second release of the same pointer
    // is refused.
    EXPECT_EQ(renderer().textureCount(), before + 1);
    EXPECT_TRUE(renderer().releaseTexture(loaded));
    EXPECT_FALSE(renderer().releaseTexture(loaded));
    EXPECT_EQ(renderer().textureCount(), before);
}

TEST_F(RendererOffscreen, ScreenshotRoundTripsThroughPng) {
    frame({{quad(3, 4, 2, 2, 0xFF123456), kFlat}});
    const std::string path = tempPath("shot.png");
    ASSERT_TRUE(renderer().saveScreenshot(path));
    KS_IMAGE image;
    ASSERT_TRUE(KEZ::decodeImageFile(path.c_str(), image));
    std::remove(path.c_str());
    EXPECT_EQ(image.width, 1024);
    EXPECT_EQ(image.height, 768);
    // In row-major RGBA, pixel (3, 4) starts at (4 x 1024 + 3) x 4 = 16396.
    const std::size_t at = (4 * 1024 + 3) * 4;
    EXPECT_EQ(image.rgba[at], 0x12);
    EXPECT_EQ(image.rgba[at + 1], 0x34);
    EXPECT_EQ(image.rgba[at + 2], 0x56);
}

TEST(RendererWithoutDevice, MissingDefaultTextureIsReported) {
    // Static so the lambda can reach it without a capture.
    static std::string seen;
    auto old = KEZ::setMessageBoxHandler([](const std::string& caption, const std::string& text) {
        seen = caption + "|" + text;
    });
    KCRenderer renderer;
    // With no device, initDevice and beginFrame fail, and there is no default texture to fall back
    // on. Decoding therefore returns null and reports this through the message box.
    EXPECT_EQ(renderer.initDevice(nullptr), -1);
    EXPECT_EQ(renderer.beginFrame(), -1);
    const char junk[] = "junk";
    EXPECT_EQ(renderer.textureFromMemory(junk, sizeof junk), nullptr);
    EXPECT_EQ(seen, "error|defaultTexture not exist!!!");
    KEZ::setMessageBoxHandler(old);

    // Batching still works (and counts) without a device; nothing is drawn.
    const Quad q = quad(0, 0, 1, 1);
    renderer.submit(q.v, nullptr, kFlat, 4, kQuadIndices, 6);
    renderer.submit(q.v, nullptr, kFlat, 4, kQuadIndices, 6);
    EXPECT_EQ(renderer.pendingVertices, 8);
    // The two equal submits were merged into one batch; flush counts it and empties the buffer.
    renderer.flush();
    EXPECT_EQ(renderer.batches, 1u);
    EXPECT_EQ(renderer.pendingVertices, 0);
}

TEST(RendererColours, ToArgbClampsAndRounds) {
    struct Case {
        KS_COLORf colour;
        std::uint32_t argb;
    };
    // Components are clamped to 0..1 and scaled by 255 with rounding, so 0.5 gives 127.5, rounded
    // to 0x80. 0.1, 0.2, 0.3 and 0.4 give 25.5, 51, 76.5 and 102, that is 0x1A, 0x33, 0x4D and
    // 0x66, and NaN becomes 0.
    const Case cases[] = {
        {{1.2f, 0.5f, -1.0f, 1.0f}, 0xFFFF8000},
        {{0.0f, 0.0f, 0.0f, 0.0f}, 0x00000000},
        {{1.0f, 1.0f, 1.0f, 1.0f}, 0xFFFFFFFF},
        {{0.1f, 0.2f, 0.3f, 0.4f}, 0x661A334D},
        {{std::nanf(""), 0.0f, 0.0f, 1.0f}, 0xFF000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KCRenderer::toARGB(c.colour), c.argb) << std::hex << c.argb;
    }
}

TEST(RendererProjection, ZeroPlaneIsTheLogicalScreen) {
    KCRenderer renderer;
    renderer.setProjection();
    // The camera sits over the screen's centre at the distance that fills 45 degrees.
    EXPECT_FLOAT_EQ(renderer.cameraA.eyeX, 512.0f);
    EXPECT_FLOAT_EQ(renderer.cameraA.eyeY, 384.0f);
    // 384 / tan(22.5 degrees) = 384 / 0.41421, about 927.06, so half the 768 height fills half the
    // 45-degree field.
    EXPECT_NEAR(renderer.cameraA.eyeZ, 927.06f, 0.01f);
    EXPECT_FLOAT_EQ(renderer.cameraA.right[0], 1.0f);
    // Far plane computed as 1856.5 for 1024 x 768, near plane 0.1.
    const KS_MATRIX& p = renderer.projection;
    // These are the perspective depth terms: far / (far - near), with 1 copying view depth into w.
    EXPECT_NEAR(p.m[2][2], 1856.5f / (1856.5f - 0.1f), 2e-6f);
    EXPECT_FLOAT_EQ(p.m[2][3], 1.0f);
    // 1 / tan(fov / 2) for the 45-degree field, whose half is pi / 8.
    EXPECT_NEAR(p.m[1][1], 1.0f / std::tan(3.14159265f / 8.0f), 1e-5f);
}

}  // namespace
