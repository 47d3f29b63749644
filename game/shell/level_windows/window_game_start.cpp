#include "game/shell/level_windows/window_game_start.h"

#include <cstdlib>
#include <span>

#include "engine/core/utf16.h"
#include "engine/gui/text/wide_format.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_manager.h"
#include "game/puzzle/hint_seed.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/kit/menu_context.h"

std::u16string formatLevelNumber(const std::u16string& format, const std::string& number) {
    std::u16string out;
    const bool numeric = format.find(u"%d") != std::u16string::npos || format.find(u"%i") != std::u16string::npos;
    const bool text = format.find(u"%s") != std::u16string::npos;
    const std::u16string wide = KEZ::utf8ToUtf16(number);
    if (numeric != text) {
        // Translations are data: a conversion that does not fit the argument stays as written.
        const KEZ::KSFormatArg argument = numeric ? KEZ::KSFormatArg(std::atoi(number.c_str())) : KEZ::KSFormatArg(wide);
        if (!KEZ::formatWideChecked(out, 256, format.c_str(), std::span<const KEZ::KSFormatArg>(&argument, 1))) out = format;
    } else {
        out = format;  // no place for the number, or more than one: shown as written
    }
    return out;
}

std::string gcWindow_GameStart::tipKey(std::uint32_t seed, std::size_t count) {
    if (count <= 1) return "0";
    return std::to_string(seed % static_cast<std::uint32_t>(count));
}

void gcWindow_GameStart::loadSettings(const pugi::xml_node& element) { settings.loadFromXml(element); }

void gcWindow_GameStart::onOpenBegin() {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    context->runCommand("gameplay::pause");
    const KCLevel* level = context->packs().currentLevel();
    if (auto* label = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(2)) {
        if (!formatSaved) {
            numberFormat = label->text;
            formatSaved = true;
        }
        const std::string heading = context->generatedHeadingKey();
        if (!heading.empty()) {
            label->setTextWide(context->localize(heading));  // a made puzzle has no number
        } else {
            label->setTextWide(formatLevelNumber(numberFormat, level != nullptr ? level->properties.find("number").asString : ""));
        }
    }
    showResumeChoice(*context);
    auto* tip = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(3);
    // The tips are the settings' numbered keys.
    std::size_t tips = 0;
    while (settings.contains(std::to_string(tips))) ++tips;
    if (tip == nullptr || tips == 0) return;
    hintSeed = context->milliseconds();
    if (tips > 1) advanceHintSeed();
    const std::string key = tipKey(hintSeed, tips);
    tip->setTextWide(context->localize(settings.find(key).asString));
}

void gcWindow_GameStart::showResumeChoice(gcMenuContext& context) {
    const bool resumed = context.levelResumed();
    auto* startOver = gui->root->findChild(6);
    auto* play = gui->root->findChild(1);
    if (startOver == nullptr || play == nullptr) return;  // a layout without the choice
    if (!placesSaved) {
        playX = play->transform->posX;
        startOverX = startOver->transform->posX;
        placesSaved = true;
    }
    startOver->setVisible(resumed);
    // The play button's described place is its place alone; paired, it stands as far to the
    // left of that place as the start-over button stands to its right.
    play->transform->posX = resumed ? 2.0f * playX - startOverX : playX;
    if (auto* heading = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(5)) {
        if (!headingSaved) {
            headingText = heading->text;
            headingSaved = true;
        }
        const std::string resumedKey = settings.find("resumed").asString;
        heading->setTextWide(resumed && !resumedKey.empty() ? context.localize(resumedKey) : headingText);
    }
}

void gcWindow_GameStart::onClosed() {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    context->runCommand("gameplay::resume");
    const KCLevel* level = context->packs().currentLevel();
    if (level != nullptr) context->startTutorial(level->name());
}

void gcWindow_GameStart::onClick(std::int32_t object) {
    if (object == 6) {
        // Start over: the level as new, still paused under the closing window.
        if (gcMenuContext* context = gcMenuContext::get()) {
            context->runCommand("gameplay::restart");
            context->runCommand("gameplay::pause");
        }
        manager->hide(name, false);
    }
    if (object == 1) manager->hide(name, false);
}
