// The player's own puzzle folder: every file gets the right verdict whatever it holds, the
// playable ones become levels that load for play, and progress belongs to one file's content.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/repository.h"
#include "engine/platform/texture.h"
#include "game/puzzle/pack_manager.h"
#include "game/puzzle/player_pack.h"
#include "game/puzzle/player_puzzle.h"
#include "game/puzzle/process.h"
#include "kit/temp_root.h"

namespace {

// A heart of 5 x 4 with one answer, in the community format.
const char* const kHeartNon =
    "title \"A small heart\"\nby \"Someone\"\nwidth 5\nheight 4\n\nrows\n1,1\n5\n3\n1\n\n"
    "columns\n1\n3\n3\n3\n1\ngoal \"01010111110111000100\"\n";
// A house of 5 x 5 with one answer, drawn as text art.
const char* const kHouseArt = "title: House\n\n..#..\n.###.\n#####\n#...#\n#####\n";

// RGBA pixels from a legend: '#' black, '.' white.
std::vector<std::uint8_t> pixels(const std::vector<std::string>& rows) {
    // Four bytes per pixel, rows top to bottom, so three rows of five give 60 bytes. Any character
    // other than '#' is white and fully opaque.
    std::vector<std::uint8_t> rgba;
    for (const std::string& row : rows) {
        for (char c : row) {
            const std::uint8_t value = c == '#' ? 0 : 255;
            rgba.insert(rgba.end(), {value, value, value, 255});
        }
    }
    return rgba;
}

std::string writeImage(const kit::TempRoot& root, const std::string& name, const std::vector<std::string>& rows) {
    const std::string path = root / name;
    const std::vector<std::uint8_t> rgba = pixels(rows);
    // The width comes from the first row. All rows must have that length, because pixels() just
    // concatenates them.
    EXPECT_TRUE(KEZ::writePng(path.c_str(), static_cast<std::int32_t>(rows.front().size()),
                              static_cast<std::int32_t>(rows.size()), rgba.data()));
    return path;
}

void put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    // Writes the most significant byte first, the order PNG uses for its length and size fields.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A PNG whose header claims 60000 x 60000 pixels: decoding it would ask for 14 GB.
std::vector<std::uint8_t> pngBomb() {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    put32(bytes, 13);
    bytes.insert(bytes.end(), {'I', 'H', 'D', 'R'});
    // Only the width and height fields are meant to matter. The image must be refused from these
    // alone, before any pixel data is wanted.
    put32(bytes, 60000);
    put32(bytes, 60000);
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0});
    put32(bytes, 0);  // checksum: nobody may get as far as checking it
    put32(bytes, 0);
    bytes.insert(bytes.end(), {'I', 'E', 'N', 'D'});
    put32(bytes, 0xAE426082);
    return bytes;
}

std::string square(int side) {
    std::string art;
    // A side x side picture with '#' rows alternating with '.' rows, so it is never blank. Sides
    // 200 and 31 both get the TooLarge verdict below.
    for (int y = 0; y < side; ++y) art += std::string(static_cast<std::size_t>(side), y % 2 == 0 ? '#' : '.') + "\n";
    return art;
}

// Every kind of file a player might drop into the folder, good and bad.
void fillFolder(const kit::TempRoot& folder) {
    folder.write("heart.non", kHeartNon);
    folder.write("house.txt", kHouseArt);
    writeImage(folder, "face.png", {"#...#", ".....", "#####"});
    folder.write("two answers.txt", "#.\n.#\n");
    folder.write("huge.txt", square(200));
    folder.write("wide.txt", square(31));
    folder.write("bomb.png", pngBomb());
    // Bytes that form no puzzle in any format, under an accepted extension.
    folder.write("garbage.non", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe\x01", 14) + std::string(300, '\xc3'));
    // Clues that no picture of 2 x 2 satisfies.
    folder.write("no answer.non", "width 2\nheight 2\nrows\n2\n2\ncolumns\n1\n0\n");
    folder.write("blank.txt", "...\n...\n");
    folder.write("Ёжик в тумане.txt", "title: Ёжик\n\n#.#\n###\n#.#\n");
    // Two megabytes of '#'. The verdict's detail says "larger than", so the file is refused for
    // its size.
    folder.write("big file.txt", std::string(2 * 1024 * 1024, '#'));
    folder.write("notes.md", "not a puzzle");
    // Inside a subfolder, which the listing does not enter.
    folder.write("nested/inner.non", kHeartNon);
    // A link to itself cannot be opened, so it is listed as Unreadable. A link to the folder, even
    // with a puzzle extension, is not listed at all.
    EXPECT_EQ(symlink("loop.non", (folder / "loop.non").c_str()), 0);
    EXPECT_EQ(symlink(".", (folder / "folder link.non").c_str()), 0);
    // A FIFO with a puzzle extension is refused as not a regular file, without being read.
    EXPECT_EQ(mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
}

std::map<std::string, const GG_PLAYER_PUZZLE*> byName(const std::vector<GG_PLAYER_PUZZLE>& puzzles) {
    std::map<std::string, const GG_PLAYER_PUZZLE*> found;
    // The pointers point into the given vector and are valid only while that vector lives
    // unchanged.
    for (const GG_PLAYER_PUZZLE& puzzle : puzzles) found[puzzle.fileName] = &puzzle;
    return found;
}

TEST(PlayerPuzzles, EveryFileGetsItsVerdictAndNothingElseIsListed) {
    kit::TempRoot folder;
    fillFolder(folder);
    const std::vector<GG_PLAYER_PUZZLE> puzzles = readPlayerPuzzles(folder.path());

    std::vector<std::string> order;
    for (const GG_PLAYER_PUZZLE& puzzle : puzzles) order.push_back(puzzle.fileName);
    // Sorting is by name bytes, so "big file" comes before "blank" ('g' < 'l'). The Cyrillic name,
    // whose UTF-8 bytes are all above ASCII, comes last.
    EXPECT_EQ(order, (std::vector<std::string>{"big file.txt", "blank.txt", "bomb.png", "face.png", "garbage.non",
                                               "heart.non", "house.txt", "huge.txt", "loop.non", "no answer.non",
                                               "pipe.txt", "two answers.txt", "wide.txt", "Ёжик в тумане.txt"}))
        << "file-name order; no subfolder, no linked folder, no other extension";

    const struct {
        const char* file;
        GEPuzzleVerdict::Kind verdict;
        const char* detail;  // a part of the detail
    } cases[] = {
        {"heart.non", GEPuzzleVerdict::Playable, ""},
        {"house.txt", GEPuzzleVerdict::Playable, ""},
        {"face.png", GEPuzzleVerdict::Playable, ""},
        {"Ёжик в тумане.txt", GEPuzzleVerdict::Playable, ""},
        {"two answers.txt", GEPuzzleVerdict::ManyAnswers, "more than one"},
        {"no answer.non", GEPuzzleVerdict::NoAnswer, ""},
        {"blank.txt", GEPuzzleVerdict::Blank, "no filled cell"},
        {"huge.txt", GEPuzzleVerdict::TooLarge, "200 x 200"},
        {"wide.txt", GEPuzzleVerdict::TooLarge, "31 x 31"},
        {"bomb.png", GEPuzzleVerdict::TooLarge, "60000 x 60000"},
        {"big file.txt", GEPuzzleVerdict::TooLarge, "larger than"},
        {"garbage.non", GEPuzzleVerdict::Unreadable, ""},
        {"loop.non", GEPuzzleVerdict::Unreadable, ""},
        {"pipe.txt", GEPuzzleVerdict::Unreadable, "not a regular file"},
    };
    const auto found = byName(puzzles);
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.file);
        ASSERT_EQ(found.count(expected.file), 1u);
        const GG_PLAYER_PUZZLE& puzzle = *found.at(expected.file);
        EXPECT_EQ(puzzle.verdict, expected.verdict) << puzzle.detail;
        EXPECT_NE(puzzle.detail.find(expected.detail), std::string::npos) << puzzle.detail;
        // For every verdict, playable() matches whether the answer has any filled cell.
        EXPECT_EQ(puzzle.playable(), puzzle.answer.filledCount() > 0);
        // Each key starts with the file name and '#'. What follows lets changed contents under the
        // same name start afresh, as the last test relies on.
        EXPECT_EQ(puzzle.key.rfind(puzzle.fileName + "#", 0), 0u) << puzzle.key;
    }
    EXPECT_EQ(found.at("heart.non")->title, "A small heart");
    // Black pixels become '#' and white ones '.', row by row.
    EXPECT_EQ(found.at("face.png")->answer.toText(), "#...#\n.....\n#####\n");
}

// One filled cell in every row and column: line logic decides nothing, and only a search can
// tell that many pictures fit.
std::string permutation(int side) {
    std::string art;
    for (int y = 0; y < side; ++y) {
        std::string row(static_cast<std::size_t>(side), '.');
        // Row y fills column (y * 3) mod side. For side 8 this gives columns 0, 3, 6, 1, 4, 7, 2,
        // 5, one per column, because 3 and 8 share no factor.
        row[static_cast<std::size_t>((y * 3) % side)] = '#';
        art += row + "\n";
    }
    return art;
}

TEST(PlayerPuzzles, TheCheckStopsAtItsWorkLimits) {
    kit::TempRoot folder;
    folder.write("a.txt", permutation(8));
    GG_PLAYER_PUZZLE_LIMITS limits;
    // The default limits are enough for the search to find a second picture. Checking a single
    // file and reading a folder agree.
    ASSERT_EQ(checkPlayerPuzzle("a.txt", permutation(8), limits).verdict, GEPuzzleVerdict::ManyAnswers);
    ASSERT_EQ(readPlayerPuzzles(folder.path(), limits).front().verdict, GEPuzzleVerdict::ManyAnswers);

    limits.maxWork = 50;
    // Too little work to decide gives Undecided, not a guessed verdict.
    EXPECT_EQ(checkPlayerPuzzle("a.txt", permutation(8), limits).verdict, GEPuzzleVerdict::Undecided);

    // The folder's budget: once it is spent a check gets only the least work.
    limits.maxWork = GG_PLAYER_PUZZLE_LIMITS().maxWork;
    // A total budget of 1 is spent at once, so the check falls back to minWork 50 and again cannot
    // decide.
    limits.totalWork = 1;
    limits.minWork = 50;
    EXPECT_EQ(readPlayerPuzzles(folder.path(), limits).front().verdict, GEPuzzleVerdict::Undecided);

    bool asked = false;
    // The stop callback is asked and returns true, which ends the listing before anything is
    // added.
    EXPECT_TRUE(readPlayerPuzzles(folder.path(), {}, [&] { return asked = true; }).empty()) << "a stop ends the list";
    EXPECT_TRUE(asked);
    // A missing folder gives an empty list rather than an error.
    EXPECT_TRUE(readPlayerPuzzles(folder / "missing").empty());
}

class PlayerPackTest : public ::testing::Test {
protected:
    const std::string resources = std::string(TESSALUNE_BINARY_DIR) + "/Resources";
    kit::TempRoot folder;
    std::unique_ptr<KCRepository> repository;

    void SetUp() override {
        // The built resources must exist, because player levels load against them.
        ASSERT_TRUE(std::filesystem::is_directory(resources)) << "the resources target builds " << resources;
        repository = std::make_unique<KCRepository>(resources);
        ASSERT_EQ(repository->mount(""), 1);
        ASSERT_EQ(repository->mount("data/share/main/other"), 1);
    }

    std::unique_ptr<KCPack> build() {
        std::string error;
        // The puzzle list is read from the folder on each call, so a file rewritten between builds
        // gives the new contents.
        auto pack = gcPlayerPack::build(*repository, readPlayerPuzzles(folder.path()), error);
        EXPECT_NE(pack, nullptr) << error;
        return pack;
    }
};

// The same map-backed profile as in the pack manager tests: null for a missing record, and an
// empty record created on first write.
class FakeProfile : public KIProgressProfile {
public:
    std::map<std::string, KCPropertyMap> packs;
    std::map<std::string, KCPropertyMap> levels;
    const KCPropertyMap* packRecord(const std::string& name) const override { return find(packs, name); }
    const KCPropertyMap* levelRecord(const std::string& name) const override { return find(levels, name); }
    KCPropertyMap& writablePackRecord(const std::string& name) override { return packs[name]; }
    KCPropertyMap& writableLevelRecord(const std::string& name) override { return levels[name]; }

private:
    static const KCPropertyMap* find(const std::map<std::string, KCPropertyMap>& map, const std::string& name) {
        const auto it = map.find(name);
        return it == map.end() ? nullptr : &it->second;
    }
};

TEST_F(PlayerPackTest, PlayableLevelsLoadForPlayAndTheOthersCarryTheirReason) {
    fillFolder(folder);
    const std::unique_ptr<KCPack> pack = build();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->kind(), GEPackKind::Player);
    EXPECT_EQ(pack->name(), "mypuzzles");
    // Every one of the 14 listed files becomes a level, refused ones included, numbered in list
    // order.
    ASSERT_EQ(pack->levelCount(), 14u);
    ASSERT_NE(pack->gui, nullptr) << "the card the pack list shows";

    gcProcess process;
    int playable = 0;
    for (std::size_t i = 0; i < pack->levelCount(); ++i) {
        KCLevel& level = *pack->level(i);
        const std::string file = level.properties.find("file").asString;
        SCOPED_TRACE(file);
        EXPECT_EQ(level.number(), static_cast<int>(i + 1));
        EXPECT_EQ(level.name().rfind("mypuzzles." + file + "#", 0), 0u) << level.name();
        ASSERT_NE(level.gui, nullptr);
        // Closed levels are the refused puzzles. Each has no level file and a reason key starting
        // "mypuzzles_txt_".
        if (!level.isOpen()) {
            EXPECT_TRUE(level.path().empty()) << "a puzzle that cannot be played has no level file";
            EXPECT_EQ(level.properties.find("reason").asString.rfind("mypuzzles_txt_", 0), 0u);
            continue;
        }
        ++playable;
        GG_PARSE_ERROR error;
        // One process loads each playable level in turn from its generated level file.
        ASSERT_TRUE(process.startLevelResource(*repository, level.path(), &error)) << error.message;
        EXPECT_GT(process.grid().elSize.x, 0);
    }
    // heart, house, face and the Cyrillic-named file are the four playable puzzles.
    EXPECT_EQ(playable, 4);

    // The grid template follows the size: the 5 x 4 heart gets the biggest cells.
    const KCLevel* heart = nullptr;
    for (std::size_t i = 0; i < pack->levelCount(); ++i) {
        if (pack->level(i)->properties.find("file").asString == "heart.non") heart = pack->level(i);
    }
    ASSERT_NE(heart, nullptr);
    GG_PARSE_ERROR error;
    ASSERT_TRUE(process.startLevelResource(*repository, heart->path(), &error)) << error.message;
    // The 5 x 4 heart is the smallest playable puzzle, and 56 is the cell width it gets.
    EXPECT_EQ(process.grid().elSize.x, 56);
    // At its own size: no empty lines reading "0" are added up to a whole block.
    EXPECT_EQ(process.grid().columns(), 5);
    EXPECT_EQ(process.grid().rows(), 4);
    // The goal string read five cells at a time, 01010 11111 01110 00100, with 1 as '#', gives
    // these rows.
    EXPECT_EQ(process.level().picture().toText(), ".#.#.\n#####\n.###.\n..#..\n");
}

// A file name may hold any byte; what reaches the list and the saved profile is text.
TEST(PlayerPuzzles, NamesThatAreNotTextAreShownWithQuestionMarks) {
    kit::TempRoot folder;
    // 0x01, 0xff and a lone 0xc3 with no continuation byte are not valid UTF-8 text. Each becomes
    // one '?', in the name and in the title alike.
    folder.write(std::string("bad\x01name\xff\xc3_.txt"), "title: T\xe9\x02st\n\n#\n");
    folder.write("caf\xc3\xa9 \xe2\x98\x95.txt", "#\n");
    const std::vector<GG_PLAYER_PUZZLE> puzzles = readPlayerPuzzles(folder.path());
    ASSERT_EQ(puzzles.size(), 2u);
    EXPECT_EQ(puzzles[0].fileName, "bad?name??_.txt");
    // The file is still opened by its real bytes, so the replaced name does not stop it from being
    // read.
    EXPECT_TRUE(puzzles[0].playable()) << "read through its real name";
    EXPECT_EQ(puzzles[0].title, "T??st");
    EXPECT_EQ(puzzles[0].key.rfind("bad?name??_.txt#", 0), 0u);
    EXPECT_EQ(puzzles[1].fileName, "caf\xc3\xa9 \xe2\x98\x95.txt") << "real UTF-8 is kept";
}

TEST_F(PlayerPackTest, ProgressBelongsToTheFileAsItWasAndSkipsRefusedPuzzles) {
    // a.txt and c.txt each have one answer. "b two.txt" has two answers, so its puzzle is refused.
    folder.write("a.txt", "#.\n##\n");
    folder.write("b two.txt", "#.\n.#\n");
    folder.write("c.txt", ".#\n##\n");
    FakeProfile profile;
    {
        KCPackManager manager;
        manager.addPack(build());
        ASSERT_EQ(manager.packs(GEPackKind::Player).size(), 1u);
        KCPack& pack = *manager.packs(GEPackKind::Player).front();
        EXPECT_EQ(manager.findPack("mypuzzles"), &pack);
        ASSERT_TRUE(manager.selectLevel(pack.level(0)->name()));
        // Levels are in file order, so the refused b, at index 1, is skipped and c, at index 2,
        // follows a.
        EXPECT_EQ(manager.nextLevel(pack), pack.level(2)) << "the puzzle with two answers is passed over";
        pack.level(0)->properties.setUInt("stars", 3);
        manager.applyWin(*pack.level(0), pack, {});
        EXPECT_FALSE(pack.level(1)->isOpen()) << "a win never opens a refused puzzle";
        manager.storeProgress(profile);
        EXPECT_EQ(profile.levels.count(pack.level(1)->name()), 0u) << "nothing to keep for a refused puzzle";
        // Stars from the player pack are not counted toward the total that opens shipped packs.
        EXPECT_EQ(manager.totalStars(), 0u) << "the player's stars open no shipped pack";
    }
    {
        KCPackManager manager;
        manager.addPack(build());
        // A new manager with a freshly built pack gets its progress back from the stored profile.
        manager.restoreProgress(profile);
        KCPack& pack = *manager.packs(GEPackKind::Player).front();
        EXPECT_EQ(pack.level(0)->stars(), 3u) << "the win survives";
        EXPECT_FALSE(pack.level(1)->isOpen());
        EXPECT_TRUE(pack.level(2)->isOpen());
        EXPECT_TRUE(pack.properties.find("is_open").asBool());
    }
    // The same name with other contents is another puzzle: it starts afresh.
    folder.write("a.txt", "##\n#.\n");
    KCPackManager manager;
    manager.addPack(build());
    manager.restoreProgress(profile);
    EXPECT_EQ(manager.packs(GEPackKind::Player).front()->level(0)->stars(), 0u);
}

}  // namespace
