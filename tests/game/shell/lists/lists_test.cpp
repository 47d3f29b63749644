// The pack and level lists over a real pack catalogue: markers, scores, stars, entering,
// buying and starting a level behind the fade.
#include <cstdio>

#include "engine/core/repository.h"
#include "engine/core/utf16.h"
#include "engine/gui/widgets/gui_image.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_confirm.h"
#include "game/shell/lists/window_level.h"
#include "game/shell/lists/window_pack.h"
#include "../menu_fixture.h"

namespace {

using namespace menus_test;

// Images 1, 2 and 3 are the open, closed and active markers, named by gui_open, gui_close and
// gui_active. Label 6 holds the score and label 7 the requirement. The price of 150 and
// condition_to_pass of 12 drive the buying and closed-pack tests below.
const char* kPackDescription = R"(<pack size="200 200"><GUI>
  <IMAGE ID="1"><FILE>box.png</FILE></IMAGE>
  <IMAGE ID="2"><FILE>box.png</FILE></IMAGE>
  <IMAGE ID="3"><FILE>box.png</FILE></IMAGE>
  <WLABEL ID="6" FONT="block.xml" FONT_TEXTURE="block.png" TEXT=""/>
  <WLABEL ID="7" FONT="block.xml" FONT_TEXTURE="block.png" TEXT=""/>
</GUI><property>
  <param key="gui_open" value="1"/><param key="gui_close" value="2"/><param key="gui_active" value="3"/>
  <param key="gui_score" value="6"/><param key="gui_required" value="7"/>
  <param key="price" value="150"/><param key="condition_to_pass" value="12"/>
</property></pack>)";

// The pages are a 5 by 2 grid with `count` items. Each item has the same three markers, a number
// label 4 and star images 5 to 7, with gui_star naming 5.
std::string levelPages(int count) {
    std::string xml = R"(<pages cols="5" rows="2" interval_x="10" interval_y="10" turn_type="SLIDE_HORIZONTAL">)";
    for (int i = 0; i < count; ++i) {
        xml += R"(<item size="60 60"><GUI>
  <IMAGE ID="1"><FILE>box.png</FILE></IMAGE><IMAGE ID="2"><FILE>box.png</FILE></IMAGE>
  <IMAGE ID="3"><FILE>box.png</FILE></IMAGE>
  <WLABEL ID="4" FONT="block.xml" FONT_TEXTURE="block.png" TEXT=""/>
  <IMAGE ID="5"><FILE>star.png</FILE></IMAGE><IMAGE ID="6"><FILE>star.png</FILE></IMAGE>
  <IMAGE ID="7"><FILE>star.png</FILE></IMAGE>
</GUI><property>
  <param key="gui_open" value="1"/><param key="gui_close" value="2"/><param key="gui_active" value="3"/>
  <param key="gui_number" value="4"/><param key="gui_star" value="5"/>
</property></item>)";
    }
    return xml + "</pages>";
}

class ListsTest : public MenuTest {
protected:
    gcWindow_Pack* packs = nullptr;
    gcWindow_Level* levels = nullptr;

    void SetUp() override {
        MenuTest::SetUp();
        for (const char* folder : {"pack01", "pack02", "pack03", "pack04", "tutorial_basics"}) {
            const std::string f = folder;
            stage.textures.addFile(f + "/main/description.xml", kPackDescription);
            stage.textures.addFile(f + "/main/pages.xml", levelPages(10));
            stage.textures.addFile(f + "/image/x.png.keep", "");
            for (int i = 1; i <= 10; ++i) {
                char name[16];
                // "%02d.xml" pads to two digits, giving 01.xml to 10.xml; the 16-byte buffer holds
                // the longest name with room to spare.
                std::snprintf(name, sizeof name, "%02d.xml", i);
                stage.textures.addFile(f + "/" + name, "<tessalune/>");
            }
        }
        ASSERT_TRUE(context.packManager.loadPacks(*gRepository, "description.xml"));
        ASSERT_EQ(context.packManager.packs(GEPackKind::Normal).size(), 4u);
        add(kFadeXml);
        for (const char* name : {"confirm_pack_is_close", "confirm_pack_buy_dont_have_money", "confirm_health_is_empty",
                                 "confirm_pack_buy"}) {
            add(windowXml("G_WINDOW_CONFIRM", name, label(2, "%s") + button(3, 100, 700) + button(4, 200, 700)));
        }
        add(windowXml("G_WINDOW_SIMPLE", "Pack_Title", ""));
        add(windowXml("G_WINDOW_SIMPLE", "Shop", ""));
        packs = addAs<gcWindow_Pack>(windowXml("TWindow_Pack", "Packs", ""));
        levels = addAs<gcWindow_Level>(windowXml("GG_WINDOW_LEVEL", "Levels", ""));
    }
    KCPack& pack(std::size_t i) { return *context.packManager.packs(GEPackKind::Normal)[i]; }
    static bool visible(KCPagesItem& item, int id) { return item.gui->root->findChild(id)->visible != 0; }
    static std::u16string text(KCPagesItem& item, int id) {
        return item.gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(id)->text;
    }
    // Only the first open.size() normal packs get is_open; any others keep their value.
    void setOpen(const std::vector<bool>& open) {
        for (std::size_t i = 0; i < open.size(); ++i) pack(i).properties.setBool("is_open", open[i]);
    }
};

// The ring goes on the last open pack that comes just before the first closed one. {open, open,
// closed, closed} marks pack 1. All open has no closed pack, so nothing is marked. A closed first
// pack has no open pack before it, so again nothing is marked. Markers 1 and 2 follow is_open in
// every case.
TEST_F(ListsTest, TheRingMarksTheLastOpenPackBeforeTheFirstClosedOne) {
    struct Case {
        std::vector<bool> open;
        int marked;  // -1: none
    };
    const Case cases[] = {
        {{true, true, false, false}, 1},
        {{true, true, true, true}, -1},
        {{false, true, true, true}, -1},
    };
    for (const Case& c : cases) {
        setOpen(c.open);
        packs->refresh();
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(visible(pack(i), 3), static_cast<int>(i) == c.marked) << "pack " << i;
            EXPECT_EQ(visible(pack(i), 1), c.open[i]);
            EXPECT_EQ(visible(pack(i), 2), !c.open[i]);
        }
    }
}

TEST_F(ListsTest, AnOpenPackShowsItsStarsOfTheMostItCanHaveAClosedOneItsCondition) {
    setOpen({true, false, false, false});
    // Levels 0 to 2 get 3, 2 and 2 stars, 7 in all, out of 10 levels times 3 stars, so pack 0
    // shows "7/30". The closed pack 1 shows its condition_to_pass, 12.
    for (int i = 0; i < 3; ++i) pack(0).level(static_cast<std::size_t>(i))->properties.setUInt("stars", i == 0 ? 3 : 2);
    packs->refresh();
    EXPECT_EQ(text(pack(0), 6), u"7/30");
    EXPECT_EQ(text(pack(1), 7), u"12");
}

TEST_F(ListsTest, EnteringOpenClosedAndLockedPacks) {
    setOpen({true, false, false, false});
    windows.show("Packs");
    settle();
    // A closed pack only raises its confirm and never opens the levels. An open pack becomes
    // current, opens the levels and hides Packs once settled.
    packs->onItemClicked(packs->pages->at(1));  // closed
    EXPECT_TRUE(shown("confirm_pack_is_close"));
    EXPECT_FALSE(context.called("openLevels"));

    packs->onItemClicked(packs->pages->at(0));
    EXPECT_EQ(context.packManager.currentPack, &pack(0));
    EXPECT_TRUE(context.called("openLevels"));
    settle();
    EXPECT_FALSE(shown("Packs"));
}

// The price is 150. With 100 money, the yes leads to the not-enough-money window, and the money
// stays at 100 with nothing saved. With 200, the purchase takes 150, leaving 50. It opens and
// unlocks the pack, opens the pack's first level and saves everything.
TEST_F(ListsTest, BuyingALockedPackWithMoney) {
    context.players = {u"A"};
    context.current = 0;
    pack(2).properties.setBool("is_lock", true);
    context.moneyValue = 100;
    packs->onItemClicked(packs->pages->at(2));
    ASSERT_TRUE(shown("confirm_pack_buy"));
    click(110, 710);  // yes
    settle();
    EXPECT_TRUE(shown("confirm_pack_buy_dont_have_money"));
    EXPECT_EQ(context.moneyValue, 100);
    EXPECT_FALSE(context.called("saveAll"));

    windows.hide("confirm_pack_buy_dont_have_money", true);
    context.moneyValue = 200;
    packs->onItemClicked(packs->pages->at(2));
    click(110, 710);
    EXPECT_EQ(context.moneyValue, 50);
    EXPECT_TRUE(pack(2).properties.find("is_open").asBool());
    EXPECT_FALSE(pack(2).properties.find("is_lock").asBool());
    EXPECT_TRUE(pack(2).level(0)->properties.find("is_open").asBool());
    EXPECT_TRUE(context.called("saveAll"));
}

// The free edition sells a locked pack in the store: its question names no price, and never
// shows the template's "%s".
TEST_F(ListsTest, TheFreeEditionAsksWithoutAPrice) {
    // The "free" flag swaps the message for the store key's text, so the price is not substituted.
    context.players = {u"A"};
    context.current = 0;
    context.flags = {"free"};
    pack(2).properties.setBool("is_lock", true);
    packs->onItemClicked(packs->pages->at(2));
    ASSERT_TRUE(shown("confirm_pack_buy"));
    auto* confirm = dynamic_cast<KEZ::KCWindow_Confirm*>(windows.find("confirm_pack_buy"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->messageLabel->text, u"T:confirm_pack_buy_store");
    windows.hide("confirm_pack_buy", true);
    settle();

    context.flags = {};  // the same window still asks with the price in the paid edition
    packs->onItemClicked(packs->pages->at(2));
    EXPECT_EQ(confirm->messageLabel->text, KEZ::utf8ToUtf16(std::to_string(pack(2).getProperty("price").asUInt)));
}

// A level with 2 stars shows its first two star images from u = 0.5, the filled half of the
// texture, and its third from 0.0. The number label shows only on open levels, which is why closed
// level 2 hides it. The active marker 3 sits on open level 1, which has no stars, and not on the
// starred first level.
TEST_F(ListsTest, LevelButtonsShowNumberAndStars) {
    context.packManager.currentPack = &pack(0);
    KCLevel& first = *pack(0).level(0);
    first.properties.setBool("is_open", true);
    first.properties.setUInt("stars", 2);
    pack(0).level(1)->properties.setBool("is_open", true);
    windows.show("Levels");
    settle();
    // Left edge of each star's texture: 0.5 shows the filled half.
    auto u0 = [](KCLevel& level, int id) {
        return level.gui->root->findChildAs<KEZ::KC_GUI_IMAGE>(id)->sprite.mesh.vertices.at(0).u;
    };
    EXPECT_FLOAT_EQ(u0(first, 5), 0.5f);
    EXPECT_FLOAT_EQ(u0(first, 6), 0.5f);
    EXPECT_FLOAT_EQ(u0(first, 7), 0.0f);
    EXPECT_EQ(text(first, 4), u"1");
    EXPECT_TRUE(visible(first, 4));
    EXPECT_FALSE(visible(*pack(0).level(2), 4));
    EXPECT_TRUE(visible(*pack(0).level(1), 3));   // the next level to play
    EXPECT_FALSE(visible(first, 3));
    windows.hide("Levels", true);
    settle();
    EXPECT_TRUE(levels->bots.empty());  // the pages go back to their pack
}

// With no lives, a normal level asks first, and its yes opens the Shop without starting the level.
// A tutorial level starts even with zero lives.
TEST_F(ListsTest, NoLivesOffersTheShopExceptInTheTutorial) {
    context.livesValue = 0;
    context.packManager.currentPack = &pack(0);
    pack(0).level(0)->properties.setBool("is_open", true);
    windows.show("Levels");
    settle();
    levels->onItemClicked(pack(0).level(0));
    EXPECT_TRUE(shown("confirm_health_is_empty"));
    click(110, 710);
    settle();
    EXPECT_TRUE(shown("Shop"));
    EXPECT_FALSE(context.called("startLevel pack01.01"));

    windows.hide("Levels", true);
    settle();
    KCPack& tutorial = *context.packManager.packs(GEPackKind::Tutorial)[0];
    context.packManager.currentPack = &tutorial;
    windows.show("Levels");
    settle();
    levels->onItemClicked(tutorial.level(0));
    settle();
    EXPECT_TRUE(context.called("startLevel tutorial_basics.01"));
}

// Clicking a closed level starts nothing. An open one starts only after the fade has covered the
// screen. The second click of the double click adds no second start, so after settling there is
// exactly one start and the fade is gone.
TEST_F(ListsTest, ALevelStartsOnceBehindTheFadeAndClosedLevelsDoNothing) {
    context.packManager.currentPack = &pack(0);
    pack(0).level(0)->properties.setBool("is_open", true);
    windows.show("Levels");
    settle();
    levels->onItemClicked(pack(0).level(1));  // closed
    settle();
    EXPECT_FALSE(context.called("hideMenuChromeForLevels"));

    levels->onItemClicked(pack(0).level(0));
    levels->onItemClicked(pack(0).level(0));  // double click
    EXPECT_FALSE(context.called("startLevel pack01.01"));
    EXPECT_TRUE(shown("Fade_Transition"));
    settle();
    EXPECT_EQ(context.count("startLevel pack01.01"), 1);
    EXPECT_FALSE(shown("Fade_Transition"));
}

// When startResult is false the level fails to load. The flow reopens the level list at once and
// clears the fade.
TEST_F(ListsTest, ALevelThatCannotLoadReturnsToTheList) {
    context.packManager.currentPack = &pack(0);
    pack(0).level(0)->properties.setBool("is_open", true);
    context.startResult = false;
    windows.show("Levels");
    settle();
    levels->onItemClicked(pack(0).level(0));
    settle();
    EXPECT_TRUE(context.called("openLevels now"));
    EXPECT_FALSE(shown("Fade_Transition"));
}

}  // namespace
