/*
 * KCPack loads one pack folder into a pageable list of levels. load mounts the folder and its
 * main/ and image/ parts, reads the description into the pack's properties, builds one KCLevel per
 * item of main/pages.xml through LevelPages::createItem, and then pairs the folder's files with
 * those levels by position. releaseItem unmounts what load and attachLevelFiles mounted and works
 * only while the pack is still mounted. The star methods each walk every level and read its stars.
 */
#include "game/puzzle/pack.h"

#include "engine/core/directory.h"
#include "engine/core/fatal_load_error.h"
#include "engine/core/repository.h"

// Each page item becomes a KCLevel, which is why level() can static_cast every item of levels_.
std::unique_ptr<KCPagesItem> KCPack::LevelPages::createItem(const pugi::xml_node& element, std::int32_t index) {
    return std::make_unique<KCLevel>(element, index);
}

KCPack::KCPack(int kind) : kind_(kind) { setDefaults(); }

KCPack::~KCPack() = default;

// Gives every property the pack code reads a value before load reads the description.
void KCPack::setDefaults() {
    properties.setString("name", "empty");
    properties.setBool("is_open", false);
    properties.setBool("is_lock", false);
    properties.setString("inapp", "");
    properties.setUInt("price", 0);
    properties.setInt("condition_to_pass", 0);
    properties.setUInt("number", 0);
}

KCLevel* KCPack::level(std::size_t index) const { return static_cast<KCLevel*>(levels_.at(index)); }

KCLevel* KCPack::findLevel(const std::string& levelName) const {
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        KCLevel* candidate = level(i);
        if (candidate->name() == levelName) {
            return candidate;
        }
    }
    return nullptr;
}

void KCPack::load(KCRepository& repository, const std::string& folder, const std::string& descriptionFile) {
    repository_ = &repository;
    // Tutorial packs open every level. Other packs start with all levels closed and get their
    // openings from restoreProgress and applyWin.
    allLevelsOpen = kind_ == GEPackKind::Tutorial;
    repository.mount(folder);
    repository.mount(folder + "/main");
    repository.mount(folder + "/image");
    // releaseItem builds the paths to unmount from name(), so this value has to stay the folder.
    properties.setString("name", folder);

    // The lookup name is a directory, a space, then a file name, the same form used for "path" and
    // the tutorial steps below.
    const std::string descriptionName = folder + "/main " + descriptionFile;
    pugi::xml_document* description = repository.acquireXml(descriptionName);
    if (description == nullptr) {
        KEZ::fatalLoadError(descriptionName);
    }
    // The card the pack list shows is the pack's own tree: it must outlive the document.
    readDescription(description->document_element());
    repository.release(description);
    // Read after the description, so restoreProgress can fall back on this lock when the profile
    // has none.
    describedLock = properties.find("is_lock").asBool();

    levels_.loadFile(repository, folder + "/main pages.xml");
    attachLevelFiles(folder);
}

void KCPack::attachLevelFiles(const std::string& folder) {
    const std::string root = repository_->dataRoot();
    const std::vector<std::string> files = KEZ::listFiles(root + folder);
    // Files and levels are paired by listing position, and the shorter list sets the count. With
    // 12 files and 10 pages, the last two files are ignored. With 8 files, levels 9 and 10 get no
    // name or path from here.
    for (std::size_t i = 0; i < files.size() && i < levels_.size(); ++i) {
        const std::string& file = files[i];
        // The base is cut at the first dot, so "level_3.xml" gives "level_3" and the level name
        // "pack1.level_3". selectLevel later splits on the first dot to find "pack1".
        const std::string base = file.substr(0, file.find('.'));
        KCLevel* item = level(i);
        item->properties.setString("name", folder + "." + base);
        item->properties.setString("path", folder + " " + file);
        item->properties.setInt("number", static_cast<std::int32_t>(i + 1));
        item->properties.setBool("is_open", allLevelsOpen);

        const std::string tutorial = folder + "/tutorial/" + base;
        if (KEZ::isDirectory(root + tutorial)) {
            repository_->mount(tutorial);
            item->levelDirectory = tutorial;
            // Cleared first, so a level attached twice does not collect its steps twice.
            item->tutorialFiles.clear();
            for (const std::string& step : KEZ::listFiles(root + tutorial)) {
                item->tutorialFiles.push_back(tutorial + " " + step);
            }
        }
    }
}

void KCPack::releaseItem() {
    // repository_ is reset at the end, so a second call does nothing.
    if (repository_ == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        if (!level(i)->levelDirectory.empty()) {
            repository_->unmount(level(i)->levelDirectory);
        }
    }
    const std::string folder = name();
    repository_->unmount(folder + "/main");
    repository_->unmount(folder + "/image");
    repository_->unmount(folder);
    repository_ = nullptr;
}

unsigned KCPack::starSum() const {
    unsigned sum = 0;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        sum += level(i)->stars();
    }
    return sum;
}

unsigned KCPack::threeStarCount() const {
    unsigned count = 0;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        count += level(i)->stars() == 3 ? 1u : 0u;
    }
    return count;
}

// An empty pack answers 0 rather than dividing by zero. Otherwise 3 starred levels out of 12 give
// 0.25.
float KCPack::starredFraction() const {
    if (levels_.size() == 0) {
        return 0.0f;
    }
    unsigned starred = 0;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        starred += level(i)->stars() > 0 ? 1u : 0u;
    }
    return static_cast<float>(starred) / static_cast<float>(levels_.size());
}
