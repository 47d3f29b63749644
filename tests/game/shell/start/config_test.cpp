// Choosing the edition and the platform class from the configuration files.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "game/shell/start/config.h"

namespace {

// The editions are read in order, each laying its params over the map, up to and including the one
// whose type matches. So heart is kept from the base edition, store is overwritten by premium, and
// ad from the later edition is never seen.
TEST(Editions, TheChosenEditionKeepsEarlierKeysItDoesNotSet) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<editions>
        <edition><param key="type" value="base"/><param key="heart" value="true"/>
                 <param key="store" value="base store"/></edition>
        <edition><param key="type" value="premium"/><param key="store" value="premium store"/></edition>
        <edition><param key="type" value="later"/><param key="ad" value="later ad"/></edition>
      </editions>)"));
    KCPropertyMap edition;
    EXPECT_TRUE(chooseEdition(document.first_child(), "premium", edition));
    EXPECT_EQ(edition.find("type").asString, "premium");
    EXPECT_EQ(edition.find("store").asString, "premium store");
    EXPECT_TRUE(edition.find("heart").asBool());
    EXPECT_FALSE(edition.contains("ad"));  // editions after the chosen one are not read

    KCPropertyMap none;
    // A type that only begins a name does not match. The function then returns false, after
    // reading every edition, so the map ends with the last edition's type.
    EXPECT_FALSE(chooseEdition(document.first_child(), "premiu", none));
    EXPECT_EQ(none.find("type").asString, "later");
}

TEST(Editions, PlatformClassFollowsTheFirstLetter) {
    // Only the first letter counts, in either case: o gives 1, i gives 2, and a gives 3. Any other
    // letter, or an empty name, gives 0.
    const std::pair<const char*, int> cases[] = {{"pc", 0},  {"", 0},    {"osx", 1}, {"OSX", 1},
                                                 {"ios", 2}, {"Ipad", 2}, {"android", 3}, {"Amazon", 3}};
    for (const auto& [platform, expected] : cases) {
        EXPECT_EQ(platformClassOf(platform), expected) << platform;
    }
}

}  // namespace
