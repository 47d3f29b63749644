/*
 * Tests the morvane-pack tool end to end by running the built executable through the shell. Each
 * test first builds its files in a temporary folder. `pack` wraps a plain file in the kezlzo
 * packed format. `cat` resolves a name through a root folder and the mounted folders or zip
 * archives given to it. `ls` lists what those mounts expose. Failures that name a file exit with
 * 1, and usage errors exit with 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/packed_file.h"
#include "game/shell/start/app_settings.h"
#include "kit/run_command.h"
#include "kit/temp_root.h"

namespace {

using kit::shellQuote;

// Path to the built tool, from a directory the build passes in as TESSALUNE_TOOLS_DIR.
const std::string kTool = std::string(TESSALUNE_TOOLS_DIR) + "/morvane-pack";

kit::CommandResult pack(const std::string& arguments) {
    // `2>&1` merges stderr into the captured output, so the error texts are checked the same way
    // as normal output.
    return kit::runCommand(shellQuote(kTool) + " " + arguments + " 2>&1");
}

// The 2000 repeated XML lines compress well, so the packed file should be smaller than its source.
// The 8-byte tail is built with an explicit length so its embedded zero byte and the 0xff byte
// survive, which makes the round trip byte-exact.
std::string binaryContent() {
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += "<cell row=\"" + std::to_string(i % 30) + "\"/>\n";
    }
    text += std::string("\0\x01\xff tail", 8);
    return text;
}

TEST(MorvanePack, PackThenCatRoundTripsThroughTheRepository) {
    kit::TempRoot root;
    const std::string original = binaryContent();
    root.write("src/level.xml", original);
    root.makeFolder("data/levels");

    const auto packed = pack("pack " + shellQuote(root / "src/level.xml") + " " +
                             shellQuote(root / "data/levels/level.xml"));
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    const std::string file = root.read("data/levels/level.xml");
    // A packed file begins with the six bytes "kezlzo".
    ASSERT_EQ(file.compare(0, 6, "kezlzo"), 0);
    EXPECT_LT(file.size(), original.size());

    // Bytes come back exactly, without the terminating zero the repository adds.
    const auto shown = kit::runCommand(shellQuote(kTool) + " cat --root " + shellQuote(root / "data") +
                                       " --mount levels 'levels level.xml'");
    ASSERT_EQ(shown.exitCode, 0);
    EXPECT_EQ(shown.output, original);
}

TEST(MorvanePack, ListsAndReadsMountsInOrder) {
    kit::TempRoot root;
    root.write("res/game.xml", "root copy");
    root.write("res/a/game.xml", "a copy");
    root.write("res/a/only_a.txt", "A");
    root.write("res/b/only_b.txt", "B");
    const std::string base = " --root " + shellQuote(root / "res") + " --mount a --mount b";

    const auto listed = pack("ls" + base);
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    // `ls` prints one line per file as mount, tab, name. The root comes first with an empty mount
    // name, then the mounts in the order given.
    EXPECT_EQ(listed.output, "\tgame.xml\na\tgame.xml\na\tonly_a.txt\nb\tonly_b.txt\n");

    // An unqualified game.xml resolves to the root copy, even though mount a also holds a
    // game.xml.
    EXPECT_EQ(pack("cat" + base + " game.xml").output, "root copy");
    EXPECT_EQ(pack("cat" + base + " 'a game.xml'").output, "a copy");
    EXPECT_EQ(pack("cat" + base + " only_b.txt").output, "B");
}

TEST(MorvanePack, FailuresNameTheFileAndExitWithOne) {
    kit::TempRoot root;
    // A file with the kezlzo header followed by only two bytes, so reading it must fail.
    root.write("res/broken.kez", std::string("kezlzo\x00\x01", 8));
    const std::string base = " --root " + shellQuote(root / "res");

    struct Case {
        std::string arguments;
        int exitCode;
        std::string mentions;
    };
    const Case cases[] = {
        {"cat" + base + " missing.xml", 1, "missing.xml"},
        {"cat" + base + " broken.kez", 1, "broken.kez"},
        {"cat" + base + " --mount nowhere x", 1, "nowhere"},
        {"cat --root " + shellQuote(root / "absent") + " x", 1, "absent"},
        {"pack " + shellQuote(root / "none") + " " + shellQuote(root / "out"), 1, "none"},
        {"pack " + shellQuote(root / "res/broken.kez") + " " + shellQuote(root / "out"), 1, "already a kezlzo file"},
        {"cat" + base, 2, "NAME"},
        {"ls", 2, "--root"},
        {"unpack a b", 2, "unknown command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto result = pack(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.output.find(c.mentions), std::string::npos) << result.output;
    }
    // Neither pack failure creates the output: one source is missing, and the other is already
    // packed.
    EXPECT_FALSE(std::filesystem::exists(root / "out"));  // nothing written, nothing wrapped twice
    // The not-found error is exactly one line.
    const auto missing = pack("cat" + base + " missing.xml");
    EXPECT_EQ(missing.output, "morvane-pack: missing.xml: not found\n");
}

TEST(MorvanePack, ZipArchivesUseTheGamePasswordUnlessGiven) {
    kit::TempRoot root;
    root.write("src/strings.xml", "<strings/>");
    root.makeFolder("res");
    // Zips from inside src so the archive holds a bare strings.xml, encrypted with -P under the
    // given password.
    auto zip = [&](const std::string& password, const std::string& archive) {
        return kit::runCommand("cd " + shellQuote(root / "src") + " && zip -q -P " +
                               shellQuote(password) + " " + shellQuote(root / archive) +
                               " strings.xml");
    };
    // An archive encrypted with the application name opens without `--password`, as the next `cat`
    // shows.
    ASSERT_EQ(zip(gcAppSettings::kApplicationName, "res/game.zip").exitCode, 0);
    ASSERT_EQ(zip("other", "res/other.zip").exitCode, 0);
    const std::string base = " --root " + shellQuote(root / "res");

    EXPECT_EQ(pack("cat" + base + " --mount game.zip 'game.zip strings.xml'").output,
              "<strings/>");
    // The wrong password fails with 1, and the message names the entry that was asked for.
    const auto locked = pack("cat" + base + " --mount other.zip 'other.zip strings.xml'");
    EXPECT_EQ(locked.exitCode, 1);
    EXPECT_NE(locked.output.find("other.zip strings.xml"), std::string::npos);
    EXPECT_EQ(pack("cat" + base + " --mount other.zip --password other strings.xml").output,
              "<strings/>");
    // `ls` shows both zip files in the root, but lists entries only for the mounted archive.
    EXPECT_EQ(pack("ls" + base + " --mount other.zip").output,
              "\tgame.zip\n\tother.zip\nother.zip\tstrings.xml\n");
}

}  // namespace
