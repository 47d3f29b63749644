// The shop, offer and trophy windows on the GUI stage, behind the menus' fake game and a fake
// shop context that holds a real player, store and trophy list.
#include <gtest/gtest.h>

#include "engine/gui/bots/broadcaster.h"
#include "engine/gui/widgets/button5.h"
#include "engine/gui/widgets/gui_image.h"
#include "engine/gui/widgets/wlabel.h"
#include "game/services/ad_service.h"
#include "game/services/player.h"
#include "game/services/purchase_service.h"
#include "game/services/store_item.h"
#include "game/services/trophy.h"
#include "game/shell/kit/shop_context.h"
#include "game/shell/lists/window_offerwall.h"
#include "game/shell/lists/window_shop.h"
#include "game/shell/lists/window_trophy.h"
#include "game/shell/menus/window_trophy_get.h"
#include "../menu_fixture.h"

namespace {

using namespace menus_test;

// Shop context whose answers come from public fields the tests set directly. player() gives null
// when hasPlayer is false, and purchases() gives the purchase service only when sellThroughService
// is set, so a single flag decides whether offers can be sold by the store or only for money.
class FakeShop : public gcShopContext {
public:
    gcPlayer playerValue;
    bool hasPlayer = true;
    KCStore storeValue;
    KCTrophyList trophyList;
    KCPurchaseService purchaseService;
    bool sellThroughService = false;
    KCAdService adService;
    bool running = false;
    unsigned hints = 0;
    // Names passed to grantBoughtItem, in call order; tests compare the whole vector to see which
    // purchases reached the grant step and how many times.
    std::vector<std::string> granted;

    gcPlayer* player() override { return hasPlayer ? &playerValue : nullptr; }
    const KCStore& store() const override { return storeValue; }
    KCTrophyList& trophies() override { return trophyList; }
    KCPurchaseService* purchases() override { return sellThroughService ? &purchaseService : nullptr; }
    KCAdService& ads() override { return adService; }
    bool levelRunning() const override { return running; }
    unsigned hintsAvailable() const override { return hints; }
    // Only records the name; nothing is added to the player here, so item counts the tests read
    // come from the shop's own bookkeeping.
    void grantBoughtItem(const std::string& item) override { granted.push_back(item); }
};

// Purchase delegate that counts onPurchaseStarted and ignores every other callback; the purchase
// service test expects the count to be 1 after one click.
class RecordingStart : public KEZ::KC_IGP_DELEGATE {
public:
    int started = 0;
    void onProductsChanged() override {}
    void onPurchaseStarted() override { ++started; }
    void onPurchaseFailed(const KCProduct*, bool) override {}
    void onPurchaseSucceeded(const KCProduct*) override {}
};

// Offer cards 100 x 60 in one row from x = 50; the buy button at the card's top-left.
std::string offer(const std::string& type, const std::string& extra = "") {
    // The extra text is spliced straight into the opening tag, so it needs its own leading space
    // (as in " gameplayonly=\"yes\""). Tests read label 2 as the title, label 3's text as the
    // fallback annotation, image 5 as the offer picture and label 6 as the sold-out mark.
    return "<item type=\"" + type + "\"" + extra + " size=\"100 60\"><GUI>" + button(1, -50, -30) +
           label(2, "") + label(3, "default text") + label(4, "") +
           "<IMAGE ID=\"5\" HOT_SPOT=\"HS_MID\"><FILE>star.png</FILE><POSITION>0 0</POSITION></IMAGE>" +
           label(6, "sold out") + "</GUI></item>";
}

class ShopTest : public MenuTest {
protected:
    FakeShop shop;

    // The base SetUp installs the menu context first; the shop context goes in after it, and one
    // player "A" is made current so the windows see a selected player.
    void SetUp() override {
        MenuTest::SetUp();
        gcShopContext::install(&shop);
        context.players = {u"A"};
        context.current = 0;
    }
    // Uninstalls in the reverse order of SetUp, clearing the shop context before the menu context
    // goes.
    void TearDown() override {
        gcShopContext::install(nullptr);
        MenuTest::TearDown();
    }

    // Clears the store before loading, so a second call replaces the offers rather than adding to
    // them. A failed ASSERT here returns only from this helper, but gtest still marks the test
    // failed.
    void setStore(const char* xml) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(xml));
        shop.storeValue.clear();
        ASSERT_TRUE(shop.storeValue.loadStore(document.document_element()));
    }
    // The money the shop charges and shows is this player statistic; the menu context's moneyValue
    // is not involved in these tests.
    void setMoney(int money) { shop.playerValue.statistics.setInt("money", money); }

    // All offers go in one row: columns is at least 1 so an empty list still writes cols="1", and
    // two offers write cols="2". The window's label 2 is the money display the tests read.
    gcWindow_Shop* addShop(const std::vector<std::string>& types) {
        // One row, centred on (400, 300).
        const std::size_t columns = std::max<std::size_t>(types.size(), 1);
        std::string pages = "<pages cols=\"" + std::to_string(columns) + R"(" rows="1" interval_x="10" interval_y="0" pos="400 300">)";
        for (const std::string& type : types) pages += type;
        stage.textures.addFile("shop_pages.xml", pages + "</pages>");
        return addAs<gcWindow_Shop>(windowXml("GG_WINDOW_SHOP", "Shop", button(1, 900, 10) + label(2, ""),
                                              "<gPages file=\"shop_pages.xml\"/>"));
    }
    // Assumes the page at index is a shop item; the dynamic_cast result is dereferenced without a
    // check.
    static gcPagesItem_Shop& item(gcWindow_Shop& window, std::size_t index) {
        return *dynamic_cast<gcPagesItem_Shop*>(window.pages->at(index));
    }
    // Button ID 1 is the one placed by offer(), relative to the card.
    static KEZ::KC_GUI_BUTTON5* buyButton(gcPagesItem_Shop& offer) {
        return offer.gui->root->findChildAs<KEZ::KC_GUI_BUTTON5>(1);
    }
    static bool buyEnabled(gcPagesItem_Shop& offer) { return buyButton(offer)->enabled != 0; }
    // Assumes a widget with this ID exists in the offer; findChild's result is used without a
    // check.
    static bool visible(gcPagesItem_Shop& offer, int id) { return offer.gui->root->findChild(id)->visible != 0; }
};

TEST_F(ShopTest, BuyingWithMoneyEnablesOnlyWhatThePlayerCanPay) {
    // hint_start has a nested entry: the outer one is the first step (price 100) and the nested
    // one the next step (price 300), which the test expects to become the price after one
    // purchase.
    setStore(R"(<store><item name="hint_start" price="100" value="2" annotation="ann_hint" image="hint.png">
                  <item name="hint_start" price="300" value="3"/></item>
                <item name="error" price="150" value="4"/></store>)");
    // With 120 money the 100 step is payable and error's 150 price is not.
    shop.playerValue.items["hint_start"] = 1;
    shop.playerValue.items["error"] = 3;
    setMoney(120);
    gcWindow_Shop* window = addShop({offer("hint_start"), offer("error")});
    windows.show("Shop", true);
    gcPagesItem_Shop& hint = item(*window, 0);
    gcPagesItem_Shop& error = item(*window, 1);
    EXPECT_EQ(window->gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(2)->text, u"120");
    // Titles and annotations go through localize, which prefixes the key with "T:", so "ann_hint"
    // shows as "T:ann_hint".
    EXPECT_EQ(hint.priceText, "100");
    EXPECT_EQ(hint.annotation, u"T:ann_hint");
    EXPECT_EQ(hint.gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(2)->text, u"T:hint_start");
    EXPECT_EQ(hint.gui->root->findChildAs<KEZ::KC_GUI_IMAGE>(5)->sprite.file, "hint.png");
    EXPECT_TRUE(buyEnabled(hint));
    EXPECT_FALSE(buyEnabled(error));
    // Opening the shop is expected to pause gameplay.
    EXPECT_TRUE(context.called("gameplay::pause"));

    // A click on the disabled offer that still arrives buys nothing.
    window->onItemClicked(&error);
    EXPECT_EQ(shop.playerValue.stat("money"), 120);
    EXPECT_EQ(shop.playerValue.itemCount("error"), 3);

    // A payable click: 120 - 100 leaves 20, the count goes from 1 to 2, the game saves once and
    // the item is granted once.
    window->onItemClicked(&hint);
    EXPECT_EQ(shop.playerValue.stat("money"), 20);
    EXPECT_EQ(shop.playerValue.itemCount("hint_start"), 2);
    EXPECT_TRUE(context.called("gameplay::buy::hint_start"));
    EXPECT_EQ(context.count("saveAll"), 1);
    EXPECT_EQ(shop.granted, (std::vector<std::string>{"hint_start"}));
    // The next step of the offer now shows, and the player cannot pay it.
    EXPECT_EQ(hint.price, 300);
    EXPECT_FALSE(buyEnabled(hint));
    EXPECT_EQ(window->gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(2)->text, u"20");

    // Money never goes below zero, however often the click arrives.
    window->onItemClicked(&hint);
    // The rejected click neither charges nor saves, so saveAll stays at one.
    EXPECT_EQ(shop.playerValue.stat("money"), 20);
    EXPECT_EQ(context.count("saveAll"), 1);
}

TEST_F(ShopTest, AClickOnTheBuyButtonBuysAndAClickElsewhereOnTheCardDoesNot) {
    setStore(R"(<store><item name="hint_start" price="100" value="2"/></store>)");
    setMoney(500);
    addShop({offer("hint_start")});
    windows.show("Shop", true);
    frames(2);
    // The card is centred at (400, 300): the button hangs from (350, 270), 40 x 20.
    click(400, 320);
    // (400, 320) lies below the button's lower edge at 290, so money stays at 500; (360, 280)
    // falls inside the button's 350–390 by 270–290 area and the 100 purchase leaves 400.
    EXPECT_EQ(shop.playerValue.stat("money"), 500);
    click(360, 280);
    EXPECT_EQ(shop.playerValue.stat("money"), 400);
}

TEST_F(ShopTest, OffersWithoutAStoreItemShowTheirDefaultsAndNoButton) {
    setStore(R"(<store><item name="life" price="500" value="6" annotation="ann_life" image="life.png"/></store>)");
    // life has one step with value 6 and the player already holds 6, so the test expects it
    // handled like the unknown offer: not available, annotation left at label 3's text, empty
    // price, label 6 shown and button 1 hidden.
    shop.playerValue.items["life"] = 6;  // every step bought
    setMoney(10000);
    gcWindow_Shop* window = addShop({offer("life"), offer("unknown")});
    windows.show("Shop", true);
    for (std::size_t i = 0; i < 2; ++i) {
        gcPagesItem_Shop& sold = item(*window, i);
        EXPECT_EQ(sold.state, GEOfferState::kNotAvailable);
        EXPECT_FALSE(sold.available);
        EXPECT_EQ(sold.annotation, u"default text");
        EXPECT_TRUE(sold.priceText.empty());
        EXPECT_TRUE(visible(sold, 6));
        EXPECT_FALSE(visible(sold, 1));
        EXPECT_FALSE(buyEnabled(sold));
    }
    // A click on a not-available offer still arriving charges nothing: money stays at 10000.
    window->onItemClicked(&item(*window, 0));
    EXPECT_EQ(shop.playerValue.stat("money"), 10000);
}

TEST_F(ShopTest, WhatTheOfferIsForDecidesWhenItCanBeBought) {
    // Both offers are endless; life_refill's value is -1, and the test expects no count to be kept
    // for it.
    setStore(R"(<store><item name="refill_hint" price="10" value="1" endless="true"/>
                <item name="life_refill" price="10" value="-1" endless="true"/></store>)");
    setMoney(1000);
    shop.playerValue.items["hint_start"] = 1;
    shop.playerValue.items["life"] = 5;
    shop.playerValue.health.lives = 5;
    shop.playerValue.health.refillPeriod = 1800;
    // The hint refill is made gameplay-only through the extra attribute passed to offer().
    gcWindow_Shop* window = addShop({offer("refill_hint", " gameplayonly=\"yes\""), offer("life_refill")});
    windows.show("Shop", true);
    gcPagesItem_Shop& hints = item(*window, 0);
    gcPagesItem_Shop& lives = item(*window, 1);
    EXPECT_TRUE(hints.gameplayOnly);
    EXPECT_FALSE(buyEnabled(hints)) << "in the menu";
    EXPECT_FALSE(buyEnabled(lives)) << "the lives are full";

    // Inside a running level that still has 2 hints, the hint refill stays disabled; it enables
    // only once hints reach 0.
    shop.running = true;
    shop.hints = 2;
    window->refresh();
    EXPECT_FALSE(buyEnabled(hints)) << "the level still has hints";
    shop.hints = 0;
    // Losing one of the 5 lives makes the life refill buyable, since the lives are no longer full.
    ASSERT_TRUE(shop.playerValue.health.loseLife());
    window->refresh();
    EXPECT_TRUE(buyEnabled(hints));
    EXPECT_TRUE(buyEnabled(lives));

    // Bought during a level, the hint refill lasts for this visit of the shop only.
    window->onItemClicked(&hints);
    EXPECT_EQ(shop.playerValue.itemCount("refill_hint"), 1);
    EXPECT_TRUE(context.called("gameplay::buy::refill_hint"));
    window->onItemClicked(&lives);
    EXPECT_EQ(shop.playerValue.itemCount("life_refill"), 0) << "no count is kept for a refill";
    EXPECT_EQ(shop.granted, (std::vector<std::string>{"refill_hint", "life_refill"}));
    // Closing the shop during the level takes away the refill bought on this visit (count back to
    // 0) and resumes gameplay.
    windows.hide("Shop", true);
    settle();
    EXPECT_EQ(shop.playerValue.itemCount("refill_hint"), 0);
    EXPECT_TRUE(context.called("gameplay::resume"));
}

TEST_F(ShopTest, ClosingOverThePauseMenuLeavesTheLevelPaused) {
    setStore("<store/>");
    addShop({});
    // A plain window named GP_Menu stands for the pause menu; while it is shown, closing the shop
    // must not resume the level.
    add(windowXml("G_WINDOW_SIMPLE", "GP_Menu", ""));
    shop.running = true;
    windows.show("GP_Menu", true);
    windows.show("Shop", true);
    windows.hide("Shop", true);
    settle();
    EXPECT_FALSE(context.called("gameplay::resume"));
    windows.hide("GP_Menu", true);
    settle();
    // With the pause menu gone, one more open and close of the shop gives the single resume the
    // test counts.
    windows.show("Shop", true);
    windows.hide("Shop", true);
    settle();
    EXPECT_EQ(context.count("gameplay::resume"), 1);
}

TEST_F(ShopTest, MoneyChangesRefreshTheOpenShop) {
    setStore(R"(<store><item name="hint_start" price="100" value="2"/></store>)");
    setMoney(50);
    gcWindow_Shop* window = addShop({offer("hint_start")});
    windows.show("Shop", true);
    EXPECT_FALSE(buyEnabled(item(*window, 0)));
    setMoney(150);
    // The open shop hears the change through the bus notice carrying the money entry, then
    // re-enables the offer and updates the money label to 150.
    context.bus.notifyProperty("money", shop.playerValue.statistics.find("money"));
    EXPECT_TRUE(buyEnabled(item(*window, 0)));
    EXPECT_EQ(window->gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(2)->text, u"150");
}

TEST_F(ShopTest, ThroughThePurchaseServiceTheOfferWaitsForItsProduct) {
    // InAppKey ties the store item to the product key life_more; until the service knows that
    // product the offer is kLoading and its price text is the localized "loading".
    setStore(R"(<store><item name="life" price="500" value="6" InAppKey="life_more"/></store>)");
    setMoney(0);
    shop.sellThroughService = true;
    gcWindow_Shop* window = addShop({offer("life")});
    windows.show("Shop", true);
    gcPagesItem_Shop& life = item(*window, 0);
    EXPECT_EQ(life.state, GEOfferState::kLoading);
    EXPECT_EQ(life.priceText, "T:loading");
    EXPECT_FALSE(buyEnabled(life));

    pugi::xml_document document;
    // The product list maps life_more to id.life; after startPurchases and a refresh the offer is
    // ready and shows the price text the service gives, expected to be "TEST".
    ASSERT_TRUE(document.load_string(R"(<inapp><item name="life_more" product_id="id.life" type="N"/></inapp>)"));
    shop.purchaseService.reset();
    RecordingStart started;
    shop.purchaseService.startPurchases(document.document_element(), "key", nullptr);
    window->refresh();
    EXPECT_EQ(life.state, GEOfferState::kReady);
    EXPECT_EQ(life.priceText, "TEST");
    EXPECT_TRUE(buyEnabled(life)) << "money does not matter when the store sells it";
    // Set after startPurchases, so the counter sees only the start caused by the click.
    shop.purchaseService.delegate = &started;
    window->onItemClicked(&life);
    EXPECT_EQ(started.started, 1);
    EXPECT_EQ(shop.playerValue.itemCount("life"), 0) << "granted only when the purchase succeeds";
}

TEST_F(ShopTest, AnOfferTheStoreDoesNotSellIsBoughtWithMoneyEvenWithThePurchaseService) {
    setStore(R"(<store><item name="hint_start" price="300" value="2"/></store>)");
    setMoney(100);
    shop.sellThroughService = true;
    gcWindow_Shop* window = addShop({offer("hint_start")});
    windows.show("Shop", true);
    gcPagesItem_Shop& hint = item(*window, 0);
    // With no InAppKey the offer stays a money offer despite the service: 300 against 100 money
    // keeps it disabled, and at 400 it buys, leaving 400 - 300 = 100 and a count of 2.
    EXPECT_TRUE(hint.forMoney);
    EXPECT_EQ(hint.priceText, "300");
    EXPECT_FALSE(buyEnabled(hint));
    window->onItemClicked(&hint);
    EXPECT_EQ(shop.playerValue.itemCount("hint_start"), 0);
    setMoney(400);
    window->refresh();
    EXPECT_TRUE(buyEnabled(hint));
    window->onItemClicked(&hint);
    EXPECT_EQ(shop.playerValue.itemCount("hint_start"), 2);
    EXPECT_EQ(shop.playerValue.stat("money"), 100);
}

// ---- offers of the ad providers -------------------------------------------------------------

class CountingAdWrapper : public KCAdWrapperTest {
public:
    using KCAdWrapperTest::KCAdWrapperTest;
    // Must point at a vector before takeOffer or openOfferWall runs, since both push into it
    // without a check.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void takeOffer(const std::string&) override { log->push_back("take " + name); }
    void openOfferWall() override { log->push_back("wall " + name); }
};

// Providers 3, 9 and 11 are registered but only 3 and 11 are added as offers. Each round, button 3
// takes one and closes the window; the log expects 11 before 3, the later-added first. With both
// taken, button 3 is disabled and button 2 is expected to open provider 9's wall.
TEST_F(ShopTest, OfferWindowTakesTheNewestOfferFirst) {
    std::vector<std::string> log;
    for (int number : {3, 9, 11}) {
        auto wrapper = std::make_unique<CountingAdWrapper>(&shop.adService, 0);
        wrapper->log = &log;
        wrapper->name = std::to_string(number);
        shop.adService.registry.emplace(number, std::move(wrapper));
    }
    auto* offers = addAs<gcWindow_Offerwall>(windowXml("GG_WINDOW_OFFERWALL", "Offerwall", button(2, 10, 10) + button(3, 100, 10)));
    auto* take = offers->gui->root->findChildAs<KEZ::KC_GUI_BUTTON5>(3);
    offers->addOffer(3);
    offers->addOffer(11);
    for (int round = 0; round < 2; ++round) {
        windows.show("Offerwall", true);
        EXPECT_TRUE(take->enabled != 0);
        offers->onClick(3);
        settle();
        EXPECT_FALSE(shown("Offerwall"));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"take 11", "take 3"}));
    windows.show("Offerwall", true);
    EXPECT_FALSE(take->enabled != 0);
    offers->onClick(2);
    EXPECT_EQ(log.back(), "wall 9");
}

// ---- trophies -------------------------------------------------------------------------------

class TrophyWindows : public ShopTest {
protected:
    // Two trophies, each with one int condition ">= 1", are loaded; the list is wired to the
    // menu's bus so earning a trophy can reach open windows.
    void SetUp() override {
        ShopTest::SetUp();
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(R"(<trophies>
            <trophy name="first" desc="first_desc" bonus="50" image_open="open1.png" image_close="closed.png">
              <condition value_type="int" value="1" operator="&gt;="/></trophy>
            <trophy name="second" desc="second_desc" bonus="75" image_open="open2.png" image_close="closed.png">
              <condition value_type="int" value="1" operator="&gt;="/></trophy>
        </trophies>)"));
        ASSERT_TRUE(shop.trophyList.loadElement(document.child("trophies")));
        shop.trophyList.messageBus = &context.bus;
    }
    // Each item names its trophy through the "trophy" property. Tests read label 2 as the title, 3
    // as the description, 4 as the bonus, image 1 as shown when earned and image 0 as shown when
    // not earned.
    static std::string trophyItem(const std::string& name) {
        return "<item size=\"200 50\"><GUI><IMAGE ID=\"0\"><FILE>star.png</FILE></IMAGE><IMAGE ID=\"1\"><FILE>star.png</FILE></IMAGE>" +
               label(2, "") + label(3, "") + label(4, "") + "</GUI><property><param key=\"trophy\" value=\"" + name +
               "\"/></property></item>";
    }
};

TEST_F(TrophyWindows, TheListShowsEachTrophyAndFollowsEarningIt) {
    stage.textures.addFile("trophy_pages.xml", "<pages cols=\"1\" rows=\"3\">" + trophyItem("first") +
                                                   trophyItem("second") + trophyItem("nobody") + "</pages>");
    add(windowXml("G_WINDOW_SIMPLE", "Trophy_Title", ""));
    auto* list = addAs<gcWindow_Trophy>(windowXml("GG_WINDOW_TROPHY", "Trophy", "", "<pages file=\"trophy_pages.xml\"/>"));
    // A count of 1 meets "second"'s ">= 1" condition, so it is earned before the list opens.
    shop.trophyList.checkTrophy("second", KCTrophyValue::ofCount(1));
    windows.show("Trophy", true);
    settle();
    // Showing the list also brings up its title window.
    EXPECT_TRUE(shown("Trophy_Title"));
    auto visible = [&](std::size_t item, int id) { return list->pages->at(item)->gui->root->findChild(id)->visible != 0; };
    KCPagesItem& first = *list->pages->at(0);
    EXPECT_EQ(first.gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(2)->text, u"T:first");
    EXPECT_EQ(first.gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(3)->text, u"T:first_desc");
    EXPECT_EQ(first.gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(4)->text, u"50");
    EXPECT_EQ(first.gui->root->findChildAs<KEZ::KC_GUI_IMAGE>(1)->sprite.file, "open1.png");
    // "first" is not earned yet, so image 0 shows instead of image 1; "second" is the reverse.
    EXPECT_FALSE(visible(0, 1));
    EXPECT_TRUE(visible(0, 0));
    EXPECT_TRUE(visible(1, 1));
    EXPECT_FALSE(visible(1, 0));
    EXPECT_FALSE(visible(2, 0)) << "an unknown trophy shows neither picture";
    EXPECT_FALSE(visible(2, 1));

    // Earned while the list is open: the item hears it on the bus.
    shop.trophyList.checkTrophy("first", KCTrophyValue::ofCount(3));
    EXPECT_TRUE(visible(0, 1));
    EXPECT_FALSE(visible(0, 0));
    // A new player: the marks are cleared and a refresh shows it.
    shop.trophyList.clearEarned();
    list->refresh();
    EXPECT_FALSE(visible(0, 1));
    EXPECT_FALSE(visible(1, 1));
}

TEST_F(TrophyWindows, AnnouncementsFollowOneAnotherAndPauseTheLevel) {
    // Label 3's "+%d coins" is filled with the trophy's bonus, so a bonus of 50 reads "+50 coins".
    auto* announce = addAs<gcWindow_TrophyGet>(windowXml(
        "GG_WINDOW_TROPHY_GET", "Trophy_Get",
        button(1, 10, 10) + "<IMAGE ID=\"2\"><FILE>star.png</FILE></IMAGE>" + label(3, "+%d coins")));
    // Two trophies earned together, as the game announces them: each is appended and the
    // window queued once; the first opens at once, the second waits in the queue.
    for (const char* name : {"first", "second"}) {
        announce->pending.push_back(shop.trophyList.findTrophy(name));
        windows.enqueue("Trophy_Get");
    }
    settle();
    ASSERT_TRUE(shown("Trophy_Get"));
    EXPECT_EQ(announce->title, u"T:first");
    EXPECT_EQ(announce->description, u"T:first_desc");
    EXPECT_EQ(announce->bonusLabel->text, u"+50 coins");
    EXPECT_EQ(announce->image->sprite.file, "open1.png");
    EXPECT_TRUE(context.called("gameplay::pause"));
    // With a level marked playing, closing the first announcement is expected to resume gameplay
    // once, even though the second announcement opens straight after.
    context.playing = true;
    announce->onClick(1);
    settle();
    // The queue shows the older one next, with the same format.
    ASSERT_TRUE(shown("Trophy_Get"));
    EXPECT_EQ(announce->title, u"T:second");
    EXPECT_EQ(announce->bonusLabel->text, u"+75 coins");
    EXPECT_EQ(context.count("gameplay::resume"), 1);
    announce->onClick(1);
    settle();
    EXPECT_FALSE(shown("Trophy_Get"));
    // After the last close, nothing is left waiting in the queue.
    EXPECT_TRUE(announce->pending.empty());
}

}  // namespace
