// G_SPRITE: a textured quad with its own transform, described in XML (sprite elements of GUI,
// window and effect descriptions) and drawn through the renderer's batching.
//
// The texture is named by `file` and loaded separately (loadTexture / releaseTexture), so an
// owner can describe sprites early and hold textures only while it is visible. A sprite holds
// at most one texture reference.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/media/hot_spot.h"
#include "engine/media/mesh.h"

class G_SPRITE {
public:
    KC_MESH mesh;
    std::string file;       // texture name in the repository
    float width = -1.0f;    // -1: taken from the texture
    float height = -1.0f;
    std::int32_t hotSpot = HS_MID;
    bool ownsTransform = true;

    G_SPRITE();
    explicit G_SPRITE(const std::string& fileName);
    explicit G_SPRITE(const pugi::xml_node& element);
    // Shares the source's transform when the source does not own it, else copies it. The copy
    // shows the default texture; it takes its own reference with loadTexture.
    G_SPRITE(const G_SPRITE& other);
    G_SPRITE& operator=(const G_SPRITE&) = delete;
    virtual ~G_SPRITE();

    // Reads the description (see sprite.cpp); false only when the element is absent.
    virtual bool load(const pugi::xml_node& element);
    // Takes a reference to `file`'s texture if the sprite still shows the default texture.
    virtual void loadTexture();
    // Gives the texture reference back and shows the default texture again.
    virtual void releaseTexture();

    // Shows `texture`; when it is a real texture and the size is still unknown (-1), the
    // sprite takes the texture's size. Re-applies the hot spot.
    void setTexture(KCTexture* texture);
    // The pivot of `mode` (measured from the quad's vertices) plus (dx, dy).
    void setHotSpot(std::int32_t mode, float dx = 0.0f, float dy = 0.0f);
    // Changes the texture name, reloading when a real texture is shown.
    void setFile(const std::string& name);
    // Sets the size and moves the right and bottom vertices; re-applies the hot spot.
    void setSize(float w, float h);
    void setColor(std::uint32_t argb) { mesh.setColor(argb); }

    KCTransform& transform() { return *mesh.transform; }
    const KCTransform& transform() const { return *mesh.transform; }
    // Uses `shared` (not owned) instead of the own transform; null returns to an own one.
    void shareTransform(KCTransform* shared);

    bool showsDefaultTexture() const;

    void draw();
    // Draws once at (x, y) turned by `angle` and scaled by (sx, sy) (sy = sx when sy is 0),
    // then puts position x, y, the rotations and scale x, y back (position z becomes 0,
    // scale z 1).
    void drawAt(float x, float y, float angle = 0.0f, float sx = 1.0f, float sy = 0.0f);

    // Whether the pointer lies inside the unscaled, unrotated rectangle of the sprite:
    // (posX - hotX, posY - hotY) to that corner plus (width, height), edges included, with
    // the position taken through the parent chain.
    bool hitTest() const;
    bool hitTest(float x, float y) const;

protected:
    void reapplyHotSpot();

private:
    std::unique_ptr<KCTransform> ownTransform_;
};
