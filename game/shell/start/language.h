// KCLanguage: which language folder ("data/en", "data/ru") is mounted, and its strings.xml.
// The folder mounted first decides which strings.xml the repository finds.
#pragma once

#include <pugixml.hpp>

#include <string>

class KCRepository;

class KCLanguage {
public:
    std::string defaultLanguage;
    std::string fallbackLanguage;
    std::string current;  // empty while no language folder is mounted
    std::string dataRoot = "data/";

    explicit KCLanguage(KCRepository* repository = nullptr) : repository_(repository) {}
    ~KCLanguage();
    KCLanguage(const KCLanguage&) = delete;
    KCLanguage& operator=(const KCLanguage&) = delete;

    void setRepository(KCRepository* repository) { repository_ = repository; }

    // Makes `language` current (the default one when empty; the default, then the fallback,
    // when its folder does not exist) and returns strings.xml, or null when there is none.
    pugi::xml_document* select(const std::string& language);
    void unload();

    pugi::xml_document* strings() const { return strings_; }

private:
    bool activate(const std::string& language);

    KCRepository* repository_ = nullptr;
    pugi::xml_document* strings_ = nullptr;
};

// The language the player gets when nothing chose one: the system locale's language code
// (LC_ALL, then LC_MESSAGES, then LANG; "ru_RU.UTF-8" gives "ru"), or empty for "C"/"POSIX"
// or when none is set.
std::string systemLanguage();
