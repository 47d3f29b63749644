// Settings the game and its content tools must agree on.
#pragma once

namespace gcAppSettings {

// The repository's application name, which is also the password of the game's zip archives.
// morvane-pack uses it too, so that it reads the archives the game reads, and the content
// build takes the default password of the archives it makes from this line.
inline constexpr const char* kApplicationName = "LumigroveTessalune";

}  // namespace gcAppSettings
