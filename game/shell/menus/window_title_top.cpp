/*
 * Draws the greeting and the profile line over the title. Settings give the two fonts, the
 * highlight colour and a shift; object 1 gives the anchor; each graphics load measures the profile
 * line; and each opening picks the greeting. Pointer moves test the pointer against the profile
 * line's box, light the line and record whether the pointer is inside. A button release with
 * argument 1 inside the box then acts as a click on object 2, which opens the profile list or the
 * name entry.
 */
#include "game/shell/menus/window_title_top.h"

#include <cmath>
#include <span>

#include "engine/gui/description_values.h"
#include "engine/gui/text/mesh_font.h"
#include "engine/gui/text/wide_format.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/platform/input.h"
#include "game/shell/kit/menu_context.h"
#include "game/shell/kit/name_entry.h"

// normalColour comes from the medium font's colour, so "font_med" must be read first; the profile
// line starts unlit.
void gcWindow_TitleTop::loadSettings(const pugi::xml_node& element) {
    if (auto a = element.attribute("text_color_highlight")) highlightColour = KEZ::readHexColor(a.value());
    if (auto a = element.attribute("shift")) KEZ::readFloatPair(a.value(), shiftX, shiftY);
    mediumStyle.fill(element.child("font_med"));
    bigStyle.fill(element.child("font_big"));
    normalColour = mediumStyle.colour;
    profileColour = normalColour;
}

// The anchor is object 1's transform, held here but not owned; without it the text is placed by
// the shift alone.
void gcWindow_TitleTop::onGuiBuilt(const pugi::xml_node&) {
    KEZ::KC_GUI_OBJECT* object = gui->root->findChild(1);
    anchor = object != nullptr ? object->transform.get() : nullptr;
}

// halfWidth and halfHeight are half the profile line's size in the medium font: a 240 by 30 line
// gives 120 and 15. Without a font they keep their earlier values.
void gcWindow_TitleTop::onGraphicsLoaded() {
    gcMenuContext* context = gcMenuContext::get();
    profileLine = context != nullptr ? context->localize("title_txt_profile_change") : u"";
    if (mediumStyle.font != nullptr) {
        halfWidth = static_cast<float>(mediumStyle.font->lineWidth(profileLine)) * 0.5f;
        halfHeight = static_cast<float>(mediumStyle.font->lineHeight) * 0.5f;
    }
}

// Only greetings that address a player keep the name; the anonymous one clears it, so draw formats
// with an empty name.
void gcWindow_TitleTop::refresh() {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    switch (context->greeting()) {
        case GEGreeting::Returning:
            greeting = context->localize("title_txt_hello_profile");
            playerName = context->playerName();
            break;
        case GEGreeting::New:
            greeting = context->localize("title_txt_hello_new");
            playerName = context->playerName();
            break;
        case GEGreeting::Anonymous:
            greeting = context->localize("title_txt_hello");
            playerName.clear();
            break;
    }
}

void gcWindow_TitleTop::textOrigin(float& x, float& y) const {
    x = shiftX;
    y = shiftY;
    if (anchor != nullptr) {
        // The anchor's flattened position is added, so the text moves with object 1.
        const KCTransform world = anchor->flattened();
        x += world.posX;
        y += world.posY;
    }
}

void gcWindow_TitleTop::draw() {
    KCWindow::draw();
    float x = 0.0f, y = 0.0f;
    textOrigin(x, y);
    // The profile line is drawn one big-font line below the greeting; without a big font it takes
    // the greeting's place.
    if (bigStyle.font != nullptr) {
        bigStyle.font->setColour(bigStyle.colour);
        bigStyle.font->setAlign(bigStyle.hotSpot);
        // The translation places the name: the greeting is the format, the name its argument
        // (checked, since a translation is data and a name may hold any character).
        std::u16string text;
        const KEZ::KSFormatArg name(playerName);
        if (!KEZ::formatWideChecked(text, 256, greeting.c_str(), std::span<const KEZ::KSFormatArg>(&name, 1))) {
            text = greeting;
        }
        bigStyle.font->printText(x, y, text);
        y += static_cast<float>(bigStyle.font->lineHeight);
    }
    if (mediumStyle.font != nullptr) {
        mediumStyle.font->setColour(profileColour);
        mediumStyle.font->setAlign(mediumStyle.hotSpot);
        mediumStyle.font->printText(x, y, profileLine);
    }
}

// The box is centred on the text origin moved down by 0.7 of halfHeight, reaches halfWidth to
// either side, and extends one big-font line lower. Edges are truncated and the tests strict. For
// origin (400, 100), halfWidth 120, halfHeight 15 and a big line of 40: cy is 110.5, x must lie
// strictly between 280 and 520, and y between 95 and 165.
bool gcWindow_TitleTop::overProfileLine(float mx, float my) const {
    float cx = 0.0f, cy = 0.0f;
    textOrigin(cx, cy);
    const float bigLine = bigStyle.font != nullptr ? static_cast<float>(bigStyle.font->lineHeight) : 0.0f;
    cy += 0.7f * halfHeight;
    return std::trunc(cx - halfWidth) < mx && mx < std::trunc(cx + halfWidth) &&
           std::trunc(cy - halfHeight) < my && my < std::trunc(cy + halfHeight + bigLine);
}

// The base window handles the move first; without input the highlight and pointerInside are left
// unchanged.
KEZ::KS_GUI_EVENT* gcWindow_TitleTop::onPointerMove() {
    KEZ::KS_GUI_EVENT* event = KCWindow::onPointerMove();
    if (gInput != nullptr) {
        const bool inside = overProfileLine(static_cast<float>(gInput->pointerX),
                                            static_cast<float>(gInput->pointerY));
        pointerInside = inside;
        profileColour = inside ? highlightColour : normalColour;
    }
    return event;
}

KEZ::KS_GUI_EVENT* gcWindow_TitleTop::onButtonUp(std::int32_t argument) {
    KEZ::KS_GUI_EVENT* event = KCWindow::onButtonUp(argument);
    // Decided by the pointer's place rather than by comparing colours, which may be equal.
    if (busy == 0 && argument == 1 && pointerInside) onClick(2);
    return event;
}

// Clearing pointerInside means a later button release cannot act as a click until a pointer move
// finds the pointer inside again.
void gcWindow_TitleTop::onDeactivate() {
    profileColour = normalColour;
    pointerInside = false;
}

// Only object 2 acts, whether it comes from a real click or from onButtonUp.
void gcWindow_TitleTop::onClick(std::int32_t object) {
    if (object != 2) return;
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    if (context->hasPlayer()) {
        manager->show("Players", false);
    } else {
        showNameEntry(*context, GENameEntry::Players);
    }
}
