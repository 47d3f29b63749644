// The per-user folder for files the game writes (player profiles, a copy of its settings):
// $XDG_DATA_HOME (default ~/.local/share) + "/" + company + "/" + product + "/".
#pragma once

#include <string>

namespace KEZ {

// The folder path, ending with "/". It is not created here. Empty when neither
// $XDG_DATA_HOME nor a home folder is known.
std::string userDataFolder(const std::string& company, const std::string& product);

}  // namespace KEZ
