#include "engine/core/zip_archive.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/run_command.h"
#include "kit/temp_root.h"

namespace {

class ZipArchiveTest : public ::testing::Test {
protected:
    // Builds `archive` from two files with the zip program; an empty password means none.
    // -0 stores instead of deflating.
    std::string makeZip(const std::string& archive, const std::string& options) {
        root.write("src/a.txt", std::string(5000, 'a') + "end");
        root.write("src/b.xml", "<b/>");
        const auto result = kit::runCommand("cd " + kit::shellQuote(root / "src") + " && zip -q " +
                                            options + " " + kit::shellQuote(root / archive) +
                                            " a.txt b.xml");
        EXPECT_EQ(result.exitCode, 0);
        return root / archive;
    }

    kit::TempRoot root;
};

TEST_F(ZipArchiveTest, ReadsPlainAndEncryptedStoredAndDeflated) {
    struct Case {
        const char* options;
        const char* password;  // what the reader passes
    };
    const Case cases[] = {
        {"", ""},
        {"", "ignored for plain entries"},
        {"-0", ""},
        {"-P secret", "secret"},
        {"-0 -P secret", "secret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        KCZipArchive zip;
        ASSERT_TRUE(zip.open(makeZip(std::string("t") + std::to_string(&c - cases) + ".zip",
                                     c.options)));
        EXPECT_EQ(zip.entryNames(), (std::vector<std::string>{"a.txt", "b.xml"}));
        KCZipArchive::Entry entry;
        ASSERT_EQ(zip.read("a.txt", c.password, entry), 1);
        ASSERT_EQ(entry.size, 5003u);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(entry.bytes.get()), entry.size),
                  std::string(5000, 'a') + "end");
        EXPECT_EQ(entry.bytes[entry.size], 0);
        EXPECT_EQ(zip.read("A.TXT", c.password, entry), -1);
        EXPECT_EQ(entry.bytes, nullptr);
    }
}

TEST_F(ZipArchiveTest, WrongOrMissingPasswordFailsCleanly) {
    KCZipArchive zip;
    ASSERT_TRUE(zip.open(makeZip("locked.zip", "-P secret")));
    KCZipArchive::Entry entry;
    EXPECT_EQ(zip.read("a.txt", "", entry), -1);
    EXPECT_NE(zip.read("a.txt", "Secret", entry), 1);
    EXPECT_NE(zip.read("b.xml", "wrong", entry), 1);
    EXPECT_EQ(entry.bytes, nullptr);
    EXPECT_EQ(zip.read("b.xml", "secret", entry), 1);  // the archive is still usable
}

TEST_F(ZipArchiveTest, TruncatedAndCorruptArchivesFail) {
    const std::string whole = root.read(
        makeZip("good.zip", "").substr(root.path().size()));
    ASSERT_GT(whole.size(), 100u);

    KCZipArchive zip;
    // Cut before the central directory: not an archive any more.
    EXPECT_FALSE(zip.open(root.write("cut.zip", whole.substr(0, whole.size() / 2))));
    EXPECT_TRUE(zip.entryNames().empty());
    EXPECT_FALSE(zip.open(root / "missing.zip"));
    EXPECT_FALSE(zip.open(root.write("text.zip", "PK\x03 but nothing else")));

    // Damage inside a.txt's compressed data (the first entry, after its local header and
    // the name and extra fields whose lengths the header gives): the directory still parses,
    // the entry fails to inflate or to match its CRC.
    auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(whole[at])) |
               (static_cast<std::size_t>(static_cast<unsigned char>(whole[at + 1])) << 8);
    };
    const std::size_t dataStart = 30 + u16(26) + u16(28);
    std::string damaged = whole;
    for (std::size_t i = dataStart + 2; i < dataStart + 6; ++i) {
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    }
    ASSERT_TRUE(zip.open(root.write("damaged.zip", damaged)));
    KCZipArchive::Entry entry;
    EXPECT_EQ(zip.read("a.txt", "", entry), -109);
    EXPECT_EQ(entry.bytes, nullptr);
    EXPECT_EQ(zip.read("b.xml", "", entry), 1);
}

}  // namespace
