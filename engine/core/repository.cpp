/*
 * Indexes readable files in three kinds of KCFileEntry maps: memory files, files directly in the
 * data root, and one map per mount, which is a folder or a zip archive below the root. findFile
 * resolves a name to an entry, and the loaders fill it lazily: first as raw bytes, then converted
 * in place to an XML document, a texture or a sound stream, with `kind` and `data` telling which.
 * Unmounting dooms loaded entries instead of erasing them; collectGarbage later frees unreferenced
 * entries and drops the doomed ones.
 */
#include "engine/core/repository.h"

#include <algorithm>

#include "engine/core/callbacks.h"
#include "engine/core/directory.h"
#include "engine/core/last_error.h"
#include "engine/core/packed_file.h"
#include "engine/core/paths.h"
#include "engine/core/text/text_reading.h"
#include "engine/core/zip_archive.h"

std::unique_ptr<KCRepository> gRepository;

namespace {

KCFileEntry* lookup(std::map<std::string, KCFileEntry>& entries, const std::string& name) {
    auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

}  // namespace

// dataRoot() sets the paths up on first use, which also changes the current directory.
KCRepository::KCRepository() : KCRepository(KEZ::dataRoot()) {}

// Ensures a trailing slash so that root_ + name joins; an empty root becomes "/".
KCRepository::KCRepository(std::string dataRoot) : root_(std::move(dataRoot)) {
    std::replace(root_.begin(), root_.end(), '\\', '/');
    if (root_.empty() || root_.back() != '/') {
        root_ += '/';
    }
}

// Textures and sound streams belong to the renderer and the sound device, which are gone by
// the time the repository is destroyed; only what the repository owns itself is freed here.
KCRepository::~KCRepository() = default;

KCMount* KCRepository::findMount(const std::string& name) {
    for (auto& mount : mounts_) {
        if (mount->name == name) {
            return mount.get();
        }
    }
    return nullptr;
}

// An empty path mounts the data root. Otherwise the path, relative to root_, must be a folder (its
// file list) or a zip archive (its entry names); anything else, or an empty listing, fails.
std::int32_t KCRepository::mount(const std::string& path) {
    if (path.empty()) {
        return mountRoot();
    }
    const std::string full = root_ + path;
    if (!KEZ::exists(full)) {
        return KCResult::kFailure;
    }
    std::vector<std::string> listed;
    if (KEZ::isDirectory(full)) {
        listed = KEZ::listFiles(full);
    } else if (KEZ::fileMagic(full) == KEZ::FileMagic::zip) {
        KCZipArchive archive;
        if (archive.open(full)) {
            listed = archive.entryNames();
        }
    }
    if (listed.empty()) {
        return KCResult::kFailure;
    }

    KCMount* mount = findMount(path);
    // A live mount with as many entries as listed names counts as already mounted. A different
    // count, for example 3 entries against 4 listed files, merges the new listing into it.
    if (mount && !mount->removing && mount->entries.size() == listed.size()) {
        return KCResult::kMountExists;
    }
    if (!mount) {
        mounts_.push_back(std::make_unique<KCMount>());
        mount = mounts_.back().get();
        mount->name = path;
    }
    // Mounting again revives a mount whose unmount still waits for garbage collection.
    mount->removing = false;
    mount->appName = appName_;
    for (auto name = listed.rbegin(); name != listed.rend(); ++name) {
        KCFileEntry& entry = mount->entries[*name];
        if (entry.loaded) {
            // Users may hold this entry's resource; keep it and only cancel a pending delete.
            entry.doomed = false;
            entry.password = appName_;
            continue;
        }
        // An unloaded entry, whether new or left over, is rebuilt from scratch, which drops any
        // doomed flag and stale fields.
        entry = KCFileEntry{};
        entry.name = *name;
        entry.mountName = path;
        // The app name is the password that loadFromZip passes to the archive.
        entry.password = appName_;
    }
    return KCResult::kSuccess;
}

// Revives doomed root files that are still listed. The callback fires on every call, and kNothing
// reports an empty listing even when earlier entries remain.
std::int32_t KCRepository::mountRoot() {
    const std::vector<std::string> listed = KEZ::listFiles(root_);
    for (auto name = listed.rbegin(); name != listed.rend(); ++name) {
        auto [it, added] = rootFiles_.try_emplace(*name);
        if (added) {
            it->second.name = *name;
            it->second.password = appName_;
        } else {
            it->second.doomed = false;
        }
    }
    if (rootFiles_.empty()) {
        KEZ::setLastError("Main repository is empty");
    }
    if (gApp.onResourcesDirCreated.registered()) {
        gApp.onResourcesDirCreated.call();
    }
    return listed.empty() ? KCResult::kNothing : KCResult::kSuccess;
}

KCRepository::EntryMap::iterator KCRepository::erase(EntryMap& map, EntryMap::iterator it) {
    // lastFound_ may point at this entry, so it is cleared first to keep it from naming a
    // destroyed node.
    if (lastFound_ == &it->second) {
        lastFound_ = nullptr;
    }
    return map.erase(it);
}

bool KCRepository::unmount(const std::string& path) {
    // The empty path means the root: unloaded files go now, loaded ones are doomed, and the result
    // is true only when none remain.
    if (path.empty()) {
        for (auto it = rootFiles_.begin(); it != rootFiles_.end();) {
            if (it->second.loaded) {
                it->second.doomed = true;
                ++it;
            } else {
                it = erase(rootFiles_, it);
            }
        }
        return rootFiles_.empty();
    }
    auto found = std::find_if(mounts_.begin(), mounts_.end(),
                              [&](const auto& mount) { return mount->name == path; });
    if (found == mounts_.end()) {
        // An unknown mount counts as already unmounted.
        return true;
    }
    KCMount& mount = **found;
    mount.removing = true;
    bool inUse = false;
    for (auto& [name, entry] : mount.entries) {
        entry.doomed = true;
        inUse = inUse || entry.loaded;
    }
    // One loaded entry keeps the whole mount. collectGarbage removes the mount once every entry
    // has been freed and erased.
    if (inUse) {
        return false;
    }
    for (auto it = mount.entries.begin(); it != mount.entries.end();) {
        // Each entry is erased through erase(), so lastFound_ is cleared before the mount is
        // destroyed.
        it = erase(mount.entries, it);
    }
    mounts_.erase(found);
    return true;
}

bool KCRepository::addMemoryFile(const std::string& name, std::string contents) {
    KCFileEntry& entry = memoryFiles_[name];
    // Fails while the old content is still referenced, and that content then stays. Otherwise the
    // entry is left unloaded, so the next load copies the new contents.
    if (!freeEntry(entry)) {
        return false;
    }
    entry.name = name;
    entry.memory = std::make_shared<const std::string>(std::move(contents));
    return true;
}

KCFileEntry* KCRepository::findFile(const std::string& name) {
    if (const auto memory = memoryFiles_.find(name); memory != memoryFiles_.end()) {
        return remember(&memory->second);
    }
    const std::vector<std::string> tokens = KEZ::text::split(name, ' ');
    // An empty name or more than two tokens finds nothing. Every result, null included, passes
    // through remember().
    if (name.empty() || tokens.size() > 2) {
        return remember(nullptr);
    }
    // A two-token name such as "ui.zip menu.xml" looks only in the named mount. If no mount has
    // that first token, the whole name is searched in the root, then in each mount in order.
    if (tokens.size() == 2) {
        if (KCMount* mount = findMount(tokens[0])) {
            return remember(lookup(mount->entries, tokens[1]));
        }
    }
    if (KCFileEntry* entry = lookup(rootFiles_, name)) {
        return remember(entry);
    }
    for (auto& mount : mounts_) {
        if (KCFileEntry* entry = lookup(mount->entries, name)) {
            return remember(entry);
        }
    }
    return remember(nullptr);
}

KCFileEntry* KCRepository::findByData(const void* data) {
    if (!data) {
        return nullptr;
    }
    // Compares each entry's data pointer by a linear scan of memory files, root files, then
    // mounts. The const_cast only undoes the const of this loop's map pointers.
    for (const EntryMap* files : {&memoryFiles_, &rootFiles_}) {
        for (const auto& [name, entry] : *files) {
            if (entry.data == data) {
                return const_cast<KCFileEntry*>(&entry);
            }
        }
    }
    for (auto& mount : mounts_) {
        for (auto& [name, entry] : mount->entries) {
            if (entry.data == data) {
                return &entry;
            }
        }
    }
    return nullptr;
}

std::int32_t KCRepository::loadBytes(KCFileEntry& entry) {
    // An entry that is already loaded counts as success, whatever its kind.
    if (entry.loaded) {
        return KCResult::kSuccess;
    }
    if (entry.memory) {
        const std::string& contents = *entry.memory;
        // Copies the text plus a terminating zero: "abc" gives length 3 and size 4.
        std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[contents.size() + 1]);
        std::copy(contents.begin(), contents.end(), buffer.get());
        buffer[contents.size()] = 0;
        entry.bytes = std::move(buffer);
        entry.length = static_cast<std::uint32_t>(contents.size());
        entry.size = entry.length + 1;
        entry.data = entry.bytes.get();
        entry.kind = KCFileEntry::Kind::rawBytes;
        entry.loaded = true;
        return KCResult::kSuccess;
    }
    // Root files have an empty mountName, so their location is root_ itself, a folder. A mount
    // that is not a folder is read as a zip archive.
    const std::string location = root_ + entry.mountName;
    if (!KEZ::exists(location)) {
        return KCResult::kFailure;
    }
    if (KEZ::isDirectory(location)) {
        const std::string path =
            entry.mountName.empty() ? root_ + entry.name : location + "/" + entry.name;
        return loadFromFolder(entry, path);
    }
    return loadFromZip(entry, location);
}

std::int32_t KCRepository::loadFromFolder(KCFileEntry& entry, const std::string& path) {
    KCPackedFile file;
    if (!file.open(path)) {
        return KCResult::kCannotOpen;
    }
    const std::uint32_t length = file.size();
    // Widening before adding one keeps a length of 4294967295 from wrapping to zero. The extra
    // byte holds a terminating zero.
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[std::size_t{length} + 1]);
    if (!file.read(buffer.get())) {
        return KCResult::kShortRead;
    }
    buffer[length] = 0;
    entry.bytes = std::move(buffer);
    entry.length = length;
    entry.size = length + 1;
    entry.data = entry.bytes.get();
    entry.kind = KCFileEntry::Kind::rawBytes;
    entry.loaded = true;
    return KCResult::kSuccess;
}

std::int32_t KCRepository::loadFromZip(KCFileEntry& entry, const std::string& archivePath) {
    if (entry.name.empty()) {
        return KCResult::kSuccess;  // an archive entry without a name holds nothing to read
    }
    KCZipArchive archive;
    if (!archive.open(archivePath)) {
        return KCResult::kFailure;
    }
    KCZipArchive::Entry read;
    const std::int32_t rc = archive.read(entry.name, entry.password, read);
    if (rc != KCResult::kSuccess) {
        return rc;
    }
    // Here size equals length, so no terminating zero is counted.
    entry.bytes = std::move(read.bytes);
    entry.length = read.size;
    entry.size = read.size;
    entry.data = entry.bytes.get();
    entry.kind = KCFileEntry::Kind::rawBytes;
    entry.loaded = true;
    return KCResult::kSuccess;
}

bool KCRepository::ensureBytes(KCFileEntry& entry) {
    if (entry.loaded) {
        // Once converted to a document, texture or sound, an entry is no longer raw bytes, so each
        // entry serves one kind only.
        return entry.kind == KCFileEntry::Kind::rawBytes;
    }
    // Checking loaded as well catches loaders that succeed without loading anything, such as a
    // nameless zip entry.
    return loadBytes(entry) == KCResult::kSuccess && entry.loaded;
}

pugi::xml_document* KCRepository::acquireXml(const std::string& name) {
    KCFileEntry* entry = findFile(name);
    if (!entry) {
        return nullptr;
    }
    // The document is parsed once and cached in the entry; later calls only raise refs.
    if (!(entry->loaded && entry->kind == KCFileEntry::Kind::xmlDocument)) {
        if (!ensureBytes(*entry)) {
            return nullptr;
        }
        auto document = std::make_unique<pugi::xml_document>();
        const pugi::xml_parse_result parsed =
            document->load_buffer(entry->bytes.get(), entry->length);
        if (!parsed) {
            // A parse failure unloads the entry, so the next call reads the bytes again.
            freeEntry(*entry);
            return nullptr;
        }
        entry->bytes.reset();
        entry->document = std::move(document);
        entry->data = entry->document.get();
        entry->kind = KCFileEntry::Kind::xmlDocument;
        // Reset before the increment below, so the first acquisition leaves refs at 1.
        entry->refs = 0;
    }
    ++entry->refs;
    return entry->document.get();
}

KCTexture* KCRepository::loadTexture(KCFileEntry& entry) {
    if (!textures_) {
        return nullptr;
    }
    if (entry.loaded && entry.kind == KCFileEntry::Kind::texture) {
        return entry.texture;
    }
    // When no bytes can be had, this returns the default texture, which release() never counts. A
    // decode failure returns null and leaves the raw bytes loaded.
    if (!ensureBytes(entry)) {
        return textures_->defaultTexture();
    }
    KCTexture* texture = textures_->textureFromMemory(entry.bytes.get(), entry.length);
    if (!texture) {
        return nullptr;
    }
    // The texture replaces the raw bytes; no reference is counted here.
    entry.bytes.reset();
    entry.texture = texture;
    entry.data = texture;
    entry.kind = KCFileEntry::Kind::texture;
    return texture;
}

KCSoundStream* KCRepository::loadSound(KCFileEntry& entry, int bufferCount, bool whole) {
    if (!sounds_) {
        return nullptr;
    }
    if (entry.loaded && entry.kind == KCFileEntry::Kind::sound) {
        return entry.sound;
    }
    if (!ensureBytes(entry)) {
        return nullptr;
    }
    KCSoundStream* stream =
        sounds_->createStream(entry.bytes.get(), entry.length, bufferCount, whole);
    if (!stream) {
        return nullptr;
    }
    // The stream decodes from the bytes for as long as it lives; they stay in `bytes`.
    entry.sound = stream;
    entry.data = stream;
    entry.kind = KCFileEntry::Kind::sound;
    return stream;
}

bool KCRepository::release(const void* data) {
    if (!data || (textures_ && data == textures_->defaultTexture())) {
        return false;
    }
    KCFileEntry* entry = findByData(data);
    if (!entry || entry->refs <= 0) {
        return false;
    }
    // Returns true only when this call drops the count to zero. Nothing is freed here; that is
    // left to freeEntry.
    if (--entry->refs > 0) {
        return false;
    }
    ++pendingReleases_;
    return true;
}

bool KCRepository::freeEntry(KCFileEntry& entry) {
    // Refuses while references remain, so addMemoryFile and collectGarbage leave entries in use
    // alone.
    if (entry.refs > 0) {
        return false;
    }
    if (entry.loaded) {
        // Textures and streams go back to their managers only while those managers exist;
        // otherwise only the pointers are dropped.
        if (entry.kind == KCFileEntry::Kind::texture && textures_) {
            textures_->releaseTexture(entry.texture);
        }
        if (entry.kind == KCFileEntry::Kind::sound && sounds_) {
            sounds_->destroyStream(entry.sound);
        }
    }
    // Name, mountName, password, memory and doomed survive, so the entry can be loaded again.
    entry.bytes.reset();
    entry.document.reset();
    entry.texture = nullptr;
    entry.sound = nullptr;
    entry.data = nullptr;
    entry.length = 0;
    entry.size = 0;
    entry.refs = 0;
    entry.kind = KCFileEntry::Kind::none;
    entry.loaded = false;
    return true;
}

int KCRepository::collectGarbage() {
    int inspected = 0;
    auto sweep = [&](EntryMap& entries) {
        for (auto it = entries.begin(); it != entries.end();) {
            ++inspected;
            // freeEntry runs first for every entry, so each sweep unloads all unreferenced
            // entries, doomed or not. Only the doomed ones that were freed are erased.
            if (freeEntry(it->second) && it->second.doomed) {
                it = erase(entries, it);
            } else {
                ++it;
            }
        }
    };
    for (auto it = mounts_.begin(); it != mounts_.end();) {
        sweep((*it)->entries);
        if ((*it)->removing && (*it)->entries.empty()) {
            it = mounts_.erase(it);
        } else {
            ++it;
        }
    }
    sweep(rootFiles_);
    sweep(memoryFiles_);
    return inspected;
}
