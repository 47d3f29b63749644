// The packs of the built Resources/ tree, read the way the game reads them.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/property_map.h"
#include "engine/core/repository.h"
#include "game/puzzle/pack_manager.h"
#include "game/puzzle/process.h"

// Needs the Resources tree built beside the test binary. Packs are listed by description.xml at
// its root, and at least three normal packs and one tutorial pack must be present.
TEST(ShippedPacks, EveryLevelOfEveryPackLoadsForPlay) {
    const std::string root = std::string(TESSALUNE_BINARY_DIR) + "/Resources";
    ASSERT_TRUE(std::filesystem::is_directory(root)) << "the resources target builds " << root;
    KCRepository repository(root);
    KCPackManager manager;
    ASSERT_TRUE(manager.loadPacks(repository, "description.xml"));
    ASSERT_GE(manager.packs(GEPackKind::Normal).size(), 3u);
    ASSERT_GE(manager.packs(GEPackKind::Tutorial).size(), 1u);

    // One gcProcess is reused for every level; each startLevelResource replaces the level loaded
    // before, so the Filled check sees only the new one.
    gcProcess process;
    for (int kind : {GEPackKind::Normal, GEPackKind::Tutorial}) {
        for (const auto& pack : manager.packs(kind)) {
            SCOPED_TRACE(pack->name());
            // The pack list draws the card from the pack's own tree and finds its parts by
            // the numbers its properties name.
            ASSERT_NE(pack->gui, nullptr);
            EXPECT_GT(pack->width, 0);
            // Each of the five keys must hold a number that names a child of the pack's gui tree;
            // an empty string fails before the lookup.
            for (const char* key : {"gui_open", "gui_close", "gui_active", "gui_score", "gui_required"}) {
                const KCProperty& id = pack->properties.find(key);
                ASSERT_FALSE(id.asString.empty()) << key;
                EXPECT_NE(pack->gui->findChild(id.asInt), nullptr) << key << " = " << id.asString;
            }
            ASSERT_GT(pack->levelCount(), 0u);
            for (std::size_t i = 0; i < pack->levelCount(); ++i) {
                const KCLevel& level = *pack->level(i);
                SCOPED_TRACE(level.path());
                ASSERT_FALSE(level.isPlaceholder());  // one level file per page
                // Levels are numbered from 1 in list order.
                EXPECT_EQ(level.number(), static_cast<int>(i + 1));
                GG_PARSE_ERROR error;
                EXPECT_TRUE(process.startLevelResource(repository, level.path(), &error)) << error.message;
                EXPECT_GT(process.cells(GECellSet::Filled).size(), 0u);
            }
        }
    }
    // The first tutorial level is open from the start, and every tutorial step file it lists must
    // resolve in the repository.
    const KCPack& tutorial = *manager.packs(GEPackKind::Tutorial)[0];
    EXPECT_TRUE(tutorial.level(0)->isOpen());
    EXPECT_FALSE(tutorial.level(0)->tutorialFiles.empty());
    for (const std::string& step : tutorial.level(0)->tutorialFiles) {
        EXPECT_NE(repository.findFile(step), nullptr) << step;
    }
    manager.releaseAll();
}
