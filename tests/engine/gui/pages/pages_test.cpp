/*
 * Exercises the page list end to end: loading from a pages description, laying items out, turning
 * pages by call, drag, flick and indicator, clicking items, adding and removing items, and passing
 * opacity and updates down to item trees. The fixture couples a fake time source, advanced in
 * milliseconds, a frame clock and a KCInput to a list whose delegate records clicks, drags and
 * page changes. Each input step is set on KCInput before the list's matching handler runs, so the
 * handler reads the new pointer and button state. Slides advance only on kUpdate messages, so
 * tests call settle() or run the clock before checking the page.
 */
#include "engine/gui/pages/pages.h"
#include "engine/gui/widgets/page_number.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "engine/platform/input.h"
#include "kit/fake_time.h"
#include "kit/frame_clock.h"

namespace {

using namespace KEZ;

// An item that counts the releases it is offered.
class CountingItem : public KCPagesItem {
public:
    using KCPagesItem::KCPagesItem;
    // Counts the onButtonUp calls this item received; the result is still the base class's.
    int releases = 0;
    std::int32_t onButtonUp(std::int32_t code) override {
        ++releases;
        return KCPagesItem::onButtonUp(code);
    }
};

// Creates a CountingItem for each item element and records clicks by item index, drag starts and
// page changes, in call order.
class RecordingDelegate : public KIPagesDelegate {
public:
    std::unique_ptr<KCPagesItem> createItem(const pugi::xml_node& element, std::int32_t index) override {
        return std::make_unique<CountingItem>(element, index, nullptr);
    }
    void onItemClicked(KCPagesItem* item) override { clicked.push_back(item->index()); }
    void onDragStarted() override { ++drags; }
    void onPageChanged(std::int32_t page) override { pages.push_back(page); }
    std::vector<std::int32_t> clicked;
    std::vector<std::int32_t> pages;
    int drags = 0;
};

// A page list description with `items` items of 100 x 80 (each with an empty GUI, so it can
// be clicked) and the given extra attributes.
std::string description(int items, const std::string& attributes) {
    // A fixed 3 × 2 grid with gaps of 10 and 20, so six items fill a page. The attributes are
    // pasted into the opening tag as given.
    std::string xml = "<pages cols=\"3\" rows=\"2\" interval_x=\"10\" interval_y=\"20\" " + attributes + ">";
    for (int i = 0; i < items; ++i) xml += "<item size=\"100 80\"><GUI/></item>";
    return xml + "</pages>";
}

pugi::xml_node parse(pugi::xml_document& document, const std::string& xml) {
    // EXPECT rather than ASSERT: a parse failure is reported and the test goes on with the empty
    // node.
    EXPECT_TRUE(document.load_string(xml.c_str()));
    return document.document_element();
}

std::string items(int count) {
    // Each item's label is its index as text and locked is true, with no GUI child; the tests read
    // these back.
    std::string xml;
    for (int i = 0; i < count; ++i) {
        xml += "<item size=\"100 80\"><property><param key=\"label\" value=\"" + std::to_string(i) +
               "\"/><param key=\"locked\" value=\"true\"/></property></item>";
    }
    return xml;
}


TEST(PagesData, DescriptionGivesLayoutItemsAndPageCount) {
    pugi::xml_document document;
    KCPages pages;
    // Both turn_speed and turn_time are given. The comment node must not count as an item, so ten
    // items remain.
    pages.load(parse(document,
                     "<pages cols=\"3\" rows=\"2\" interval_x=\"10\" interval_y=\"20\" turn_type=\"SLIDE_VERTICAL\""
                     " turn_speed=\"5\" turn_time=\"0.5\" turn_offset=\"1024 768\" slide_rect=\"412 284 612 484\">" +
                         items(10) + "<!-- not an item --></pages>"));
    EXPECT_EQ(pages.itemsPerPage(), 6);
    EXPECT_EQ(pages.pageCount, 2);
    EXPECT_EQ(pages.grid.intervalX, 10);
    EXPECT_EQ(pages.grid.intervalY, 20);
    EXPECT_EQ(pages.grid.turnType, KEZ::KTurnType::kVertical);
    EXPECT_FLOAT_EQ(pages.turnTime, 0.5f);
    EXPECT_FLOAT_EQ(pages.turnSpeed, 0.0f);  // a turn time replaces the speed
    EXPECT_FLOAT_EQ(pages.grid.turnOffset.y, 768.0f);
    EXPECT_FLOAT_EQ(pages.slide.slideRect.right, 612.0f);
    ASSERT_EQ(pages.size(), 10u);
    KCPagesItem& sixth = *pages.at(6);
    EXPECT_EQ(sixth.index(), 6);
    // The item's size comes back through the width and height messages.
    EXPECT_EQ(sixth.handleMessage(KEZ::KMessage::kWidth, 0, 0, 0, nullptr), 100);
    EXPECT_EQ(sixth.handleMessage(KEZ::KMessage::kHeight, 0, 0, 0, nullptr), 80);
    EXPECT_EQ(sixth.getProperty("label").asString, "6");
    EXPECT_TRUE(sixth.getProperty("locked").asBool());
    // A missing key yields an empty string. Index 10 is one past the last item, so at() gives
    // null.
    EXPECT_EQ(sixth.getProperty("absent").asString, "");
    EXPECT_EQ(pages.at(10), nullptr);
}

TEST(PagesData, WithoutColumnsOrRowsThereIsNoPage) {
    pugi::xml_document document;
    KCPages pages;
    // Only cols is set, so items per page and pages are both 0. FLIP is no known turn name and
    // reads as kMomental, yet the items are still loaded and stored.
    pages.load(parse(document, "<pages cols=\"4\" turn_type=\"FLIP\">" + items(3) + "</pages>"));
    EXPECT_EQ(pages.itemsPerPage(), 0);
    EXPECT_EQ(pages.pageCount, 0);
    EXPECT_EQ(pages.grid.turnType, KEZ::KTurnType::kMomental);
    EXPECT_EQ(pages.size(), 3u);
    pages.addItem(std::make_unique<KCPagesItem>());
    EXPECT_EQ(pages.size(), 4u);
    // An item built with no element has index -1.
    EXPECT_EQ(pages.at(3)->index(), -1);
}

// Counts and sizes from a page layout file are data: values no layout has read as 0 (no page)
// and sizes an int only just holds still lay out without overflowing.
TEST(PagesData, HugeCountsAndSizesNeitherOverflowNorCrash) {
    // None of these gives a usable column count: they are past int range, negative, or above 1000,
    // a value the next load still accepts. All read as 0 columns and 0 pages.
    for (const char* cols : {"2147483647", "99999999999", "-3", "1001"}) {
        pugi::xml_document document;
        KCPages pages;
        pages.load(parse(document, std::string("<pages cols=\"") + cols + "\" rows=\"2\">" + items(3) + "</pages>"));
        EXPECT_EQ(pages.grid.columns, 0) << cols;
        EXPECT_EQ(pages.pageCount, 0) << cols;
    }
    pugi::xml_document document;
    KCPages pages;
    // 1000 × 1000 = 1,000,000 items a page is accepted. A gap and an item size of INT_MAX must lay
    // out without overflow, and the non-finite turn_offset reads as (0, 0).
    pages.load(parse(document,
                     "<pages cols=\"1000\" rows=\"1000\" interval_x=\"2147483647\" turn_offset=\"inf nan\""
                     " pos=\"1e999 5\"><item size=\"2147483647 2147483647\"/></pages>"));
    EXPECT_EQ(pages.itemsPerPage(), 1000000);
    EXPECT_FLOAT_EQ(pages.grid.turnOffset.x, 0.0f);
    EXPECT_FLOAT_EQ(pages.grid.turnOffset.y, 0.0f);
}

class PagesTest : public ::testing::Test {
protected:
    // Fake time starts at 5000; drag() advances it to set how long the press is held.
    kit::FakeTime time{5000};
    kit::FrameClock clock;
    KCInput input;
    RecordingDelegate delegate;
    KCPages pages;
    pugi::xml_document document;

    // The delegate is set before pages.load so that loading can use it, and graphics are loaded
    // last.
    void load(int items, const std::string& attributes) {
        ASSERT_TRUE(document.load_string(description(items, attributes).c_str()));
        pages.delegate = &delegate;
        pages.load(document.first_child(), nullptr);
        pages.loadGraphics();
    }

    // Runs frames until the slide effect rests.
    void settle() {
        // The slide's bots leaving the list marks the end of the turn, and only kUpdate drives
        // them.
        clock.runUntil([&] { return pages.slide.bots.empty(); },
                       [&] { pages.handleMessage(KMessage::kUpdate, 0, 0, 0, nullptr); }, 600);
    }

    // Press at (fromX, y), move to toX, wait `ms`, release. Returns the release's result.
    std::int32_t drag(int fromX, int toX, int y, std::uint32_t ms) {
        // KCInput is updated first and the list is told afterwards, so each handler sees the
        // current pointer and button.
        input.pointerMoved(fromX, y);
        input.buttonDown(1);
        pages.onButtonDown(1);
        input.pointerMoved(toX, y);
        // The list sees the pointer move once, at its final x. The fake time advanced below gives
        // the hold time that onButtonUp reads.
        pages.onPointerMove();
        time.advance(ms);
        input.buttonUp(1);
        return pages.onButtonUp(1);
    }

    // Casts every item to CountingItem, so it holds only while every item came from
    // RecordingDelegate.
    int releasesSeen() const {
        int n = 0;
        for (const auto& item : pages.items) n += static_cast<const CountingItem&>(*item).releases;
        return n;
    }
};

TEST_F(PagesTest, LayoutNumbers) {
    // Width is 3 × 100 + 2 × 10 = 320 and height 2 × 80 + 20 = 180. Positions are centred on the
    // list, and page 1 starts one turn offset of 1024 to the right.
    load(10, "turn_offset=\"1024 768\"");
    EXPECT_EQ(pages.itemsPerPage(), 6);
    EXPECT_EQ(pages.pageCount, 2);
    EXPECT_EQ(pages.pageWidth, 320);
    EXPECT_EQ(pages.pageHeight, 180);
    auto at = [&](int i) { return KS_VECTOR2{pages.items[i]->transform.posX, pages.items[i]->transform.posY}; };
    EXPECT_EQ(at(0), (KS_VECTOR2{-110.0f, -50.0f}));
    EXPECT_EQ(at(4), (KS_VECTOR2{0.0f, 50.0f}));
    EXPECT_EQ(at(6), (KS_VECTOR2{914.0f, -50.0f}));  // first item of page 1
    EXPECT_EQ(pages.items[6]->index(), 6);
}

TEST_F(PagesTest, WithoutColumnsNothingPages) {
    ASSERT_TRUE(document.load_string("<pages><item size=\"10 10\"/></pages>"));
    pages.load(document.first_child(), nullptr);
    EXPECT_EQ(pages.pageCount, 0);
    // With no cols there are no pages, so neither a next page nor a turn to page 0 exists.
    EXPECT_FALSE(pages.nextPage());
    EXPECT_FALSE(pages.slide.turnTo(0));
}

// The list sits at (512, 384) and pages lie 1024 apart horizontally. Drags count only when pressed
// inside x 412–612 and y 284–484, and the release zones are at x 462 and 562.
constexpr const char* kDragList = "pos=\"512 384\" turn_offset=\"1024 768\" slide_rect=\"412 284 612 484\"";

TEST_F(PagesTest, QuickFlickTurnsThePageAndHidesTheReleaseFromItems) {
    load(18, kDragList);  // 3 pages
    // 18 items / 6 = 3 pages. A drag from 600 to 450 (moved -150) held 0.3 s is a flick: the
    // release returns 0 and no item is offered it.
    EXPECT_EQ(drag(600, 450, 400, 300), 0);
    EXPECT_EQ(releasesSeen(), 0);
    EXPECT_EQ(delegate.drags, 1);
    settle();
    EXPECT_EQ(pages.currentPage, 1);
    EXPECT_EQ(delegate.pages, std::vector<std::int32_t>{1});
    // After the turn the list has moved one page left: 512 - 1024 = -512.
    EXPECT_FLOAT_EQ(pages.transform.posX, 512.0f - 1024.0f);
}

TEST_F(PagesTest, SlowDragsTurnOnlyPastTheReleaseZone) {
    load(18, kDragList);
    drag(600, 450, 400, 1000);  // 450 is left of zoneLeft 462
    settle();
    EXPECT_EQ(pages.currentPage, 1);

    // Back to page 0 by hand before the second drag.
    pages.slide.turnTo(0);
    settle();
    drag(600, 500, 400, 1000);  // moved 100 but released inside the zones: snaps back
    settle();
    EXPECT_EQ(pages.currentPage, 0);
    EXPECT_FLOAT_EQ(pages.transform.posX, 512.0f);
}

TEST_F(PagesTest, PressOutsideTheSlideRectStartsNoDrag) {
    load(18, kDragList);
    // x 650 is right of the slide rect's 612, so the press starts no drag even though the move is
    // large.
    drag(650, 450, 400, 300);
    EXPECT_EQ(delegate.drags, 0);
    EXPECT_FLOAT_EQ(pages.transform.posX, 512.0f);
    settle();
    EXPECT_EQ(pages.currentPage, 0);
}

TEST_F(PagesTest, TinyDragStillClicksTheItemUnderThePointer) {
    load(18, kDragList);
    // Item 4 of page 0 sits at (512 + 0, 384 + 50): a 3-pixel drag there is a click on it.
    EXPECT_EQ(drag(515, 512, 434, 100), 1);
    // The click is reported by item index, and the page stays put.
    EXPECT_EQ(delegate.clicked, std::vector<std::int32_t>{4});
    settle();
    EXPECT_EQ(pages.currentPage, 0);
}

TEST_F(PagesTest, FlickPastTheLastPageSnapsBack) {
    // 12 items make two pages; on the last page a leftward flick has no page to go to.
    load(12, kDragList);  // 2 pages
    ASSERT_TRUE(pages.nextPage());
    settle();
    ASSERT_EQ(pages.currentPage, 1);
    drag(600, 450, 400, 200);
    settle();
    EXPECT_EQ(pages.currentPage, 1);
    EXPECT_FLOAT_EQ(pages.transform.posX, 512.0f - 1024.0f);
}

TEST_F(PagesTest, NextPageWaitsForTheSlideToFinish) {
    load(12, kDragList);
    ASSERT_TRUE(pages.nextPage());
    EXPECT_TRUE(pages.nextPage());  // `current` is still 0: another slide towards page 1
    settle();
    // Both calls aimed at page 1, so the list ends there rather than on page 2. Page 1 being last
    // makes the next nextPage fail.
    EXPECT_EQ(pages.currentPage, 1);
    EXPECT_FALSE(pages.nextPage());
    EXPECT_TRUE(pages.prevPage());
}

TEST_F(PagesTest, HorizontalPageStepTakesDistanceOverSpeed) {
    load(12, kDragList);
    ASSERT_TRUE(pages.nextPage());
    // Counts updates until the turn completes. The expected time puts the slide speed at 1500 per
    // second: 1024 / 1500 ≈ 0.68 s, about 41 updates, with two updates allowed either way.
    const int frames = clock.runUntil([&] { return pages.currentPage == 1; },
                                      [&] { pages.handleMessage(KMessage::kUpdate, 0, 0, 0, nullptr); });
    EXPECT_NEAR(frames / 60.0, 1024.0 / 1500.0, 2.0 / 60.0);
}

TEST_F(PagesTest, MomentalListsJumpAndNeverDrag) {
    load(12, std::string(kDragList) + " turn_type=\"MOMENTAL\"");
    ASSERT_TRUE(pages.nextPage());
    // A single update is enough for a momental turn.
    pages.handleMessage(KMessage::kUpdate, 0, 0, 0, nullptr);
    EXPECT_EQ(pages.currentPage, 1);
    drag(600, 450, 400, 100);
    EXPECT_EQ(delegate.drags, 0);
}

TEST_F(PagesTest, CurrentPageOnlyDrawsThatPage) {
    // 14 items give pages of 6, 6 and 2. With currentPageOnly set, level 0 of the draw tree holds
    // only the six roots of page 1, items 6 to 11 in order.
    load(14, kDragList);
    pages.currentPageOnly = 1;
    pages.nextPage();
    settle();
    pages.rebuildDrawTree();
    ASSERT_FALSE(pages.gui.levels.empty());
    ASSERT_EQ(pages.gui.levels[0].size(), 6u);
    EXPECT_EQ(pages.gui.levels[0][0], pages.items[6]->gui->root.get());
    EXPECT_EQ(pages.gui.levels[0][5], pages.items[11]->gui->root.get());
}

TEST_F(PagesTest, RemovedItemsGoBackToTheCaller) {
    load(3, kDragList);
    KCPagesItem* second = pages.items[1].get();
    // Ownership passes back to the caller. The pointer is no longer in the list, so removing it
    // again finds nothing and returns null.
    std::unique_ptr<KCPagesItem> removed = pages.removeItem(second);
    EXPECT_EQ(removed.get(), second);
    EXPECT_EQ(pages.items.size(), 2u);
    EXPECT_EQ(pages.removeItem(second), nullptr);
}

TEST_F(PagesTest, IndicatorShowsThePagesAndTurnsThem) {
    load(12, kDragList);
    KCGUI_PageNumber indicator(9);
    // Linking fills in the page count (12 items → 2 pages) and shows the indicator because there
    // is more than one page.
    pages.setPageIndicator(&indicator);
    EXPECT_EQ(indicator.pages, 2);
    EXPECT_EQ(indicator.visible, 1);
    indicator.current = 1;  // what its next button does, then it calls pageChanged
    indicator.pageChanged.call();
    settle();
    EXPECT_EQ(pages.currentPage, 1);
    EXPECT_EQ(delegate.pages, std::vector<std::int32_t>{1});
    EXPECT_EQ(indicator.current, 1);

    // With indicatorTurns at 0, the indicator's change no longer turns the list.
    pages.indicatorTurns = 0;
    indicator.current = 0;
    indicator.pageChanged.call();
    settle();
    EXPECT_EQ(pages.currentPage, 1);
    // The indicator is a local destroyed before the fixture's list, so the list's link to it is
    // cleared first.
    pages.indicator = nullptr;
}

TEST_F(PagesTest, OnePageHidesTheIndicator) {
    load(4, kDragList);
    KCGUI_PageNumber indicator(9);
    pages.setPageIndicator(&indicator);
    // 4 items fit on one page, so the indicator is hidden.
    EXPECT_EQ(indicator.visible, 0);
    pages.indicator = nullptr;
}

TEST_F(PagesTest, AListRefilledOnALaterPageCanGoBackToTheFirst) {
    load(12, kDragList);
    ASSERT_TRUE(pages.nextPage());
    settle();
    ASSERT_EQ(pages.currentPage, 1);
    while (!pages.items.empty()) pages.removeItem(pages.items.front().get());
    // Every item is gone while the list rests on page 1. Twelve fresh items, all given index 0,
    // are added from a new description.
    pugi::xml_document more;
    ASSERT_TRUE(more.load_string(description(12, "").c_str()));
    for (pugi::xml_node item : more.document_element().children("item")) {
        pages.addItem(std::make_unique<KCPagesItem>(item, 0));
    }
    // Turning back to page 0 must bring the list to its start at 512, and the next turn must land
    // one page left at -512.
    ASSERT_TRUE(pages.slide.turnTo(0));
    settle();
    EXPECT_EQ(pages.currentPage, 0);
    EXPECT_FLOAT_EQ(pages.transform.posX, 512.0f);
    ASSERT_TRUE(pages.nextPage());
    settle();
    EXPECT_FLOAT_EQ(pages.transform.posX, 512.0f - 1024.0f);
}

TEST_F(PagesTest, RemovingItemsUpdatesThePageCountAndTheIndicator) {
    // 7 items make 2 pages (6 + 1). Removing the last leaves 6, one page, so the indicator's count
    // drops and it hides.
    load(7, kDragList);
    KCGUI_PageNumber indicator(9);
    pages.setPageIndicator(&indicator);
    ASSERT_EQ(indicator.pages, 2);
    pages.removeItem(pages.items.back().get());
    EXPECT_EQ(pages.pageCount, 1);
    EXPECT_EQ(indicator.pages, 1);
    EXPECT_EQ(indicator.visible, 0);
    EXPECT_FALSE(pages.nextPage());
    pages.indicator = nullptr;
}

// Counts the updates it is given.
class Ticking : public KC_GUI_OBJECT {
public:
    using KC_GUI_OBJECT::KC_GUI_OBJECT;
    // Counts the times update() was called; returning null reports no event.
    int updates = 0;
    KS_GUI_EVENT* update() override {
        ++updates;
        return nullptr;
    }
};

// An item that stands for another one, as a list of borrowed items holds them.
class Link : public KCPagesItem {
public:
    // Holds a reference only, so the target must outlive the link.
    explicit Link(KCPagesItem& target) : target_(target) {}
    std::int32_t handleMessage(std::int32_t message, float x, float y, std::int32_t z, void* data) override {
        // Every message goes to the target, so the list reaches the borrowed item's tree through
        // the link.
        return target_.handleMessage(message, x, y, z, data);
    }

private:
    KCPagesItem& target_;
};

TEST_F(PagesTest, TheListsOpacityReachesItemsAndWhatTheyStandFor) {
    load(2, kDragList);
    pugi::xml_document other;
    ASSERT_TRUE(other.load_string("<item size=\"100 80\"><GUI/></item>"));
    KCPagesItem borrowed(other.document_element(), 0);
    pages.addItem(std::make_unique<Link>(borrowed));
    // kSetAlpha carries the opacity in the x argument.
    pages.handleMessage(KMessage::kSetAlpha, 0.25f, 0, 0, nullptr);
    EXPECT_FLOAT_EQ(pages.items[0]->gui->root->alpha, 0.25f);
    EXPECT_FLOAT_EQ(borrowed.gui->root->alpha, 0.25f);
    // Added after the alpha was set, this item still starts at 0.25.
    pages.addItem(std::make_unique<KCPagesItem>(other.document_element(), 3));
    EXPECT_FLOAT_EQ(pages.at(3)->gui->root->alpha, 0.25f);  // joins faded like the rest
}

TEST_F(PagesTest, ItemTreesAreUpdated) {
    load(2, kDragList);
    auto ticking = std::make_unique<Ticking>(5);
    Ticking* widget = ticking.get();
    pages.items[1]->gui->root->attach(std::move(ticking));
    // Three kUpdate messages reach the widget nested under item 1's root exactly three times.
    clock.run(3, [&] { pages.handleMessage(KMessage::kUpdate, 0, 0, 0, nullptr); });
    EXPECT_EQ(widget->updates, 3);
}

}  // namespace

namespace {

// Clicks with no pointer-move call in between, so no drag can start.
class PagesClicks : public PagesTest {
protected:
    // Press at one point and release at another, without moving in between.
    std::int32_t pressAndRelease(int downX, int downY, int upX, int upY) {
        // pages.onPointerMove is never called: the pointer simply appears at the release point.
        input.ageKeys();
        input.pointerMoved(downX, downY);
        input.buttonDown(1);
        pages.onButtonDown(1);
        input.ageKeys();
        input.pointerMoved(upX, upY);
        input.buttonUp(1);
        return pages.onButtonUp(1);
    }
};

}  // namespace

// A click is a press and a release on the same item: a release alone (its press went to a
// window above, or elsewhere) or one that ends on another item clicks nothing.
TEST_F(PagesClicks, AClickIsAPressAndAReleaseOnTheSameItem) {
    // No slide_rect and one page of 6. Items 4 and 5 are 110 apart, 100 wide plus a 10 gap.
    load(6, "pos=\"512 384\" turn_offset=\"1024 768\"");  // item 4 at (512, 434), item 5 at (622, 434)
    input.pointerMoved(512, 434);
    input.buttonUp(1);
    EXPECT_EQ(pages.onButtonUp(1), 0);                     // a bare release
    EXPECT_EQ(pressAndRelease(300, 100, 512, 434), 0);     // pressed off every item
    EXPECT_EQ(pressAndRelease(512, 434, 622, 434), 0);     // pressed on 4, released on 5
    EXPECT_TRUE(delegate.clicked.empty());
    // Press and release 2 pixels apart, both on item 4: the one real click, reported once.
    EXPECT_EQ(pressAndRelease(512, 434, 514, 436), 1);
    EXPECT_EQ(delegate.clicked, std::vector<std::int32_t>{4});
}

// Next, then back before the slide ends: the grid comes back to page 0, where the list, its
// input and its indicator say it is.
TEST_F(PagesTest, TurningBackDuringASlideEndsWhereTheListSays) {
    load(12, kDragList);
    KCGUI_PageNumber indicator(9);
    pages.setPageIndicator(&indicator);
    // Setting current and then firing pageChanged is the indicator turning the list to page 1.
    indicator.current = 1;
    indicator.pageChanged.call();
    clock.run(8, [&] { pages.handleMessage(KMessage::kUpdate, 0, 0, 0, nullptr); });  // part way
    ASSERT_LT(pages.transform.posX, 512.0f);
    indicator.current = 0;
    // The list turns back to page 0 while still sliding; 120 updates give the return slide ample
    // time.
    indicator.pageChanged.call();
    clock.run(120, [&] { pages.handleMessage(KMessage::kUpdate, 0, 0, 0, nullptr); });
    EXPECT_EQ(pages.currentPage, 0);
    EXPECT_FLOAT_EQ(pages.transform.posX, 512.0f);
    // The last page change reported to the delegate is 0, agreeing with the grid.
    EXPECT_EQ(delegate.pages.back(), 0);
    pages.indicator = nullptr;
}

// A list placed again (a level list opened again) shows page 0: the list's page, where its
// input goes, and its indicator follow the grid.
TEST_F(PagesTest, PlacingTheListAgainShowsTheFirstPageEverywhere) {
    load(12, kDragList);
    KCGUI_PageNumber indicator(9);
    pages.setPageIndicator(&indicator);
    indicator.current = 1;
    indicator.pageChanged.call();
    settle();
    ASSERT_EQ(pages.currentPage, 1);
    // Placing the list again puts it at the page-0 position and resets the list's page, the
    // slide's page and the indicator to 0.
    pages.setPosition(512.0f, 384.0f);
    EXPECT_FLOAT_EQ(pages.transform.posX, 512.0f);
    EXPECT_EQ(pages.currentPage, 0);
    EXPECT_EQ(pages.slide.current, 0);
    EXPECT_EQ(indicator.current, 0);
    pages.nextPage();
    settle();
    EXPECT_EQ(pages.currentPage, 1);  // and turns on from there
    KCGUI_PageNumber again(10);
    again.current = 0;
    // Linking copies the list's current page into the indicator, replacing its own 0.
    pages.setPageIndicator(&again);
    EXPECT_EQ(again.current, 1);  // an indicator linked later shows the list's page
    pages.indicator = nullptr;
}
