/*
 * Draws only when the renderer's beginFrame returns 1, but reads the buffer back either way.
 */
#include "kit/gui_stage.h"

namespace kit {

Screenshot GuiStage::draw(const std::function<void()>& drawFrame) {
    if (screen.renderer().beginFrame() == 1) {
        drawFrame();
        screen.renderer().endFrame();
    }
    return screen.capture();
}

}  // namespace kit
