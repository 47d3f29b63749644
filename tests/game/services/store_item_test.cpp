// Store offers: which offer a player can buy at a given count, and what loading refuses.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "game/services/store_item.h"

namespace {

// Parses and loads a store, failing the test if either step fails. Skip reasons go into problems
// when it is given.
KCStore storeOf(const char* xml, std::vector<std::string>* problems = nullptr) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml)) << xml;
    KCStore store;
    EXPECT_TRUE(store.loadStore(document.document_element(), problems));
    return store;
}

// The price of the offer found, or -1 for none (prices tell the offers apart here).
int priceFound(const KCStore& store, const std::string& name, int count) {
    // The offer is identified by its price attribute read as an int.
    const KCStoreItem* item = store.findStoreItem(name, count);
    return item != nullptr ? item->find("price").asInt : -1;
}

TEST(StoreItems, NestedOffersTakeOverAsTheCountGrows) {
    const KCStore store = storeOf(R"(<store>
        <item name="life" price="10" value="3"><item name="life" price="20" value="5"/></item>
        <item name="hint" price="30" endless="yes"/>
        <item name="error" price="40"/>
        <item name="hint_start" price="50" value="2"/>
        <item name="hint_start" price="60" value="4"/>
    </store>)");
    struct Case {
        const char* name;
        int count;
        int price;
    };
    // An offer qualifies while the count is below its value. A nested offer takes over once the
    // outer value is reached: life at 0 or 2 costs 10, at 3 or 4 the inner offer (value 5) costs
    // 20, and from 5 on nothing is found.
    const Case cases[] = {
        {"life", 0, 10}, {"life", 2, 10}, {"life", 3, 20}, {"life", 4, 20}, {"life", 5, -1}, {"life", 99, -1},
        {"hint", 0, 30}, {"hint", 1000, 30},          // endless: always
        {"error", 0, -1},                              // no value: never
        {"hint_start", 0, 50}, {"hint_start", 1, 50},  // the earlier offer wins while it qualifies
        {"hint_start", 2, 60}, {"hint_start", 4, -1},
        {"Life", 0, -1},                               // names compare exactly
    };
    for (const Case& c : cases) {
        EXPECT_EQ(priceFound(store, c.name, c.count), c.price) << c.name << " at " << c.count;
    }
}

TEST(StoreItems, EveryKeyIsPresentAndReadAsTheFileGivesIt) {
    const KCStore store = storeOf(R"(<store><item name="life_refill" price="150" annotation="a" image="i.png"
        InAppKey="tessalune.lives" value="-1" endless="TRUE"/><item name="error" value="4"/></store>)");
    ASSERT_EQ(store.items.size(), 2u);
    const KCStoreItem& full = *store.items[0];
    // The InAppKey attribute is stored under "inapp", and "TRUE" reads as true.
    EXPECT_EQ(full.find("inapp").asString, "tessalune.lives");
    EXPECT_EQ(full.find("annotation").asString, "a");
    EXPECT_TRUE(full.find("endless").asBool());
    // A negative value reads back unchanged: -1.
    EXPECT_EQ(KCStore::storeValue(full), -1);
    const KCStoreItem& bare = *store.items[1];
    // Every key exists even when its attribute is absent. A missing price reads as 0 and a missing
    // endless as false.
    for (const char* key : {"name", "price", "annotation", "image", "inapp", "value", "endless"}) {
        EXPECT_TRUE(bare.contains(key)) << key;
    }
    EXPECT_EQ(bare.find("price").asInt, 0);
    EXPECT_FALSE(bare.find("endless").asBool());
}

TEST(StoreItems, OffersTheGameCannotSellAreSkippedWithAReason) {
    std::vector<std::string> problems;
    const KCStore store = storeOf(R"(<store>
        <item name="hint_start" price="100" value="2"/>
        <item name="dragon" price="10" value="1"/>
        <item name="life" price="-5" value="6"/>
        <item name="error" price="ten" value="4"/>
        <item name="error" price="100" value="4"><item name="error" price="-1" value="5"/></item>
        <item name="pack04" price="0" value="1"/>
        <item name="error" price="99999999999" value="4"/>
    </store>)", &problems);
    // Only hint_start and pack04 survive, so a price of 0 is accepted. The skipped offers are an
    // unknown name, a negative price, a non-numeric price, a price beyond 32 bits, and an offer
    // whose nested offer is bad. In that last case the whole outer offer is dropped. Each is
    // reported once, in file order.
    ASSERT_EQ(store.items.size(), 2u);
    EXPECT_EQ(store.items[0]->find("name").asString, "hint_start");
    EXPECT_EQ(store.items[1]->find("name").asString, "pack04");
    ASSERT_EQ(problems.size(), 5u);
    EXPECT_NE(problems[0].find("dragon"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("negative price"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("ten"), std::string::npos) << problems[2];
    EXPECT_NE(problems[3].find("offer 5"), std::string::npos) << problems[3];
    EXPECT_NE(problems[4].find("99999999999"), std::string::npos) << problems[4];
}

TEST(StoreItems, AStoreWithoutOffersFindsNothing) {
    const KCStore empty = storeOf("<store><note/></store>");
    EXPECT_TRUE(empty.items.empty());
    EXPECT_EQ(empty.findStoreItem("life", 0), nullptr);
    KCStore none;
    // A null node is refused, and loadStore returns false.
    EXPECT_FALSE(none.loadStore(pugi::xml_node()));
}

}  // namespace
