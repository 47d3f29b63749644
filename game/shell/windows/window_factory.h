// The game's window kinds: which class a window description's "_type" makes.
//
// Kinds come in two groups. "Registry" kinds are made from any description; "factory" kinds
// only from one that carries a "_name". A kind listed here whose class is not built yet has no
// constructor: a description of that kind is a data error naming the file, not a crash.
//
// Window classes add themselves in window_kinds.cpp, one line each (a fixed table, because a
// file that registered itself from a static object would be dropped from the static library
// when nothing else references it).
#pragma once

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>

#include "engine/gui/windows/window.h"

class gcWindowKinds {
public:
    using Constructor = std::unique_ptr<KEZ::KCWindow> (*)();

    enum class Source { kRegistry, kFactory };

    // Adds or replaces a kind. A null constructor lists a kind whose class is not built yet.
    void add(const std::string& type, Source source, Constructor constructor);

    bool knows(const std::string& type) const { return kinds_.count(type) != 0; }
    // True when the kind is listed and has a constructor.
    bool available(const std::string& type) const;

    // Creates the window for the description element and lets it load itself. Null when the
    // type is unknown, not built yet, or a factory kind without "_name".
    std::unique_ptr<KEZ::KCWindow> create(const pugi::xml_node& element) const;

    // Why `create` refused the element ("unknown window type ..."), for the error message.
    std::string refusal(const pugi::xml_node& element) const;

private:
    struct Kind {
        Source source = Source::kRegistry;
        Constructor constructor = nullptr;
    };
    std::map<std::string, Kind> kinds_;
};

// Every kind the game knows, with the classes that exist (window_kinds.cpp).
void registerGameWindows(gcWindowKinds& kinds);

// The window manager's factory hook: `user` is a const gcWindowKinds*.
std::unique_ptr<KEZ::KCWindow> gameWindowFactory(std::uintptr_t user, const pugi::xml_node& element);
