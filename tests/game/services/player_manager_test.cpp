// players.xml: loading, selection, removal, and saving that never loses the player's data.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "game/services/player_manager.h"
#include "kit/temp_root.h"

namespace {

// Records every current-player change, with an empty name when none is current, and counts load
// notices.
struct Recorder : KIPlayerManagerDelegate {
    std::vector<std::u16string> changes;
    int loaded = 0;
    void onCurrentPlayerChanged(KCPlayerManager&, gcPlayer* player) override {
        changes.push_back(player != nullptr ? player->name : u"");
    }
    void onPlayersLoaded(KCPlayerManager&) override { ++loaded; }
};

std::unique_ptr<gcPlayer> named(const std::u16string& name) {
    auto player = std::make_unique<gcPlayer>();
    player->name = name;
    return player;
}

// For duplicate names the first entry wins, so Al keeps volume 10. The change log shows Al first,
// current as the first player added, then Bo, the name in current.
TEST(PlayerManager, LoadingKeepsTheFirstOfTwoNamesAndSelectsTheRememberedPlayer) {
    kit::TempRoot folder;
    folder.write("players.xml", R"(<Players current="Bo">
        <player name="Al" sound_volume="10"/><player name="Bo"/><player name="Al" sound_volume="90"/>
      </Players>)");
    KCPlayerManager manager;
    Recorder recorder;
    manager.delegate = &recorder;
    ASSERT_TRUE(manager.loadPlayers(folder.path()));
    EXPECT_EQ(manager.playerNames(), (std::vector<std::u16string>{u"Al", u"Bo"}));
    EXPECT_EQ(manager.findPlayer(u"Al")->soundVolume, 10.0f);
    ASSERT_NE(manager.current, nullptr);
    EXPECT_EQ(manager.current->name, u"Bo");
    EXPECT_EQ(recorder.changes, (std::vector<std::u16string>{u"Al", u"Bo"}));
    EXPECT_EQ(recorder.loaded, 1);
}

// A current name that matches no player leaves the first player selected.
TEST(PlayerManager, AnUnknownCurrentNameLeavesTheFirstPlayerCurrent) {
    kit::TempRoot folder;
    folder.write("players.xml", R"(<Players current="Zed"><player name="Al"/><player name="Bo"/></Players>)");
    KCPlayerManager manager;
    ASSERT_TRUE(manager.loadPlayers(folder.path()));
    EXPECT_EQ(manager.current->name, u"Al");
}

TEST(PlayerManager, RemovingTheCurrentPlayerLeavesNoneAndSavesAnEmptyCurrent) {
    kit::TempRoot folder;
    KCPlayerManager manager;
    manager.addPlayer(named(u"Al"));
    manager.addPlayer(named(u"Bo"));
    // The duplicate is refused with null, and the manager keeps the original Al.
    EXPECT_EQ(manager.addPlayer(named(u"Al")), nullptr);  // names are unique
    ASSERT_EQ(manager.current->name, u"Al");
    EXPECT_TRUE(manager.removePlayer(u"Al"));
    EXPECT_FALSE(manager.removePlayer(u"Al"));
    EXPECT_EQ(manager.current, nullptr);
    ASSERT_TRUE(manager.savePlayers(folder.path()));
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((folder / "players.xml").c_str()));
    // With no player current, current is written empty, and only Bo's element remains.
    EXPECT_STREQ(document.child("Players").attribute("current").value(), "");
    EXPECT_EQ(std::distance(document.child("Players").begin(), document.child("Players").end()), 1);
}

TEST(PlayerManager, SavedFileStartsWithBomAndDeclarationAndLoadsBack) {
    kit::TempRoot folder;
    KCPlayerManager manager;
    manager.addPlayer(named(u"Ёжик"));
    manager.addPlayer(named(u"Bo"));
    manager.selectByName(u"Bo");
    ASSERT_TRUE(manager.savePlayers(folder / "nested/deeper/"));
    const std::string bytes = folder.read("nested/deeper/players.xml");
    // The file starts with the UTF-8 byte order mark and the XML declaration, and each player
    // element sits on its own line, indented by a tab.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF<?xml version=\"1.0\"?>", 0), 0u) << bytes.substr(0, 40);
    EXPECT_NE(bytes.find("\n\t<player"), std::string::npos);

    KCPlayerManager again;
    ASSERT_TRUE(again.loadPlayers(folder / "nested/deeper/"));
    // The non-ASCII name comes back unchanged, along with the player order and the current player.
    EXPECT_EQ(again.playerNames(), (std::vector<std::u16string>{u"Ёжик", u"Bo"}));
    EXPECT_EQ(again.current->name, u"Bo");
}

TEST(PlayerManager, AnUnreadableFileIsMovedAsideAndNeverOverwritten) {
    // A cut-off file, text that is not XML, and XML with a root other than Players are all treated
    // as broken.
    const char* broken[] = {
        "<Players current=\"Al\"><player name=\"Al\"",  // truncated
        "this is not xml at all",                       // not XML
        "<Profiles><player name=\"Al\"/></Profiles>",   // wrong root
    };
    for (const char* content : broken) {
        kit::TempRoot folder;
        folder.write("players.xml", content);
        KCPlayerManager manager;
        Recorder recorder;
        manager.delegate = &recorder;
        // A broken file fails the load yet still sends one onPlayersLoaded, and it is renamed to a
        // path containing players.broken- instead of being deleted.
        EXPECT_FALSE(manager.loadPlayers(folder.path())) << content;
        EXPECT_EQ(manager.lastLoad, KPlayersFile::kBroken) << content;
        EXPECT_TRUE(manager.players.empty());
        EXPECT_EQ(recorder.loaded, 1);
        ASSERT_FALSE(manager.brokenPath.empty()) << content;
        EXPECT_NE(manager.brokenPath.find("players.broken-"), std::string::npos);

        // A new game's save leaves the old data where it was put.
        manager.addPlayer(named(u"New"));
        // The moved file must still hold its original bytes after the new players.xml is written.
        ASSERT_TRUE(manager.savePlayers(folder.path()));
        std::ifstream aside(manager.brokenPath, std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, content);
    }
}

// When the unreadable file cannot be moved aside it stays where it is: saves are refused
// until it can be moved, never written over it.
TEST(PlayerManager, AnUnreadableFileThatCannotBeMovedIsNotOverwritten) {
    kit::TempRoot folder;
    const std::string content = "<Players current=\"Al\"><player name=\"Al\"";
    folder.write("players.xml", content);
    KCPlayerManager manager;
    // moveFile is the hook that moves the broken file aside. This one always fails, so the file
    // stays at players.xml and brokenPath stays empty.
    manager.moveFile = [](const std::string&, const std::string&) { return false; };
    EXPECT_FALSE(manager.loadPlayers(folder.path()));
    EXPECT_EQ(manager.lastLoad, KPlayersFile::kBroken);
    EXPECT_TRUE(manager.brokenPath.empty());
    manager.addPlayer(named(u"New"));
    // kKeptBroken reports the refused save; players.xml is left byte for byte as it was.
    EXPECT_FALSE(manager.savePlayers(folder.path()));
    EXPECT_EQ(manager.lastSave, KPlayersFile::kKeptBroken);
    const auto read = [&] { return folder.read("players.xml"); };
    EXPECT_EQ(read(), content);
    // Once it can be moved, the save moves it aside and writes the new file.
    manager.moveFile = &KCPlayerManager::renameFile;
    ASSERT_TRUE(manager.savePlayers(folder.path()));
    ASSERT_FALSE(manager.brokenPath.empty());
    std::ifstream aside(manager.brokenPath, std::ios::binary);
    EXPECT_EQ(
        std::string((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>()),
        content);
    EXPECT_NE(read().find("New"), std::string::npos);
}

TEST(PlayerManager, AMissingFileIsAFirstStartNotAnError) {
    kit::TempRoot folder;
    KCPlayerManager manager;
    // The load still returns false, but kMissing tells a first start apart from a broken file, and
    // nothing is created or moved in the folder.
    EXPECT_FALSE(manager.loadPlayers(folder.path()));
    EXPECT_EQ(manager.lastLoad, KPlayersFile::kMissing);
    EXPECT_TRUE(manager.brokenPath.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(PlayerManager, AnUnwritableFolderFailsTheSaveAndALaterSaveSucceeds) {
    // Root ignores the folder's missing write bit, so the save could not be made to fail there.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    kit::TempRoot folder;
    const std::string locked = folder.makeFolder("locked");
    // 0500 leaves read and search but no write. 0700 later restores write so the retry succeeds,
    // and lastSave moves from kUnwritable to kOk.
    ASSERT_EQ(chmod(locked.c_str(), 0500), 0);
    KCPlayerManager manager;
    manager.addPlayer(named(u"Al"));
    EXPECT_FALSE(manager.savePlayers(locked + "/"));
    EXPECT_EQ(manager.lastSave, KPlayersFile::kUnwritable);
    ASSERT_EQ(chmod(locked.c_str(), 0700), 0);
    EXPECT_TRUE(manager.savePlayers(locked + "/"));
    EXPECT_EQ(manager.lastSave, KPlayersFile::kOk);
}

TEST(PlayerManager, AFileInThePlaceOfTheFolderFailsTheSave) {
    kit::TempRoot folder;
    folder.write("blocked", "a file, not a folder");
    KCPlayerManager manager;
    manager.addPlayer(named(u"Al"));
    // The path passes through a regular file, so no folder can be made there, and the save reports
    // kUnwritable.
    EXPECT_FALSE(manager.savePlayers(folder / "blocked/"));
    EXPECT_EQ(manager.lastSave, KPlayersFile::kUnwritable);
}

// A save killed at any moment leaves players.xml complete: the old version or the new one.
TEST(PlayerManager, KillingASaveAtAnyMomentLeavesTheOldOrTheNewFile) {
    kit::TempRoot folder;
    // Big enough that a save takes a while, so kills land inside it.
    auto fill = [](KCPlayerManager& manager, const char16_t* prefix) {
        // i % 26 and i / 26 give two letters per name, unique for all 200 players, which matters
        // because addPlayer refuses duplicate names.
        for (int i = 0; i < 200; ++i) {
            auto player = named(prefix + std::u16string(u"-") + std::u16string(1, char16_t(u'A' + i % 26)) +
                                std::u16string(1, char16_t(u'a' + i / 26)));
            for (int level = 0; level < 20; ++level) {
                player->writableLevelRecord("pack0" + std::to_string(level % 9) + "." + std::to_string(level))
                    .setInt("stars", level % 4);
            }
            manager.addPlayer(std::move(player));
        }
    };
    KCPlayerManager oldVersion;
    fill(oldVersion, u"old");
    ASSERT_TRUE(oldVersion.savePlayers(folder.path()));
    const std::string oldBytes = folder.read("players.xml");

    KCPlayerManager newVersion;
    fill(newVersion, u"new");
    // The new version is saved once into probe/ to learn its exact bytes without touching the
    // folder's players.xml.
    const std::string probe = (folder / "probe/");
    ASSERT_TRUE(newVersion.savePlayers(probe));
    const std::string newBytes = folder.read("probe/players.xml");
    ASSERT_NE(newBytes, oldBytes);

    // A fixed seed makes the sleep times, 200 to 20199 microseconds, the same on every run.
    std::mt19937 random(1234);
    int killedDuringRun = 0;
    for (int round = 0; round < 40; ++round) {
        // The forked child has its own copies of both managers and never returns, so it runs only
        // the save loop until it is killed.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Alternate between the two versions for as long as it lives.
            for (int i = 0;; ++i) (i % 2 == 0 ? newVersion : oldVersion).savePlayers(folder.path());
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        // waitpid reaps the child, and WIFSIGNALED confirms that the kill, not a normal exit,
        // ended it.
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++killedDuringRun;
        const std::string bytes = folder.read("players.xml");
        ASSERT_TRUE(bytes == oldBytes || bytes == newBytes)
            << "round " << round << ": players.xml is neither version (" << bytes.size() << " bytes)";
    }
    // Every round must have killed a live child, so each check ran against a save that could have
    // been cut off.
    EXPECT_EQ(killedDuringRun, 40);
}

}  // namespace
