// Texture references taken and given back by sprites through the repository.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/repository.h"
#include "engine/media/animation.h"
#include "engine/platform/renderer.h"
#include "kit/temp_root.h"

namespace {

// Every file becomes a 128 x 32 texture; no renderer, so the stand-in texture is null.
class CountingTextures final : public KITextureConverter {
public:
    KCTexture* textureFromMemory(const std::uint8_t*, std::uint32_t) override {
        made.push_back(std::make_unique<KCTexture>());
        made.back()->width = 128;
        made.back()->height = 32;
        return made.back().get();
    }
    KCTexture* defaultTexture() override { return nullptr; }
    void releaseTexture(KCTexture*) override { ++released; }
    std::vector<std::unique_ptr<KCTexture>> made;
    int released = 0;
};

class SpriteTexture : public ::testing::Test {
protected:
    void SetUp() override {
        temp.write("gfx/a.png", "a");
        temp.write("gfx/b.png", "b");
        gRepository = std::make_unique<KCRepository>(temp.path());
        gRepository->setTextureConverter(&textures);
        ASSERT_EQ(gRepository->mount("gfx"), 1);
    }
    void TearDown() override { gRepository.reset(); }
    int refs(const char* name) { return gRepository->findFile(name)->refs; }

    kit::TempRoot temp;
    CountingTextures textures;
};

TEST_F(SpriteTexture, OneReferenceWhileShownGivenBackOnReleaseFileChangeAndDestruction) {
    {
        G_SPRITE sprite("gfx a.png");
        sprite.hotSpot = HS_MID;
        sprite.loadTexture();
        sprite.loadTexture();  // already shown: no second reference
        EXPECT_EQ(refs("gfx a.png"), 1);
        EXPECT_FLOAT_EQ(sprite.width, 128.0f);
        EXPECT_FLOAT_EQ(sprite.mesh.quadHeight(), 32.0f);
        EXPECT_FLOAT_EQ(sprite.transform().hotX, 64.0f);

        sprite.setFile("gfx b.png");
        EXPECT_EQ(refs("gfx a.png"), 0);
        EXPECT_EQ(refs("gfx b.png"), 1);

        sprite.releaseTexture();
        EXPECT_EQ(refs("gfx b.png"), 0);
        EXPECT_TRUE(sprite.showsDefaultTexture());
        sprite.setFile("gfx a.png");  // nothing shown: only the name changes
        EXPECT_EQ(refs("gfx a.png"), 0);
        sprite.loadTexture();
        EXPECT_EQ(refs("gfx a.png"), 1);
    }
    EXPECT_EQ(refs("gfx a.png"), 0);
    gRepository->collectGarbage();
    EXPECT_EQ(textures.released, 2);
}

// Sprites made while loading may exist before the renderer does: they hold no texture then,
// and must still load theirs once there is a renderer.
TEST_F(SpriteTexture, BuiltBeforeTheRendererLoadsOnceItExists) {
    G_SPRITE sprite("gfx a.png");
    EXPECT_EQ(sprite.mesh.texture, nullptr);
    KCTexture standIn;
    {
        KCRenderer renderer;  // no device needed: only its default texture matters here
        renderer.defaultTexture = &standIn;
        sprite.loadTexture();
        EXPECT_EQ(refs("gfx a.png"), 1);
        EXPECT_FLOAT_EQ(sprite.width, 128.0f);
        sprite.releaseTexture();
        EXPECT_EQ(refs("gfx a.png"), 0);
        EXPECT_EQ(sprite.mesh.texture, &standIn);
        renderer.defaultTexture = nullptr;  // not the renderer's to delete
    }
}

TEST_F(SpriteTexture, MissingFileKeepsTheDescribedSize) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<S><FILE>gfx gone.png</FILE><SIZE>40 30</SIZE></S>"));
    G_SPRITE sprite(doc.first_child());
    sprite.loadTexture();
    EXPECT_TRUE(sprite.showsDefaultTexture());
    EXPECT_FLOAT_EQ(sprite.mesh.quadWidth(), 40.0f);
    EXPECT_FLOAT_EQ(sprite.mesh.quadHeight(), 30.0f);
}

TEST_F(SpriteTexture, AnimationFrameSizeFollowsTheLoadedTexture) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<S><FILE>gfx a.png</FILE><HOT_SPOT>HS_UL</HOT_SPOT>"
                                "<ANIMATION grid='4 1' frames='4'/></S>"));
    G_ANIMATION walk(doc.first_child());
    walk.loadTexture();
    EXPECT_FLOAT_EQ(walk.width, 32.0f);
    EXPECT_FLOAT_EQ(walk.height, 32.0f);
    EXPECT_FLOAT_EQ(walk.mesh.quadWidth(), 32.0f);
    EXPECT_FLOAT_EQ(walk.mesh.vertices[1].u, 0.25f);
    EXPECT_EQ(refs("gfx a.png"), 1);
}

}  // namespace
