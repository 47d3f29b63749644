// The player-name entry ("Players_EditBox"): asks for a new player's name and, once a player
// of that name was made, goes on to the next step (play, options or the profile list).
//
// A name is refused while it is empty or blank, when a player already has it (compared
// without regard to letter case, so two profiles never look alike), or when the box's font
// cannot draw one of its characters. Names are stored exactly as typed.
#pragma once

#include <cstdint>
#include <string>

class gcMenuContext;

namespace KEZ {
class KCWindow_Editbox;
}

namespace GENameEntry {
enum Then : int {
    Play = 0,     // the start transition to the pack list
    Options = 1,  // the options window
    Players = 2,  // the profile list
    Refill = 3,   // stay in the profile list, which shows the new name
};
}  // namespace GENameEntry

constexpr std::int32_t kPlayerNameMaxLength = 20;

// Whether `name` may become a new player's name.
bool playerNameAcceptable(const gcMenuContext& context, const std::u16string& name);

// Shows the name entry; the result hook makes the player (current, saved) and continues
// with `then`. For Refill, `refill` is called with its user word instead.
KEZ::KCWindow_Editbox* showNameEntry(gcMenuContext& context, GENameEntry::Then then,
                                     void (*refill)(std::uintptr_t, const std::u16string&) = nullptr,
                                     std::uintptr_t refillUser = 0);

// Title to pack list behind the fade (hides "Title" while the screen is covered).
void startTransition(gcMenuContext& context);
