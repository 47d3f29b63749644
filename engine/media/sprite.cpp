/*
 * G_SPRITE is a textured quad with a transform that is either its own or shared, and a texture
 * named by file. The texture is acquired and released by reference through loadTexture,
 * releaseTexture and setFile. The default texture marks "nothing loaded", so these calls can be
 * repeated without taking a second reference. The hot-spot pivot depends on the quad's size, so
 * setTexture and setSize recompute it. load applies an XML description, and drawAt and hitTest
 * place the quad on screen or test a point against it.
 */
#include "engine/media/sprite.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/property_map.h"
#include "engine/core/text/text_reading.h"
#include "engine/media/texture_resource.h"
#include "engine/platform/input.h"

namespace {

using KEZ::text::splitWords;

// A number that is not one (or not finite) is 0, the value of a missing one.
float number(const std::string& word) { return KEZ::text::leadingFloat32(word).value_or(0.0f); }

// Out-of-range values are clamped to a byte: "300" gives 255 and "-5" gives 0.
std::uint32_t channel(const std::string& word) {
    const long long value = KEZ::text::leadingInteger(word).value_or(0);
    return static_cast<std::uint32_t>(std::clamp(value, 0LL, 255LL));
}

}  // namespace

G_SPRITE::G_SPRITE() : ownTransform_(std::make_unique<KCTransform>()) {
    mesh.transform = ownTransform_.get();
    // The quad is built before any texture is set, so setTexture can take its size from the
    // texture.
    mesh.makeQuad(width, height);
    setTexture(KEZ::defaultTexture());
}

// Only the name is stored; the texture is acquired later by loadTexture.
G_SPRITE::G_SPRITE(const std::string& fileName) : G_SPRITE() { file = fileName; }

G_SPRITE::G_SPRITE(const pugi::xml_node& element) : G_SPRITE() { G_SPRITE::load(element); }

G_SPRITE::G_SPRITE(const G_SPRITE& other)
    : mesh(other.mesh),
      file(other.file),
      width(other.width),
      height(other.height),
      hotSpot(other.hotSpot),
      ownsTransform(other.ownsTransform) {
    // A shared transform is copied as a pointer along with the mesh. An owned one gets a fresh
    // copy, so the two sprites move independently.
    if (other.ownsTransform) {
        ownTransform_ = std::make_unique<KCTransform>(*other.mesh.transform);
        mesh.transform = ownTransform_.get();
    }
    // The source's reference stays with the source.
    mesh.texture = KEZ::defaultTexture();
}

// A loaded texture's reference is given back; the default texture holds none.
G_SPRITE::~G_SPRITE() { G_SPRITE::releaseTexture(); }

void G_SPRITE::shareTransform(KCTransform* shared) {
    if (shared != nullptr) {
        mesh.transform = shared;
        ownTransform_.reset();
        ownsTransform = false;
        return;
    }
    // Going back to an own transform uses a new default one if none is kept, so the shared
    // transform's values are not carried over.
    if (!ownTransform_) ownTransform_ = std::make_unique<KCTransform>();
    mesh.transform = ownTransform_.get();
    ownsTransform = true;
}

// No texture at all counts as the default one: a sprite built before the renderer existed
// holds null, and must still load its file once there is a renderer.
bool G_SPRITE::showsDefaultTexture() const {
    return mesh.texture == nullptr || mesh.texture == KEZ::defaultTexture();
}

void G_SPRITE::setTexture(KCTexture* texture) {
    mesh.texture = texture;
    // The texture sets the size only while width or height is still -1, so an explicit SIZE wins.
    // For example, a 256x128 texture then gives a 256x128 quad.
    if (texture != nullptr && texture != KEZ::defaultTexture() && (width == -1.0f || height == -1.0f)) {
        width = static_cast<float>(texture->width);
        height = static_cast<float>(texture->height);
        mesh.resizeQuad(width, height);
    }
    reapplyHotSpot();
}

void G_SPRITE::reapplyHotSpot() {
    // Only the mode is passed on, so the pivot is recomputed from the current quad size.
    if (KEZ::isHotSpot(hotSpot)) setHotSpot(hotSpot);
}

void G_SPRITE::setHotSpot(std::int32_t mode, float dx, float dy) {
    const KS_VECTOR2 pivot = KEZ::hotSpotPivot(mode, mesh.quadWidth(), mesh.quadHeight());
    transform().hotX = pivot.x + dx;
    transform().hotY = pivot.y + dy;
}

void G_SPRITE::setSize(float w, float h) {
    width = w;
    height = h;
    mesh.resizeQuad(w, h);
    reapplyHotSpot();
}

void G_SPRITE::loadTexture() {
    // A texture that is already loaded is not acquired again.
    if (!showsDefaultTexture() || file.empty()) return;
    setTexture(KEZ::acquireTexture(file));
}

void G_SPRITE::releaseTexture() {
    if (showsDefaultTexture()) return;
    KEZ::releaseTexture(mesh.texture);
    setTexture(KEZ::defaultTexture());
}

void G_SPRITE::setFile(const std::string& name) {
    // Without a loaded texture only the name changes. With one, the old texture is released and
    // the new file is loaded in its place.
    if (showsDefaultTexture()) {
        file = name;
        return;
    }
    releaseTexture();
    file = name;
    loadTexture();
}

// Each step only when its child element exists:
//   FILE (or the TEXTURE attribute)  texture name, loaded later by loadTexture
//   HOT_SPOT                         "HS_UL" ... "HS_DR"
//   POS                              "x y"
//   TRANSFORM                        "px py pz hx hy hz rx ry rz sx sy sz" (fewer: ignored)
//   SIZE                             "w h"
//   COLOR                            "a r g b", 0-255 each (fewer: opaque white)
//   TEXEL                            "left top right bottom" texture coordinates
bool G_SPRITE::load(const pugi::xml_node& element) {
    if (!element) return false;

    // A FILE child takes precedence over the TEXTURE attribute.
    if (const pugi::xml_node name = element.child("FILE")) {
        file = name.text().as_string();
    } else {
        file = element.attribute("TEXTURE").as_string();
    }

    if (const pugi::xml_node mode = element.child("HOT_SPOT")) {
        hotSpot = KEZ::hotSpotFromName(mode.text().as_string());
        // The pivot is computed now and again whenever SIZE or a texture changes the quad.
        reapplyHotSpot();
    }

    if (const pugi::xml_node pos = element.child("POS")) {
        KCProperty value;
        value.setString(pos.text().as_string());
        transform().posX = value.asVector.x;
        transform().posY = value.asVector.y;
        transform().posZ = 0.0f;
    }

    if (const pugi::xml_node node = element.child("TRANSFORM")) {
        const std::vector<std::string> n = splitWords(node.text().as_string());
        // With fewer than 12 words the whole transform is left unchanged.
        if (n.size() >= 12) {
            KCTransform& t = transform();
            t.posX = number(n[0]), t.posY = number(n[1]), t.posZ = number(n[2]);
            t.hotX = number(n[3]), t.hotY = number(n[4]), t.hotZ = number(n[5]);
            t.rotX = number(n[6]), t.rotY = number(n[7]), t.rotZ = number(n[8]);
            t.scaleX = number(n[9]), t.scaleY = number(n[10]), t.scaleZ = number(n[11]);
        }
    }

    if (const pugi::xml_node size = element.child("SIZE")) {
        KCProperty value;
        value.setString(size.text().as_string());
        setSize(value.asVector.x, value.asVector.y);
    }

    if (const pugi::xml_node colour = element.child("COLOR")) {
        const std::vector<std::string> n = splitWords(colour.text().as_string());
        std::uint32_t argb = 0xFFFFFFFFu;
        if (n.size() >= 4) {
            // For example, "255 255 0 0" gives 0xFFFF0000, with alpha in the high byte.
            argb = channel(n[0]) << 24 | channel(n[1]) << 16 | channel(n[2]) << 8 | channel(n[3]);
        }
        mesh.setColor(argb);
    }

    if (const pugi::xml_node texel = element.child("TEXEL")) {
        std::vector<std::string> n = splitWords(texel.text().as_string());
        // Missing coordinates are padded with "0", so "0 0 1" reads as 0 0 1 0.
        n.resize(4, "0");
        mesh.setQuadTexCoords(number(n[0]), number(n[1]), number(n[2]), number(n[3]));
    }
    return true;
}

void G_SPRITE::draw() { mesh.submit(); }

void G_SPRITE::drawAt(float x, float y, float angle, float sx, float sy) {
    KCTransform& t = transform();
    const KCTransform saved = t;
    // A zero vertical scale means uniform scaling: drawAt(10, 20, 0, 2) scales both axes by 2.
    if (sy == 0.0f) sy = sx;
    t.posX = x, t.posY = y, t.posZ = 0.0f;
    t.rotX = 0.0f, t.rotY = 0.0f, t.rotZ = angle;
    t.scaleX = sx, t.scaleY = sy, t.scaleZ = 1.0f;
    draw();
    // The saved position, rotation and scale are put back after drawing, with z position 0 and z
    // scale 1. The hot spot is never changed.
    t.posX = saved.posX, t.posY = saved.posY, t.posZ = 0.0f;
    t.rotX = saved.rotX, t.rotY = saved.rotY, t.rotZ = saved.rotZ;
    t.scaleX = saved.scaleX, t.scaleY = saved.scaleY, t.scaleZ = 1.0f;
}

bool G_SPRITE::hitTest() const {
    // Without an input device no point is under the sprite.
    if (gInput == nullptr) return false;
    return hitTest(static_cast<float>(gInput->pointerX), static_cast<float>(gInput->pointerY));
}

bool G_SPRITE::hitTest(float x, float y) const {
    const KCTransform flat = transform().flattened();
    const float left = flat.posX - flat.hotX;
    const float top = flat.posY - flat.hotY;
    // Rotation and scale are ignored and the edges count as inside: at position (100, 50), hot
    // spot (16, 16) and width 32, x from 84 to 116 hits.
    return x >= left && y >= top && x <= left + width && y <= top + height;
}
