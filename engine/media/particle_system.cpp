/*
 * Runs a particle system. update ages, recolours and moves each live particle, unlinks those whose
 * life fell below zero, tries one emission, then frees the unlinked ones. emit copies the
 * prototype, places it in the rectangle or circle area, turns the base velocity by a random angle
 * within the spread, and pushes it at the head of the live list. draw copies the live list into
 * point-sprite scratch for one renderer call. load sets the fields from XML, and onEmit and
 * onParticle are the per-particle hooks a subclass overrides.
 */
#include "engine/media/particle_system.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/text/text_reading.h"
#include "engine/media/particle_random.h"
#include "engine/media/texture_resource.h"

namespace KEZ {
namespace {

// Decimal numbers read as far as they go: 0 when nothing is read or the value is not finite.
float number(const char* text) { return KEZ::text::leadingFloat32(text).value_or(0.0f); }

// "x y": the pair, missing parts 0.
KS_VECTOR3 pair(const char* text) {
    // When no x is read, strtod leaves end at the text start, so y is read from the start too: "5"
    // gives (5, 0) and "abc" gives (0, 0).
    char* end = nullptr;
    const float x = static_cast<float>(std::strtod(text, &end));
    const float y = static_cast<float>(std::strtod(end, nullptr));
    return {x, y, 0.0f};
}

// "AARRGGBB" to float channels.
KS_COLORf hexColour(const char* text) {
    // Base-16 parsing stops at the first non-hex character, and unreadable text gives 0, which is
    // transparent black. Example: "80FF0000" gives r 1, g 0, b 0, a 128/255.
    const std::uint32_t argb = static_cast<std::uint32_t>(std::strtoul(text, nullptr, 16));
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f,
            static_cast<float>((argb >> 24) & 0xFF) / 255.0f};
}

// Per-channel linear blend: f = 0 gives from, f = 1 gives to.
KS_COLORf mix(const KS_COLORf& from, const KS_COLORf& to, float f) {
    return {from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f,
            from.b + (to.b - from.b) * f, from.a + (to.a - from.a) * f};
}

// Rotates (x, y) about the origin by angle radians; ox holds the old x because the y line needs it
// after x is overwritten.
void rotate(float& x, float& y, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float ox = x;
    x = ox * c - y * s;
    y = ox * s + y * c;
}

// Frees the whole list through its next links and leaves head null, so the list reads as empty
// afterwards.
void deleteList(KCParticle*& head) {
    while (head != nullptr) {
        KCParticle* next = head->next;
        delete head;
        head = next;
    }
}

}  // namespace

KC_PARTICLE_SYSTEM::KC_PARTICLE_SYSTEM(KCTexture* particleTexture)
    : texture(particleTexture != nullptr ? particleTexture : defaultTexture()) {
    prototype.size = texture != nullptr ? static_cast<float>(texture->height) : 0.0f;
    // emit rewrites colour, vx and vy from the current members anyway; only prototype.vz is used
    // as set here.
    prototype.colour = KCRenderer::toARGB(startColor);
    prototype.life = 1.0f;
    prototype.lifetime = 2.0f;
    prototype.vx = velocity.x;
    prototype.vy = velocity.y;
    prototype.vz = velocity.z;
}

// count, live, dead and points_ keep their defaults, so the copy shares no particle nodes; the
// texture and transform pointers are copied as they are.
KC_PARTICLE_SYSTEM::KC_PARTICLE_SYSTEM(const KC_PARTICLE_SYSTEM& other)
    : maxCount(other.maxCount),
      gravity(other.gravity),
      velocity(other.velocity),
      spreadAngle(other.spreadAngle),
      startColor(other.startColor),
      averColor(other.averColor),
      endColor(other.endColor),
      state(other.state),
      prototype(other.prototype),
      transform(other.transform),
      emitTime(other.emitTime),
      emitting(other.emitting),
      frequency(other.frequency),
      period(other.period),
      timer(other.timer),
      texture(other.texture),
      areaX0(other.areaX0),
      areaY0(other.areaY0),
      areaX1(other.areaX1),
      areaY1(other.areaY1),
      areaRadius(other.areaRadius) {}

// The system owns every particle on both lists, so destruction frees them.
KC_PARTICLE_SYSTEM::~KC_PARTICLE_SYSTEM() { clear(); }

void KC_PARTICLE_SYSTEM::clear() {
    deleteList(live);
    deleteList(dead);
    count = 0;
}

void KC_PARTICLE_SYSTEM::onEmit(KCParticle&) {}
void KC_PARTICLE_SYSTEM::onParticle(KCParticle&) {}

void KC_PARTICLE_SYSTEM::update() {
    const float dt = frameDelta();
    for (KCParticle* particle = live; particle != nullptr;) {
        // next is read first because unlinking rewrites particle->next to point into the dead
        // list.
        KCParticle* next = particle->next;
        if (particle->life < 0.0f) {
            // Drawn once more after its life ran out; now it goes.
            if (particle->prev != nullptr) particle->prev->next = next;
            if (next != nullptr) next->prev = particle->prev;
            // The dead list is freed only after the whole loop, so the saved next pointers stay
            // valid.
            if (live == particle) live = next;
            particle->prev = nullptr;
            particle->next = dead;
            dead = particle;
            --count;
        } else {
            // life falls by dt / lifetime per update. With lifetime 2 and dt 0.5 it reaches 0
            // after four updates and -0.25 on the fifth; the sixth update removes it.
            particle->life -= dt / particle->lifetime;
            // The first half of life blends start to aver, the second half aver to end. Life 0.75
            // gives (1 - 0.75) x 2 = 0.5 toward aver; life 0.25 gives 1 - 0.5 = 0.5 toward end;
            // life 0.5 gives exactly aver.
            const KS_COLORf colour =
                particle->life > 0.5f
                    ? mix(startColor, averColor, (1.0f - particle->life) * 2.0f)
                    : mix(averColor, endColor, 1.0f - particle->life * 2.0f);
            particle->colour = KCRenderer::toARGB(colour);
            // Velocity changes before position, so this frame's gravity already moves the
            // particle.
            particle->vx += gravity.x * dt;
            particle->vy += gravity.y * dt;
            particle->vz += gravity.z * dt;
            particle->x += particle->vx * dt;
            particle->y += particle->vy * dt;
            particle->z += particle->vz * dt;
            // The hook runs after the built-in motion, so an override sees the moved particle and
            // may change it.
            onParticle(*particle);
        }
        particle = next;
    }
    // The timer gathers time until emit resets it. emit adds at most one particle per update, so a
    // frequency above the frame rate still gives one per frame.
    timer += dt;
    emit();
    deleteList(dead);
    // An emitTime of 0 means no time limit; a positive value counts down and turns emitting off
    // when it reaches zero.
    if (emitTime != 0.0f) {
        emitTime -= dt;
        if (emitTime <= 0.0f) {
            emitting = false;
            emitTime = 0.0f;
        }
    }
}

void KC_PARTICLE_SYSTEM::emit() {
    // When period is infinite (frequency 0), timer >= period is false, so nothing is ever emitted.
    if (!emitting || count >= maxCount || !(timer >= period)) return;
    auto* particle = new KCParticle(prototype);
    particle->colour = KCRenderer::toARGB(startColor);
    // The copy carries the prototype's links, so they are cleared and the node starts unlinked.
    particle->next = particle->prev = nullptr;

    // A nonzero areaX1 selects the rectangle. Corners are truncated to integers and the offset is
    // randomInteger() modulo the span, so x0 100 and x1 300 give 100 to 299. Equal corners skip
    // the modulo, which would otherwise divide by zero.
    if (areaX1 != 0.0f) {
        const auto x0 = static_cast<std::int32_t>(areaX0), x1 = static_cast<std::int32_t>(areaX1);
        const auto y0 = static_cast<std::int32_t>(areaY0), y1 = static_cast<std::int32_t>(areaY1);
        particle->x = static_cast<float>(x0 == x1 ? x0 : x0 + randomInteger() % (x1 - x0));
        particle->y = static_cast<float>(y0 == y1 ? y0 : y0 + randomInteger() % (y1 - y0));
    } else {
        // Radius and angle are each uniform, so points gather toward the centre of the circle.
        const float r = randomFraction() * areaRadius;
        const float theta = randomFraction() * 2.0f * std::numbers::pi_v<float>;
        particle->x = areaX0 + std::cos(theta) * r;
        particle->y = areaY0 + std::sin(theta) * r;
    }
    particle->z = 0.0f;

    float vx = velocity.x, vy = velocity.y;
    // The velocity is turned forward by half the spread, then back by a random part of the whole
    // spread, ending within plus or minus half the spread. Example: spread 1 and fraction 0.25
    // give +0.5 - 0.25 = +0.25 rad.
    if (spreadAngle != 0.0f) {
        rotate(vx, vy, spreadAngle * 0.5f);
        rotate(vx, vy, -randomFraction() * spreadAngle);
    }
    particle->vx = vx;
    particle->vy = vy;
    particle->vz = prototype.vz;

    // onEmit sees the particle placed but not yet linked. Linking at the head keeps live newest
    // first.
    onEmit(*particle);
    particle->next = live;
    if (live != nullptr) live->prev = particle;
    live = particle;
    ++count;
    // The timer is reset to 0 rather than reduced by period, so any time beyond the period is
    // dropped.
    timer = 0.0f;
}

void KC_PARTICLE_SYSTEM::draw() {
    if (gRenderer == nullptr) return;
    gRenderer->world = transform != nullptr ? transform->worldMatrix() : KS_MATRIX::identity();
    // The flush runs before the point sprites, so queued batched geometry is drawn first; it runs
    // even when there are no particles.
    gRenderer->flush();
    if (live == nullptr) return;
    // points_ keeps its capacity between frames. Each entry copies the particle's first five
    // fields, the layout the static_asserts check.
    points_.clear();
    for (const KCParticle* particle = live; particle != nullptr; particle = particle->next) {
        points_.push_back({particle->x, particle->y, particle->z, particle->size, particle->colour});
    }
    // Without the textured bit in state, no texture is passed.
    KCTexture* bound = (state & RenderState::kTextured) != 0 ? texture : nullptr;
    gRenderer->drawPointSprites(points_.data(), static_cast<int>(points_.size()), bound, state);
}

void KC_PARTICLE_SYSTEM::load(const pugi::xml_node& element) {
    // Without a texture attribute, even the other attributes are ignored. Each later attribute or
    // child changes its field only when present.
    if (!element.attribute("texture")) return;
    if (pugi::xml_attribute a = element.attribute("multiply")) {
        if (text::readFlag(a.as_string())) {
            // Only the additive bit changes; the other state bits are kept.
            state |= RenderState::kAdditive;
        } else {
            state &= ~RenderState::kAdditive;
        }
    }
    if (pugi::xml_attribute a = element.attribute("maxCount")) {
        // Base-10 integer; unreadable text gives 0, which stops all emission because count >= 0.
        maxCount = static_cast<std::int32_t>(std::strtol(a.as_string(), nullptr, 10));
    }
    if (pugi::xml_attribute a = element.attribute("spreadAngle")) spreadAngle = number(a.as_string());
    if (pugi::xml_attribute a = element.attribute("frequency")) {
        frequency = number(a.as_string());
        period = 1.0f / frequency;  // 0 gives an infinite period: no emission
    }
    if (pugi::xml_attribute a = element.attribute("gravity")) gravity = pair(a.as_string());
    if (pugi::xml_attribute a = element.attribute("area")) {
        const char* text = a.as_string();
        char* end = nullptr;
        const float first = static_cast<float>(std::strtod(text, &end));
        if (end != text) {  // an area without any number leaves the area as it was
            // The area is centred on the application's screen. On 800 x 600, "200 100" gives the
            // rectangle (300, 250)-(500, 350), and "50" gives a circle of radius 50 around (400,
            // 300).
            const float cx = static_cast<float>(gApplication.width) / 2.0f;
            const float cy = static_cast<float>(gApplication.height) / 2.0f;
            char* after = nullptr;
            const float second = static_cast<float>(std::strtod(end, &after));
            if (after != end) {
                areaX0 = cx - first / 2.0f;
                areaY0 = cy - second / 2.0f;
                areaX1 = cx + first / 2.0f;
                areaY1 = cy + second / 2.0f;
                areaRadius = 0.0f;
            } else {
                areaX0 = cx;
                areaY0 = cy;
                // areaX1 = 0 is what makes emit use the circle.
                areaX1 = areaY1 = 0.0f;
                areaRadius = first;
            }
        }
    }
    // The lifetime reaches new particles through the prototype copy. Velocity and the colours are
    // members read at emit and update time.
    if (pugi::xml_node n = element.child("lifetime")) prototype.lifetime = number(n.text().as_string());
    if (pugi::xml_node n = element.child("velocity")) velocity = pair(n.text().as_string());
    if (pugi::xml_node n = element.child("startColor")) startColor = hexColour(n.text().as_string());
    if (pugi::xml_node n = element.child("averColor")) averColor = hexColour(n.text().as_string());
    if (pugi::xml_node n = element.child("endColor")) endColor = hexColour(n.text().as_string());
}

}  // namespace KEZ
