// A player's statistics, its element in players.xml and what loading makes of odd values.
#include <gtest/gtest.h>

#include <string>

#include <pugixml.hpp>

#include "game/services/player.h"

namespace {

// Adding raises the "_max" companion only when the new value passes it. Here 100 + 50 = 150 lifts
// 120 to 150. Subtracting 200 then takes money to -50, below zero, and leaves the maximum at 150.
TEST(PlayerStatistics, MaxCompanionsFollowGainsOnly) {
    gcPlayer player;
    player.statistics.setInt("money", 100);
    player.statistics.setInt("money_max", 120);
    player.addStat("money", 50);
    EXPECT_EQ(player.stat("money"), 150);
    EXPECT_EQ(player.stat("money_max"), 150);
    player.subtractStat("money", 200);
    EXPECT_EQ(player.stat("money"), -50);
    EXPECT_EQ(player.stat("money_max"), 150);

    // The companion starts below the counter (5 against 7). Resetting to 0 leaves it at 5, so a
    // reset never touches the maximum and never brings it up to the old counter.
    player.statistics.setInt("without_hint_in_row", 7);
    player.statistics.setInt("without_hint_in_row_max", 5);
    player.resetStat("without_hint_in_row");
    EXPECT_EQ(player.stat("without_hint_in_row"), 0);
    EXPECT_EQ(player.stat("without_hint_in_row_max"), 5);

    // A key without a companion just counts.
    player.addStat("hint_use", 2);
    EXPECT_EQ(player.stat("hint_use"), 2);
    // Whether a companion is kept depends on the key, not on what is already stored. On a fresh
    // player, money gains money_max (see the next tests), while hint_use gains none.
    EXPECT_FALSE(player.statistics.contains("hint_use_max"));
}

// Parses into the caller's document and returns its root element, so the caller's document must
// outlive the node. A failed parse is reported but does not stop the test; the caller then gets an
// empty node.
pugi::xml_node parse(pugi::xml_document& document, const char* text) {
    EXPECT_TRUE(document.load_string(text)) << text;
    return document.first_child();
}

// A balance at the 32-bit top (a hand-edited save is clamped there) stays at the top after
// the next reward instead of wrapping negative; the bottom holds the same way.
TEST(PlayerStatistics, CountersSaturateInsteadOfWrapping) {
    gcPlayer player;
    // 2147483647 + 25 would leave the 32-bit range. The expectation is that money stays at the top
    // and money_max follows it there.
    player.statistics.setInt("money", 2147483647);
    player.addStat("money", 25);
    EXPECT_EQ(player.stat("money"), 2147483647);
    EXPECT_EQ(player.stat("money_max"), 2147483647);
    // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in int.
    // Subtracting 10 and adding -5 both hold at the bottom, so a negative addend saturates like a
    // subtraction.
    player.statistics.setInt("money", -2147483647 - 1);
    player.subtractStat("money", 10);
    EXPECT_EQ(player.stat("money"), -2147483647 - 1);
    player.addStat("money", -5);
    EXPECT_EQ(player.stat("money"), -2147483647 - 1);
}

TEST(PlayerElement, LoadingReadsFlagsByFirstCharacterAndAbsentVolumesAsZero) {
    struct Case {
        const char* element;
        bool passedTutorial;
        bool gameCursor;
    };
    // "Yes", "1" and "T" read as true, while "no", "false" and an absent attribute read as false.
    const Case cases[] = {
        {R"(<player passed_tutorial="Yes" game_cursor="1"/>)", true, true},
        {R"(<player passed_tutorial="no" game_cursor="false"/>)", false, false},
        {R"(<player passed_tutorial="1" game_cursor="T"/>)", true, true},
        {R"(<player/>)", false, false},
    };
    for (const Case& c : cases) {
        pugi::xml_document document;
        gcPlayer player;
        player.loadFromElement(parse(document, c.element));
        EXPECT_EQ(player.passedTutorial, c.passedTutorial) << c.element;
        EXPECT_EQ(player.gameCursor, c.gameCursor) << c.element;
        // An absent volume attribute loads as 0.0, not as some non-zero default.
        EXPECT_EQ(player.soundVolume, 0.0f) << c.element;
    }
}

TEST(PlayerElement, AProfileWithoutItsLivesHasAllOfThemAndAWrittenCountIsKept) {
    const char* items = R"(<playeritems><item name="life" count="5"/></playeritems>)";
    struct Case {
        std::string element;
        int lives;
    };
    // Without a health element, lives come from the "life" item count, here 5. With a health
    // element its count wins, even 0, so a written zero is kept and not treated as missing.
    const Case cases[] = {
        {std::string("<player>") + items + "</player>", 5},
        {std::string("<player>") + items + R"(<health increment="false" count="2" countdown="0"/></player>)", 2},
        {std::string("<player>") + items + R"(<health increment="false" count="0" countdown="0"/></player>)", 0},
    };
    for (const Case& c : cases) {
        pugi::xml_document document;
        gcPlayer player;
        player.loadFromElement(parse(document, c.element.c_str()));
        EXPECT_EQ(player.health.lives, c.lives) << c.element;
    }
}

TEST(PlayerElement, OutOfRangeVolumesAreClampedAndDuplicateRecordsKeepTheFirst) {
    pugi::xml_document document;
    gcPlayer player;
    player.loadFromElement(parse(document, R"(<player sound_volume="1e30" music_volume="-3">
        <levels><level name="pack01.1"><param key="stars" value="3"/></level>
                <level name="pack01.1"><param key="stars" value="1"/></level></levels></player>)"));
    // 1e30 clamps to 100 and -3 clamps to 0, so loaded volumes are held within [0, 100]. The
    // second record for pack01.1 is ignored, and stars keeps the first record's value, 3.
    EXPECT_EQ(player.soundVolume, 100.0f);
    EXPECT_EQ(player.musicVolume, 0.0f);
    ASSERT_NE(player.levelRecord("pack01.1"), nullptr);
    EXPECT_EQ(player.levelRecord("pack01.1")->find("stars").asInt, 3);
}

TEST(PlayerElement, SavedElementLoadsBackAndOmitsEmptyProgress) {
    gcPlayer player;
    player.name = u"Анна";
    player.soundVolume = 0.75f;
    player.items["hint"] = 3;
    player.hasPurchased = true;
    player.addStat("money", 40);

    // The first save checks what an element without level progress omits. The second save, after a
    // level record exists, checks that everything reads back.
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("player");
    player.saveToElement(element);
    // Without progress there is no "levels" or "packs" child, but always "playeritems".
    EXPECT_TRUE(element.child("playeritems"));
    EXPECT_FALSE(element.child("levels"));
    EXPECT_FALSE(element.child("packs"));
    // The volume is written in its short form "0.75", not padded to a fixed precision.
    EXPECT_STREQ(element.attribute("sound_volume").value(), "0.75");

    // writableLevelRecord gives a record even when none existed, so the next save carries a levels
    // child.
    player.writableLevelRecord("pack01.2").setInt("stars", 2);
    pugi::xml_document second;
    pugi::xml_node full = second.append_child("player");
    player.saveToElement(full);
    gcPlayer loaded;
    loaded.loadFromElement(full);
    EXPECT_EQ(loaded.name, u"Анна");
    EXPECT_EQ(loaded.itemCount("hint"), 3);
    EXPECT_TRUE(loaded.hasPurchased);
    EXPECT_EQ(loaded.stat("money"), 40);
    // money_max is saved and loaded with the rest: one addStat of 40 on a fresh player makes it
    // 40.
    EXPECT_EQ(loaded.stat("money_max"), 40);
    ASSERT_NE(loaded.levelRecord("pack01.2"), nullptr);
    EXPECT_EQ(loaded.levelRecord("pack01.2")->find("stars").asInt, 2);
}

}  // namespace
