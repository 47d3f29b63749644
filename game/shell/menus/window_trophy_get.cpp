/*
 * Shows one earned trophy per opening, taken from `pending`. Each opening takes the last entry,
 * fills in its localized title and description, its image and its bonus text, and pauses gameplay.
 * drawOverlay prints the title and description relative to the window's own position. Object 1
 * closes the window, and closing resumes gameplay only while a level is playing.
 */
#include "game/shell/menus/window_trophy_get.h"

#include <span>

#include "engine/core/utf16.h"
#include "engine/gui/description_values.h"
#include "engine/gui/text/wide_format.h"
#include "engine/gui/text/mesh_font.h"
#include "engine/gui/widgets/gui_image.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_manager.h"
#include "game/shell/kit/menu_context.h"

// Each font child is optional; its "shift" attribute gives that text's offset from the window's
// position.
void gcWindow_TrophyGet::loadSettings(const pugi::xml_node& element) {
    if (const pugi::xml_node node = element.child("fontTitle")) {
        titleFont.fill(node);
        KEZ::readFloatPair(node.attribute("shift").value(), titleShift[0], titleShift[1]);
    }
    if (const pugi::xml_node node = element.child("fontDescription")) {
        descriptionFont.fill(node);
        KEZ::readFloatPair(node.attribute("shift").value(), descriptionShift[0], descriptionShift[1]);
    }
}

void gcWindow_TrophyGet::onGuiBuilt(const pugi::xml_node&) {
    image = gui->root->findChildAs<KEZ::KC_GUI_IMAGE>(2);
    bonusLabel = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(3);
}

// `pending` is used as a stack, so the last trophy added is shown first. With nothing pending, the
// window keeps its previous contents and gameplay is not paused.
void gcWindow_TrophyGet::onOpenBegin() {
    if (pending.empty()) return;
    G_TROPHY* trophy = pending.back();
    pending.pop_back();
    shownTrophy = trophy;
    gcMenuContext* context = gcMenuContext::get();
    // Without a context the raw names are shown, converted from UTF-8.
    title = context != nullptr ? context->localize(trophy->name) : KEZ::utf8ToUtf16(trophy->name);
    description = context != nullptr ? context->localize(trophy->desc) : KEZ::utf8ToUtf16(trophy->desc);
    if (image != nullptr) image->sprite.setFile(trophy->imageOpen.file);
    if (bonusLabel != nullptr) {
        // The label's own text becomes the format on the first opening only; after that the label
        // holds formatted results, so the stored format is reused.
        if (bonusFormat.empty()) bonusFormat = bonusLabel->text;
        // The format is a translation (data): a wrong one shows the number alone.
        std::u16string text;
        const KEZ::KSFormatArg bonus(static_cast<std::int64_t>(trophy->bonus));
        if (!KEZ::formatWideChecked(text, 200, bonusFormat.c_str(), std::span<const KEZ::KSFormatArg>(&bonus, 1))) {
            // A bonus of 50 with a format that fails the check shows just "50".
            text = KEZ::utf8ToUtf16(std::to_string(trophy->bonus));
        }
        bonusLabel->setTextWide(text);
    }
    if (context != nullptr) context->runCommand("gameplay::pause");
}

void gcWindow_TrophyGet::drawOverlay() {
    const KCTransform world = transform.flattened();
    if (titleFont.font != nullptr) {
        titleFont.font->setColour(titleFont.colour);
        titleFont.font->setAlign(titleFont.hotSpot);
        titleFont.font->printText(world.posX + titleShift[0], world.posY + titleShift[1], title);
    }
    if (descriptionFont.font != nullptr) {
        descriptionFont.font->setColour(descriptionFont.colour);
        descriptionFont.font->setAlign(descriptionFont.hotSpot);
        descriptionFont.font->printText(world.posX + descriptionShift[0], world.posY + descriptionShift[1], description);
    }
}

void gcWindow_TrophyGet::onClick(std::int32_t object) {
    if (object == 1 && manager != nullptr) manager->hide(name, false);
}

// Resumes only when a level is playing, so closing over the menu leaves gameplay as it is.
void gcWindow_TrophyGet::onClosed() {
    gcMenuContext* context = gcMenuContext::get();
    if (context != nullptr && context->levelPlaying()) context->runCommand("gameplay::resume");
}
