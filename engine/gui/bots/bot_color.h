// Engine bots that fade ARGB colours: KC_BOT_COLOR recolours every vertex of a mesh (a
// sprite's or quad's), KC_BOT_COLOR_KS one colour word. Channels run linearly (truncated)
// from the colour found at the start to the target; the target is written exactly at the end.
#pragma once

#include <cstdint>

#include "engine/gui/bots/engine_bot.h"

struct KC_MESH;

namespace KEZ {

class KCColorFade : public KCEngineBot {
public:
    std::uint32_t startColour = 0;
    std::uint32_t target = 0;
    float duration = 0.0f;
    float remaining = 0.0f;
    float elapsed = 0.0f;
    std::int32_t channelDelta[4] = {};  // alpha, red, green, blue: target - start

protected:
    KCColorFade(std::uint32_t to, float seconds, float startDelay);

    virtual std::uint32_t read() const = 0;
    virtual void write(std::uint32_t argb) = 0;

    void onStart() override;
    std::int32_t update(float delta) override;
    void finishNow() override;
};

class KC_BOT_COLOR : public KCColorFade {
public:
    KC_MESH* mesh = nullptr;
    KC_BOT_COLOR(KC_MESH* vertices, float seconds, std::uint32_t to, float startDelay);

protected:
    std::uint32_t read() const override;
    void write(std::uint32_t argb) override;
};

class KC_BOT_COLOR_KS : public KCColorFade {
public:
    std::uint32_t* word = nullptr;
    KC_BOT_COLOR_KS(std::uint32_t* colour, float seconds, std::uint32_t to, float startDelay);

protected:
    std::uint32_t read() const override;
    void write(std::uint32_t argb) override;
};

}  // namespace KEZ
