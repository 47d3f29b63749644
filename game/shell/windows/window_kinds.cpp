// The table of the game's window kinds and how each is made. A null constructor means the menu
// and level windows make it (makeMenuWindow); a kind neither can make stops the game with a
// message naming the file instead of failing somewhere later.
#include <memory>

#include "engine/gui/windows/window_simple.h"
#include "game/play/tutorial.h"
#include "game/shell/lists/window_pack_tutorial.h"
#include "game/shell/windows/window_factory.h"

namespace {

template <class Window>
std::unique_ptr<KEZ::KCWindow> make() {
    return std::make_unique<Window>();
}

}  // namespace

void registerGameWindows(gcWindowKinds& kinds) {
    using Source = gcWindowKinds::Source;
    // Made from any description ("G_WINDOW_CONFIRM" is the engine's own kind).
    kinds.add("GG_WINDOW_CONFIRM_EX", Source::kRegistry, nullptr);
    kinds.add("GG_WINDOW_PLAYERS", Source::kRegistry, nullptr);
    kinds.add("GG_WINDOW_TITLE", Source::kRegistry, nullptr);
    kinds.add("GG_WINDOW_TITLE_TOP", Source::kRegistry, nullptr);
    kinds.add("TWindow_Pack", Source::kRegistry, nullptr);
    kinds.add("TWindow_HelpEx", Source::kRegistry, nullptr);
    kinds.add("TWindow_GameStart", Source::kRegistry, nullptr);
    kinds.add("TWindow_GameMenu", Source::kRegistry, nullptr);
    kinds.add("TWindow_GameFinish", Source::kRegistry, nullptr);
    kinds.add("TWindow_PackTutorial", Source::kRegistry, make<gcWindow_PackTutorial>);
    kinds.add("TWindow_TutorialStep", Source::kRegistry, make<gcWindow_TutorialStep>);
    // Made only from a description with a "_name".
    kinds.add("GG_WINDOW_OPTIONS", Source::kFactory, nullptr);
    kinds.add("WindowSidebar", Source::kFactory, nullptr);
    kinds.add("G_WINDOW_EDITBOX", Source::kFactory, nullptr);
    kinds.add("GG_WINDOW_LEVEL", Source::kFactory, nullptr);
    kinds.add("GG_WINDOW_HELP", Source::kFactory, nullptr);
    kinds.add("GG_WINDOW_TROPHY", Source::kFactory, nullptr);
    kinds.add("G_WINDOW_SIMPLE", Source::kFactory, make<KEZ::KCWindow_Simple>);
    kinds.add("GG_WINDOW_TROPHY_GET", Source::kFactory, nullptr);
    kinds.add("GG_WINDOW_SUNIME", Source::kFactory, nullptr);
    kinds.add("GG_WINDOW_SHOP", Source::kFactory, nullptr);
    kinds.add("GG_WINDOW_HEALTH", Source::kFactory, nullptr);
    kinds.add("GG_WINDOW_OFFERWALL", Source::kFactory, nullptr);
}
