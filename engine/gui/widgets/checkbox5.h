// KC_GUI_CHECKBOX5: a check box drawn from a five-frame texture (0 box, 1 box under the
// pointer, 2 box pressed, 3 the check mark, drawn over the box when checked). A click on an
// unchecked box checks it; a click on a checked box unchecks it and leaves it in the hover
// state while the pointer stays over it.
#pragma once

#include <memory>
#include <string>

#include "engine/gui/widgets/checkbox_interface.h"
#include "engine/gui/widgets/widget_support.h"
#include "engine/media/quad.h"

namespace KEZ {

class KC_GUI_CHECKBOX5 : public KC_GUI_CHECKBOX_INTERFACE {
public:
    enum State : std::int32_t { kUnchecked = 0, kHover = 1, kPressed = 2, kChecked = 3 };
    static constexpr std::int32_t kFrames = 5;
    static constexpr std::int32_t kMarkFrame = 3;

    std::int32_t state = kUnchecked;
    std::uint8_t overChecked = 0;  // pointer over the box while checked
    std::uint8_t pressing = 0;
    std::uint8_t locked = 0;       // a locked box does not report the click that checks it
    std::unique_ptr<KCQuad> quad;
    std::string textureName;
    KS_HIT_RECT hitArea;  // one frame, centred on the anchor

    KC_GUI_CHECKBOX5(std::int32_t number, std::string texture);
    ~KC_GUI_CHECKBOX5() override;

    void draw() override;
    KS_GUI_EVENT* onButtonUp() override;
    KS_GUI_EVENT* onButtonDown() override;
    KS_GUI_EVENT* onPointerMove() override;
    float getWidth() const override { return hitArea.right - hitArea.left; }
    float getHeight() const override { return hitArea.bottom - hitArea.top; }
    void setSize(std::int32_t width, std::int32_t height) override;
    void loadGraphics() override;
    void releaseGraphics() override;

    bool isChecked() const override { return state == kChecked; }
    void setChecked(bool value, bool immediate) override;

private:
    void showFrame(std::int32_t frame);
};

}  // namespace KEZ
