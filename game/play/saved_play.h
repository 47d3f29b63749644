// A level left before its end, kept in the player's record of that level so that starting the
// level again can carry on where the player stopped: the opened cells, the errors, the time,
// the hints and the money the level has earned so far.
//
// The record keeps a hash of the level file. A file that changed since (an update of the game,
// an edited puzzle of the player's own) does not match, and the level starts over.
#pragma once

#include <string>

#include "engine/core/property_map.h"

struct GG_SAVED_PLAY {
    std::string fileHash;  // 16 hexadecimal digits
    float elapsed = 0.0f;
    int errors = 0;
    int hintsUsed = 0;
    int hintsAvailable = 0;
    int hintsGranted = 0;
    int money = 0;
    // One letter per cell, row by row: '.' closed, 'f' opened in the fill mode, 'x' crossed.
    std::string cells;
};

// The record's entry: "hash time errors hints-used hints-left hints-granted money cells",
// one entry so that a level's record stays small; an empty one means none.
constexpr const char* kSavedPlayKey = "resume";

// Reads the saved level from a level record. False when there is none, or when anything in
// it is out of range (a damaged or hand-edited save is never played back).
bool readSavedPlay(const KCPropertyMap& record, GG_SAVED_PLAY& saved);
void writeSavedPlay(KCPropertyMap& record, const GG_SAVED_PLAY& saved);
// Empties the record's entry; true when there was a saved level.
bool forgetSavedPlay(KCPropertyMap& record);
