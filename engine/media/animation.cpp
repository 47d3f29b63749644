#include "engine/media/animation.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/core/callbacks.h"
#include "engine/core/text/text_reading.h"
#include "engine/media/texture_resource.h"

G_ANIMATION::G_ANIMATION() { makeStill(); }

G_ANIMATION::G_ANIMATION(const std::string& fileName) : G_ANIMATION() { file = fileName; }

G_ANIMATION::G_ANIMATION(const pugi::xml_node& element) : G_ANIMATION() { G_ANIMATION::load(element); }

void G_ANIMATION::makeStill() {
    columns = rows = 1;
    cellU = cellV = 1.0f;
    frames = 1;
    fps = 1.0f;
    step = 1;
    frame = 0;
    reverese = true;
    loop = true;
    pingPong = false;
    flip = false;
    playing = false;
    progress = 0.0f;
    delay = 0.0f;
    // Frames are cut from one texture: the edges of a frame must not wrap into the next one.
    mesh.state &= ~(KEZ::RenderState::kWrapU | KEZ::RenderState::kWrapV);
}

bool G_ANIMATION::load(const pugi::xml_node& element) {
    if (!G_SPRITE::load(element)) return false;
    const pugi::xml_node animation = element.child("ANIMATION");
    if (!animation) return false;

    if (auto a = animation.attribute("loop")) loop = KEZ::text::readFlag(a.as_string());
    if (auto a = animation.attribute("flip")) flip = KEZ::text::readFlag(a.as_string());
    if (auto a = animation.attribute("ping_pong")) pingPong = KEZ::text::readFlag(a.as_string());
    if (auto a = animation.attribute("reverese")) reverese = KEZ::text::readFlag(a.as_string());
    if (auto a = animation.attribute("grid")) {
        const char* text = a.as_string();
        char* end = nullptr;
        const long c = std::strtol(text, &end, 10);
        const long r = std::strtol(end, nullptr, 10);
        setGrid(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r));
    }
    // A strip has at least one frame: the frame arithmetic divides by the count.
    if (auto a = animation.attribute("frames")) frames = std::max(1, a.as_int());
    if (auto a = animation.attribute("fps")) fps = a.as_float();
    showFrame(frame);
    return true;
}

void G_ANIMATION::loadTexture() {
    G_SPRITE::loadTexture();
    setGrid(columns, rows);
}

void G_ANIMATION::setGrid(std::int32_t c, std::int32_t r) {
    // An empty or negative grid would divide by zero; it means one cell.
    columns = std::max(1, c);
    rows = std::max(1, r);
    cellU = 1.0f / static_cast<float>(columns);
    cellV = 1.0f / static_cast<float>(rows);
    if (columns == 1 && rows == 1) return;
    // The frame size follows a real texture only; the stand-in texture says nothing about it.
    if (mesh.texture == nullptr || showsDefaultTexture()) return;
    width = static_cast<float>(mesh.texture->width) / static_cast<float>(columns);
    height = static_cast<float>(mesh.texture->height) / static_cast<float>(rows);
    mesh.resizeQuad(width, height);
    reapplyHotSpot();
}

void G_ANIMATION::showFrame(std::int32_t n) {
    progress = 0.0f;
    // Counts written directly by an owner are held to one cell and one frame at least.
    frames = std::max(1, frames);
    columns = std::max(1, columns);
    frame = n % frames;
    const std::int32_t column = frame % columns;
    const std::int32_t row = frame / columns;
    const float top = static_cast<float>(row) * cellV;
    const float bottom = top + cellV;
    float left = static_cast<float>(column) * cellU;
    float right = left + cellU;
    if (flip) std::swap(left, right);
    mesh.setQuadTexCoords(left, top, right, bottom);
}

void G_ANIMATION::bounce() {
    step = -step;
    frame += 2 * step;
}

std::int32_t G_ANIMATION::update() { return update(gApp.frameDelta); }

std::int32_t G_ANIMATION::update(float dt) {
    if (!playing || dt == 0.0f) return 0;
    if (delay > 0.0f) {
        delay -= dt;
        if (delay > 0.0f) return 0;
    }
    progress += fps * dt;
    if (progress <= 1.0f) return 0;

    // One frame per call at most, however long the frame delta was.
    showFrame(frame);
    frame += step;
    const std::int64_t last = frames - 1;
    if (static_cast<std::int64_t>(frame) * frame > last * last) {
        if (loop && pingPong) {
            bounce();
        } else if (loop) {
            if (reverese) frame = 0;  // otherwise showFrame's modulo wraps it
        } else if (pingPong) {
            if (reverese) {
                bounce();
            } else {
                playing = false;
            }
        } else if (reverese) {
            playing = false;
        }
    }
    if (frame >= 0) return 1;

    if (loop && pingPong) {
        step = -step;
        frame = 1;
    } else if (loop) {
        if (!reverese) frame = static_cast<std::int32_t>(last);
    } else if (pingPong) {
        if (reverese) {
            if (step == -1) {
                playing = false;
            } else {
                bounce();
            }
        }
    } else if (!reverese) {
        playing = false;
    }
    return 1;
}
