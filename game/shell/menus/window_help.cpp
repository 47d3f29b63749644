/*
 * Builds the help windows. gcWindow_Help pages plain items and fills a marked label on a page with
 * the puzzles folder. gcWindow_HelpEx maps button ids from its settings to other help windows. In
 * the window named "Help_Solving", a click on a page marked for the tutorial fades into the
 * tutorial.
 */
#include "game/shell/menus/window_help.h"

#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_manager.h"
#include "game/shell/start/config.h"
#include "game/shell/kit/fade_step.h"
#include "game/shell/kit/menu_context.h"
#include "game/shell/kit/window_pages.h"

gcWindow_Help::gcWindow_Help() {
    auto list = std::make_unique<KCPages>();
    pages = list.get();
    pages->delegate = this;
    bots.push(std::move(list));
}

void gcWindow_Help::loadCustom(const pugi::xml_node& element) {
    indicatorNumber_ = loadWindowPages(element, "pages", *pages, *this);
}

void gcWindow_Help::onGuiBuilt(const pugi::xml_node&) { attachPageIndicator(*pages, *this, indicatorNumber_); }

std::unique_ptr<KCPagesItem> gcWindow_Help::createItem(const pugi::xml_node& element, std::int32_t index) {
    gcMenuContext* context = gcMenuContext::get();
    const KEZ::KIStringTable* strings = context != nullptr ? context->windows().strings : nullptr;
    auto item = std::make_unique<KCPagesItem>(element, index, strings);
    // Only pages with a GUI and a "gui_folder" widget id are touched. "folder_text" is localized
    // when a string table exists.
    if (item->gui && item->properties.contains("gui_folder")) {
        std::string text = item->properties.find("folder_text").asString;
        if (strings != nullptr) text = strings->lookup(text);
        const std::size_t at = text.find("%1");
        // Only the first "%1" is replaced. For example, "Put puzzles in %1" gets the configured
        // puzzles folder.
        if (at != std::string::npos) text.replace(at, 2, gConfig().puzzlesFolder());
        if (auto* label = item->gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(item->properties.find("gui_folder").asInt)) {
            label->setText(text);
        }
    }
    return item;
}

void gcWindow_Help::onClick(std::int32_t object) {
    // Object 2 closes the window. Other ids do nothing.
    if (object == 2) manager->hide(name, false);
}

void gcWindow_HelpEx::loadSettings(const pugi::xml_node& element) { settings.loadFromXml(element); }

void gcWindow_HelpEx::onClick(std::int32_t object) {
    struct Topic {
        const char* key;
        const char* window;
    };
    static const Topic topics[] = {{"gui_solving", "Help_Solving"},
                                   {"gui_gameplay", "Help_Gameplay"},
                                   {"gui_tips", "Help_TipsTricks"},
                                   {"gui_close", "Options"},
                                   {"gui_back", "Help"}};
    // Topics are checked in table order. A key missing from the settings is skipped, and the first
    // topic whose id matches the click wins. That topic's window replaces this one.
    for (const Topic& topic : topics) {
        if (!settings.contains(topic.key)) continue;
        if (settings.find(topic.key).asInt != object) continue;
        manager->hide(name, false);
        manager->show(topic.window, false);
        return;
    }
}

namespace {

// Receives the window as an integer through the fade callback and casts it back. "GP_Menu" and
// "Title" are hidden with true, this window with false, and then the tutorial opens.
void toTutorial(std::uintptr_t user) {
    auto* window = reinterpret_cast<gcWindow_HelpEx*>(user);
    KEZ::KCWindowManager& windows = *window->manager;
    for (const char* shown : {"GP_Menu", "Title"}) windows.hide(shown, true);
    windows.hide(window->name, false);
    if (gcMenuContext* context = gcMenuContext::get()) context->openTutorial();
}

}  // namespace

// Only the page that invites to the tutorial leads there: a click on a page being read (to
// turn it, or by chance) must not carry the player off into a lesson.
void gcWindow_HelpEx::onItemClicked(KCPagesItem* item) {
    if (name != "Help_Solving" || item == nullptr) return;
    const KCPropertyMap& marks = item->properties;
    // The item's "tutorial" property must exist and read as true.
    if (!marks.contains("tutorial") || !marks.find("tutorial").asBool()) return;
    // The window pointer travels to toTutorial as an integer, which runs behind the fade.
    runBehindFade(*manager, {&toTutorial, reinterpret_cast<std::uintptr_t>(this)});
}
