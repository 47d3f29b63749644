// KCRepository: every file the game reads, found by name, loaded once, shared by reference.
//
// Files come from the data root and from folders or zip archives mounted under their path.
// A name is either a plain file name or "<mount> <file>" (one blank between them). Entries
// load lazily into raw bytes and may then be converted once into a texture, a sound stream
// or an XML document. Users count references; nothing is freed until collectGarbage().
//
// The repository has no lock: start-up loading and the main thread take turns with it.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/file_entry.h"
#include "engine/core/mount.h"
#include "engine/core/resource_hooks.h"

class KCRepository {
public:
    // Uses the data root of the process (see paths.h).
    KCRepository();
    // Uses `dataRoot` (with or without the trailing "/"); tests point it at temporary folders.
    explicit KCRepository(std::string dataRoot);
    ~KCRepository();
    KCRepository(const KCRepository&) = delete;
    KCRepository& operator=(const KCRepository&) = delete;

    // The application name doubles as the password of zip archives mounted after it is set.
    void setAppName(const std::string& name) { appName_ = name; }
    const std::string& appName() const { return appName_; }

    // Empty path: (re)scans the data root's files; 1 when it listed any file, 0 otherwise.
    // Other paths: mounts a folder's files or a zip archive's entries under the path.
    // 1 mounted; -1 missing or nothing to list; -110 already mounted with as many entries.
    std::int32_t mount(const std::string& path);

    // Empty path: drops the unloaded root entries and dooms the loaded ones; true when no root
    // entry is left. Other paths: true when the mount is gone now (or never existed), false
    // when a loaded entry keeps it until garbage collection.
    bool unmount(const std::string& path);

    // Adds or replaces a file that exists only in memory, for data the program makes itself.
    // It is found by its exact `name` before any other file, loads like one, and garbage
    // collection frees only its loaded copy. False (and nothing changes) while it is in use.
    bool addMemoryFile(const std::string& name, std::string contents);

    // Lookup by plain name (root first, then mounts in mount order) or "<mount> <file>"; files
    // made in memory first.
    KCFileEntry* findFile(const std::string& name);
    // The entry whose loaded resource is `data`: root files first, then mounts in order.
    KCFileEntry* findByData(const void* data);

    // Loads the entry's raw bytes. 1 loaded (or already loaded); -1 its folder or archive is
    // missing, or the zip entry cannot be opened; -108 the file cannot be opened; -109 short
    // read or corrupt data. On failure the entry stays unloaded.
    std::int32_t loadBytes(KCFileEntry& entry);

    // Finds, loads and parses an XML file and takes one reference. Null when missing,
    // unreadable or not well-formed.
    pugi::xml_document* acquireXml(const std::string& name);

    // Converts the entry through the installed renderer hook. The default texture when the
    // bytes cannot be read; null without a hook. Does not take a reference.
    KCTexture* loadTexture(KCFileEntry& entry);

    // Converts the entry through the installed sound hook; null without a hook or when the
    // sound cannot be created. Does not take a reference.
    KCSoundStream* loadSound(KCFileEntry& entry, int bufferCount, bool whole);

    // Gives back one reference to the resource `data`. True when the count reached zero.
    // The default texture is never released; releasing an unreferenced entry changes nothing.
    bool release(const void* data);

    // Frees every unreferenced loaded resource, deletes what unmounting left behind and
    // returns the number of entries inspected.
    int collectGarbage();

    // Hooks installed by the renderer and the sound device (not owned; pass null when the
    // device goes away).
    void setTextureConverter(KITextureConverter* converter) { textures_ = converter; }
    void setSoundConverter(KISoundConverter* converter) { sounds_ = converter; }

    const std::string& dataRoot() const { return root_; }
    const std::map<std::string, KCFileEntry>& rootFiles() const { return rootFiles_; }
    const std::vector<std::unique_ptr<KCMount>>& mounts() const { return mounts_; }
    KCMount* findMount(const std::string& name);
    KCFileEntry* lastFound() const { return lastFound_; }
    int pendingReleases() const { return pendingReleases_; }

private:
    std::int32_t mountRoot();
    std::int32_t loadFromFolder(KCFileEntry& entry, const std::string& path);
    std::int32_t loadFromZip(KCFileEntry& entry, const std::string& archive);
    bool ensureBytes(KCFileEntry& entry);
    bool freeEntry(KCFileEntry& entry);
    using EntryMap = std::map<std::string, KCFileEntry>;
    EntryMap::iterator erase(EntryMap& map, EntryMap::iterator it);
    KCFileEntry* remember(KCFileEntry* entry) { return lastFound_ = entry; }

    EntryMap memoryFiles_;
    std::string root_;  // data root, ends with "/"
    std::string appName_;
    std::map<std::string, KCFileEntry> rootFiles_;
    std::vector<std::unique_ptr<KCMount>> mounts_;
    KCFileEntry* lastFound_ = nullptr;
    int pendingReleases_ = 0;
    KITextureConverter* textures_ = nullptr;
    KISoundConverter* sounds_ = nullptr;
};

// The engine's repository, created by initialisation and destroyed at shutdown.
extern std::unique_ptr<KCRepository> gRepository;
