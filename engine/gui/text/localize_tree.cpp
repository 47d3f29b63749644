/*
 * Translates label texts in place, recursing through the children; the object passed in is never
 * translated itself, only what lies below it.
 */
#include "engine/gui/text/localize_tree.h"

#include "engine/core/utf16.h"
#include "engine/gui/widgets/wlabel.h"

namespace KEZ {

void localizeTree(KC_GUI_OBJECT& object, const KIStringTable& strings) {
    for (const auto& child : object.children) {
        if (auto* label = dynamic_cast<KC_GUI_WLABEL*>(child.get())) {
            label->setTextWide(utf8ToUtf16(strings.lookup(utf16ToUtf8(label->text))));
        }
        localizeTree(*child, strings);
    }
}

}  // namespace KEZ
