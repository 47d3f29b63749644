// Particles on a real (offscreen) renderer: every live particle reaches the screen through the
// point-sprite path, placed by the system's transform; G_PARTICLES takes its texture from the
// repository and gives it back.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/repository.h"
#include "engine/media/particles.h"
#include "engine/platform/texture.h"
#include "engine/platform/texture_converter.h"
#include "kit/offscreen_screen.h"
#include "kit/temp_root.h"

namespace {

using KEZ::KC_PARTICLE_SYSTEM;
namespace RS = KEZ::RenderState;

// Opaque black, so any lit pixel reads differently.
constexpr std::uint32_t kClear = 0xFF000000;
constexpr std::uint32_t kOpaquePoints = RS::kOpaque | RS::kPointSprites;

// SetUp fails the test when no offscreen renderer could be created.
class ParticlesOnScreen : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ready());
        screen.renderer().clearColor = kClear;
    }

    // `n` particles on a 20-pixel grid, 4 pixels wide, white.
    static void place(KC_PARTICLE_SYSTEM& system, int n) {
        // With a zero period and the timer reset, every emit call adds a particle.
        system.period = 0.0f;
        system.emitting = true;
        for (int i = 0; i < n; ++i) {
            system.timer = 0.0f;
            system.emit();
        }
        system.emitting = false;
        int i = 0;
        for (KCParticle* p = system.live; p != nullptr; p = p->next, ++i) {
            // Particle i goes to (10 + 20 * (i % 50), 10 + 20 * (i / 50)); for example, i = 1099
            // lands at (990, 430). The 4-pixel size leaves the gaps between points unlit, such as
            // (20, 20).
            p->x = 10.0f + static_cast<float>(i % 50) * 20.0f;
            p->y = 10.0f + static_cast<float>(i / 50) * 20.0f;
            p->size = 4.0f;
            p->colour = 0xFFFFFFFF;
        }
    }

    // beginFrame must report 1 and endFrame 0. The capture is taken after the frame ends.
    kit::Screenshot drawFrame(KC_PARTICLE_SYSTEM& system) {
        EXPECT_EQ(screen.renderer().beginFrame(), 1);
        system.draw();
        EXPECT_EQ(screen.renderer().endFrame(), 0);
        return screen.capture();
    }

    kit::OffscreenScreen screen;
};

TEST_F(ParticlesOnScreen, EveryParticleIsDrawnInRunsOf512) {
    KC_PARTICLE_SYSTEM system;
    system.state = kOpaquePoints;
    // 1100 = 512 + 512 + 76.
    place(system, 1100);  // two full runs and a partial one
    ASSERT_EQ(system.count, 1100);
    const kit::Screenshot shot = drawFrame(system);
    int lit = 0;
    for (int i = 0; i < 1100; ++i) {
        lit += shot.argb(10 + (i % 50) * 20, 10 + (i / 50) * 20) == 0xFFFFFFFFu ? 1 : 0;
    }
    EXPECT_EQ(lit, 1100);
    EXPECT_EQ(shot.argb(20, 20), kClear);  // between the points
}

TEST_F(ParticlesOnScreen, TransformPlacesTheSystem) {
    KC_PARTICLE_SYSTEM system;
    system.state = kOpaquePoints;
    place(system, 1);
    KCTransform parent;
    parent.posX = 250.0f;
    parent.posY = 150.0f;
    KCTransform own;
    own.posX = 50.0f;
    own.posY = 50.0f;
    own.parent = &parent;
    system.transform = &own;
    const kit::Screenshot shot = drawFrame(system);
    // The particle at (10, 10), plus own (50, 50), plus parent (250, 150), gives (310, 210).
    EXPECT_EQ(shot.argb(310, 210), 0xFFFFFFFFu);  // (10, 10) moved by both transforms
    EXPECT_EQ(shot.argb(10, 10), kClear);
    // Drawing through a transform leaves the renderer's world matrix changed, so it is reset to
    // identity here.
    system.transform = nullptr;
    screen.renderer().world = KS_MATRIX::identity();
}

TEST_F(ParticlesOnScreen, NothingDrawnWithoutLiveParticles) {
    KC_PARTICLE_SYSTEM system;
    const kit::Screenshot shot = drawFrame(system);
    EXPECT_EQ(shot.countOther(kClear), 0u);
}

// An 8x6 white PNG is written into a temporary root. The converter lets the repository turn it
// into a texture on this renderer.
TEST_F(ParticlesOnScreen, TextureComesFromTheRepositoryAndGoesBack) {
    kit::TempRoot root;
    std::vector<std::uint8_t> pixels(8 * 6 * 4, 255);
    ASSERT_TRUE(KEZ::writePng((root.path() + "spark.png").c_str(), 8, 6, pixels.data()));
    gRepository = std::make_unique<KCRepository>(root.path());
    ASSERT_EQ(gRepository->mount(""), 1);
    KCTextureConverter converter(screen.renderer());
    gRepository->setTextureConverter(&converter);

    KEZ::G_PARTICLES particles;
    EXPECT_EQ(particles.system.texture, screen.renderer().defaultTexture);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<p texture="spark.png"/>)"));
    particles.load(document.first_child());
    particles.loadTexture();
    ASSERT_NE(particles.system.texture, screen.renderer().defaultTexture);
    EXPECT_EQ(particles.system.texture->height, 6);
    EXPECT_EQ(gRepository->findFile("spark.png")->refs, 1);
    // loadTexture skips the repository when the system already holds a non-default texture.
    particles.loadTexture();  // already has its texture: no second reference
    EXPECT_EQ(gRepository->findFile("spark.png")->refs, 1);

    particles.releaseTexture();
    EXPECT_EQ(particles.system.texture, screen.renderer().defaultTexture);
    EXPECT_EQ(gRepository->findFile("spark.png")->refs, 0);

    KEZ::G_PARTICLES missing;
    missing.file = "nowhere.png";
    missing.loadTexture();
    // A file the repository cannot find leaves the default texture in place.
    EXPECT_EQ(missing.system.texture, screen.renderer().defaultTexture);

    // Unreferenced entries are collected and the repository dropped while the temporary root still
    // exists.
    gRepository->collectGarbage();
    gRepository.reset();
}

}  // namespace
