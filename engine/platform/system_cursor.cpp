/*
 * Records whether the system pointer should show and passes that to SDL only once its video
 * subsystem is initialised.
 */
#include "engine/platform/system_cursor.h"

#include <SDL.h>

namespace KEZ {

bool gSystemCursorVisible = true;

void setSystemCursorVisible(bool visible) {
    gSystemCursorVisible = visible;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace KEZ
