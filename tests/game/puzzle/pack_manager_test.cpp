/*
 * Exercises KCPackManager over pack folders written into a temporary root. A folder's name prefix
 * decides its kind, and loadPacks reads each pack's description and pages files through a
 * KCRepository. Levels are named after the level files, taken in file order, one per page. The
 * PackCatalogue fixture builds three normal packs and a tutorial and can rebuild the manager,
 * because applyWin and the progress calls change pack and level properties in place. Win rules,
 * star totals and the store/restore round trip go through a FakeProfile that keeps its records in
 * maps.
 */
#include "game/puzzle/pack_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "engine/core/repository.h"
#include "kit/temp_root.h"

namespace {

// A pack folder: description, pages file with `pages` items, the given level files.
void writePack(const kit::TempRoot& root, const std::string& folder, int pages, const std::vector<std::string>& files,
               const std::string& properties = "") {
    // The size attribute becomes the pack's width (220, checked below), and each param becomes a
    // pack property. The caller's extra params, such as conditions and locks, are spliced in after
    // price.
    root.write(folder + "/main/description.xml",
               "<pack size=\"220 260\"><property><param key=\"price\" value=\"5\"/>" + properties +
                   "</property></pack>");
    std::string xml = "<pages cols=\"4\" rows=\"3\" turn_type=\"SLIDE_HORIZONTAL\">";
    // One item per page, each with a label numbered from 1. The page count, not the number of
    // level files, decides how many levels a pack gets.
    for (int i = 0; i < pages; ++i) {
        xml += "<item size=\"150 150\"><property><param key=\"label\" value=\"" + std::to_string(i + 1) +
               "\"/></property></item>";
    }
    root.write(folder + "/main/pages.xml", xml + "</pages>");
    root.makeFolder(folder + "/image");
    for (const std::string& file : files) {
        // File contents are never inspected by these tests; only the file names matter, for level
        // names and paths.
        root.write(folder + "/" + file, "<tessalune/>");
    }
}

// Names run from "01.xml" to count, zero-padded to two digits so name order matches level order up
// to 99.
std::vector<std::string> numbered(int count) {
    std::vector<std::string> files;
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.xml", i);
        files.emplace_back(name);
    }
    return files;
}

// The read calls return null for a name never written. The writable calls create an empty record
// on first use, so storing fills the maps and restoring from an empty profile finds no records.
class FakeProfile : public KIProgressProfile {
public:
    std::map<std::string, KCPropertyMap> packs;
    std::map<std::string, KCPropertyMap> levels;

    const KCPropertyMap* packRecord(const std::string& name) const override { return lookup(packs, name); }
    const KCPropertyMap* levelRecord(const std::string& name) const override { return lookup(levels, name); }
    KCPropertyMap& writablePackRecord(const std::string& name) override { return packs[name]; }
    KCPropertyMap& writableLevelRecord(const std::string& name) override { return levels[name]; }

private:
    static const KCPropertyMap* lookup(const std::map<std::string, KCPropertyMap>& map, const std::string& name) {
        const auto it = map.find(name);
        return it == map.end() ? nullptr : &it->second;
    }
};

bool flag(const KCPagesItem& item, const char* key) {
    // getProperty is not const, hence the cast; the flag is only read here.
    return const_cast<KCPagesItem&>(item).getProperty(key).asBool();
}

// Three normal packs of ten levels and a tutorial pack of two.
class PackCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        // condition_to_pass values 0, 4 and 6 are the star totals the star rule checks. pack03
        // also starts locked through is_lock.
        writePack(root, "pack01", 10, numbered(10), "<param key=\"condition_to_pass\" value=\"0\"/>");
        writePack(root, "pack02", 10, numbered(10), "<param key=\"condition_to_pass\" value=\"4\"/>");
        writePack(root, "pack03", 10, numbered(10),
                  "<param key=\"condition_to_pass\" value=\"6\"/><param key=\"is_lock\" "
                  "value=\"true\"/>");
        // The tutorial gets no extra params; its levels are open because of its kind, as the
        // loading test shows.
        writePack(root, "tutorial_basics", 2, numbered(2));
        reload();
    }

    // A fresh catalogue over the same folders.
    void reload() {
        // The old manager is destroyed before the repository is replaced, so it never outlives the
        // repository it loaded from.
        managerOwner.reset();
        repository = std::make_unique<KCRepository>(root.path());
        managerOwner = std::make_unique<KCPackManager>();
        // Loading again from disk discards every property change an earlier case made.
        ASSERT_TRUE(managerOwner->loadPacks(*repository, "description.xml"));
        ASSERT_EQ(managerOwner->packs(GEPackKind::Normal).size(), 3u);
    }

    // Index into the normal packs in loading order: 0 is pack01, 1 is pack02, 2 is pack03.
    KCPack& pack(int i) { return *manager().packs(GEPackKind::Normal)[static_cast<std::size_t>(i)]; }
    KCPackManager& manager() { return *managerOwner; }

    kit::TempRoot root;
    std::unique_ptr<KCRepository> repository;
    std::unique_ptr<KCPackManager> managerOwner;
};

}  // namespace

// Only a lower-case "tutorial" or "pack" prefix counts. A capitalised name, a shorter prefix or
// any other name gives -1.
TEST(PackFolders, KindFollowsTheNamePrefix) {
    struct Case {
        const char* folder;
        int kind;
    };
    const Case cases[] = {
        {"tutorial_basics", GEPackKind::Tutorial}, {"tutorial", GEPackKind::Tutorial}, {"packs", GEPackKind::Normal},
        {"pack01", GEPackKind::Normal},           {"pack", GEPackKind::Normal},       {"pak01", -1},
        {"tut", -1},                              {"tutoria", -1},                    {"pac", -1},
        {"Pack01", -1},                           {"data", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KCPackManager::packKindOfFolder(c.folder), c.kind) << c.folder;
    }
}

TEST(PackFolders, LoadingFindsPacksInListingOrderAndNamesLevelsByTheirFiles) {
    kit::TempRoot root;
    // Twelve files but ten pages, so files 11 and 12 are ignored.
    writePack(root, "pack01", 10, numbered(12));
    // Three pages but two files, so the third page gets no file.
    writePack(root, "pack02", 3, {"007.xml", "a.b.xml"});
    writePack(root, "packs", 1, {"x.xml"});
    writePack(root, "tutorial_basics", 2, {"01_t.xml", "02_frame.xml"});
    // The step files are written out of order; tutorialFiles below lists them sorted by name.
    root.write("tutorial_basics/tutorial/01_t/step2.xml", "<step/>");
    root.write("tutorial_basics/tutorial/01_t/step1.xml", "<step/>");
    root.makeFolder("pak01");  // neither kind: never read, so its missing files do not matter
    root.makeFolder("tut");
    KCRepository repository(root.path());
    KCPackManager manager;
    ASSERT_TRUE(manager.loadPacks(repository, "description.xml"));
    // A second loadPacks on an already loaded manager is refused.
    EXPECT_FALSE(manager.loadPacks(repository, "description.xml"));

    const auto& normal = manager.packs(GEPackKind::Normal);
    ASSERT_EQ(normal.size(), 3u);
    EXPECT_EQ(normal[0]->name(), "pack01");
    EXPECT_EQ(normal[1]->name(), "pack02");
    EXPECT_EQ(normal[2]->name(), "packs");
    // number is the pack's 1-based place within its kind: "packs" is third among the normal packs,
    // and the tutorial is first among the tutorials.
    EXPECT_EQ(normal[2]->properties.find("number").asUInt, 3u);
    EXPECT_EQ(normal[0]->properties.find("price").asUInt, 5u);
    EXPECT_EQ(normal[0]->width, 220);
    EXPECT_FALSE(normal[0]->allLevelsOpen);

    // Twelve level files, ten pages: ten levels from the first ten files.
    const KCPack& first = *normal[0];
    ASSERT_EQ(first.levelCount(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(first.level(i)->number(), static_cast<int>(i + 1));
        EXPECT_FALSE(first.level(i)->isOpen());
    }
    EXPECT_EQ(first.level(9)->name(), "pack01.10");
    EXPECT_EQ(first.level(9)->properties.find("label").asString, "10");
    EXPECT_EQ(first.findLevel("pack01.11"), nullptr);

    // Names stop at the first ".", paths are "<folder> <file>"; a page without a file stays
    // the placeholder.
    const KCPack& second = *normal[1];
    ASSERT_EQ(second.levelCount(), 3u);
    EXPECT_EQ(second.level(0)->name(), "pack02.007");
    EXPECT_EQ(second.level(0)->path(), "pack02 007.xml");
    EXPECT_EQ(second.level(1)->name(), "pack02.a");
    EXPECT_EQ(second.level(1)->path(), "pack02 a.b.xml");
    EXPECT_TRUE(second.level(2)->isPlaceholder());
    EXPECT_EQ(second.level(2)->number(), 0);
    // The level path is the repository key of its file, already reachable once loading is done.
    EXPECT_NE(repository.findFile(second.level(0)->path()), nullptr);

    const auto& tutorials = manager.packs(GEPackKind::Tutorial);
    ASSERT_EQ(tutorials.size(), 1u);
    const KCPack& tutorial = *tutorials[0];
    EXPECT_TRUE(tutorial.allLevelsOpen);
    EXPECT_EQ(tutorial.properties.find("number").asUInt, 1u);
    EXPECT_TRUE(tutorial.level(0)->isOpen());
    EXPECT_TRUE(tutorial.level(1)->isOpen());
    // Only a level with a matching tutorial/<name> folder gets a directory and step files;
    // 02_frame has neither.
    EXPECT_EQ(tutorial.level(0)->levelDirectory, "tutorial_basics/tutorial/01_t");
    EXPECT_EQ(tutorial.level(0)->tutorialFiles,
              (std::vector<std::string>{"tutorial_basics/tutorial/01_t step1.xml", "tutorial_basics/tutorial/01_t step2.xml"}));
    EXPECT_NE(repository.findFile("tutorial_basics/tutorial/01_t step1.xml"), nullptr);
    EXPECT_TRUE(tutorial.level(1)->levelDirectory.empty());

    manager.releaseAll();
    repository.collectGarbage();  // loaded descriptions keep their mounts until collected
    // After release and collection, no mount or level file from any pack stays reachable.
    EXPECT_EQ(repository.findMount("pack01/main"), nullptr);
    EXPECT_EQ(repository.findMount("tutorial_basics/tutorial/01_t"), nullptr);
    EXPECT_EQ(repository.findFile("pack02 007.xml"), nullptr);
}

// Loading exits with code 255 and prints the mount and file it could not find.
TEST(PackFoldersDeathTest, AMissingDescriptionOrPagesFileStopsTheProgramNamingIt) {
    kit::TempRoot root;
    writePack(root, "pack01", 1, {"01.xml"});
    std::remove((root / "pack01/main/pages.xml").c_str());
    KCRepository repository(root.path());
    KCPackManager manager;
    EXPECT_EXIT(manager.loadPacks(repository, "description.xml"), ::testing::ExitedWithCode(255),
                "pack01/main pages.xml");
    // The description name passed to loadPacks is the one reported, here other.xml.
    EXPECT_EXIT(manager.loadPacks(repository, "other.xml"), ::testing::ExitedWithCode(255), "pack01/main other.xml");
}

TEST_F(PackCatalogue, SelectingALevelByNameSetsTheCurrentPackAndRefusesUnknownPacks) {
    // "pack02.03" is the third level of the second normal pack, so it is index 2 of pack(1).
    ASSERT_TRUE(manager().selectLevel("pack02.03"));
    EXPECT_EQ(manager().currentPack, &pack(1));
    EXPECT_EQ(manager().currentLevel(), pack(1).level(2));
    EXPECT_EQ(manager().nextLevel(pack(1)), pack(1).level(3));
    EXPECT_EQ(manager().nextPack(), &pack(2));
    EXPECT_FALSE(manager().isLastPack());

    // An unknown pack or a name without a dot fails and leaves the current pack unchanged.
    EXPECT_FALSE(manager().selectLevel("pack09.01"));
    EXPECT_FALSE(manager().selectLevel("nothing"));
    EXPECT_EQ(manager().currentPack, &pack(1));

    // A level number past the pack's levels still selects the pack and yields a placeholder.
    // pack03 is the last normal pack, so there is no next pack.
    ASSERT_TRUE(manager().selectLevel("pack03.99"));
    EXPECT_EQ(manager().currentPack, &pack(2));
    EXPECT_TRUE(manager().currentLevel()->isPlaceholder());
    EXPECT_EQ(manager().nextPack(), nullptr);
    EXPECT_TRUE(manager().isLastPack());

    ASSERT_TRUE(manager().selectLevel("tutorial_basics.02"));
    EXPECT_EQ(manager().currentPack, manager().packs(GEPackKind::Tutorial)[0].get());
    // The second tutorial level is its pack's last, so it has no next level.
    EXPECT_EQ(manager().nextLevel(*manager().currentPack), nullptr);
}

TEST_F(PackCatalogue, WinningOpensTheNextLevelAndTheNextPackAfterTheLastLevel) {
    struct Case {
        const char* what;
        int packIndex;
        int levelNumber;
        bool free;
        bool nextLevelOpen;
        bool nextPackOpen;
        bool nextPackLocked;
    };
    // A middle win opens only the following level. A last-level win opens the next pack and clears
    // its lock. A free last-level win opens the next pack but keeps the lock.
    const Case cases[] = {
        {"middle level", 0, 4, false, true, false, true},
        {"last level", 0, 10, false, false, true, false},
        {"last level, free", 0, 10, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the descriptions, because the previous case's win changed
        // properties.
        reload();
        KCPack& won = pack(c.packIndex);
        KCPack& next = pack(c.packIndex + 1);
        // The next pack is locked first, so each case shows whether the win cleared the lock.
        next.properties.setBool("is_lock", true);
        KCLevel& level = *won.level(static_cast<std::size_t>(c.levelNumber - 1));
        ASSERT_TRUE(manager().selectLevel(level.name()));
        // The second option stays off, so only the next-level and next-pack rules apply, not the
        // star rule.
        manager().applyWin(level, won, {c.free, false});
        // Level 10 is the pack's last, so no following level exists to check.
        if (c.levelNumber < 10) {
            EXPECT_EQ(won.level(static_cast<std::size_t>(c.levelNumber))->isOpen(), c.nextLevelOpen);
        }
        EXPECT_EQ(flag(next, "is_open"), c.nextPackOpen);
        EXPECT_EQ(next.level(0)->isOpen(), c.nextPackOpen);
        EXPECT_EQ(flag(next, "is_lock"), c.nextPackLocked);
    }
}

TEST_F(PackCatalogue, WinningTheLastLevelOfTheLastPackOpensNothingElse) {
    KCLevel& last = *pack(2).level(9);
    ASSERT_TRUE(manager().selectLevel(last.name()));
    // pack03 is the last normal pack, so its last level has no next pack; tutorial packs are never
    // treated as next.
    manager().applyWin(last, pack(2), {});
    EXPECT_FALSE(flag(pack(0), "is_open"));
    EXPECT_FALSE(flag(pack(1), "is_open"));
    EXPECT_FALSE(flag(*manager().packs(GEPackKind::Tutorial)[0], "is_open"));  // another kind is never next
}

TEST_F(PackCatalogue, WithStarLogicEveryPackWhoseConditionIsMetOpens) {
    for (KCPack* p : {&pack(1), &pack(2)}) {
        p->properties.setBool("is_lock", true);
    }
    pack(0).level(0)->properties.setUInt("stars", 3);
    // The existing note gives the sum 3 + 2 = 5 that the star rule checks each condition against.
    pack(0).level(1)->properties.setUInt("stars", 2);  // 5 stars: pack02 (4) yes, pack03 (6) no
    manager().applyWin(*pack(0).level(1), pack(0), {false, true});
    EXPECT_TRUE(pack(0).level(2)->isOpen());
    EXPECT_TRUE(flag(pack(0), "is_open"));
    EXPECT_TRUE(flag(pack(1), "is_open"));
    EXPECT_TRUE(pack(1).level(0)->isOpen());
    EXPECT_FALSE(flag(pack(1), "is_lock"));
    EXPECT_FALSE(flag(pack(2), "is_open"));
    EXPECT_TRUE(flag(pack(2), "is_lock"));
    EXPECT_EQ(manager().totalStars(), 5u);

    // With "free" the star rule opens packs but never unlocks them.
    pack(1).level(0)->properties.setUInt("stars", 1);
    manager().applyWin(*pack(1).level(0), pack(1), {true, true});
    EXPECT_TRUE(flag(pack(2), "is_open"));
    EXPECT_TRUE(flag(pack(2), "is_lock"));
}

TEST_F(PackCatalogue, StatisticsCountStarsPerPack) {
    KCPack& p = pack(0);
    p.level(0)->properties.setUInt("stars", 3);
    p.level(1)->properties.setUInt("stars", 1);
    p.level(2)->properties.setUInt("stars", 3);
    // 3 + 1 + 3 = 7 stars; two levels have three stars; 3 of the 10 levels have any stars, giving
    // 0.3.
    EXPECT_EQ(p.starSum(), 7u);
    EXPECT_EQ(p.threeStarCount(), 2u);
    EXPECT_FLOAT_EQ(p.starredFraction(), 0.3f);
    EXPECT_EQ(manager().totalStars(), 7u);
    manager().packs(GEPackKind::Tutorial)[0]->level(0)->properties.setUInt("stars", 3);
    // The tutorial level's 3 stars leave the total at 7, because only normal packs are summed.
    EXPECT_EQ(manager().totalStars(), 7u);  // tutorial stars do not count
}

TEST_F(PackCatalogue, ProgressGoesThroughTheProfileWithoutTheBestTime) {
    KCLevel& level = *pack(0).level(2);
    level.properties.setBool("is_open", true);
    level.properties.setUInt("stars", 2);
    level.properties.setUInt("score", 40);
    level.properties.setFloat("time", 61.5f);
    pack(1).properties.setBool("is_lock", true);
    FakeProfile profile;
    // Every level gets a record, including the closed ones: 3 packs of 10 plus 2 tutorial levels
    // make 32.
    manager().storeProgress(profile);
    ASSERT_NE(profile.levelRecord("pack01.03"), nullptr);
    // The stored record keeps the time, but restoring it below gives 9999, not 61.5.
    EXPECT_FLOAT_EQ(profile.levels["pack01.03"].find("time").asFloat, 61.5f);
    EXPECT_TRUE(profile.packs["pack02"].find("is_lock").asBool());
    EXPECT_EQ(profile.levels.size(), 32u);

    // Another player's results are gone after restoring a player without records.
    FakeProfile fresh;
    // With no records at all, levels lose their stars and close. Tutorial levels and the tutorial
    // pack stay open.
    manager().restoreProgress(fresh);
    EXPECT_EQ(level.stars(), 0u);
    EXPECT_FALSE(level.isOpen());
    EXPECT_FALSE(flag(pack(0), "is_open"));
    EXPECT_TRUE(manager().packs(GEPackKind::Tutorial)[0]->level(0)->isOpen());
    EXPECT_TRUE(flag(*manager().packs(GEPackKind::Tutorial)[0], "is_open"));
    // No pack record: the lock its description gives, not the one the last player left.
    EXPECT_FALSE(flag(pack(1), "is_lock"));
    EXPECT_TRUE(flag(pack(2), "is_lock"));

    // Restoring the first profile brings back stars, score, open state and pack01's open flag.
    // pack02 gets back the lock that was set before storing.
    manager().restoreProgress(profile);
    EXPECT_EQ(level.stars(), 2u);
    EXPECT_TRUE(level.isOpen());
    EXPECT_EQ(level.properties.find("score").asUInt, 40u);
    EXPECT_FLOAT_EQ(level.properties.find("time").asFloat, 9999.0f);
    EXPECT_TRUE(flag(pack(0), "is_open"));
    EXPECT_FALSE(flag(pack(1), "is_open"));
    EXPECT_TRUE(flag(pack(1), "is_lock"));
    EXPECT_FALSE(flag(pack(0), "is_lock"));
}

// A pack one player unlocked stays locked for a player who never did, even when the other
// player was current last and the new one has records of other packs only.
TEST_F(PackCatalogue, EachProfileSeesOnlyItsOwnUnlocks) {
    // pack03 starts locked from its description.
    ASSERT_TRUE(flag(pack(2), "is_lock"));
    pack(2).properties.setBool("is_lock", false);  // bought by the first player
    FakeProfile buyer;
    manager().storeProgress(buyer);
    FakeProfile other;
    // This profile has a record for pack01 only, so pack03 falls back to its description's lock.
    other.packs["pack01"].setBool("is_lock", false);
    manager().restoreProgress(other);
    EXPECT_TRUE(flag(pack(2), "is_lock"));
    // Storing now writes pack03's restored lock into the second profile, not the first player's
    // unlock.
    manager().storeProgress(other);
    EXPECT_TRUE(other.packs["pack03"].find("is_lock").asBool())
        << "the next save keeps the other's unlock";
    // The first profile still holds its own unlock, which restoring brings back.
    manager().restoreProgress(buyer);
    EXPECT_FALSE(flag(pack(2), "is_lock"));
}
