// Demo mode on the real data root: the game plays itself from the title through the engine's
// input, with other players already on this computer. Demo's wins must land in Demo's profile
// alone, the other players' data must come through untouched, and the player who was current
// before the run must be current again afterwards.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/engine_services.h"
#include "engine/core/paths.h"
#include "engine/media/sound_audio.h"
#include "engine/platform/platform.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "game/shell/demo/demo_driver.h"
#include "game/shell/game.h"
#include "game/shell/start_up.h"
#include "kit/current_directory.h"
#include "kit/frame_steps.h"
#include "kit/temp_root.h"
#include "../game_boot.h"

namespace {

using namespace std::chrono_literals;

// Anna has played: one level won, money, her own volumes. Bea has not. The file is as short
// as the game accepts; what it holds must read back the same after the demo.
const std::string kAnna = R"(
  <player name="Anna" sound_volume="0.5" music_volume="0.3" passed_tutorial="false" game_cursor="true" inapp_bought="false">
    <playeritems><item name="error" count="3"/><item name="hint" count="3"/><item name="hint_start" count="1"/><item name="life" count="5"/></playeritems>
    <health increment="false" count="5" countdown="0" time_refill_heart="1800"/>
    <levels>
      <level name="pack01.01_corner_lot"><param key="is_open" value="1"/><param key="stars" value="2"/></level>
      <level name="pack01.02_hum"><param key="is_open" value="1"/><param key="stars" value="0"/></level>
    </levels>
    <statistic><param key="money" value="250"/></statistic>
  </player>)";
const std::string kBea = R"(
  <player name="Bea" sound_volume="0.8" music_volume="0.6" passed_tutorial="false" game_cursor="true" inapp_bought="false"/>)";
// A Demo that has won level 1 already.
const std::string kDemo = R"(
  <player name="Demo" sound_volume="0.8" music_volume="0.6" passed_tutorial="false" game_cursor="true" inapp_bought="false">
    <playeritems><item name="error" count="3"/><item name="hint" count="3"/><item name="hint_start" count="1"/><item name="life" count="5"/></playeritems>
    <health increment="false" count="5" countdown="0" time_refill_heart="1800"/>
    <levels>
      <level name="pack01.01_corner_lot"><param key="is_open" value="1"/><param key="stars" value="3"/></level>
      <level name="pack01.02_hum"><param key="is_open" value="1"/><param key="stars" value="0"/></level>
    </levels>
  </player>)";

// A players file with Anna current and the given profiles in this order.
std::string playersXml(std::initializer_list<std::string> profiles) {
    std::string file = "<?xml version=\"1.0\"?>\n<Players current=\"Anna\">";
    for (const std::string& profile : profiles) file += profile;
    return file + "\n</Players>\n";
}

pugi::xml_node playerNode(const pugi::xml_document& players, const std::string& name) {
    for (pugi::xml_node node : players.child("Players").children("player")) {
        if (name == node.attribute("name").value()) return node;
    }
    return {};
}

std::set<std::string> wonLevels(const pugi::xml_node& player) {
    std::set<std::string> won;
    for (const pugi::xpath_node& found : player.select_nodes(".//level")) {
        const pugi::xml_node stars = found.node().find_child_by_attribute("param", "key", "stars");
        if (stars.attribute("value").as_int(0) > 0) won.insert(found.node().attribute("name").value());
    }
    return won;
}

// Every attribute of `before` (the player's own, and those of each param under a named level
// or the statistics) has the same value in `after`. The game may add fields of its own.
void expectKept(const pugi::xml_node& before, const pugi::xml_node& after) {
    ASSERT_TRUE(after) << before.attribute("name").value() << " is gone";
    for (const pugi::xml_attribute& attribute : before.attributes()) {
        EXPECT_STREQ(after.attribute(attribute.name()).value(), attribute.value())
            << before.attribute("name").value() << " " << attribute.name();
    }
    for (const pugi::xpath_node& found : before.select_nodes(".//level")) {
        const pugi::xml_node level = found.node();
        const pugi::xml_node saved = after.child("levels").find_child_by_attribute("level", "name", level.attribute("name").value());
        ASSERT_TRUE(saved) << level.attribute("name").value();
        for (const pugi::xml_node param : level.children("param")) {
            const pugi::xml_node same = saved.find_child_by_attribute("param", "key", param.attribute("key").value());
            EXPECT_DOUBLE_EQ(same.attribute("value").as_double(-1), param.attribute("value").as_double())
                << level.attribute("name").value() << " " << param.attribute("key").value();
        }
    }
    for (const pugi::xml_node param : before.child("statistic").children("param")) {
        const pugi::xml_node same = after.child("statistic").find_child_by_attribute("param", "key", param.attribute("key").value());
        EXPECT_STREQ(same.attribute("value").value(), param.attribute("value").value()) << param.attribute("key").value();
    }
}

struct DemoCase {
    const char* label;
    std::string players;
    std::set<std::string> demoWonAfter;
};

class DemoMode : public ::testing::TestWithParam<DemoCase> {
protected:
    kit::TempRoot user;
    kit::CurrentDirectoryGuard directory;

    std::string playersFile() const { return user.path() + "Lumigrove/Tessalune/players.xml"; }
};

TEST_P(DemoMode, PlaysTwoLevelsAsDemoAndLeavesTheOtherPlayersAlone) {
    const DemoCase& c = GetParam();
    user.write("Lumigrove/Tessalune/players.xml", c.players);
    pugi::xml_document before;
    ASSERT_TRUE(before.load_string(c.players.c_str()));

    ASSERT_TRUE(game_boot::start(user.path(), [](KCPropertyMap& options) {
        options.setBool("windowed", true);
        options.setBool("demo", true);
        options.setString("quit-after", "2");
    }));
    ASSERT_TRUE(kit::stepUntil([] { return gGamePhase == 1 && gConfig().context->game->demoDriver != nullptr; }))
        << "the game never started its demo";
    gcDemoDriver& driver = *gConfig().context->game->demoDriver;
    driver.pace = 4.0f;  // the same walk, faster than a visitor would need

    // -quit-after 2 stops the loop; the limit only catches a demo that went nowhere.
    kit::stepUntil([] { return !gApplication.running; }, 600s);
    EXPECT_FALSE(gApplication.running) << "the demo did not win two levels in time; it won " << driver.levelsWon();
    EXPECT_EQ(driver.levelsWon(), 2);
    EXPECT_EQ(driver.stalls(), 0) << "the driver met a screen it did not know";
    game_boot::stop();

    pugi::xml_document after;
    ASSERT_TRUE(after.load_file(playersFile().c_str()));
    EXPECT_STREQ(after.child("Players").attribute("current").value(), "Anna") << "the current player is handed back";
    for (const char* other : {"Anna", "Bea"}) {
        SCOPED_TRACE(other);
        expectKept(playerNode(before, other), playerNode(after, other));
    }
    EXPECT_EQ(wonLevels(playerNode(after, "Anna")), std::set<std::string>{"pack01.01_corner_lot"});
    EXPECT_TRUE(wonLevels(playerNode(after, "Bea")).empty());
    const pugi::xml_node demo = playerNode(after, "Demo");
    ASSERT_TRUE(demo) << "no Demo profile";
    EXPECT_EQ(wonLevels(demo), c.demoWonAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, DemoMode,
    ::testing::Values(DemoCase{"DemoIsMade", playersXml({kAnna, kBea}),
                               {"pack01.01_corner_lot", "pack01.02_hum"}},
                      DemoCase{"DemoIsChosenFromTheList", playersXml({kAnna, kDemo, kBea}),
                               {"pack01.01_corner_lot", "pack01.02_hum", "pack01.03_big_day"}}),
    [](const ::testing::TestParamInfo<DemoCase>& param) { return std::string(param.param.label); });

}  // namespace
