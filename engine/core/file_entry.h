// One file known to the repository: where it lives, what is loaded from it and who uses it.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>

class KCTexture;
class KCSoundStream;

struct KCFileEntry {
    enum class Kind { none, rawBytes, texture, sound, xmlDocument };

    std::string name;       // name inside its mount (zip entries may contain "/")
    std::string mountName;  // empty for a file in the data root
    std::string password;   // the repository's appName when the entry was created
    std::uint32_t size = 0;  // bytes loaded; files read from folders count a trailing zero
    void* data = nullptr;    // the loaded bytes or the converted resource
    std::int32_t refs = 0;
    Kind kind = Kind::none;
    bool loaded = false;
    bool doomed = false;  // delete the entry when it is next freed

    // Owners of what `data` points at. Raw bytes stay owned here while a sound stream reads
    // them; textures belong to the renderer.
    std::unique_ptr<std::uint8_t[]> bytes;
    std::uint32_t length = 0;  // content bytes in `bytes`, without the trailing zero
    std::unique_ptr<pugi::xml_document> document;
    // The contents of a file made in memory (KCRepository::addMemoryFile); loading copies them.
    std::shared_ptr<const std::string> memory;
    KCTexture* texture = nullptr;
    KCSoundStream* sound = nullptr;
};
