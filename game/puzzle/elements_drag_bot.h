// gcBot_ElementsSelection and gcBot_ElementsFill: scripted drags over the grid.
//
// After its start delay the bot begins a forced selection at `from` and moves its end one cell
// at a time towards `to` along the dominant axis (ties go to the row), one step every
// duration / steps seconds, then stretches it to `to`. The fill bot then commits it, so the
// cells open as if the player had released the button there.
#pragma once

#include "engine/gui/bots/bot.h"
#include "game/puzzle/process.h"

class gcBot_ElementsSelection : public KEZ::KCBot {
public:
    gcBot_ElementsSelection(gcProcess& process, GG_POINT from, GG_POINT to, float duration, float delay, int mode);

    void onStart() override;
    std::int32_t update(float delta) override;
    // Cut short: the drag jumps to its end state at once (started if it was still waiting,
    // stretched to `to`, committed by the fill kind), so nothing is left hanging for the
    // player's next release. The bot then finishes at its next update.
    void stop() override;

protected:
    virtual void finish();

    gcProcess& process_;
    GG_POINT from_;
    GG_POINT to_;
    float duration_;
    int mode_;
    int steps_ = 0;
    int stepsDone_ = 0;
    float elapsed_ = 0.0f;
    bool done_ = false;

private:
    GG_POINT stepPoint(int step) const;
    // Stretches the selection to `to`, runs the kind's end and the finish hook, once.
    void complete();
};

class gcBot_ElementsFill : public gcBot_ElementsSelection {
public:
    using gcBot_ElementsSelection::gcBot_ElementsSelection;

protected:
    void finish() override;
};
