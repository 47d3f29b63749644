// Settings the game and its content tools must agree on.
#pragma once

namespace gcAppSettings {

// The repository's application name, which is also the password of the game's zip archives.
// morvane-pack uses it too, so that it reads the archives the game reads, and the content
// build takes the default password of the archives it makes from this line.
inline constexpr const char* kApplicationName = "LumigroveTessalune";

// The application key handed to the in-game purchase service when the purchase file carries no
// "app_key" of its own. A build for a real store sets its own key with the game.xml setting
// "purchase_app_key"; this is only the default.
inline constexpr const char* kPurchaseApplicationKey = "5d41c0e27a9b38f6e1d24c07ab9358e6f0c1b2a4";
inline constexpr const char* kPurchaseApplicationKeySetting = "purchase_app_key";

}  // namespace gcAppSettings
