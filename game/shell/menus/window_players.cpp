/*
 * Drives the profile list window. The list box is filled from the menu context's player names with
 * the current player selected, and the buttons and scroll arrows are refreshed after each change.
 * New opens the name entry with onAdded as its callback. Delete stores the name and asks through a
 * confirm window, whose answer goes to onDeleteAnswer. Both callbacks receive this window's
 * pointer as an integer, refill the list and save. Choose hides the window and selects the player,
 * and closing shows the title.
 */
#include "game/shell/menus/window_players.h"

#include "engine/gui/widgets/button5.h"
#include "engine/gui/widgets/listbox.h"
#include "engine/gui/windows/window_manager.h"
#include "game/shell/kit/menu_context.h"
#include "game/shell/kit/name_entry.h"
#include "game/shell/kit/window_confirm_ex.h"

namespace {

// Ids of the two scroll arrows, used by updateArrows and onClick.
constexpr std::int32_t kScrollUp = 9, kScrollDown = 10;

}  // namespace

// The widget ids come from the built window; a missing widget leaves its pointer null, and the
// methods below check for that.
void gcWindow_Players::onGuiBuilt(const pugi::xml_node&) {
    list = gui->root->findChildAs<KEZ::KC_GUI_LISTBOX>(4);
    newButton = gui->root->findChildAs<KEZ::KC_GUI_BUTTON5>(5);
    deleteButton = gui->root->findChildAs<KEZ::KC_GUI_BUTTON5>(6);
}

// The list box's maxItems, or zero with no list box; updateButtons compares the item count against
// it.
std::size_t gcWindow_Players::capacity() const { return list != nullptr ? list->maxItems : 0; }

const std::u16string* gcWindow_Players::selectedName() const {
    return list != nullptr ? list->selectedText() : nullptr;
}

// Rebuilt from scratch each time: the items are cleared, the selection reset to -1 and the view
// put back at the top before the names go in.
void gcWindow_Players::fillList() {
    gcMenuContext* context = gcMenuContext::get();
    if (list == nullptr || context == nullptr) return;
    list->items.clear();
    list->selected = -1;
    // Every profile, however many: the list scrolls, and a current player beyond its rows
    // must still be the one selected (choosing then keeps them).
    for (const std::u16string& name : context->playerNames()) list->items.push_back(name);
    list->firstRow = 0;
    // An empty list keeps selection -1, so selectedName yields nothing and delete and choose have
    // nothing to act on. Otherwise row 0 is selected first, then selectByText is tried for the
    // current player's name.
    if (!list->items.empty()) {
        list->selected = 0;
        if (context->hasPlayer()) list->selectByText(context->playerName());
    }
    updateArrows();
}

// Each arrow is enabled and shown only while the list has rows beyond the view in that arrow's
// direction.
void gcWindow_Players::updateArrows() {
    for (const std::int32_t n : {kScrollUp, kScrollDown}) {
        KEZ::KC_GUI_OBJECT* arrow = gui->root->findChild(n);
        if (arrow == nullptr || list == nullptr) continue;
        const bool shown = n == kScrollUp ? list->moreAbove() : list->moreBelow();
        arrow->setEnabled(shown);
        arrow->visible = shown ? 1 : 0;
        arrow->setVisible(shown);
    }
}

KEZ::KS_GUI_EVENT* gcWindow_Players::onButtonUp(std::int32_t argument) {
    KEZ::KS_GUI_EVENT* event = KCWindow::onButtonUp(argument);
    updateArrows();  // the arrow keys may have scrolled the list
    return event;
}

// Delete gets state 4 when nothing is selected, 0 otherwise. New gets state 4 once the item count
// reaches capacity(): with maxItems 8, eight names give 4 and seven give 0.
void gcWindow_Players::updateButtons() {
    if (deleteButton != nullptr) deleteButton->setState(selectedName() == nullptr ? 4 : 0);
    if (newButton != nullptr && list != nullptr) newButton->setState(list->items.size() >= capacity() ? 4 : 0);
}

// Refilled on every opening, so names added or removed since the last opening appear.
std::int32_t gcWindow_Players::onOpen() {
    fillList();
    updateButtons();
    return 0;
}

// Whatever closed the list, the title is shown next.
void gcWindow_Players::onClosed() { manager->show("Title", false); }

// Name-entry callback; `self` is the window pointer passed in onClick. The refill comes first and
// the new name is selected after it, because fillList would move the selection back to the current
// player.
void gcWindow_Players::onAdded(std::uintptr_t self, const std::u16string& name) {
    auto* window = reinterpret_cast<gcWindow_Players*>(self);
    window->fillList();
    if (window->list != nullptr) window->list->selectByText(name);
    window->updateButtons();
    if (gcMenuContext* context = gcMenuContext::get()) context->saveAll();
}

// Confirm callback. The pending name is copied and cleared first, so a "no" answer or a failed
// removal leaves no stored name behind. The list is refilled and saved only after removePlayer
// succeeds.
void gcWindow_Players::onDeleteAnswer(std::uintptr_t self, bool yes) {
    auto* window = reinterpret_cast<gcWindow_Players*>(self);
    gcMenuContext* context = gcMenuContext::get();
    const std::u16string name = window->pendingDelete_;
    window->pendingDelete_.clear();
    if (!yes || context == nullptr || name.empty()) return;
    if (!context->removePlayer(name)) return;
    window->fillList();
    window->updateButtons();
    context->saveAll();
}

void gcWindow_Players::onClick(std::int32_t object) {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    // Given to the callbacks as an integer and cast back to the window there.
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    switch (object) {
        case 5:
            showNameEntry(*context, GENameEntry::Refill, &gcWindow_Players::onAdded, self);
            break;
        case 6: {
            const std::u16string* name = selectedName();
            if (name == nullptr) break;
            auto* confirm = dynamic_cast<gcWindow_ConfirmEx*>(manager->show("Players_Confirm_Del", false));
            if (confirm == nullptr) break;
            // The name is kept here: the list may change before the answer comes.
            pendingDelete_ = *name;
            confirm->resultHook1.user = self;
            confirm->resultHook1.function = &gcWindow_Players::onDeleteAnswer;
            confirm->setExtraText(*name);
            break;
        }
        // Each press moves the view one row, from firstRow 3 to 2 for up or to 4 for down. The
        // arrows are then updated for the new position.
        case kScrollUp:
        case kScrollDown:
            if (list != nullptr) list->scrollTo(list->firstRow + (object == kScrollUp ? -1 : 1));
            updateArrows();
            break;
        // The name is copied before the window is hidden; with nothing selected, the window closes
        // and the current player stays as it was.
        case 8: {
            const std::u16string* name = selectedName();
            const std::u16string chosen = name != nullptr ? *name : std::u16string();
            manager->hide(this->name, false);
            if (!chosen.empty()) context->selectPlayer(chosen);
            break;
        }
        default: break;
    }
}
