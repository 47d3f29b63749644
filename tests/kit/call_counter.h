// CallCounter: a callback record target that counts how often it was called and with what,
// for tests of hooks, timers and bots.
#pragma once

#include <cstdint>

#include "engine/core/callbacks.h"

namespace kit {

struct CallCounter {
    int calls = 0;
    std::uintptr_t lastArgument = 0;

    // A record whose user-data word is this counter; the call returns the new count.
    KS_CALLBACK record() {
        KS_CALLBACK hook;
        hook.userData = reinterpret_cast<std::uintptr_t>(this);
        hook.function = [](std::uintptr_t self) -> std::int32_t {
            auto* counter = reinterpret_cast<CallCounter*>(self);
            counter->lastArgument = self;
            return ++counter->calls;
        };
        return hook;
    }
};

}  // namespace kit
