// G_ANIMATION: a sprite whose texture is a grid of frames (row by row, left to right) played
// at `fps`. The owner calls update() once per frame; loop, ping-pong and `reverese` decide
// what happens at either end of the strip (see animation.cpp).
#pragma once

#include "engine/media/sprite.h"

class G_ANIMATION : public G_SPRITE {
public:
    bool reverese = true;  // with loop: restart at frame 0; without: stop at the end
    bool pingPong = false;
    bool loop = true;
    bool flip = false;  // mirror every frame horizontally
    bool playing = false;
    std::int32_t columns = 1, rows = 1;
    std::int32_t frame = 0;
    std::int32_t frames = 1;
    std::int32_t step = 1;
    float fps = 1.0f;
    float progress = 0.0f;  // fraction of a frame accumulated
    float delay = 0.0f;     // seconds to wait before the first advance
    float cellU = 1.0f, cellV = 1.0f;

    G_ANIMATION();
    explicit G_ANIMATION(const std::string& fileName);
    explicit G_ANIMATION(const pugi::xml_node& element);
    G_ANIMATION(const G_ANIMATION& other) = default;
    ~G_ANIMATION() override = default;

    // The sprite part, then the "ANIMATION" child (required) with the optional attributes
    // loop, flip, ping_pong, reverese (booleans), grid ("columns rows"), frames and fps.
    bool load(const pugi::xml_node& element) override;
    // Loads the texture, then re-derives the frame size from the real texture.
    void loadTexture() override;

    // 1 when a new frame was shown by this call, else 0. Time comes from the frame delta.
    std::int32_t update();
    std::int32_t update(float dt);

    void showFrame(std::int32_t n);
    void setGrid(std::int32_t c, std::int32_t r);
    // Back to one still 1 x 1 frame, not playing.
    void makeStill();
    void play() { playing = true; }
    void stop() { playing = false; }
    void setDelay(float seconds) { delay = seconds; }

private:
    void bounce();
};
