// The pack "My puzzles": the player's own puzzle files as one pack after the shipped ones.
//
// It has no folder in the data root. Its card and its level buttons come from one description
// in the data (kDescription: a "pack" element like a pack's own description and a "pages"
// element whose single "item" is the button every level copies); its levels are made from
// the checked puzzles (player_puzzle.h), one per file in file-name order. A playable puzzle's
// level file is made in memory with the grid template for its size and added to the
// repository under the level's "path"; a puzzle that cannot be played is a closed level with
// "reason" (a string table key) and "detail", and no path.
//
// Levels are named "mypuzzles." + the puzzle's key (file name and content hash), so progress
// kept under that name belongs to exactly that file: an edited file starts afresh.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/puzzle/pack.h"
#include "game/puzzle/player_puzzle.h"

class KCRepository;

namespace gcPlayerPack {

constexpr const char* kName = "mypuzzles";
constexpr const char* kDescription = "data/share/main/other player_pack.xml";

// The grid settings and sprites for pictures up to `maxSide` cells a side, smallest first; the
// last one's side is the largest the grid view lays out.
struct GG_GRID_TEMPLATE {
    int maxSide;
    const char* resource;
};
extern const GG_GRID_TEMPLATE kGridTemplates[6];
int largestSide();

// The level file for a playable puzzle: the template for its size, the play area's centre
// and the answer at its own size. False with `error` when the template is missing or broken.
bool buildLevelXml(KCRepository& repository, const GG_PLAYER_PUZZLE& puzzle, std::string& xml, std::string& error);

// The pack for these puzzles, with every playable level's file added to `repository`. Null
// with `error` when the description is missing or broken.
std::unique_ptr<KCPack> build(KCRepository& repository, const std::vector<GG_PLAYER_PUZZLE>& puzzles, std::string& error);

}  // namespace gcPlayerPack
