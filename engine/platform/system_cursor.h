// The operating system's pointer: shown, or hidden while the game draws its own.
#pragma once

namespace KEZ {

// Whether the system pointer is shown (true until hidden).
extern bool gSystemCursorVisible;

// Shows or hides the system pointer and records it in gSystemCursorVisible. Without a video
// system only the flag changes.
void setSystemCursorVisible(bool visible);

}  // namespace KEZ
