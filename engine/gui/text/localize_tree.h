// Label texts in GUI descriptions are keys of the string table; this replaces each label's
// key by its text, for a whole tree, right after the tree is built.
#pragma once

#include "engine/gui/gui_object.h"
#include "engine/gui/text/string_table.h"

namespace KEZ {

// Every label below `object` (depth first, in child order) gets strings.lookup(its text).
void localizeTree(KC_GUI_OBJECT& object, const KIStringTable& strings);

}  // namespace KEZ
