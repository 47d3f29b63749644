// KC_GUI_CHECKBOX_INTERFACE: what every check box answers, whatever it looks like.
#pragma once

#include "engine/gui/gui_object.h"

namespace KEZ {

class KC_GUI_CHECKBOX_INTERFACE : public KC_GUI_OBJECT {
public:
    using KC_GUI_OBJECT::KC_GUI_OBJECT;

    virtual bool isChecked() const = 0;
    // `immediate`: no animation (switches slide their knob otherwise).
    virtual void setChecked(bool value, bool immediate) = 0;
};

}  // namespace KEZ
