#include "engine/gui/description_loader.h"

#include <cctype>
#include <map>
#include <string>

#include "engine/core/utf16.h"
#include "engine/gui/description_values.h"
#include "engine/gui/linebox.h"
#include "engine/gui/progress_bar.h"
#include "engine/gui/simple_slider.h"
#include "engine/gui/slider13.h"

namespace KEZ {

namespace {

std::string upper(const char* name) {
    std::string s(name);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool has(const pugi::xml_node& e, const char* key) { return static_cast<bool>(e.attribute(key)); }
const char* text(const pugi::xml_node& e, const char* key) { return e.attribute(key).value(); }
std::int32_t number(const pugi::xml_node& e) { return readInt(text(e, "ID")); }

// A hook record from SCRIPTS: the last child whose EVENT is `eventName` with non-empty text.
bool readHookName(const pugi::xml_node& e, const char* eventName, std::string& name) {
    bool found = false;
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

// A hook record named by the description, with the object as its user word and no function.
std::unique_ptr<KS_GUI_HOOK> namedHook(KC_GUI_OBJECT& object, const std::string& name) {
    auto hook = std::make_unique<KS_GUI_HOOK>();
    hook->userData = reinterpret_cast<std::uintptr_t>(&object);
    hook->name = name;
    return hook;
}

using Builder = std::unique_ptr<KC_GUI_OBJECT> (*)(const pugi::xml_node&);








std::unique_ptr<KC_GUI_OBJECT> buildLinebox(const pugi::xml_node& e) {
    if (!has(e, "ID") || !has(e, "TEXTURE") || !has(e, "FONT") || !has(e, "FONT_TEXTURE")) return nullptr;
    auto box = std::make_unique<KC_GUI_LINEBOX>(number(e), text(e, "TEXTURE"), text(e, "FONT"),
                                                text(e, "FONT_TEXTURE"));
    applyCommon(*box, e);
    if (has(e, "MAXLEN")) {
        const std::int32_t n = readInt(text(e, "MAXLEN"));
        box->edit.maxLength = n == 0 ? -1 : n;
    }
    if (has(e, "MAXLENPIX")) {
        const std::int32_t n = readInt(text(e, "MAXLENPIX"));
        box->edit.maxWidth = n == 0 ? std::numeric_limits<std::int32_t>::max() : n;
    }
    // Kept until the graphics exist: the box cannot measure text before it has its font.
    if (has(e, "TEXT")) box->initialText = std::string(text(e, "TEXT"));
    if (has(e, "CARRY_BLINK_TIME")) {
        box->blinkTime = box->blinkLeft = readFloat(text(e, "CARRY_BLINK_TIME"));
        box->cursorVisible = 1;
    }
    if (has(e, "FONT_COLOR")) readDecimalColor(text(e, "FONT_COLOR"), box->fontColor);
    if (has(e, "ALIGNMENT")) {
        const std::string a = text(e, "ALIGNMENT");
        box->setAlignment(a == "RIGHT" ? 5 : a == "CENTER" ? 4 : 3);
    }
    if (pugi::xml_node area = e.child("INPUT_AREA")) readFloats(area.text().get(), 4, box->insets);
    return box;
}


std::unique_ptr<KC_GUI_OBJECT> buildProgressBar(const pugi::xml_node& e) {
    if (!has(e, "ID")) return nullptr;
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
    slider->setValue(slider->value);
    applyCommon(*slider, e);
    std::string hook;
    if (readHookName(e, "VALUE_CHANGED", hook)) slider->valueChanged = namedHook(*slider, hook);
    return slider;
}

std::unique_ptr<KC_GUI_OBJECT> buildSimpleSlider(const pugi::xml_node& e) {
    if (!has(e, "PROGRESS") || !has(e, "RUNNER") || !has(e, "ID")) return nullptr;
    auto slider = std::make_unique<KC_GUI_SIMPLE_SLIDER>(number(e), text(e, "PROGRESS"), text(e, "RUNNER"));
    applyCommon(*slider, e);
    return slider;
}


const std::map<std::string, Builder>& builders() {
    static const std::map<std::string, Builder> table = {
        {"LINEBOX", &buildLinebox},
        {"PROGRESS_BAR", &buildProgressBar},
        {"SLIDER13", &buildSlider13},
        {"SIMPLESLIDER", &buildSimpleSlider},
    };
    return table;
}

// Writes position, then the nine other values in the record's field order.
void applyTransform(KCTransform& t, const float v[12]) {
    t.posX = v[0], t.posY = v[1], t.posZ = v[2];
    t.hotX = v[3], t.hotY = v[4], t.hotZ = v[5];
    t.rotX = v[6], t.rotY = v[7], t.rotZ = v[8];
    t.scaleX = v[9], t.scaleY = v[10], t.scaleZ = v[11];
}

}  // namespace

std::unique_ptr<KC_GUI_OBJECT> createObject(const pugi::xml_node& element) {
    if (element.type() != pugi::node_element) return nullptr;
    const auto builder = builders().find(upper(element.name()));
    if (builder == builders().end()) return nullptr;
    return builder->second(element);
}

void applyCommon(KC_GUI_OBJECT& object, const pugi::xml_node& e) {
    if (has(e, "ENABLE")) object.setEnabled(readBool(text(e, "ENABLE")));
    if (has(e, "VISIBLE")) {
        const bool visible = readBool(text(e, "VISIBLE"));
        object.visible = visible ? 1 : 0;
        object.setVisible(visible);
    }
    if (pugi::xml_node t = e.child("TRANSFORM")) {
        float values[12];
        if (readFloats(t.text().get(), 12, values)) applyTransform(*object.transform, values);
    }
    if (pugi::xml_node s = e.child("SIZE")) {
        std::int32_t w = 0, h = 0;
        if (readIntPair(s.text().get(), w, h)) object.setSize(w, h);
    }
    if (pugi::xml_node p = e.child("POSITION")) {
        std::int32_t x = 0, y = 0;
        if (readIntPair(p.text().get(), x, y)) {
            object.setPosition(static_cast<float>(x), static_cast<float>(y), 0.0f);
        }
    }
    if (pugi::xml_node context = e.child("CONTEXT")) {
        for (pugi::xml_node child = context.first_child(); child; child = child.next_sibling()) {
            if (auto made = createObject(child)) object.attach(std::move(made));
        }
        // Children made after VISIBLE was applied must not show inside a hidden parent.
        if (object.visible == 0) object.setVisible(false);
    }
}

void buildGuiTree(KC_GUI_TREE& tree, const pugi::xml_node& guiNode) {
    tree.root->children.clear();
    for (pugi::xml_node child = guiNode.first_child(); child; child = child.next_sibling()) {
        if (auto made = createObject(child)) tree.root->attach(std::move(made));
    }
    tree.rebuildLevels();
}

}  // namespace KEZ
