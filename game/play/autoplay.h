// gcAutoplay: plays the open level by itself, through the same pointer events a player makes.
//
// The moves come from a line-logic solve of the level's clues: lines in the order the line
// solver settles them, and in each line the stretches of picture cells it has just proved,
// each opened by one drag in fill mode (press on the first cell, move cell by cell, release
// on the last). Empty cells are never touched. A picture the line solver cannot finish alone
// is completed from the level's own answer, row by row. The pointer moves at `cellsPerSecond`.
#pragma once

#include <vector>

#include "game/puzzle/process.h"

class gcGameplay;

// Where the pointer events go: the engine's input (the real path) or level play directly.
class KIPointerSink {
public:
    virtual ~KIPointerSink() = default;
    virtual void move(int x, int y) = 0;
    virtual void press(int key) = 0;
    virtual void release(int key) = 0;
};

// The engine's input object: the calls the window's message pump makes for a real mouse, so
// everything sent here reaches the game through its own routing.
class gcEnginePointerSink : public KIPointerSink {
public:
    void move(int x, int y) override;
    void press(int key) override;
    void release(int key) override;
};

struct GG_AUTOPLAY_DRAG {
    GG_POINT from;
    GG_POINT to;
};

// The drags that open every picture cell of the running level, in solving order.
std::vector<GG_AUTOPLAY_DRAG> autoplayDrags(const gcProcess& process);

class gcAutoplay {
public:
    gcAutoplay(gcGameplay& gameplay, KIPointerSink& sink, float cellsPerSecond = 10.0f);

    // Plans the running level's drags afresh (call after a level starts).
    void plan();
    // One frame: waits while level play refuses input, otherwise moves the pointer on.
    void update(float delta);
    bool finished() const { return next_ >= drags_.size() && !dragging_; }
    std::size_t dragCount() const { return drags_.size(); }

private:
    void moveTo(GG_POINT point);

    gcGameplay& gameplay_;
    KIPointerSink& sink_;
    float step_;
    float wait_ = 0.0f;
    std::vector<GG_AUTOPLAY_DRAG> drags_;
    std::size_t next_ = 0;
    bool dragging_ = false;
    GG_POINT at_;
};
