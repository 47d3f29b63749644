// The kept state of a level left half-way: written and read back whole, and any entry that a
// damaged or hand-edited save could hold is refused rather than played back.
#include <gtest/gtest.h>

#include "game/play/saved_play.h"

namespace {

TEST(SavedPlay, ARecordReadsBackWhatWasWrittenAndForgettingEmptiesIt) {
    GG_SAVED_PLAY kept;
    kept.fileHash = "0123456789abcdef";
    kept.elapsed = 83.25f;
    kept.errors = 2;
    kept.hintsUsed = 1;
    kept.hintsAvailable = 3;
    kept.hintsGranted = 2;
    kept.money = 14;
    kept.cells = "f.x..ff";
    KCPropertyMap record;
    record.setUInt("stars", 2);
    writeSavedPlay(record, kept);

    GG_SAVED_PLAY read;
    ASSERT_TRUE(readSavedPlay(record, read));
    EXPECT_EQ(read.fileHash, kept.fileHash);
    EXPECT_FLOAT_EQ(read.elapsed, kept.elapsed);
    EXPECT_EQ(read.errors, 2);
    EXPECT_EQ(read.hintsUsed, 1);
    EXPECT_EQ(read.hintsAvailable, 3);
    EXPECT_EQ(read.hintsGranted, 2);
    EXPECT_EQ(read.money, 14);
    EXPECT_EQ(read.cells, kept.cells);

    EXPECT_TRUE(forgetSavedPlay(record));
    EXPECT_FALSE(readSavedPlay(record, read));
    EXPECT_FALSE(forgetSavedPlay(record)) << "nothing left to forget";
    EXPECT_EQ(record.find("stars").asUInt, 2u) << "the level's other entries stay";
}

TEST(SavedPlay, DamagedEntriesAreRefused) {
    const char* entries[] = {
        "",                                            // forgotten
        "0123456789abcde 1.0 0 0 0 0 0 f..",           // hash one digit short
        "0123456789abcdef -1 0 0 0 0 0 f..",           // negative time
        "0123456789abcdef nan 0 0 0 0 0 f..",          // not a time
        "0123456789abcdef 1e30 0 0 0 0 0 f..",         // beyond any play
        "0123456789abcdef 1.0 -1 0 0 0 0 f..",         // negative errors
        "0123456789abcdef 1.0 0 0 99999999999 0 0 f..",  // a counter beyond any level
        "0123456789abcdef 1.0 0 0 0 0 0",              // no cells
        "0123456789abcdef 1.0 0 0 0 0 0 f.?",          // a letter that is no cell state
        "0123456789abcdef 1.0 0 0 0 0 0 f.. extra",    // something after the cells
        "0123456789abcdef 1.0 zero 0 0 0 0 f..",       // a word for a number
    };
    for (const char* entry : entries) {
        KCPropertyMap record;
        record.setString(kSavedPlayKey, entry);
        GG_SAVED_PLAY read;
        EXPECT_FALSE(readSavedPlay(record, read)) << "\"" << entry << "\"";
    }
}

}  // namespace
