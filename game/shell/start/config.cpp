/*
 * Keeps the single configuration behind a function-local unique_ptr: gConfig builds it lazily and
 * destroyConfig drops it. It also answers questions about the chosen edition's settings.
 * chooseEdition fills the edition map from the editions document, and fatalDataError reports a
 * missing required file, stops the sound worker and then hands over to the engine's fatal load
 * error.
 */
#include "game/shell/start/config.h"

#include <cstdio>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/fatal_load_error.h"
#include "engine/core/thread_registry.h"
#include "engine/platform/platform.h"
#include "game/shell/start/context.h"

namespace {

std::unique_ptr<gcConfig>& configHolder() {
    // A function-local static, so the holder is constructed on its first use instead of depending
    // on the order in which static objects are initialized.
    static std::unique_ptr<gcConfig> holder;
    return holder;
}

}  // namespace

gcConfig::gcConfig() : context(std::make_unique<gcContext>()) {}

gcConfig::~gcConfig() = default;

gcConfig& gConfig() {
    std::unique_ptr<gcConfig>& holder = configHolder();
    // After destroyConfig the holder is empty again, so the next call builds a fresh
    // configuration, with a new context.
    if (!holder) holder = std::make_unique<gcConfig>();
    return *holder;
}

void destroyConfig() { configHolder().reset(); }

int platformClassOf(const std::string& platform) {
    // Only the first character decides, in either case: a value starting with 'a' or 'A' gives 3,
    // while an empty string or any other first letter gives 0.
    switch (platform.empty() ? '\0' : platform[0]) {
        case 'O':
        case 'o':
            return 1;
        case 'I':
        case 'i':
            return 2;
        case 'A':
        case 'a':
            return 3;
        default:
            return 0;
    }
}

int gcConfig::platformClass() const {
    // An edition without "platform" is class 0, so desktop() is true for it.
    return editionSettings.contains("platform")
               ? platformClassOf(editionSettings.find("platform").asString)
               : 0;
}

bool gcConfig::editionFlag(const std::string& key) const {
    // A key the edition does not set reads as false, not as an error.
    return editionSettings.contains(key) && editionSettings.find(key).asBool();
}

std::string gcConfig::editionText(const std::string& key) const {
    return editionSettings.contains(key) ? editionSettings.find(key).asString : std::string();
}

std::string gcConfig::userFolder() const {
    const auto text = [this](const char* key) {
        return gameSettings.contains(key) ? gameSettings.find(key).asString : std::string();
    };
    return KEZ::userDataFolder(text("company"), text("product"));
}

bool chooseEdition(const pugi::xml_node& editions, const std::string& type,
                   KCPropertyMap& edition) {
    for (pugi::xml_node child = editions.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // Each element child is loaded into the same map before its type is tested. The comparison
        // is exact and case-sensitive, and the first match ends the walk.
        edition.loadFromXml(child);
        if (edition.contains("type") && edition.find("type").asString == type) return true;
    }
    return false;
}

void fatalDataError(const std::string& name, const std::string& why) {
    std::fprintf(stderr, "tessalune: cannot load %s%s%s\n", name.c_str(), why.empty() ? "" : ": ",
                 why.c_str());
    std::fflush(stderr);
    // The process ends from here: the sound worker must not run on into the exit handlers
    // that destroy the sound device under it.
    if (gApplication.soundThread != nullptr) {
        // Only a worker that actually terminated is forgotten by the registry. The pointer is
        // cleared either way, so a later call does not try to stop it again.
        if (KEZ::terminateWorker(gApplication.soundThread, KCResult::kTerminated)) {
            KEZ::forgetWorker(gApplication.soundThread);
        }
        gApplication.soundThread = nullptr;
    }
    // Does not return, which is why the declaration is [[noreturn]] and callers use the document
    // pointer right after the check.
    KEZ::fatalLoadError(name);
}
