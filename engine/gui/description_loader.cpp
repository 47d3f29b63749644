/*
 * Builds widget objects from XML description elements through a table that maps upper-cased
 * element names to builder functions. createObject picks a builder, and each builder checks its
 * required attributes, constructs the widget, reads its own keys and calls applyCommon.
 * applyCommon applies the shared keys and builds CONTEXT children by calling createObject again,
 * so whole subtrees come from one recursive walk. buildGuiTree runs createObject over the
 * top-level children and attaches each result to the tree's root. Named hooks from SCRIPTS records
 * are attached with the widget as their user word; the function is bound later.
 */
#include "engine/gui/description_loader.h"

#include <cctype>
#include <map>
#include <string>

#include "engine/core/utf16.h"
#include "engine/gui/description_values.h"
#include "engine/gui/widgets/button5.h"
#include "engine/gui/widgets/checkbox5.h"
#include "engine/gui/widgets/checkbox_ios.h"
#include "engine/gui/widgets/gui_image.h"
#include "engine/gui/widgets/linebox.h"
#include "engine/gui/widgets/listbox.h"
#include "engine/gui/widgets/page_number.h"
#include "engine/gui/widgets/panel.h"
#include "engine/gui/widgets/panel9.h"
#include "engine/gui/widgets/progress_bar.h"
#include "engine/gui/widgets/simple_slider.h"
#include "engine/gui/widgets/slider13.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/media/hot_spot.h"

namespace KEZ {

namespace {

// Upper-cases each byte, cast through unsigned char so bytes above 127 never reach toupper as
// negative values; "WLabel" becomes "WLABEL".
std::string upper(const char* name) {
    std::string s(name);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// An attribute counts as present even when its value is empty; text() of a missing attribute gives
// an empty string.
bool has(const pugi::xml_node& e, const char* key) { return static_cast<bool>(e.attribute(key)); }
const char* text(const pugi::xml_node& e, const char* key) { return e.attribute(key).value(); }
// The ID goes through readInt, so a malformed or out-of-range ID becomes 0.
std::int32_t number(const pugi::xml_node& e) { return readInt(text(e, "ID")); }

// A hook record from SCRIPTS: the last child whose EVENT is `eventName` with non-empty text.
bool readHookName(const pugi::xml_node& e, const char* eventName, std::string& name) {
    bool found = false;
    // Later matches overwrite earlier ones, so the last qualifying record wins; comments and text
    // nodes are skipped.
    for (pugi::xml_node script = e.child("SCRIPTS").first_child(); script; script = script.next_sibling()) {
        if (script.type() != pugi::node_element) continue;
        const pugi::xml_attribute event = script.attribute("EVENT");
        const std::string body = script.text().get();
        if (!event || body.empty() || std::string(event.value()) != eventName) continue;
        name = body;
        found = true;
    }
    return found;
}

// Writes position, then the nine other values in the record's field order.
void applyTransform(KCTransform& t, const float v[12]) {
    // The twelve values form xyz triples for position, hot spot, rotation and scale: "1 2 3 ..."
    // sets posX 1, posY 2, posZ 3.
    t.posX = v[0], t.posY = v[1], t.posZ = v[2];
    t.hotX = v[3], t.hotY = v[4], t.hotZ = v[5];
    t.rotX = v[6], t.rotY = v[7], t.rotZ = v[8];
    t.scaleX = v[9], t.scaleY = v[10], t.scaleZ = v[11];
}

// A hook record named by the description, with the object as its user word and no function.
std::unique_ptr<KS_GUI_HOOK> namedHook(KC_GUI_OBJECT& object, const std::string& name) {
    auto hook = std::make_unique<KS_GUI_HOOK>();
    // The user word is the widget's address.
    hook->userData = reinterpret_cast<std::uintptr_t>(&object);
    hook->name = name;
    return hook;
}

using Builder = std::unique_ptr<KC_GUI_OBJECT> (*)(const pugi::xml_node&);








// Without ID, FONT or FONT_TEXTURE the label and its CONTEXT children are dropped; alignment
// defaults to 4 and the colour to 0xFFFFFFFF when their keys are absent.
std::unique_ptr<KC_GUI_OBJECT> buildLabel(const pugi::xml_node& e) {
    if (!has(e, "ID") || !has(e, "FONT") || !has(e, "FONT_TEXTURE")) return nullptr;
    auto label = std::make_unique<KC_GUI_WLABEL>(number(e), text(e, "FONT"), text(e, "FONT_TEXTURE"));
    if (has(e, "TEXT")) label->setText(text(e, "TEXT"));
    if (has(e, "LINE_HEIGHT")) label->lineHeightOverride = readUInt(text(e, "LINE_HEIGHT"));
    label->font.setAlign(has(e, "HOT_SPOT") ? readInt(text(e, "HOT_SPOT")) : 4);
    label->setColour(has(e, "FONT_COLOR") ? readHexColor(text(e, "FONT_COLOR")) : 0xFFFFFFFFu);
    applyCommon(*label, e);
    return label;
}

std::unique_ptr<KC_GUI_OBJECT> buildImage(const pugi::xml_node& e) {
    if (!has(e, "ID")) return nullptr;
    auto image = std::make_unique<KC_GUI_IMAGE>(number(e));
    // The sprite reads its own attributes from the element; a HOT_SPOT name, when present, then
    // overrides its hot spot.
    image->sprite.load(e);
    if (has(e, "HOT_SPOT")) image->sprite.setHotSpot(hotSpotFromName(text(e, "HOT_SPOT")));
    applyCommon(*image, e);
    return image;
}

std::unique_ptr<KC_GUI_OBJECT> buildButton(const pugi::xml_node& e) {
    if (!has(e, "ID") || !has(e, "TEXTURE")) return nullptr;
    auto button = std::make_unique<KC_GUI_BUTTON5>(number(e), text(e, "TEXTURE"));
    applyCommon(*button, e);
    // ENABLE false puts the button in state 4 after applyCommon has already disabled it; ENABLE
    // true leaves the constructed state.
    if (has(e, "ENABLE") && !readBool(text(e, "ENABLE"))) button->setState(4);
    return button;
}

std::unique_ptr<KC_GUI_OBJECT> buildPanel(const pugi::xml_node& e) {
    if (!has(e, "ID") || !has(e, "TEXTURE")) return nullptr;
    auto panel = std::make_unique<KC_GUI_PANEL>(number(e), text(e, "TEXTURE"));
    // MOVABLE is written only when present, so otherwise the panel keeps its constructed default.
    if (has(e, "MOVABLE")) panel->movable = readBool(text(e, "MOVABLE")) ? 1 : 0;
    applyCommon(*panel, e);
    std::string hook;
    // A GRAB script becomes the drag hook; without one, dragHook stays as constructed.
    if (readHookName(e, "GRAB", hook)) panel->dragHook = namedHook(*panel, hook);
    return panel;
}

std::unique_ptr<KC_GUI_OBJECT> buildPanel9(const pugi::xml_node& e) {
    if (!has(e, "ID")) return nullptr;
    auto panel = std::make_unique<KC_GUI_PANEL9>(number(e));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Keys run TX_1_1 to TX_3_3, row first; a missing key stores an empty name instead of
            // rejecting the panel.
            const std::string key = "TX_" + std::to_string(row + 1) + "_" + std::to_string(col + 1);
            panel->textureNames[row][col] = text(e, key.c_str());
        }
    }
    if (has(e, "MOVABLE")) panel->movable = readBool(text(e, "MOVABLE")) ? 1 : 0;
    applyCommon(*panel, e);
    std::string hook;
    if (readHookName(e, "GRAB", hook)) panel->dragHook = namedHook(*panel, hook);
    return panel;
}

std::unique_ptr<KC_GUI_OBJECT> buildCheckbox(const pugi::xml_node& e) {
    if (!has(e, "ID") || !has(e, "TEXTURE")) return nullptr;
    auto box = std::make_unique<KC_GUI_CHECKBOX5>(number(e), text(e, "TEXTURE"));
    applyCommon(*box, e);
    return box;
}

std::unique_ptr<KC_GUI_OBJECT> buildCheckboxIos(const pugi::xml_node& e) {
    if (!has(e, "ID") || !has(e, "TX_PANEL") || !has(e, "TX_BTN")) return nullptr;
    auto box = std::make_unique<KC_GUI_CHECKBOX_IOS>(number(e), text(e, "TX_PANEL"), text(e, "TX_BTN"));
    applyCommon(*box, e);
    return box;
}

std::unique_ptr<KC_GUI_OBJECT> buildListbox(const pugi::xml_node& e) {
    // All six keys are required; a missing one drops the list box.
    for (const char* key : {"ID", "LIST_TEXTURE", "PANEL_TEXTURE", "SLIDER12_TEXTURE", "FONT", "FONT_TEXTURE"}) {
        if (!has(e, key)) return nullptr;
    }
    auto list = std::make_unique<KC_GUI_LISTBOX>(number(e), text(e, "LIST_TEXTURE"), text(e, "PANEL_TEXTURE"),
                                                 text(e, "SLIDER12_TEXTURE"), text(e, "FONT"),
                                                 text(e, "FONT_TEXTURE"));
    if (has(e, "SLIDER_BTN_DIST")) list->sliderDistance = readFloat(text(e, "SLIDER_BTN_DIST"));
    applyCommon(*list, e);
    // Items are added after applyCommon, in document order, one per element child of ITEMS, using
    // its text.
    for (pugi::xml_node item = e.child("ITEMS").first_child(); item; item = item.next_sibling()) {
        if (item.type() == pugi::node_element) list->addItem(item.text().get());
    }
    // Read unsigned and then cast, so "-1" becomes 0xFFFFFFFF and then -1.
    if (has(e, "VISIBLE_COUNT")) list->visibleCount = static_cast<std::int32_t>(readUInt(text(e, "VISIBLE_COUNT")));
    if (has(e, "LEFT_MARGIN")) list->leftMargin = readInt(text(e, "LEFT_MARGIN"));
    if (has(e, "UPPER_MARGIN")) list->upperMargin = readInt(text(e, "UPPER_MARGIN"));
    // Colours here use the decimal "a r g b" form; fewer than four numbers leave the default
    // colour.
    if (has(e, "FONT_COLOR")) readDecimalColor(text(e, "FONT_COLOR"), list->fontColor);
    if (has(e, "FONT_SELECTED_COLOR")) readDecimalColor(text(e, "FONT_SELECTED_COLOR"), list->selectedColor);
    // A row texture needs both keys; either one alone is ignored.
    if (has(e, "ROW_TEXTURE") && has(e, "DRAW_COUNT")) {
        list->setRowTexture(text(e, "ROW_TEXTURE"), readInt(text(e, "DRAW_COUNT")));
    }
    if (has(e, "MAX_ROW")) list->maxItems = readUInt(text(e, "MAX_ROW"));
    return list;
}

std::unique_ptr<KC_GUI_OBJECT> buildPageNumber(const pugi::xml_node& e) {
    if (!has(e, "ID")) return nullptr;
    auto pages = std::make_unique<KCGUI_PageNumber>(number(e));
    pages->markTexture = text(e, "FILE");
    if (has(e, "DRAW_PAGINATION")) pages->drawPagination = readBool(text(e, "DRAW_PAGINATION")) ? 1 : 0;
    int index = 0;
    // Only the first two element children of BUTTONS become buttons; any later ones are ignored.
    for (pugi::xml_node b = e.child("BUTTONS").first_child(); b && index < 2; b = b.next_sibling()) {
        if (b.type() != pugi::node_element) continue;
        auto button = std::make_unique<KC_GUI_BUTTON5>(readInt(b.attribute("ID").value()),
                                                       b.attribute("TEXTURE").value());
        float values[12];
        // A TRANSFORM with fewer than twelve numbers leaves the button's transform as constructed.
        if (readFloats(b.child("TRANSFORM").text().get(), 12, values)) applyTransform(*button->transform, values);
        pages->setButton(index, std::move(button));
        ++index;
    }
    applyCommon(*pages, e);
    return pages;
}

std::unique_ptr<KC_GUI_OBJECT> buildLinebox(const pugi::xml_node& e) {
    if (!has(e, "ID") || !has(e, "TEXTURE") || !has(e, "FONT") || !has(e, "FONT_TEXTURE")) return nullptr;
    auto box = std::make_unique<KC_GUI_LINEBOX>(number(e), text(e, "TEXTURE"), text(e, "FONT"),
                                                text(e, "FONT_TEXTURE"));
    applyCommon(*box, e);
    if (has(e, "MAXLEN")) {
        const std::int32_t n = readInt(text(e, "MAXLEN"));
        // MAXLEN 0 means no limit and is stored as -1; other values, negatives included, are kept.
        box->edit.maxLength = n == 0 ? -1 : n;
    }
    if (has(e, "MAXLENPIX")) {
        const std::int32_t n = readInt(text(e, "MAXLENPIX"));
        // MAXLENPIX 0 likewise becomes the largest int32 width.
        box->edit.maxWidth = n == 0 ? std::numeric_limits<std::int32_t>::max() : n;
    }
    // Kept until the graphics exist: the box cannot measure text before it has its font.
    if (has(e, "TEXT")) box->initialText = std::string(text(e, "TEXT"));
    if (has(e, "CARRY_BLINK_TIME")) {
        // The blink period and its countdown both start at the given seconds, with the cursor
        // shown.
        box->blinkTime = box->blinkLeft = readFloat(text(e, "CARRY_BLINK_TIME"));
        box->cursorVisible = 1;
    }
    if (has(e, "FONT_COLOR")) readDecimalColor(text(e, "FONT_COLOR"), box->fontColor);
    if (has(e, "ALIGNMENT")) {
        const std::string a = text(e, "ALIGNMENT");
        // RIGHT gives 5, CENTER 4, and anything else, including LEFT or lower-case names, gives 3.
        box->setAlignment(a == "RIGHT" ? 5 : a == "CENTER" ? 4 : 3);
    }
    // INPUT_AREA holds four insets; fewer numbers leave them unchanged.
    if (pugi::xml_node area = e.child("INPUT_AREA")) readFloats(area.text().get(), 4, box->insets);
    return box;
}


std::unique_ptr<KC_GUI_OBJECT> buildProgressBar(const pugi::xml_node& e) {
    if (!has(e, "ID")) return nullptr;
    // The progress bar reads its remaining keys itself from the element.
    auto bar = std::make_unique<KC_GUI_PROGRESS_BAR>(number(e), e);
    applyCommon(*bar, e);
    return bar;
}

std::unique_ptr<KC_GUI_OBJECT> buildSlider13(const pugi::xml_node& e) {
    if (!has(e, "ID") || !has(e, "TEXTURE") || !has(e, "START") || !has(e, "END")) return nullptr;
    KS_VECTOR2 start, end;
    readFloatPair(text(e, "START"), start.x, start.y);
    readFloatPair(text(e, "END"), end.x, end.y);
    auto slider = std::make_unique<KC_GUI_SLIDER13>(number(e), text(e, "TEXTURE"), start, end);
    if (has(e, "RADIUS")) slider->radius = readFloat(text(e, "RADIUS"));
    if (has(e, "BTN_DISTANCE")) slider->buttonDistance = readFloat(text(e, "BTN_DISTANCE"));
    if (has(e, "MIN")) slider->minValue = readFloat(text(e, "MIN"));
    if (has(e, "MAX")) slider->maxValue = readFloat(text(e, "MAX"));
    if (has(e, "STEP")) slider->step = readFloat(text(e, "STEP"));
    if (has(e, "VALUE")) slider->value = readFloat(text(e, "VALUE"));
    // setValue runs even without VALUE, and only after MIN, MAX and STEP are set, so a given value
    // and the constructed one take the same path.
    slider->setValue(slider->value);
    applyCommon(*slider, e);
    std::string hook;
    // The VALUE_CHANGED hook is attached after setValue, so setting the initial value cannot call
    // it.
    if (readHookName(e, "VALUE_CHANGED", hook)) slider->valueChanged = namedHook(*slider, hook);
    return slider;
}

std::unique_ptr<KC_GUI_OBJECT> buildSimpleSlider(const pugi::xml_node& e) {
    if (!has(e, "PROGRESS") || !has(e, "RUNNER") || !has(e, "ID")) return nullptr;
    auto slider = std::make_unique<KC_GUI_SIMPLE_SLIDER>(number(e), text(e, "PROGRESS"), text(e, "RUNNER"));
    applyCommon(*slider, e);
    return slider;
}


// Built once on first use; the keys must be upper case because createObject upper-cases names
// before the lookup.
const std::map<std::string, Builder>& builders() {
    static const std::map<std::string, Builder> table = {
        {"WLABEL", &buildLabel},         {"IMAGE", &buildImage},
        {"BUTTON5", &buildButton},       {"PANEL", &buildPanel},
        {"PANEL9", &buildPanel9},        {"CHECKBOX", &buildCheckbox},
        {"CHECKBOX_IOS", &buildCheckboxIos}, {"LINEBOX", &buildLinebox},
        {"LISTBOX", &buildListbox},      {"PROGRESS_BAR", &buildProgressBar},
        {"SLIDER13", &buildSlider13},    {"SIMPLESLIDER", &buildSimpleSlider},
        {"PAGE_NUMBER", &buildPageNumber},
    };
    return table;
}


}  // namespace

std::unique_ptr<KC_GUI_OBJECT> createObject(const pugi::xml_node& element) {
    // Text, comment and other non-element nodes give null, so whitespace between elements is
    // harmless.
    if (element.type() != pugi::node_element) return nullptr;
    const auto builder = builders().find(upper(element.name()));
    if (builder == builders().end()) return nullptr;
    return builder->second(element);
}

void applyCommon(KC_GUI_OBJECT& object, const pugi::xml_node& e) {
    // ENABLE and VISIBLE are applied before any CONTEXT children exist, which is why they are
    // repeated at the end.
    if (has(e, "ENABLE")) object.setEnabled(readBool(text(e, "ENABLE")));
    if (has(e, "VISIBLE")) {
        const bool visible = readBool(text(e, "VISIBLE"));
        object.visible = visible ? 1 : 0;
        object.setVisible(visible);
    }
    if (pugi::xml_node t = e.child("TRANSFORM")) {
        float values[12];
        // Fewer than twelve numbers leave the transform untouched.
        if (readFloats(t.text().get(), 12, values)) applyTransform(*object.transform, values);
    }
    if (pugi::xml_node s = e.child("SIZE")) {
        std::int32_t w = 0, h = 0;
        // SIZE "64 32" calls setSize(64, 32); fewer than two numbers skip the call.
        if (readIntPair(s.text().get(), w, h)) object.setSize(w, h);
    }
    if (pugi::xml_node p = e.child("POSITION")) {
        std::int32_t x = 0, y = 0;
        if (readIntPair(p.text().get(), x, y)) {
            // POSITION holds integers and always sets z to 0.
            object.setPosition(static_cast<float>(x), static_cast<float>(y), 0.0f);
        }
    }
    if (pugi::xml_node context = e.child("CONTEXT")) {
        for (pugi::xml_node child = context.first_child(); child; child = child.next_sibling()) {
            // Unknown or incomplete children come back null and are skipped; the rest attach in
            // document order.
            if (auto made = createObject(child)) object.attach(std::move(made));
        }
        // Children made after VISIBLE and ENABLE were applied must not show inside a hidden
        // parent nor react inside a disabled one.
        if (object.visible == 0) object.setVisible(false);
        if (object.enabled == 0) object.setEnabled(false);
    }
}

void buildGuiTree(KC_GUI_TREE& tree, const pugi::xml_node& guiNode) {
    // Existing children are destroyed first, so loading replaces the tree instead of adding to it.
    tree.root->children.clear();
    for (pugi::xml_node child = guiNode.first_child(); child; child = child.next_sibling()) {
        if (auto made = createObject(child)) tree.root->attach(std::move(made));
    }
    // Draw levels are rebuilt once, after every object is attached.
    tree.rebuildLevels();
}

}  // namespace KEZ
