// The level named on the command line ("-play PACK/LEVEL"): PACK is a pack folder name, LEVEL
// a level file's base name ("03_tree") or its 1-based number in the pack ("3").
#pragma once

#include <string>

class KCPackManager;

// On success `levelName` is the catalogue's name of the level ("pack01.03_tree"). Otherwise
// `message` is one line naming what exists (the packs, or the pack's levels).
bool findPlayTarget(const KCPackManager& packs, const std::string& target, std::string& levelName,
                    std::string& message);
