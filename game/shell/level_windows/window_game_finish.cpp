/*
 * Fills, animates and routes the level-won window. Level play calls setUp with the counters, which
 * writes the labels and shows one star image. onOpenBegin then pauses play, refreshes the money
 * labels and resets every star to empty and hidden. onOpened gives each earned star a blob bot and
 * a show bot, each one star_time later than the last. Buttons either leave at once (next level,
 * restart) or leave behind the fade. The fade's static callbacks get the window's address as the
 * user word.
 */
#include "game/shell/level_windows/window_game_finish.h"

#include "engine/gui/bot_gui_fade.h"
#include "engine/gui/bots/bot_animation.h"
#include "engine/gui/widgets/gui_image.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_manager.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/kit/fade_step.h"
#include "game/shell/menus/window_bar_health.h"
#include "game/shell/level_windows/window_game_menu.h"
#include "game/shell/level_windows/window_game_start.h"

std::int32_t gcWindow_GameFinish::starsFor(std::int32_t errors) {
    // 0 errors give 3 stars, 1 gives 2, and 5 gives 1; a negative count counts as none. The result
    // is always 1 to 3, which keeps images[earnedStars - 1] in range.
    if (errors <= 0) return 3;
    return errors == 1 ? 2 : 1;
}

void gcWindow_GameFinish::loadSettings(const pugi::xml_node& element) {
    settings.loadFromXml(element);
    stars.clear();
    for (const char* key : {"star_one", "star_two", "star_three"}) {
        // Stars are collected in order until the first missing key or object. If star_two is
        // absent, only star_one is animated, even when star_three exists.
        KEZ::KC_GUI_OBJECT* star = settings.contains(key) ? gui->root->findChild(settings.find(key).asInt) : nullptr;
        if (star == nullptr) break;
        stars.push_back(star);
    }
}

void gcWindow_GameFinish::setLabel(std::int32_t object, const std::string& text) {
    if (auto* label = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(object)) label->setText(text);
}

void gcWindow_GameFinish::setUp(const GG_LEVEL_RESULT& counters) {
    result = counters;
    earnedStars = starsFor(counters.errors);
    gcMenuContext* context = gcMenuContext::get();
    const KCLevel* level = context != nullptr ? context->packs().currentLevel() : nullptr;
    setLabel(4, gcWindow_BarHealth::timeText(counters.timePlayed));
    setLabel(5, std::to_string(counters.hintsUsed));
    setLabel(6, std::to_string(counters.errors));
    setLabel(7, std::to_string(counters.moneyEarned));
    // Label 8 shows the level's "time" property, or 0 seconds with no current level.
    setLabel(8, gcWindow_BarHealth::timeText(level != nullptr ? level->properties.find("time").asFloat : 0.0f));
    if (auto* label = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(9)) {
        // The first setUp keeps the label's description text as the format, so later setUps format
        // from it rather than from the previous number.
        if (!formatSaved) {
            numberFormat = label->text;
            formatSaved = true;
        }
        label->setTextWide(formatLevelNumber(numberFormat, level != nullptr ? level->properties.find("number").asString : ""));
    }
    if (context != nullptr) setLabel(10, std::to_string(context->money()));
    // The picture is solved: now its title may be told.
    if (auto* label = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(13)) {
        const std::string title = level != nullptr ? level->properties.find("title").asString : std::string();
        // The title goes through the string table and stays empty without a title or an installed
        // context.
        label->setTextWide(title.empty() || context == nullptr ? std::u16string() : context->localize(title));
    }
    const char* images[] = {"star_image_1", "star_image_2", "star_image_3"};
    for (const char* key : images) {
        // All three star images are hidden first, then only the earned count's is shown: with 2
        // stars, that is star_image_2.
        if (!settings.contains(key)) continue;
        if (KEZ::KC_GUI_OBJECT* image = gui->root->findChild(settings.find(key).asInt)) image->setVisible(false);
    }
    const char* earned = images[earnedStars - 1];
    if (settings.contains(earned)) {
        if (KEZ::KC_GUI_OBJECT* image = gui->root->findChild(settings.find(earned).asInt)) image->setVisible(true);
    }
}

void gcWindow_GameFinish::onOpenBegin() {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    context->runCommand("gameplay::pause");
    bots.clear();
    // Money labels are written again on opening, so label 10 shows the total as of this moment.
    setLabel(7, std::to_string(result.moneyEarned));
    setLabel(10, std::to_string(context->money()));
    // Every star starts empty and unseen; onOpened fills and shows the earned ones.
    for (KEZ::KC_GUI_OBJECT* star : stars) {
        // The left half of the texture is the empty star; onOpened switches to the right half.
        if (auto* image = dynamic_cast<KEZ::KC_GUI_IMAGE*>(star)) image->sprite.mesh.setQuadTexCoords(0.0f, 0.0f, 0.5f, 1.0f);
        star->setVisible(false);
    }
}

void gcWindow_GameFinish::onOpened() {
    const float step = settings.find("star_time").asFloat;
    float delay = 0.0f;
    // The loop is capped by the stars actually found, so fewer stars in the data means fewer are
    // animated.
    for (std::int32_t k = 0; k < earnedStars && static_cast<std::size_t>(k) < stars.size(); ++k) {
        KEZ::KC_GUI_OBJECT* star = stars[static_cast<std::size_t>(k)];
        if (auto* image = dynamic_cast<KEZ::KC_GUI_IMAGE*>(star)) image->sprite.mesh.setQuadTexCoords(0.5f, 0.0f, 1.0f, 1.0f);
        bots.emplace<KEZ::KCBot_Blob>(star->transform.get(), step, settings.find("star_amplitude").asFloat,
                                      settings.find("star_frequency").asFloat, settings.find("star_decay").asFloat,
                                      1.0f, 1.0f, delay);
        bots.emplace<KEZ::KCBot_GuiShow>(0.0f, delay, star);
        // With star_time 0.3 and 3 earned stars, the stars start at 0, 0.3 and 0.6 seconds.
        delay += step;
    }
}

void gcWindow_GameFinish::toSection(std::uintptr_t self) {
    auto* window = reinterpret_cast<gcWindow_GameFinish*>(self);
    // The window hides while the fade covers the screen, before the section opens.
    window->manager->hide(window->name, true);
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    if (inTutorialPack(*context)) {
        context->openTutorial();
    } else {
        context->openPacks();
    }
}

void gcWindow_GameFinish::toLevels(std::uintptr_t self) {
    auto* window = reinterpret_cast<gcWindow_GameFinish*>(self);
    window->manager->hide(window->name, true);
    if (gcMenuContext* context = gcMenuContext::get()) context->openLevels(true);
}

void gcWindow_GameFinish::onAgainAnswer(std::uintptr_t self, std::int32_t answer) {
    auto* window = reinterpret_cast<gcWindow_GameFinish*>(self);
    // Only answer 1 restarts and closes the window; any other answer leaves it open.
    if (answer != 1) return;
    if (gcMenuContext* context = gcMenuContext::get()) context->runCommand("gameplay::restart");
    window->manager->hide(window->name, false);
}

void gcWindow_GameFinish::onClick(std::int32_t object) {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    switch (object) {
        case 1: {
            // A made level is handled here; for a shipped level this returns false and the pack
            // order decides.
            if (context->playNextGenerated()) {
                manager->hide(name, false);
                break;
            }
            KCPack* pack = context->packs().currentPack;
            const KCLevel* level = context->packs().currentLevel();
            // The last level is the one whose number equals the pack's level count: level 12 of 12
            // goes back to the section behind the fade. With no pack or level, the section is also
            // chosen.
            const bool last = pack == nullptr || level == nullptr ||
                              level->number() == static_cast<int>(pack->levelCount());
            const KCLevel* next = last ? nullptr : context->packs().nextLevel(*pack);
            if (next == nullptr) {
                runBehindFade(*manager, {&gcWindow_GameFinish::toSection, self});
            } else {
                const std::string nextName = next->name();
                // The next level starts without the fade; the finish window just closes first.
                manager->hide(name, false);
                context->startLevel(nextName);
            }
            break;
        }
        case 2:
            manager->showConfirm("Confirm_Restart_In_Finish", self, &gcWindow_GameFinish::onAgainAnswer);
            break;
        // The menu button opens the level list behind the fade, through toLevels.
        case 3: runBehindFade(*manager, {&gcWindow_GameFinish::toLevels, self}); break;
        default: break;
    }
}
