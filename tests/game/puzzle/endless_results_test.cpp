// Endless play's results per size and band, and how they go into the player's record and
// come back.
#include <gtest/gtest.h>

#include "engine/core/property_map.h"
#include "game/puzzle/endless_results.h"

namespace {

using Band = GEDifficultyBand;

// Three solves of 10 x 10 Easy add up: solved counts 3, bestTime keeps the lowest of 80, 95.5 and
// 61.25, so 61.25, and stars sum 3 + 1 + 2 = 6. Each entry is kept apart by width, height and
// band, so the Hard and 15 x 10 solves leave the Easy count alone.
TEST(EndlessResults, CountsSolvedKeepsTheBestTimeAndAddsStarsPerSizeAndBand) {
    gcEndlessResults results;
    EXPECT_EQ(results.result(10, 10, Band::Easy).solved, 0);
    ASSERT_TRUE(results.addSolved(10, 10, Band::Easy, 80.0f, 3));
    ASSERT_TRUE(results.addSolved(10, 10, Band::Easy, 95.5f, 1));
    ASSERT_TRUE(results.addSolved(10, 10, Band::Easy, 61.25f, 2));
    ASSERT_TRUE(results.addSolved(10, 10, Band::Hard, 300.0f, 3));
    ASSERT_TRUE(results.addSolved(15, 10, Band::Easy, 10.0f, 3));

    const GG_ENDLESS_RESULT easy = results.result(10, 10, Band::Easy);
    EXPECT_EQ(easy.solved, 3);
    EXPECT_FLOAT_EQ(easy.bestTime, 61.25f);
    EXPECT_EQ(easy.stars, 6);
    EXPECT_EQ(results.result(10, 10, Band::Hard).solved, 1);
    EXPECT_EQ(results.result(10, 10, Band::Medium).solved, 0) << "bands are apart";
    EXPECT_EQ(results.result(10, 15, Band::Easy).solved, 0) << "10 x 15 is not 15 x 10";

    // A zero width or a negative time makes addSolved return false and changes nothing, so the
    // Easy count stays at 3.
    EXPECT_FALSE(results.addSolved(0, 10, Band::Easy, 1.0f, 3));
    EXPECT_FALSE(results.addSolved(10, 10, Band::Easy, -1.0f, 3));
    EXPECT_EQ(results.result(10, 10, Band::Easy).solved, 3);
}

TEST(EndlessResults, RoundTripsThroughTheRecordAndDropsWhatItCannotRead) {
    gcEndlessResults results;
    results.addSolved(5, 5, Band::Medium, 12.5f, 3);
    results.addSolved(20, 20, Band::Hard, 600.0f, 2);
    KCPropertyMap record;
    results.save(record);
    EXPECT_EQ(record.find("5x5.medium").asString, "1 12.50 3");
    // Written by hand, or by another version: these are left out.
    record.setString("7x7.easy", "two 3.0 3");
    record.setString("7x.easy", "1 3.0 3");
    record.setString("8x8.impossible", "1 3.0 3");
    record.setString("9x9.easy", "0 3.0 3");
    record.setString("6x6.easy", "1 nan 3");

    gcEndlessResults loaded;
    loaded.load(record);
    EXPECT_EQ(loaded.result(5, 5, Band::Medium).solved, 1);
    EXPECT_FLOAT_EQ(loaded.result(5, 5, Band::Medium).bestTime, 12.5f);
    EXPECT_EQ(loaded.result(20, 20, Band::Hard).stars, 2);
    // The hand-written entries are dropped rather than loaded: a count that is not a number, a
    // zero count and a NaN time all read back as unsolved.
    EXPECT_EQ(loaded.result(7, 7, Band::Easy).solved, 0);
    EXPECT_EQ(loaded.result(9, 9, Band::Easy).solved, 0);
    EXPECT_EQ(loaded.result(6, 6, Band::Easy).solved, 0);
}

}  // namespace
