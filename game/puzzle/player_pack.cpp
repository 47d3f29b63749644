/*
 * gcPlayerPack turns the player's own puzzles into an in-memory pack. build reads a shared
 * description for the pack card and a page layout whose single button is copied once per puzzle,
 * then sets up one level per puzzle. Each playable puzzle is turned into level XML by
 * buildLevelXml from the smallest grid template that fits. That XML is stored as a memory file,
 * and its path goes on the level. A puzzle whose conversion or storing fails is marked unplayable,
 * with the Unreadable reason and the error text as detail.
 */
#include "game/puzzle/player_pack.h"

#include <algorithm>
#include <iterator>

#include "engine/core/repository.h"
#include "game/puzzle/nonogram/level_file.h"

namespace gcPlayerPack {

// Sorted by ascending side: templateFor takes the first entry that fits, and largestSide takes the
// last.
const GG_GRID_TEMPLATE kGridTemplates[6] = {
    {5, "data/share/main/other level_template_small.xml"},
    {10, "data/share/main/other level_template_medium.xml"},
    {15, "data/share/main/other level_template_large.xml"},
    {20, "data/share/main/other level_template_xl.xml"},
    {25, "data/share/main/other level_template_xxl.xml"},
    {30, "data/share/main/other level_template_huge.xml"},
};

namespace {

// The centre of the play area right of and below the clue panels, where the shipped levels
// are laid out too.
constexpr GG_FLOAT_PAIR kPlayAreaCentre = {616.0f, 460.0f};

// The longer side decides the template. A 12 x 7 picture gives 12 and uses the 15 template, while
// a side above 30 finds none.
const GG_GRID_TEMPLATE* templateFor(const gcPicture& picture) {
    const int side = std::max(picture.width(), picture.height());
    for (const GG_GRID_TEMPLATE& entry : kGridTemplates) {
        if (side <= entry.maxSide) return &entry;
    }
    return nullptr;
}

// One-based file under the pack's name: index 0 gives "level_1.xml".
std::string levelPath(std::size_t index) { return std::string(kName) + " level_" + std::to_string(index + 1) + ".xml"; }

}  // namespace

int largestSide() { return kGridTemplates[std::size(kGridTemplates) - 1].maxSide; }

bool buildLevelXml(KCRepository& repository, const GG_PLAYER_PUZZLE& puzzle, std::string& xml, std::string& error) {
    const GG_GRID_TEMPLATE* grid = templateFor(puzzle.answer);
    if (grid == nullptr) {
        error = "no grid template fits " + std::to_string(puzzle.answer.width()) + " x " + std::to_string(puzzle.answer.height());
        return false;
    }
    KCFileEntry* entry = repository.findFile(grid->resource);
    // The template counts as missing unless loadBytes returns 1 and bytes are present.
    if (entry == nullptr || repository.loadBytes(*entry) != 1 || !entry->bytes) {
        error = std::string(grid->resource) + ": missing";
        return false;
    }
    gcLevelFile level;
    GG_PARSE_ERROR parseError;
    // A view over the entry's bytes with no copy, used only while parsing.
    const std::string_view text(reinterpret_cast<const char*>(entry->bytes.get()), entry->length);
    if (!level.parseTemplate(text, &parseError)) {
        error = std::string(grid->resource) + ": " + parseError.message;
        return false;
    }
    level.title = puzzle.title;
    // Replaces the template's position and bonuses. The rest of its settings are kept.
    level.settings.position = kPlayAreaCentre;
    level.settings.bonuses = 0;
    // At its own size: the grid view ends the last block of a side early when the side is not
    // a multiple of the block.
    level.setPicture(puzzle.answer);
    xml = level.toXml();
    return true;
}

std::unique_ptr<KCPack> build(KCRepository& repository, const std::vector<GG_PLAYER_PUZZLE>& puzzles, std::string& error) {
    pugi::xml_document* description = repository.acquireXml(kDescription);
    // A missing document gives an empty root, whose children are empty too, so both failures reach
    // the one check below.
    const pugi::xml_node root = description != nullptr ? description->document_element() : pugi::xml_node();
    const pugi::xml_node card = root.child("pack");
    const pugi::xml_node pages = root.child("pages");
    const pugi::xml_node button = pages.child("item");
    if (!card || !button) {
        error = std::string(kDescription) + (description == nullptr ? ": missing or not well-formed" : ": no \"pack\", or no \"pages\" with an \"item\"");
        // Releases only a document that was actually acquired.
        if (description != nullptr) repository.release(description);
        return nullptr;
    }
    auto pack = std::make_unique<KCPack>(GEPackKind::Player);
    pack->allLevelsOpen = false;  // only the playable ones are open
    pack->readDescription(card);
    pack->properties.setString("name", kName);
    // The player's pack is always open and unlocked, matching restoreProgress, which keeps it
    // open.
    pack->properties.setBool("is_open", true);
    pack->properties.setBool("is_lock", false);
    pack->properties.setUInt("price", 0);
    pack->properties.setInt("condition_to_pass", 0);
    pack->properties.setString("inapp", "");

    // The level pages: the layout with one copy of the button per puzzle.
    pugi::xml_document layout;
    // The layout is copied, its template "item" is taken out, and one button is added per puzzle.
    // Four puzzles give four items and so four levels.
    pugi::xml_node list = layout.append_copy(pages);
    list.remove_child("item");
    for (std::size_t i = 0; i < puzzles.size(); ++i) list.append_copy(button);
    pack->levelPages().load(list);
    // Released only after the copies are made and loaded, because `pages` and `button` belong to
    // the description document.
    repository.release(description);

    for (std::size_t i = 0; i < puzzles.size() && i < pack->levelCount(); ++i) {
        const GG_PLAYER_PUZZLE& puzzle = puzzles[i];
        KCLevel& level = *pack->level(i);
        // The pack name before the first dot lets selectLevel find this pack from the level name.
        level.properties.setString("name", std::string(kName) + "." + puzzle.key);
        level.properties.setInt("number", static_cast<std::int32_t>(i + 1));
        level.properties.setString("file", puzzle.fileName);
        level.properties.setString("title", puzzle.title);
        bool playable = puzzle.playable();
        std::string reason = GEPuzzleVerdict::reasonKey(puzzle.verdict);
        std::string detail = puzzle.detail;
        if (playable) {
            std::string xml;
            std::string why;
            const std::string path = levelPath(i);
            // Both the XML build and the memory file must succeed. Otherwise the level falls back
            // to unplayable with the build's error text.
            if (buildLevelXml(repository, puzzle, xml, why) && repository.addMemoryFile(path, std::move(xml))) {
                level.properties.setString("path", path);
            } else {
                playable = false;
                reason = GEPuzzleVerdict::reasonKey(GEPuzzleVerdict::Unreadable);
                detail = why;
            }
        }
        level.properties.setBool("playable", playable);
        // "is_open" follows "playable", the same rule restoreProgress applies to player puzzles.
        level.properties.setBool("is_open", playable);
        level.properties.setString("reason", reason);
        level.properties.setString("detail", detail);
    }
    return pack;
}

}  // namespace gcPlayerPack
