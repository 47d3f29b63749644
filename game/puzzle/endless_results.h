// gcEndlessResults: what a player has done in endless play, per grid size and difficulty band:
// puzzles solved, the best time, and the stars earned in all.
//
// Kept in the player's profile as one record of text values, one per size and band that has
// a result ("10x10.easy" -> "<solved> <best seconds> <stars>"), so the players' file stays
// readable and an entry it cannot read is dropped rather than trusted.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "game/puzzle/nonogram/difficulty_band.h"

class KCPropertyMap;

struct GG_ENDLESS_RESULT {
    int solved = 0;
    float bestTime = 0.0f;  // seconds; 0 while nothing was solved
    int stars = 0;          // all stars earned at this size and band
};

class gcEndlessResults {
public:
    // The record's name in the player's pack records.
    static constexpr const char* kRecordName = "endless";

    // The result for the size and band; all zero when none was solved.
    GG_ENDLESS_RESULT result(int width, int height, GEDifficultyBand band) const;
    // A solved puzzle: one more solved, its stars added, its time kept when it is the best.
    // Sizes below 1 and negative times are refused (false).
    bool addSolved(int width, int height, GEDifficultyBand band, float seconds, int stars);

    // Reads the record (entries it cannot read are left out) and writes it back whole.
    void load(const KCPropertyMap& record);
    void save(KCPropertyMap& record) const;

    // "WxH.band", the key of one entry.
    static std::string key(int width, int height, GEDifficultyBand band);

private:
    using Key = std::tuple<int, int, GEDifficultyBand>;
    std::map<Key, GG_ENDLESS_RESULT> results_;
};
