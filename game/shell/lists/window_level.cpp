/*
 * Shows the current pack's level pages, borrowed from the pack rather than owned, as the level
 * list. Opening links the pages to this window, places them, attaches the page indicator and draws
 * only the current page until the window is fully open. `refresh` then sets each button's open
 * state, number, stars, title and "next level" ring, and a player pack gets its own pass on top. A
 * click checks lives, records the level's name and sets `starting_`. It then starts the fade,
 * whose step hides the menu chrome, and `onChromeClosed` starts the level or reopens the list.
 * `bots` holds the page link while the window is open.
 */
#include "game/shell/lists/window_level.h"

#include "engine/core/utf16.h"
#include "engine/gui/widgets/gui_image.h"
#include "engine/gui/widgets/page_number.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_confirm.h"
#include "engine/gui/windows/window_manager.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/kit/fade_step.h"
#include "game/shell/kit/menu_context.h"
#include "game/shell/kit/window_pages.h"

namespace {

// The property named `key` holds a widget number; an item without that key is left as it is.
void setShown(KCPagesItem& item, const char* key, bool shown) {
    if (item.properties.contains(key)) item.setWidgetVisible(item.properties.find(key).asInt, shown);
}

// Result hook of the "no lives" confirmation; only a yes opens the shop, and the user value is
// ignored.
void offerShop(std::uintptr_t, bool yes) {
    if (!yes) return;
    if (gcMenuContext* context = gcMenuContext::get()) context->windows().show("Shop", false);
}

// The key's integer is the label's object number; no GUI, no key or no such label means no change.
void setText(KCPagesItem& item, const char* key, const std::string& text) {
    if (!item.gui || !item.properties.contains(key)) return;
    if (auto* label = item.gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(item.properties.find(key).asInt)) label->setText(text);
}

// A file name cut to what fits on a level button, at a whole UTF-8 character.
std::string shortName(const std::string& name) {
    // Counts characters rather than bytes. UTF-8 continuation bytes (10xxxxxx) are skipped, so a
    // multi-byte character counts once and the cut never splits it.
    constexpr std::size_t kMaxCharacters = 14;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < name.size(); ++at) {
        if ((static_cast<unsigned char>(name[at]) & 0xC0) == 0x80) continue;
        // When the 15th character starts, everything before it is kept and ".." is appended.
        // "abcdefghijklmno" becomes "abcdefghijklmn..", while a name of exactly 14 characters
        // comes back unchanged.
        if (++characters > kMaxCharacters) return name.substr(0, at) + "..";
    }
    return name;
}

bool isTutorial(const KCPack* pack) { return pack != nullptr && pack->kind() == GEPackKind::Tutorial; }

}  // namespace

void gcWindow_Level::loadSettings(const pugi::xml_node& element) { settings.loadFromXml(element); }

void gcWindow_Level::onOpenBegin() {
    // Cleared on every opening so that a list reopened after a start accepts clicks again.
    starting_ = false;
    gcMenuContext* context = gcMenuContext::get();
    KCPack* pack = context != nullptr ? context->packs().currentPack : nullptr;
    // The previous link is dropped before anything else, so a missing pack leaves the window with
    // no pages and no link.
    bots.clear();
    shownPages = pack != nullptr ? &pack->levelPages() : nullptr;
    if (shownPages == nullptr) return;
    shownPages->delegate = this;
    // Must come after the delegate is set, because it ties the borrowed pages to this window.
    linkPages(*shownPages, *this, context->isMobile());
    // Where the list's centre stands on the window (the packs' page files leave it to us).
    if (settings.contains("pages_x") || settings.contains("pages_y")) {
        // Both coordinates are applied as soon as either key is present.
        shownPages->setPosition(settings.find("pages_x").asFloat, settings.find("pages_y").asFloat);
    }
    if (settings.contains("gui_pagination")) {
        shownPages->setPageIndicator(
            gui->root->findChildAs<KEZ::KCGUI_PageNumber>(settings.find("gui_pagination").asInt));
    }
    shownPages->loadGraphics();
    // Only the current page is drawn while the window opens; `onOpened` switches back to all
    // pages. Each change needs `rebuildDrawTree`.
    shownPages->currentPageOnly = 1;
    shownPages->rebuildDrawTree();
    refresh();
    // Pushed after `refresh`, and dropped again in `onClosed`.
    bots.push(std::make_unique<gcPagesLink>(shownPages));
}

void gcWindow_Level::onOpened() {
    if (shownPages == nullptr) return;
    shownPages->currentPageOnly = 0;
    shownPages->rebuildDrawTree();
}

void gcWindow_Level::onCloseBegin() {
    // The title window is hidden even when no pages were borrowed.
    manager->hide("Level_Title", false);
    if (shownPages == nullptr) return;
    shownPages->currentPageOnly = 1;
    shownPages->rebuildDrawTree();
}

void gcWindow_Level::onClosed() { bots.clear(); }

void gcWindow_Level::showStar(KCPagesItem& level, std::int32_t object, bool filled) {
    if (!level.gui) return;
    auto* image = level.gui->root->findChildAs<KEZ::KC_GUI_IMAGE>(object);
    if (image == nullptr) return;
    const float u0 = filled ? 0.5f : 0.0f;
    // The star texture holds two halves side by side: u 0 to 0.5 is the empty star and u 0.5 to 1
    // the filled one.
    image->sprite.mesh.setQuadTexCoords(u0, 0.0f, u0 + 0.5f, 1.0f);
}

void gcWindow_Level::refresh() {
    if (shownPages == nullptr) return;
    gcMenuContext* context = gcMenuContext::get();
    bool searching = true;
    KCPagesItem* previous = nullptr;
    // `searching` and `previous` place the ring. For open, open, closed, closed, it goes on the
    // second item when the third is reached; with every item open no ring is shown.
    for (const auto& owned : shownPages->items) {
        KCPagesItem& level = *owned;
        const bool open = level.getProperty("is_open").asInt != 0;
        const std::uint32_t stars = level.getProperty("stars").asUInt;
        // The ring is set on the previous item after that item's own pass has already hidden it,
        // so this order keeps it visible.
        if (!open && searching && previous != nullptr) {
            searching = false;
            setShown(*previous, "gui_active", true);
        }
        setShown(level, "gui_open", open);
        setShown(level, "gui_close", !open);
        setShown(level, "gui_active", false);
        setShown(level, "gui_number", open);
        if (level.gui && level.properties.contains("gui_number")) {
            if (auto* label = level.gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(level.properties.find("gui_number").asInt)) {
                label->setText(level.getProperty("number").asString);
            }
        }
        if (level.properties.contains("gui_star")) {
            const std::int32_t first = level.properties.find("gui_star").asInt;
            // The three star images have consecutive object numbers from "gui_star". With stars =
            // 2 the first two are filled and the third is empty.
            for (std::uint32_t i = 0; i < 3; ++i) showStar(level, first + static_cast<std::int32_t>(i), i < stars);
        }
        // The title would give the picture away: it is shown once the puzzle is solved.
        const std::string title = level.getProperty("title").asString;
        // With no stars, an empty title or no context, the label is cleared.
        const bool solved = stars > 0 && !title.empty() && context != nullptr;
        setText(level, "gui_title", solved ? KEZ::utf16ToUtf8(context->localize(title)) : std::string());
        previous = &level;
    }
    const KCPack* pack = context != nullptr ? context->packs().currentPack : nullptr;
    // A player pack gets a second pass that overrides the ring and star visibility set above.
    if (pack != nullptr && pack->kind() == GEPackKind::Player) showPlayerPuzzles(context->windows().strings);
}

void gcWindow_Level::showPlayerPuzzles(const KEZ::KIStringTable* strings) {
    for (const auto& owned : shownPages->items) {
        KCPagesItem& level = *owned;
        const bool open = level.getProperty("is_open").asInt != 0;
        // No "next puzzle" ring: the player picks any of them.
        setShown(level, "gui_active", false);
        // A puzzle that is not open shows the refused marker, and its stars are hidden.
        setShown(level, "gui_refused", !open);
        if (level.properties.contains("gui_star")) {
            const std::int32_t first = level.properties.find("gui_star").asInt;
            for (std::int32_t i = 0; i < 3; ++i) level.setWidgetVisible(first + i, open);
        }
        setText(level, "gui_file", shortName(level.getProperty("file").asString));
        const std::string reason = level.getProperty("reason").asString;
        // The reason appears only on a closed puzzle that has one. It is looked up in the string
        // table when there is one, and shown as the raw key otherwise.
        setText(level, "gui_reason", open || reason.empty() ? std::string() : strings != nullptr ? strings->lookup(reason) : reason);
    }
}

void gcWindow_Level::onItemClicked(KCPagesItem* item) {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr || item == nullptr || starting_) return;
    // Lives are checked before the level's open state, so with no lives even a closed level brings
    // up the shop offer.
    if (!isTutorial(context->packs().currentPack) && context->lives() < 1) {
        if (auto* confirm = dynamic_cast<KEZ::KCWindow_Confirm*>(manager->show("confirm_health_is_empty", false))) {
            // `offerShop` ignores the user value, so 0 is enough.
            confirm->resultHook1.user = 0;
            confirm->resultHook1.function = &offerShop;
        }
        return;
    }
    if (item->getProperty("is_open").asInt == 0) return;
    // Kept for `onChromeClosed`, which runs after the fade.
    chosenLevel = item->getProperty("name").asString;
    // A second click (a double click on the button) must not start the level twice.
    starting_ = true;
    // The fade step calls `onFadeIn` with this window's address.
    runBehindFade(*manager, {&gcWindow_Level::onFadeIn, reinterpret_cast<std::uintptr_t>(this), true});
}

void gcWindow_Level::onFadeIn(std::uintptr_t self) {
    auto* window = reinterpret_cast<gcWindow_Level*>(self);
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) {
        // Without a context the level cannot start, so the fade is taken down instead of being
        // left over the list.
        window->manager->hide("Fade_Transition", false);
        return;
    }
    // Hands on `onChromeClosed` and the window's address as the next step.
    context->hideMenuChromeForLevels(window, &gcWindow_Level::onChromeClosed, self);
}

void gcWindow_Level::onChromeClosed(std::uintptr_t self) {
    auto* window = reinterpret_cast<gcWindow_Level*>(self);
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    KEZ::KCWindowManager& windows = *window->manager;
    // The level is started before the fade is hidden. A failed start reopens the list.
    const bool started = context->startLevel(window->chosenLevel);
    windows.hide("Fade_Transition", false);
    if (!started) {
        // The level could not be loaded: back to the list rather than an empty screen.
        context->openLevels(true);
        return;
    }
    // After a successful start, the graphics of every loaded window in the registry are released.
    for (const auto& each : windows.registry) {
        if (each->loaded != 0) windows.releaseGraphics(each->name);
    }
}
