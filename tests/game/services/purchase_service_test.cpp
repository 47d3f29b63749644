// The purchase service with its test wrapper (every product available, a purchase completes
// after two seconds of frame time) and the ad service whose test wrapper never starts.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "game/services/ad_service.h"
#include "game/services/purchase_service.h"
#include "kit/frame_clock.h"

namespace {

// Logs each delegate callback as a string in call order, so a test can compare the whole sequence
// at once. A failure logs the product name, or "-" when there is none, plus " quiet" when the flag
// is set.
class RecordingDelegate : public KEZ::KC_IGP_DELEGATE {
public:
    std::vector<std::string> calls;
    void onProductsChanged() override { calls.push_back("changed"); }
    void onPurchaseStarted() override { calls.push_back("started"); }
    void onPurchaseFailed(const KCProduct* product, bool flag) override {
        calls.push_back(std::string("failed ") + (product != nullptr ? product->name : "-") + (flag ? " quiet" : ""));
    }
    void onPurchaseSucceeded(const KCProduct* product) override {
        calls.push_back("succeeded " + (product != nullptr ? product->name : std::string("-")));
    }
};

class PurchaseService : public ::testing::Test {
protected:
    KCPurchaseService service;
    RecordingDelegate delegate;
    pugi::xml_document document;

    // Each test starts from a reset service.
    void SetUp() override { service.reset(); }

    // The delegate is attached before startPurchases so that the "changed" callback fired during
    // start is logged. The key argument reaches the wrapper unless the file gives its own.
    bool start(const char* xml, const std::string& key = "0123456789abcdef0123456789abcdef01234567") {
        EXPECT_TRUE(document.load_string(xml));
        service.delegate = &delegate;
        return service.startPurchases(document.document_element(), key, nullptr);
    }
};

TEST_F(PurchaseService, ProductsFromTheFileAreAllAvailableAfterStart) {
    ASSERT_TRUE(start(R"(<inapp>
        <item name="pack04" product_id="id.pack04" type="Non-consumable"/>
        <item name="life_refill" product_id="id.refill" type="consumable"/>
        <other name="ignored" product_id="x"/>
        <item name="odd" product_id="id.odd"/>
    </inapp>)"));
    // Only <item> children become products, so the <other> element is skipped and three remain.
    // "Non-consumable" gives kind 1, "consumable" gives 0, and a missing type gives 2.
    ASSERT_EQ(service.products.size(), 3u);
    EXPECT_EQ(service.products[0].kind, 1);
    EXPECT_EQ(service.products[1].kind, 0);
    EXPECT_EQ(service.products[2].kind, 2);
    for (const KCProduct& product : service.products) {
        EXPECT_TRUE(product.available) << product.name;
        // The test wrapper marks every product available with the price text "TEST".
        EXPECT_EQ(product.priceText, "TEST");
    }
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"changed"}));
    EXPECT_EQ(service.findProduct("life_refill"), &service.products[1]);
    EXPECT_EQ(service.findProductById("id.odd"), &service.products[2]);
    EXPECT_EQ(service.findProduct("ignored"), nullptr);
    EXPECT_EQ(service.wrapper->applicationKey, "0123456789abcdef0123456789abcdef01234567");
}

TEST_F(PurchaseService, TheFilesOwnApplicationKeyWins) {
    ASSERT_TRUE(start(R"(<inapp app_key="fromfile"><item name="a" product_id="b"/></inapp>)", "builtin"));
    // An app_key attribute on the root overrides the key passed in.
    EXPECT_EQ(service.wrapper->applicationKey, "fromfile");
}

TEST_F(PurchaseService, APurchaseCompletesAfterTwoSecondsOfFrameTime) {
    ASSERT_TRUE(start(R"(<inapp><item name="pack04" product_id="id.pack04" type="N"/></inapp>)"));
    delegate.calls.clear();
    // buy reports "started" at once.
    EXPECT_TRUE(service.buy("pack04"));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"started"}));
    // A second purchase while one runs is not started.
    EXPECT_TRUE(service.buy("pack04"));
    // This second buy still returns true, although nothing new is logged, so the return value does
    // not tell whether a purchase began.
    EXPECT_EQ(delegate.calls.size(), 1u);

    // At 0.1 s per frame, 19 frames are 1.9 s and the purchase is still running. Two more frames
    // reach 2.1 s, past the two seconds.
    kit::FrameClock clock(0.1f);
    clock.run(19, [&] { service.update(); });
    EXPECT_EQ(delegate.calls.size(), 1u) << "1.9 s: still running";
    clock.run(2, [&] { service.update(); });
    // A successful purchase ends with a success for the product, followed by a quiet failure with
    // no product.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"started", "succeeded pack04", "failed - quiet"}));
    // Frames without update do not count: the purchase waits while the game does not call it.
    delegate.calls.clear();
    service.buy("pack04");
    // Thirty frames (3 s) pass with an empty body, so purchase time advances only through update.
    clock.run(30, [] {});
    EXPECT_EQ(delegate.calls.size(), 1u);
    // A store that declines ends the purchase as failed, with the product; it is free again.
    static_cast<KEZ::KC_IGP_WRAPPER_TEST&>(*service.wrapper).declinePurchases = true;
    // Twenty-one frames of 0.1 s pass two seconds within update. The declined purchase then fails
    // with its product named and without the quiet flag.
    clock.run(21, [&] { service.update(); });
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"started", "failed pack04"}));
    EXPECT_TRUE(service.buy("pack04"));
    EXPECT_EQ(delegate.calls.back(), "started");
}

TEST_F(PurchaseService, UnknownProductsOrNoDelegateStartNothing) {
    ASSERT_TRUE(start(R"(<inapp><item name="pack04" product_id="id.pack04"/></inapp>)"));
    delegate.calls.clear();
    // buy of a name missing from the list returns false and calls nothing. Buying an unknown id
    // directly on the wrapper is silent as well.
    EXPECT_FALSE(service.buy("pack09"));
    service.wrapper->buyProduct("id.unknown");
    EXPECT_TRUE(delegate.calls.empty());
    service.delegate = nullptr;
    service.wrapper->buyProduct("id.pack04");
    service.delegate = &delegate;
    kit::FrameClock clock(0.5f);
    // Ten frames of 0.5 s are 5 s, well past completion. Because the purchase began with no
    // delegate, nothing is logged even though the delegate is back.
    clock.run(10, [&] { service.update(); });
    EXPECT_TRUE(delegate.calls.empty());
    // The wrapper is free again for the next purchase.
    EXPECT_TRUE(service.buy("pack04"));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"started"}));
}

TEST(AdService, TheDesktopRegistersNoProvider) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<ad>
        <provider><param key="name" value="chartboost"/></provider>
        <provider><param key="name" value="admob"/></provider>
        <provider><param key="name" value="chartboost"/></provider>
        <provider><param key="name" value="somebody"/></provider>
    </ad>)"));
    KCAdService service;
    // startAds succeeds but registers no provider here, so lookups by number return null.
    EXPECT_TRUE(service.startAds(document.child("ad")));
    EXPECT_TRUE(service.registry.empty());
    EXPECT_EQ(service.provider(3), nullptr);
    EXPECT_EQ(service.provider(2), nullptr);
    struct Case {
        const char* name;
        int number;
    };
    for (const Case& c : {Case{"iad", 0}, Case{"chartboost", 3}, Case{"unityads", 11}, Case{"tapjoy", 10},
                          Case{"Chartboost", 13}, Case{"", 13}}) {
        // Names match exactly: "Chartboost" with a capital is not "chartboost", and like the empty
        // name it gets 13.
        EXPECT_EQ(KCAdService::providerNumber(c.name), c.number) << c.name;
    }
}

}  // namespace
