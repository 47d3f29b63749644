// G_EFFECT_BASE and G_EFFECT_T: an effect made of stages that run one after another.
//
// Each stage is a bot list; only the front stage is ticked. When it has no bot left, its
// callback runs with its target and the next stage starts at the next update. The hint
// flight and the bonus coin are staged this way.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "engine/gui/bots/bot_list.h"

namespace KEZ {

class G_EFFECT_BASE {
public:
    std::deque<std::unique_ptr<KCBotList>> stages;

    virtual ~G_EFFECT_BASE() = default;

    // False without a stage; otherwise ticks the front stage and tells whether it is empty.
    virtual bool update() {
        if (stages.empty()) return false;
        stages.front()->tick();
        return stages.front()->empty();
    }
    virtual void addStage() { stages.push_back(std::make_unique<KCBotList>()); }

    // Bots always go into the stage added last.
    KCBotList& lastStage() { return *stages.back(); }
};

template <class T>
class G_EFFECT_T : public G_EFFECT_BASE {
public:
    using Function = void (*)(std::uintptr_t, T);
    struct Callback {
        std::uintptr_t user = 0;
        Function function = nullptr;
    };
    std::deque<Callback> callbacks;
    std::deque<T> targets;

    // True once the last stage has finished (the effect can go).
    bool update() override {
        if (!G_EFFECT_BASE::update()) return false;
        const Callback callback = callbacks.front();
        const T target = targets.front();
        stages.pop_front();
        callbacks.pop_front();
        targets.pop_front();
        if (callback.function != nullptr) callback.function(callback.user, target);
        return stages.empty();
    }
    void addStage() override { addStage(T{}, 0, nullptr); }
    void addStage(T target, std::uintptr_t user, Function function) {
        G_EFFECT_BASE::addStage();
        callbacks.push_back({user, function});
        targets.push_back(target);
    }
};

}  // namespace KEZ
