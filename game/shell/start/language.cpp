/*
 * Mounts one language folder below dataRoot at a time and keeps that folder's strings.xml acquired
 * from the repository. select swaps folders, falling back from the wanted language to the default
 * one and then to the fallback one. unload releases the document, unmounts the folder and collects
 * garbage. systemLanguage derives a code from the locale environment variables.
 */
#include "game/shell/start/language.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/directory.h"
#include "engine/core/repository.h"

KCLanguage::~KCLanguage() { unload(); }

bool KCLanguage::activate(const std::string& language) {
    if (language.empty() || repository_ == nullptr) return false;
    // Only a plain folder name: a language code from the command line or a file must not
    // reach outside the data root.
    for (const char c : language) {
        // For example, "../x" fails at its first dot, before any path is built.
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    }
    const std::string folder = dataRoot + language;
    if (!KEZ::isDirectory(folder)) return false;
    // current is set only after the mount succeeded, so unload never unmounts a folder that was
    // not mounted.
    if (repository_->mount(folder) == -1) return false;
    current = language;
    return true;
}

pugi::xml_document* KCLanguage::select(const std::string& language) {
    const std::string wanted = language.empty() ? defaultLanguage : language;
    // Asking again for the language already mounted keeps both the folder and the acquired
    // document unchanged.
    if (wanted != current) {
        unload();
        // If all three attempts fail, current stays empty, and the acquire below searches only the
        // folders that were already mounted.
        if (!activate(wanted) && !activate(defaultLanguage)) activate(fallbackLanguage);
    }
    if (strings_ == nullptr && repository_ != nullptr) {
        strings_ = repository_->acquireXml("strings.xml");
    }
    return strings_;
}

void KCLanguage::unload() {
    // With nothing mounted there is nothing to release or unmount, so calling unload twice is
    // harmless.
    if (current.empty() || repository_ == nullptr) return;
    if (strings_ != nullptr) repository_->release(strings_);
    repository_->unmount(dataRoot + current);
    repository_->collectGarbage();
    current.clear();
    strings_ = nullptr;
}

std::string systemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || value[0] == '\0') continue;
        std::string code;
        // Takes letters only, up to the first non-letter, lowercased: "ru_RU.UTF-8" gives "ru" and
        // "C.UTF-8" gives "c".
        for (const char* c = value; *c != '\0' && std::isalpha(static_cast<unsigned char>(*c)); ++c) {
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        }
        // A value that starts with a non-letter gives an empty code here and ends the search,
        // without trying the next variable.
        if (code == "c" || code == "posix" || code.empty()) return {};
        return code;
    }
    return {};
}
