/*
 * Fades ARGB colours one channel at a time. KCColorFade holds the timing and the per-channel
 * deltas and calls read and write, which are virtual. KC_BOT_COLOR reads and writes a mesh, and
 * KC_BOT_COLOR_KS a single colour word. The start colour is read in onStart, not at construction.
 * Each update writes a value and then advances the time, and the last update writes the exact
 * target and runs the finish hook.
 */
#include "engine/gui/bots/bot_color.h"

#include "engine/media/mesh.h"

namespace KEZ {

namespace {

constexpr int kShift[4] = {24, 16, 8, 0};  // alpha, red, green, blue

std::int32_t channel(std::uint32_t argb, int i) {
    return static_cast<std::int32_t>((argb >> kShift[i]) & 0xFFu);
}

}  // namespace

KCColorFade::KCColorFade(std::uint32_t to, float seconds, float startDelay)
    : KCEngineBot("bot_color", startDelay), target(to), duration(seconds > 0.0f ? seconds : 1.0f) {}

void KCColorFade::onStart() {
    startColour = read();
    for (int i = 0; i < 4; ++i) {
        // The deltas are signed, so a channel can fall as well as rise: alpha 0xFF to 0x40 gives
        // -191.
        channelDelta[i] = channel(target, i) - channel(startColour, i);
    }
    remaining = duration;
    elapsed = 0.0f;
}

std::int32_t KCColorFade::update(float delta) {
    if (remaining > 0.0f) {
        std::uint32_t argb = 0;
        for (int i = 0; i < 4; ++i) {
            // From alpha 0x00 to 0xFF at half the duration, 255 × 0.5 + 0 = 127.5, which is
            // truncated to 127 (0x7F).
            const auto value = static_cast<std::int32_t>(
                static_cast<float>(channelDelta[i]) * elapsed / duration +
                static_cast<float>(channel(startColour, i)));
            argb |= (static_cast<std::uint32_t>(value) & 0xFFu) << kShift[i];
        }
        write(argb);
        elapsed += delta;
        remaining -= delta;
        return 0;
    }
    // This is reached only once `remaining` has dropped to zero, so the update after the last one
    // snaps to the target.
    finishNow();
    return KCResult::kFinished;
}

void KCColorFade::finishNow() {
    remaining = 0.0f;
    write(target);
    callFinishHook();
}

KC_BOT_COLOR::KC_BOT_COLOR(KC_MESH* vertices, float seconds, std::uint32_t to, float startDelay)
    : KCColorFade(to, seconds, startDelay), mesh(vertices) {
    startIfNoDelay();
}

std::uint32_t KC_BOT_COLOR::read() const {
    // Vertex 0 stands for the whole mesh; a null or empty mesh reads as opaque white.
    return mesh != nullptr && !mesh->vertices.empty() ? mesh->vertices[0].colour : 0xFFFFFFFFu;
}

void KC_BOT_COLOR::write(std::uint32_t argb) {
    if (mesh != nullptr) {
        mesh->setColor(argb);
    }
}

KC_BOT_COLOR_KS::KC_BOT_COLOR_KS(std::uint32_t* colour, float seconds, std::uint32_t to,
                                 float startDelay)
    : KCColorFade(to, seconds, startDelay), word(colour) {
    startIfNoDelay();
}

// A null word reads as 0 and ignores writes.
std::uint32_t KC_BOT_COLOR_KS::read() const { return word != nullptr ? *word : 0u; }

void KC_BOT_COLOR_KS::write(std::uint32_t argb) {
    if (word != nullptr) {
        *word = argb;
    }
}

}  // namespace KEZ
