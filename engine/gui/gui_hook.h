// KS_GUI_HOOK: a named callback record hung on a GUI object (pointer enter / leave, press,
// release, drag, value changed). Description files create hooks with a name and no function;
// the game binds the function later.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/callbacks.h"

namespace KEZ {

struct KS_GUI_HOOK : KS_CALLBACK {
    std::string name;
};

// Runs `hook`: -108 without a record, 0 without a function; otherwise calls the function with
// the object's address, or with the record's user-data word when no object is given.
std::int32_t invokeHook(const KS_GUI_HOOK* hook, const void* object);
inline std::int32_t invokeHook(const std::unique_ptr<KS_GUI_HOOK>& hook, const void* object) {
    return invokeHook(hook.get(), object);
}

}  // namespace KEZ
