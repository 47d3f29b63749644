/*
 * Exercises KCProperty, which keeps one value in several views at once (int, unsigned, float,
 * two-float vector and text), and KCPropertyMap, a key-ordered map of such properties. Every
 * setter refills all views from the value it is given. A map calls the listener set with
 * setListener, passing its user value and the key, when an existing key changes. A lookup of an
 * absent key yields a detached default property, and misses must never share one object across
 * calls or threads.
 */
#include "engine/core/property_map.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// One text with its expected result for each view; each view parses the text on its own, so they
// can disagree.
struct TextCase {
    const char* text;
    std::int32_t asInt;
    std::uint32_t asUInt;
    float asFloat;
    KS_VECTOR2 asVector;
};

TEST(PropertyMap, SetStringFillsEveryViewFromTheText) {
    // The integer views read leading digits only and clamp, so 99999999999 gives 2147483647 and
    // 4294967295. The unsigned view of -1 is 4294967295. The float view reads exponents, clamps
    // 1e999 to the largest float, and reads inf and true as zero. The vector takes the first two
    // space-separated tokens, reading an empty token as 0, and stays zero when there is only one
    // token.
    const TextCase cases[] = {
        {"12abc", 12, 12, 12.0f, {0, 0}},
        {"  7", 7, 7, 7.0f, {0, 0}},  // two leading spaces: three tokens, the first two empty
        {"3.75 -2", 3, 3, 3.75f, {3.75f, -2.0f}},
        {"true", 0, 0, 0.0f, {0, 0}},
        {"", 0, 0, 0.0f, {0, 0}},
        {"-1", -1, 4294967295u, -1.0f, {0, 0}},
        {"+5x", 5, 5, 5.0f, {0, 0}},
        {"99999999999", 2147483647, 4294967295u, 99999999999.0f, {0, 0}},
        {"-99999999999", -2147483647 - 1, 4294967295u, -99999999999.0f, {0, 0}},
        {".5", 0, 0, 0.5f, {0, 0}},
        {"1e3 2e1", 1, 1, 1000.0f, {1000.0f, 20.0f}},
        {"1  2", 1, 1, 1.0f, {1.0f, 0.0f}},  // double space: second token is empty
        {"4 ", 4, 4, 4.0f, {0, 0}},         // trailing space adds no token
        {"inf", 0, 0, 0.0f, {0, 0}},
        {"1e999", 1, 1, 3.402823466e38f, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        KCProperty p;
        p.setString(c.text);
        EXPECT_EQ(p.asInt, c.asInt);
        EXPECT_EQ(p.asUInt, c.asUInt);
        EXPECT_FLOAT_EQ(p.asFloat, c.asFloat);
        EXPECT_FLOAT_EQ(p.asVector.x, c.asVector.x);
        EXPECT_FLOAT_EQ(p.asVector.y, c.asVector.y);
        // The text view keeps the input exactly, whatever the numbers made of it.
        EXPECT_EQ(p.asString, c.text);
    }
}

TEST(PropertyMap, NumericSettersFillEveryView) {
    KCProperty p;
    p.setString("5 6");  // leaves a vector the setters must clear

    // The integer views truncate toward zero, so -2.5 gives -2 and the unsigned view holds the
    // bits of -2.
    p.setFloat(-2.5f);
    EXPECT_EQ(p.asInt, -2);
    EXPECT_EQ(p.asUInt, static_cast<std::uint32_t>(-2));
    EXPECT_EQ(p.asString, "-2.5");
    EXPECT_EQ(p.asVector, (KS_VECTOR2{0, 0}));

    p.setFloat(1234567.0f);  // six significant digits in the general format
    EXPECT_EQ(p.asString, "1.23457e+06");
    p.setFloat(3.0e9f);  // beyond int32: the unsigned view keeps the low 32 bits
    EXPECT_EQ(p.asUInt, 3000000000u);
    // The signed view does not share those low bits: for this out-of-range float it holds the
    // int32 minimum.
    EXPECT_EQ(p.asInt, -2147483647 - 1);

    p.setBool(true);
    EXPECT_EQ(p.asString, "1");
    EXPECT_EQ(p.asInt, 1);
    EXPECT_FLOAT_EQ(p.asFloat, 1.0f);
    EXPECT_TRUE(p.asBool());
    p.setBool(false);
    EXPECT_EQ(p.asString, "0");
    EXPECT_FALSE(p.asBool());

    p.setInt(-7);
    EXPECT_EQ(p.asUInt, 4294967289u);
    EXPECT_EQ(p.asString, "-7");
    EXPECT_FLOAT_EQ(p.asFloat, -7.0f);

    p.setUInt(4294967295u);  // the text is the signed reading so it reloads to the same bits
    EXPECT_EQ(p.asString, "-1");
    EXPECT_EQ(p.asInt, -1);
    EXPECT_FLOAT_EQ(p.asFloat, 4294967295.0f);
    // Reading "-1" back as unsigned gives 4294967295, the same bits that were set.
    KCProperty reloaded;
    reloaded.setString(p.asString);
    EXPECT_EQ(reloaded.asUInt, 4294967295u);
}

// One listener call: the user value given to setListener, the key, and the integer view at the
// moment of the call.
struct Change {
    std::uintptr_t user;
    std::string key;
    std::int32_t value;
};
std::vector<Change> gChanges;
void recordChange(std::uintptr_t user, const std::string& key, KCProperty& property) {
    gChanges.push_back({user, key, property.asInt});
}

TEST(PropertyMap, ListenerHearsChangesOfExistingKeysOnly) {
    gChanges.clear();
    KCPropertyMap map;
    map.setListener(77, recordChange);

    map.setInt("money", 10);  // insertion: silent
    map.setBool("flag", true);
    EXPECT_TRUE(gChanges.empty());

    // These five writes to an existing key are each heard once; the integer view turns the float
    // 22.9 into 22.
    map.setInt("money", 20);
    map.setUInt("money", 21);
    map.setFloat("money", 22.9f);
    map.setString("money", "23");
    map.find("money").setInt(24);  // a direct write to the property counts too
    map.setBool("money", true);    // setBool never notifies
    map.setBool("flag", false);

    ASSERT_EQ(gChanges.size(), 5u);
    const std::int32_t expected[] = {20, 21, 22, 23, 24};
    for (std::size_t i = 0; i < gChanges.size(); ++i) {
        EXPECT_EQ(gChanges[i].user, 77u);
        EXPECT_EQ(gChanges[i].key, "money");
        EXPECT_EQ(gChanges[i].value, expected[i]);
    }
}

// A copy owns separate properties but keeps the listener and user value, so writing to the copy is
// reported while the original still holds 1.
TEST(PropertyMap, CopiesOwnTheirPropertiesAndKeepTheListener) {
    gChanges.clear();
    KCPropertyMap original;
    original.setInt("a", 1);
    original.setListener(5, recordChange);

    KCPropertyMap copy = original;
    copy.setInt("a", 2);
    EXPECT_EQ(original.find("a").asInt, 1);
    ASSERT_EQ(gChanges.size(), 1u);
    EXPECT_EQ(gChanges[0].value, 2);

    KCPropertyMap moved = std::move(copy);
    moved.find("a").setInt(3);  // the moved map's properties report to the moved map
    ASSERT_EQ(gChanges.size(), 2u);
    EXPECT_EQ(gChanges[1].key, "a");

    KCProperty loose = original.find("a");  // a copied value belongs to no map
    loose.setInt(9);
    EXPECT_EQ(gChanges.size(), 2u);
    EXPECT_EQ(original.find("a").asInt, 1);
}

// Setting an existing key updates the property in place, so its address stays the same. Iteration
// follows key bytes: upper case before lower case, and a prefix before its longer keys.
TEST(PropertyMap, StoringKeepsIdentityAndByteOrder) {
    KCPropertyMap map;
    map.setInt("b", 1);
    KCProperty* before = &map.find("b");
    map.setString("b", "2");
    EXPECT_EQ(&map.find("b"), before);

    map.setInt("ab", 0);
    map.setInt("a", 0);
    map.setInt("\xC3\xA9", 0);  // bytes above 0x7F sort after ASCII
    map.setInt("B", 0);
    std::vector<std::string> keys;
    for (const auto& [key, property] : map) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "ab", "b", "\xC3\xA9"}));
}

// Writing to a miss adds no key and fires no listener, and a later miss reads zeros again.
TEST(PropertyMap, MissingKeyGivesANeutralPropertyThatCreatesNothing) {
    KCPropertyMap map;
    gChanges.clear();
    map.setListener(0, recordChange);

    KCProperty& missing = map.find("absent");
    EXPECT_EQ(missing.asInt, 0);
    EXPECT_EQ(missing.asUInt, 0u);
    EXPECT_EQ(missing.asFloat, 0.0f);
    EXPECT_EQ(missing.asString, "");
    EXPECT_EQ(missing.asVector, (KS_VECTOR2{0, 0}));

    missing.setInt(42);
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.contains("absent"));
    EXPECT_TRUE(gChanges.empty());
    EXPECT_EQ(map.find("other").asInt, 0);  // an earlier write does not leak into a later miss

    const KCPropertyMap& constMap = map;
    EXPECT_EQ(constMap.find("absent").asString, "");
}

// Two misses held at once must not be one object, and misses on the loader thread must not
// race with misses on the main thread.
TEST(PropertyMap, MissesNeverShareOneProperty) {
    KCPropertyMap map;
    KCProperty& width = map.find("width");
    KCProperty& height = map.find("height");
    EXPECT_NE(&width, &height);
    width.setInt(640);
    EXPECT_EQ(height.asInt, 0);

    // Both threads miss the same key and write to what they get. Each reads back its own value
    // only if a miss never hands one thread the object the other is using.
    std::thread loader([&map] {
        for (int i = 0; i < 2000; ++i) {
            KCProperty& mine = map.find("volume");
            mine.setInt(i);
            EXPECT_EQ(mine.asInt, i);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        KCProperty& mine = map.find("volume");
        mine.setFloat(-1.0f);
        EXPECT_EQ(mine.asInt, -1);
    }
    loader.join();
    EXPECT_TRUE(map.empty());
}

// Loading takes every element child whatever its tag, reading its key and value attributes. A
// missing key becomes the empty key and a missing value an empty text. Only lower-case true and
// false become 1 and 0, a repeated key keeps its last value, and existing entries stay.
TEST(PropertyMap, XmlRoundTripAndLoadingRules) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<statistic>
        <param key="money" value="120"/>
        <param key="hint_use" value="3"/>
        <!-- comments are not entries -->
        <item key="without_error_in_row" value="1"/>
        <param value="nameless"/>
        <param key="sound" value="true"/>
        <param key="music" value="false"/>
        <param key="caps" value="TRUE"/>
        <param key="money" value="150"/>
        <param key="novalue"/>
    </statistic>)"));

    KCPropertyMap map;
    map.setInt("kept", 9);  // loading never removes entries
    map.loadFromXml(doc.child("statistic"));

    // Nine entries: money, hint_use, without_error_in_row, the empty key, sound, music, caps,
    // novalue and kept.
    EXPECT_EQ(map.size(), 9u);
    EXPECT_EQ(map.find("money").asInt, 150);  // the later value wins
    EXPECT_EQ(map.find("").asString, "nameless");
    EXPECT_EQ(map.find("sound").asString, "1");
    EXPECT_TRUE(map.find("sound").asBool());
    EXPECT_EQ(map.find("music").asString, "0");
    EXPECT_EQ(map.find("caps").asInt, 0);  // only the exact lower-case words are booleans
    EXPECT_EQ(map.find("caps").asString, "TRUE");
    EXPECT_TRUE(map.contains("novalue"));
    EXPECT_EQ(map.find("kept").asInt, 9);

    pugi::xml_document out;
    pugi::xml_node root = out.append_child("statistic");
    map.saveToXml(root);
    std::vector<std::pair<std::string, std::string>> saved;
    for (pugi::xml_node p : root.children()) {
        EXPECT_STREQ(p.name(), "param");
        saved.emplace_back(p.attribute("key").value(), p.attribute("value").value());
    }
    ASSERT_EQ(saved.size(), 9u);
    // In key order the empty key comes first, and novalue sits at index 6, just before sound.
    EXPECT_EQ(saved.front(), (std::pair<std::string, std::string>{"", "nameless"}));
    EXPECT_EQ(saved[6], (std::pair<std::string, std::string>{"novalue", ""}));
    EXPECT_EQ(saved[7], (std::pair<std::string, std::string>{"sound", "1"}));

    // The saved document goes through text and back, so the check covers the serialised form as
    // well as the nodes.
    std::ostringstream text;
    out.save(text);
    pugi::xml_document again;
    ASSERT_TRUE(again.load_string(text.str().c_str()));
    KCPropertyMap reloaded;
    reloaded.loadFromXml(again.child("statistic"));
    ASSERT_EQ(reloaded.size(), map.size());
    for (const auto& [key, property] : map) {
        SCOPED_TRACE(key);
        const KCProperty& back = reloaded.find(key);
        EXPECT_EQ(back.asInt, property.asInt);
        EXPECT_EQ(back.asUInt, property.asUInt);
        EXPECT_EQ(back.asFloat, property.asFloat);
        EXPECT_EQ(back.asString, property.asString);
    }
}

}  // namespace
