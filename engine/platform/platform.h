// The platform contract: every service Morvane and the game need from the operating system,
// named in one place. One implementation stands behind it (SDL2, OpenGL 3.3 through libepoxy,
// the freedesktop conventions), and the game installs it with one call, installPlatform.
//
//   window, input, GL context,   KIEngineServices (engine/core/engine_services.h), answered by
//   frames and display modes     KCPlatformServices: an SDL window, the key table and pointer
//                                letterbox (KCSystemWindow, KCInput), the OpenGL renderer
//   audio device hand-off        KIAudioDevice (same header): the media layer opens OpenAL and
//                                hands the device over; the platform answers the core's audio
//                                calls with it
//   time                         KITimeSource (engine/core/time_source.h): the monotonic clock
//                                and sleep of the standard library, replaceable by tests
//   message box                  showDesktopMessageBox, installed as the core's handler
//   per-user folder              userDataFolder
//   opening a file or address    openWithDesktop
//
// The core may not include this folder; it reaches the platform only through the interfaces
// above, which installPlatform fills in.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine_services.h"
#include "engine/core/time_source.h"

namespace KEZ {

// Installs the desktop platform as the engine's services, with `audio` answering the audio
// calls (null: no sound device), and its message box as the core's handler. Before
// KCApplication::initialize; a second call replaces the first.
void installPlatform(std::unique_ptr<KIAudioDevice> audio);

// A modal warning box owned by the game window; without a display the same text goes to
// stderr as "caption: text".
void showDesktopMessageBox(const std::string& caption, const std::string& text);

// The folder for files the game writes (player profiles, a copy of its settings):
// $XDG_DATA_HOME (default ~/.local/share) + "/" + company + "/" + product + "/". It is not
// created here. Empty when neither $XDG_DATA_HOME nor a home folder is known.
std::string userDataFolder(const std::string& company, const std::string& product);

// Opens a file or an address with the desktop's program for it (xdg-open), without waiting
// for it and without a shell: the target is one argument, whatever characters it holds.
// False with `error` set when xdg-open cannot be started (for instance, it is not installed).
bool openWithDesktop(const std::string& target, std::string& error);

}  // namespace KEZ
