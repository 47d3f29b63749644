// gcWindow_Players ("GG_WINDOW_PLAYERS"): the profile list. New (5) asks for a name, delete
// (6) asks before removing the selected player, choose (8) makes the selection current and
// closes the list; closing returns to the title. The list shows every profile: with more than
// it has rows, the arrows (9 up, 10 down) and the arrow keys scroll it.
#pragma once

#include <string>

#include "engine/gui/windows/window.h"

namespace KEZ {
class KC_GUI_LISTBOX;
class KC_GUI_BUTTON5;
}  // namespace KEZ

class gcWindow_Players : public KEZ::KCWindow {
public:
    KEZ::KC_GUI_LISTBOX* list = nullptr;
    KEZ::KC_GUI_BUTTON5* newButton = nullptr;
    KEZ::KC_GUI_BUTTON5* deleteButton = nullptr;

    void onGuiBuilt(const pugi::xml_node& element) override;
    std::int32_t onOpen() override;
    void onClosed() override;
    void onClick(std::int32_t object) override;
    KEZ::KS_GUI_EVENT* onButtonUp(std::int32_t argument) override;

    // Fills the list with the players' names and selects the current player (or the first).
    void fillList();
    void updateButtons();
    // The selected name, or null.
    const std::u16string* selectedName() const;
    std::size_t capacity() const;
    // The scroll arrows are shown only where there is more to see.
    void updateArrows();

private:
    static void onAdded(std::uintptr_t self, const std::u16string& name);
    static void onDeleteAnswer(std::uintptr_t self, bool yes);
    std::u16string pendingDelete_;
};
