// Sprites drawn through the real renderer on an offscreen screen.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <vector>

#include "engine/media/animation.h"
#include "engine/media/quad.h"
#include "kit/offscreen_screen.h"

namespace {

// Opaque black. The tests find what was drawn by looking for pixels that differ from it.
constexpr std::uint32_t kBackground = 0xFF000000u;

// Unpacks the ARGB value into RGBA byte order for each pixel, so 0xFFFF0000 becomes the bytes FF
// 00 00 FF.
KCTexture* solidTexture(KCRenderer& renderer, int w, int h, std::uint32_t argb) {
    KCTexture* t = renderer.createTexture(w, h);
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) {
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                                 static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)});
    }
    renderer.writeTexture(t, rgba.data());
    return t;
}

class SpriteDraw : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ready());
        screen.renderer().clearColor = kBackground;
    }
    // Draws one frame between beginFrame and endFrame, then captures the screen as that frame left
    // it.
    kit::Screenshot drawn(const std::function<void()>& draw) {
        EXPECT_EQ(screen.renderer().beginFrame(), 1);
        draw();
        screen.renderer().endFrame();
        return screen.capture();
    }
    kit::OffscreenScreen screen;
};

// With the upper-left hot spot at (100, 100), a 64 × 64 texture covers 100..163 on both axes
// inclusive, which is exactly 4096 pixels.
TEST_F(SpriteDraw, UpperLeftHotSpotCoversExactlyItsPixels) {
    KCTexture* white = solidTexture(screen.renderer(), 64, 64, 0xFFFFFFFFu);
    G_SPRITE sprite;
    sprite.hotSpot = HS_UL;
    sprite.setTexture(white);
    sprite.transform().posX = 100.0f;
    sprite.transform().posY = 100.0f;
    const kit::Screenshot shot = drawn([&] { sprite.draw(); });

    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(shot.boundsOfOther(kBackground, left, top, right, bottom));
    EXPECT_EQ(left, 100);
    EXPECT_EQ(top, 100);
    EXPECT_EQ(right, 163);
    EXPECT_EQ(bottom, 163);
    EXPECT_EQ(shot.countOther(kBackground), 64u * 64u);
    EXPECT_EQ(shot.argb(130, 130), 0xFFFFFFFFu);
    sprite.mesh.texture = nullptr;  // made here, not taken from the repository
}

TEST_F(SpriteDraw, ParentRotationAndVertexColourReachTheScreen) {
    KCTexture* white = solidTexture(screen.renderer(), 40, 20, 0xFFFFFFFFu);
    KCTransform parent;
    parent.posX = 300.0f;
    parent.posY = 300.0f;
    // A quarter turn maps the child's local x onto the parent's y. So posX 50 lands 50 below the
    // parent, the quad's 40-pixel width runs downward from y = 350, and its 20-pixel height runs
    // to the left of x = 300.
    parent.rotZ = std::numbers::pi_v<float> / 2.0f;
    KCQuad quad(white);
    quad.setHotSpot(HS_UL);
    quad.transform().posX = 50.0f;  // turned to straight below the parent
    quad.transform().parent = &parent;
    quad.setColor(0xFFFF0000u);
    const kit::Screenshot shot = drawn([&] { quad.draw(); });

    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(shot.boundsOfOther(kBackground, left, top, right, bottom));
    // The 40 x 20 quad now stands 20 wide and 40 tall, growing left from x = 300.
    EXPECT_NEAR(left, 280, 1);
    EXPECT_NEAR(right, 299, 1);
    EXPECT_NEAR(top, 350, 1);
    EXPECT_NEAR(bottom, 389, 1);
    // On a white texture the vertex colour reaches the screen unchanged.
    EXPECT_EQ(shot.argb(290, 370), 0xFFFF0000u);
}

// Ten sprites sharing one texture make ten draw calls, all merged into a single batch.
TEST_F(SpriteDraw, SpritesSharingATextureDrawInOneBatch) {
    KCTexture* white = solidTexture(screen.renderer(), 8, 8, 0xFFFFFFFFu);
    std::vector<std::unique_ptr<G_SPRITE>> sprites;
    for (int i = 0; i < 10; ++i) {
        sprites.push_back(std::make_unique<G_SPRITE>());
        sprites.back()->setTexture(white);
        sprites.back()->transform().posX = 20.0f * static_cast<float>(i) + 10.0f;
        sprites.back()->transform().posY = 10.0f;
    }
    drawn([&] {
        for (auto& s : sprites) s->draw();
    });
    EXPECT_EQ(screen.renderer().drawCalls, 10u);
    EXPECT_EQ(screen.renderer().batches, 1u);
    for (auto& s : sprites) s->mesh.texture = nullptr;
}

}  // namespace
