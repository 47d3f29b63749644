/*
 * Calls a hook's function with either the object's address or the record's stored user word.
 */
#include "engine/gui/gui_hook.h"

namespace KEZ {

std::int32_t invokeHook(const KS_GUI_HOOK* hook, const void* object) {
    if (hook == nullptr) {
        return KCResult::kNoCallback;
    }
    if (!hook->registered()) {
        return 0;
    }
    return object != nullptr ? hook->call(reinterpret_cast<std::uintptr_t>(object)) : hook->call();
}

}  // namespace KEZ
