// Trophies: conditions against values, earning once, announcing on the bus, and what loading
// a trophy file keeps and refuses.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "engine/gui/bots/broadcaster.h"
#include "engine/gui/bots/listener.h"
#include "game/services/trophy.h"

namespace {

// Wraps the entries in a trophies root and loads them, failing the test if loading refuses. Skip
// reasons collect in problems when it is given.
KCTrophyList listOf(const std::string& trophies, std::vector<std::string>* problems = nullptr) {
    pugi::xml_document document;
    const std::string xml = "<trophies>" + trophies + "</trophies>";
    EXPECT_TRUE(document.load_string(xml.c_str())) << xml;
    KCTrophyList list;
    EXPECT_TRUE(list.loadElement(document.child("trophies"), problems));
    return list;
}

// Every trophy built here has desc "d" and bonus 10. extra is inserted verbatim as further
// attributes.
std::string trophy(const std::string& name, const std::string& condition, const std::string& extra = {}) {
    return "<trophy name=\"" + name + "\" desc=\"d\" bonus=\"10\" " + extra + ">" + condition + "</trophy>";
}

// Operators arrive already escaped, such as &gt;, because they go into attribute text.
std::string condition(const char* type, const char* value, const char* op) {
    return std::string("<condition value_type=\"") + type + "\" value=\"" + value + "\" operator=\"" + op + "\"/>";
}

TEST(TrophyConditions, ValuesAgainstThresholds) {
    struct Case {
        const char* type;
        const char* threshold;
        const char* op;
        KCTrophyValue value;
        bool earned;
    };
    // For int, "==" compares the integer ratio value/threshold against 1: 25/10 = 2 counts as
    // reached, while 2/3 = 0 does not. Bool thresholds read "yes" as true.
    const Case cases[] = {
        {"int", "10", "&gt;=", KCTrophyValue::ofCount(9), false},
        {"int", "10", "&gt;=", KCTrophyValue::ofCount(10), true},
        {"int", "10", "==", KCTrophyValue::ofCount(25), true},  // numbers: "==" means reached
        {"int", "3", "==", KCTrophyValue::ofCount(2), false},   // 2 / 3 truncates to 0
        {"int", "3", "&gt;", KCTrophyValue::ofCount(3), false},
        {"int", "0", "&gt;=", KCTrophyValue::ofCount(0), true},  // a zero threshold is met at once
        {"int", "0", "&gt;=", KCTrophyValue::ofCount(-1), false},
        {"float", "1", "&gt;=", KCTrophyValue::ofFloat(0.5f), false},
        {"float", "1", "&gt;=", KCTrophyValue::ofFloat(1.0f), true},
        {"float", "60", "&lt;", KCTrophyValue::ofFloat(59.9f), true},
        {"float", "60", "&lt;", KCTrophyValue::ofFloat(9999.0f), false},
        {"uint", "288", "&gt;=", KCTrophyValue::ofCount(287), false},
        {"uint", "288", "&gt;=", KCTrophyValue::ofCount(288), true},
        {"uint", "5", "&lt;=", KCTrophyValue::ofCount(5), true},
        {"bool", "false", "!=", KCTrophyValue::ofBool(true), true},
        {"bool", "true", "==", KCTrophyValue::ofBool(false), false},
        {"bool", "yes", "==", KCTrophyValue::ofBool(true), true},
        {"int", "4", "~", KCTrophyValue::ofCount(4), true},        // an unknown operator is ">="
        {"text", "1", "==", KCTrophyValue::ofBool(false), false},  // an unknown type is bool
        // The lowest int divided by -1 has no 32-bit result: the ratio is taken wider.
        {"int", "-1", "&gt;=", KCTrophyValue::ofCount(-2147483647 - 1), true},
        {"int", "-1", "==", KCTrophyValue::ofCount(-2147483647 - 1), true},
    };
    // Each case loads its own list, so a trophy earned in one case does not block the next.
    for (const Case& c : cases) {
        KCTrophyList list = listOf(trophy("t", condition(c.type, c.threshold, c.op)));
        EXPECT_EQ(list.checkTrophy("t", c.value), c.earned)
            << c.type << " " << c.threshold << " " << c.op;
    }
}

TEST(TrophyConditions, EarnedOnceAndOnlyWithOneUnnamedCondition) {
    KCTrophyList list = listOf(trophy("once", condition("int", "10", "&gt;=")) +
                               trophy("two", condition("int", "1", "&gt;=") + condition("int", "1", "&gt;=")) +
                               trophy("named", "<condition name=\"x\" value_type=\"int\" value=\"1\" operator=\"&gt;=\"/>") +
                               trophy("none", ""));
    // Only a trophy with exactly one unnamed condition can be earned. Two conditions, a named one
    // or none never earn, even with a value meeting each condition, and an unknown name gives
    // false.
    EXPECT_TRUE(list.checkTrophy("once", KCTrophyValue::ofCount(10)));
    // A trophy already earned returns false on later checks. clearEarned at the end lets it be
    // earned again.
    EXPECT_FALSE(list.checkTrophy("once", KCTrophyValue::ofCount(20)));  // already earned
    EXPECT_TRUE(list.findTrophy("once")->earned);
    EXPECT_FALSE(list.checkTrophy("two", KCTrophyValue::ofCount(100)));
    EXPECT_FALSE(list.checkTrophy("named", KCTrophyValue::ofCount(100)));
    EXPECT_FALSE(list.checkTrophy("none", KCTrophyValue::ofCount(100)));
    EXPECT_FALSE(list.checkTrophy("missing", KCTrophyValue::ofCount(100)));
    list.clearEarned();
    EXPECT_TRUE(list.checkTrophy("once", KCTrophyValue::ofCount(11)));
}

// Logs each announced trophy name. When given a list, it earns "b" from inside the announcement of
// "a".
class Announcements : public KEZ::gListener {
public:
    std::vector<std::string> heard;
    KEZ::KCBroadcaster* bus = nullptr;
    KCTrophyList* list = nullptr;
    // Binds kEventTrophyEarned to onEarned for this object.
    Announcements() { listen(kEventTrophyEarned, this, &Announcements::onEarned); }
    void onEarned(G_TROPHY* trophy) {
        heard.push_back(trophy->name);
        // Earning another trophy from inside an announcement reaches every listener too.
        if (trophy->name == "a" && list != nullptr) list->checkTrophy("b", KCTrophyValue::ofBool(true));
    }
};

TEST(TrophyList, EarnedTrophiesAreAnnouncedOnTheBusOnce) {
    KCTrophyList list = listOf(trophy("a", condition("bool", "true", "==")) + trophy("b", condition("bool", "true", "==")));
    KEZ::KCBroadcaster bus;
    list.messageBus = &bus;
    Announcements first, second;
    first.list = &list;
    bus.addListener(&first);
    bus.addListener(&second);
    // A value that fails the condition neither earns nor announces.
    EXPECT_FALSE(list.checkTrophy("a", KCTrophyValue::ofBool(false)));
    EXPECT_TRUE(list.checkTrophy("a", KCTrophyValue::ofBool(true)));
    EXPECT_FALSE(list.checkTrophy("a", KCTrophyValue::ofBool(true)));
    // The first listener hears "a" and then "b", because its own handler earns "b" while handling
    // "a".
    EXPECT_EQ(first.heard, (std::vector<std::string>{"a", "b"}));
    // The nested announcement reaches the second listener before the outer one does.
    EXPECT_EQ(second.heard, (std::vector<std::string>{"b", "a"}));
    // With both trophies earned this is true. After clearEarned, "b" is unearned and the call
    // gives false.
    EXPECT_TRUE(list.allEarnedExcept("nothing"));
    list.clearEarned();
    EXPECT_FALSE(list.allEarnedExcept("a"));
}

TEST(TrophyFile, EntriesTheGameCannotUseAreSkippedOrReported) {
    std::vector<std::string> problems;
    const KCTrophyList list = listOf(
        trophy("first", condition("int", "5", "&gt;="), "gc_id=\"g1\" image_open=\"gui a.png\" image_close=\"gui b.png\"") +
        trophy("first", condition("int", "1", "&gt;=")) +                    // duplicate: skipped
        "<trophy desc=\"x\"><condition value_type=\"int\" value=\"1\" operator=\"&gt;=\"/></trophy>" +  // no name
        "<trophy name=\"greedy\" bonus=\"-50\">" + condition("int", "1", "&gt;=") + "</trophy>" +
        "<trophy name=\"odd\" bonus=\"lots\">" + condition("int", "1", "&gt;=") + "</trophy>" +
        trophy("halfway", "<condition value_type=\"int\" value=\"3\"/>") +       // no operator: dropped
        trophy("garbled", condition("int", "many", "&gt;=")) +
        trophy("last", condition("float", "0.5", "&gt;=")),
        &problems);
    // Four trophies are kept. A duplicate name, a missing name, a negative bonus and an unreadable
    // bonus each drop the whole trophy. halfway and garbled stay, but without their bad condition.
    ASSERT_EQ(list.trophies.size(), 4u);
    const G_TROPHY& first = *list.trophies[0];
    EXPECT_EQ(first.name, "first");
    EXPECT_EQ(first.gcId, "g1");
    EXPECT_EQ(first.bonus, 10);
    // Image attributes are kept whole, blanks included.
    EXPECT_EQ(first.imageOpen.file, "gui a.png");
    EXPECT_EQ(first.imageClose.file, "gui b.png");
    // The duplicate's condition is not merged into the first trophy.
    EXPECT_EQ(first.conditions.size(), 1u);
    EXPECT_EQ(list.trophies[1]->name, "halfway");
    // halfway keeps no condition, which by the earlier rule makes it unearnable.
    EXPECT_TRUE(list.trophies[1]->conditions.empty());
    EXPECT_EQ(list.trophies[2]->name, "garbled");
    EXPECT_EQ(list.trophies[3]->name, "last");
    // duplicate, no name, negative bonus, unreadable bonus; halfway and garbled: dropped
    // condition and never earnable (two lines each).
    ASSERT_EQ(problems.size(), 8u);
    EXPECT_NE(problems[0].find("earlier trophy"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("no name"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("-50"), std::string::npos) << problems[2];
    EXPECT_NE(problems[3].find("lots"), std::string::npos) << problems[3];
    KCTrophyList none;
    // A null node is refused, and loadElement returns false.
    EXPECT_FALSE(none.loadElement(pugi::xml_node()));
}

// What a content author gets wrong by hand: a blank after the bonus keeps the trophy, and a
// condition reading another value type than the game gives is named at load.
TEST(TrophyFile, ABlankAfterTheBonusIsReadAndAWrongValueTypeIsNamed) {
    std::vector<std::string> problems;
    KCTrophyList list = listOf("<trophy name=\"spaced\" desc=\"d\" bonus=\"50 \">" +
                                   condition("int", "3", "&gt;=") + "</trophy>" +
                                   trophy("wrongly_typed", condition("float", "3", "&gt;=")),
                               &problems);
    const G_TROPHY* spaced = list.findTrophy("spaced");
    ASSERT_NE(spaced, nullptr);
    // A trailing blank in "50 " still reads as 50 and reports no problem.
    EXPECT_EQ(spaced->bonus, 50);
    EXPECT_TRUE(problems.empty());
    // typeMismatch returns an empty string when the value's type matches the condition's, or when
    // no trophy has the name. Otherwise it returns a line naming the trophy and the condition's
    // type.
    EXPECT_EQ(list.typeMismatch("spaced", KCTrophyValue::ofCount(1)), "");
    const std::string line = list.typeMismatch("wrongly_typed", KCTrophyValue::ofCount(1));
    EXPECT_NE(line.find("wrongly_typed"), std::string::npos) << line;
    EXPECT_NE(line.find("float"), std::string::npos) << line;
    EXPECT_EQ(list.typeMismatch("wrongly_typed", KCTrophyValue::ofFloat(1.0f)), "");
    EXPECT_EQ(list.typeMismatch("absent", KCTrophyValue::ofFloat(1.0f)), "");
}

}  // namespace
