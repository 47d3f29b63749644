// Ready-made window kinds the game's factory creates.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/windows/window.h"

namespace KEZ {

// KCWindow_Simple ("G_WINDOW_SIMPLE"): a window that only shows its description; clicks do
// nothing beyond the manager's "click." events.
class KCWindow_Simple : public KCWindow {
public:
    void onClick(std::int32_t) override {}
};

}  // namespace KEZ
