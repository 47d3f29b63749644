/*
 * Builds the pre-level window that shows the level's number and a tip drawn from its settings,
 * pausing play while it is open. Opening formats label 2 with the current level's number and fills
 * label 3 from a settings entry picked by a time-based seed. Closing resumes play and starts the
 * level's tutorial.
 */
#include "game/shell/window_game_start.h"

#include <cstdlib>
#include <span>

#include "engine/core/utf16.h"
#include "engine/gui/text/wide_format.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_manager.h"
#include "game/puzzle/hint_seed.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/menu_context.h"

// Exactly one kind of placeholder must be present, so the format gets a single argument of the
// matching type. For example, "Level %d" with "7" formats atoi("7") and gives "Level 7". A format
// holding both "%d" and "%s", or neither, is returned unchanged.
std::u16string formatLevelNumber(const std::u16string& format, const std::string& number) {
    std::u16string out;
    const bool numeric = format.find(u"%d") != std::u16string::npos || format.find(u"%i") != std::u16string::npos;
    const bool text = format.find(u"%s") != std::u16string::npos;
    const std::u16string wide = KEZ::utf8ToUtf16(number);
    if (numeric != text) {
        // Translations are data: a conversion that does not fit the argument stays as written.
        const KEZ::KSFormatArg argument = numeric ? KEZ::KSFormatArg(std::atoi(number.c_str())) : KEZ::KSFormatArg(wide);
        // The output limit is 256. If the checked formatter rejects the format or the argument,
        // the untouched format is shown rather than a partial result.
        if (!KEZ::formatWideChecked(out, 256, format.c_str(), std::span<const KEZ::KSFormatArg>(&argument, 1))) out = format;
    } else {
        out = format;  // no place for the number, or more than one: shown as written
    }
    return out;
}

// The result is a decimal key in the range 0..count-2, and "0" when there are one or no entries.
// For example, seed 1234 with count 5 gives 1234 % 4 = 2, which is "2".
std::string gcWindow_GameStart::tipKey(std::uint32_t seed, std::size_t count) {
    if (count <= 1) return "0";
    return std::to_string(seed % static_cast<std::uint32_t>(count - 1));
}

void gcWindow_GameStart::loadSettings(const pugi::xml_node& element) { settings.loadFromXml(element); }

void gcWindow_GameStart::onOpenBegin() {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    context->runCommand("gameplay::pause");
    const KCLevel* level = context->packs().currentLevel();
    if (auto* label = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(2)) {
        // The label's design-time text is kept once as the format. On later openings the label
        // already holds a formatted number, and reading it again would lose the placeholder.
        if (!formatSaved) {
            numberFormat = label->text;
            formatSaved = true;
        }
        // With no current level the number is empty, so a "%d" format receives atoi("") = 0.
        label->setTextWide(formatLevelNumber(numberFormat, level != nullptr ? level->properties.find("number").asString : ""));
    }
    auto* tip = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(3);
    if (tip == nullptr || settings.size() == 0) return;
    // The tip seed comes from the context's clock, so successive openings can show different tips.
    hintSeed = context->milliseconds();
    if (settings.size() > 1) advanceHintSeed();
    const std::string key = tipKey(hintSeed, settings.size());
    // The tip stored under the chosen key is used as a localization key, not shown directly.
    tip->setTextWide(context->localize(settings.find(key).asString));
}

void gcWindow_GameStart::onClosed() {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    context->runCommand("gameplay::resume");
    const KCLevel* level = context->packs().currentLevel();
    // The tutorial is started only after play has been resumed, and only when a current level
    // exists.
    if (level != nullptr) context->startTutorial(level->name());
}

void gcWindow_GameStart::onClick(std::int32_t object) {
    if (object == 1) manager->hide(name, false);
}
