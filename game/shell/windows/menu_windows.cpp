/*
 * Holds the shared menu context pointer and creates menu windows from description elements. A
 * fixed table maps each "_type" attribute to a constructor. createMenuWindow then loads the
 * window's description and computes its positions.
 */
#include "game/shell/windows/menu_windows.h"

#include <map>

#include "engine/gui/windows/window_editbox.h"
#include "game/shell/kit/menu_context.h"
#include "game/shell/menus/window_bar_health.h"
#include "game/shell/menus/window_bar_money.h"
#include "game/shell/kit/window_confirm_ex.h"
#include "game/shell/level_windows/window_game_finish.h"
#include "game/shell/level_windows/window_game_menu.h"
#include "game/shell/level_windows/window_game_start.h"
#include "game/shell/menus/window_help.h"
#include "game/shell/lists/window_level.h"
#include "game/shell/menus/window_options.h"
#include "game/shell/lists/window_pack.h"
#include "game/shell/menus/window_players.h"
#include "game/shell/menus/window_sidebar.h"
#include "game/shell/menus/window_title.h"
#include "game/shell/menus/window_title_top.h"
#include "game/shell/lists/window_offerwall.h"
#include "game/shell/lists/window_shop.h"
#include "game/shell/lists/window_trophy.h"
#include "game/shell/menus/window_trophy_get.h"

namespace {

// This is null until install is called, and get returns whatever was installed last, so callers
// check for null.
gcMenuContext* gContext = nullptr;

// A plain window that only shows its description (credits, fades, titles of the sections).
class SimpleWindow : public KEZ::KCWindow {
public:
    // Clicks are ignored; these windows only display their description.
    void onClick(std::int32_t) override {}
};

template <class Window>
std::unique_ptr<KEZ::KCWindow> make() {
    return std::make_unique<Window>();
}

}  // namespace

gcMenuContext* gcMenuContext::get() { return gContext; }
void gcMenuContext::install(gcMenuContext* context) { gContext = context; }

std::unique_ptr<KEZ::KCWindow> makeMenuWindow(const std::string& type) {
    // The table is built once on first use. Each entry default-constructs its window type.
    static const std::map<std::string, std::unique_ptr<KEZ::KCWindow> (*)()> kinds = {
        {"GG_WINDOW_CONFIRM_EX", &make<gcWindow_ConfirmEx>},
        {"GG_WINDOW_PLAYERS", &make<gcWindow_Players>},
        {"GG_WINDOW_TITLE", &make<gcWindow_Title>},
        {"GG_WINDOW_TITLE_TOP", &make<gcWindow_TitleTop>},
        {"TWindow_Pack", &make<gcWindow_Pack>},
        {"TWindow_HelpEx", &make<gcWindow_HelpEx>},
        {"TWindow_GameStart", &make<gcWindow_GameStart>},
        {"TWindow_GameMenu", &make<gcWindow_GameMenu>},
        {"TWindow_GameFinish", &make<gcWindow_GameFinish>},
        {"GG_WINDOW_OPTIONS", &make<gcWindow_Options>},
        {"WindowSidebar", &make<gcWindow_Sidebar>},
        {"G_WINDOW_EDITBOX", &make<KEZ::KCWindow_Editbox>},
        {"GG_WINDOW_LEVEL", &make<gcWindow_Level>},
        {"GG_WINDOW_HELP", &make<gcWindow_Help>},
        {"G_WINDOW_SIMPLE", &make<SimpleWindow>},
        {"GG_WINDOW_SUNIME", &make<gcWindow_BarMoney>},
        {"GG_WINDOW_HEALTH", &make<gcWindow_BarHealth>},
        {"GG_WINDOW_SHOP", &make<gcWindow_Shop>},
        {"GG_WINDOW_OFFERWALL", &make<gcWindow_Offerwall>},
        {"GG_WINDOW_TROPHY", &make<gcWindow_Trophy>},
        {"GG_WINDOW_TROPHY_GET", &make<gcWindow_TrophyGet>},
    };
    const auto it = kinds.find(type);
    // An unknown or missing type gives nullptr, and createMenuWindow passes that on.
    return it != kinds.end() ? it->second() : nullptr;
}

std::unique_ptr<KEZ::KCWindow> createMenuWindow(const pugi::xml_node& element) {
    std::unique_ptr<KEZ::KCWindow> window = makeMenuWindow(element.attribute("_type").value());
    if (!window) return nullptr;
    window->loadDescription(element);
    // Positions are computed after the description is loaded, because they depend on it.
    window->computePositions();
    return window;
}

std::unique_ptr<KEZ::KCWindow> menuWindowFactory(std::uintptr_t, const pugi::xml_node& element) {
    // The std::uintptr_t argument is unused; creation depends only on the element.
    return createMenuWindow(element);
}
