// Cell effects: bots on the model's effect queue that play a named animation over a set of
// cells — a diagonal sweep (line), one random cell after another (random), or every cell at
// once (cell). The win sweep and the "effect_start" command make them.
//
// Each effect keeps its own copy of its cell list, so a list that changes or goes away
// afterwards cannot leave it reading freed memory; an empty list ends the effect at once.
#pragma once

#include <string>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/gui/bots/bot.h"
#include "game/puzzle/cell_sets.h"

class G_ANIMATION;
class gcGridView;
class gcProcess;

// Drives a vector from `from` to `to` over `duration` seconds.
class KCBot_LerpVector : public KEZ::KCBot {
public:
    KCBot_LerpVector(KS_VECTOR2* driven, KS_VECTOR2 from, KS_VECTOR2 to, float duration);
    std::int32_t update(float delta) override;
    void stop() override;

private:
    KS_VECTOR2* driven_;
    KS_VECTOR2 from_;
    KS_VECTOR2 to_;
    float duration_;
    float elapsed_ = 0.0f;
    bool stopped_ = false;
};

class gcBot_ElementsEffect_Line : public KEZ::KCBot {
public:
    gcBot_ElementsEffect_Line(gcGridView& view, gcCellList cells, const G_ANIMATION& animation, float duration,
                              float delay);
    std::int32_t update(float delta) override;
    void stop() override {}

    KS_VECTOR2 pointA;
    KS_VECTOR2 pointB;
    const gcCellList& remaining() const { return cells_; }

private:
    gcGridView& view_;
    gcCellList cells_;
    const G_ANIMATION& animation_;
};

class gcBot_ElementsEffect_Random : public KEZ::KCBot {
public:
    gcBot_ElementsEffect_Random(gcGridView& view, gcCellList cells, const G_ANIMATION& animation, float duration,
                                float delay, float interval);
    std::int32_t update(float delta) override;
    void stop() override;

private:
    void refill();

    gcGridView& view_;
    gcCellList cells_;
    gcCellList pending_;
    const G_ANIMATION& animation_;
    bool endless_;
    float duration_;
    float interval_;
    float sinceLast_ = 0.0f;
    float elapsed_ = 0.0f;
    bool stopped_ = false;
};

class gcBot_ElementsEffect_Cell : public KEZ::KCBot {
public:
    gcBot_ElementsEffect_Cell(gcGridView& view, gcCellList cells, const G_ANIMATION& animation, float duration,
                              float delay, float pause);
    void onStart() override;
    std::int32_t update(float delta) override;
    void stop() override;

    float playLength() const { return playLength_; }

private:
    void playAll();

    gcGridView& view_;
    gcCellList cells_;
    const G_ANIMATION& animation_;
    float playLength_;
    float loopLength_;
    bool looping_;
    float elapsed_ = 0.0f;
    bool stopped_ = false;
};

// The "effect_start" tokens (after "effect_start"): kind, set, [points], duration, delay,
// [third number], animation name. The animation is looked up with `find`; an unknown name
// queues nothing. Returns whether an effect was queued.
class gcGameplayEffects;
bool startCellEffect(gcProcess& process, gcGridView& view, const gcGameplayEffects& effects,
                     const std::vector<std::string>& tokens);
