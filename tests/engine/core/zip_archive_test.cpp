#include "engine/core/zip_archive.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "kit/run_command.h"
#include "kit/temp_root.h"

namespace {

// A one-entry archive, stored and encrypted, whose password check byte is the high byte of
// the CRC: the form written when sizes sit in the local header (no data descriptor), as
// tools other than Info-ZIP's zip do. The cipher is written out here independently.
std::string storedEncryptedZip(const std::string& name, const std::string& content,
                               const std::string& password) {
    const z_crc_t* table = get_crc_table();
    std::uint32_t keys[3] = {0x12345678u, 0x23456789u, 0x34567890u};
    auto crcStep = [&](std::uint32_t crc, std::uint8_t b) { return table[(crc ^ b) & 0xff] ^ (crc >> 8); };
    auto update = [&](std::uint8_t plain) {
        keys[0] = crcStep(keys[0], plain);
        keys[1] = (keys[1] + (keys[0] & 0xff)) * 134775813u + 1u;
        keys[2] = crcStep(keys[2], static_cast<std::uint8_t>(keys[1] >> 24));
    };
    auto encrypt = [&](std::uint8_t plain) {
        const std::uint32_t t = (keys[2] & 0xffff) | 2;
        const auto cipher = static_cast<std::uint8_t>(plain ^ (((t * (t ^ 1)) >> 8) & 0xff));
        update(plain);
        return static_cast<char>(cipher);
    };
    for (unsigned char c : password) update(c);

    const std::uint32_t crc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(content.data()),
                                         static_cast<uInt>(content.size())));
    std::string data;
    for (int i = 0; i < 11; ++i) data += encrypt(static_cast<std::uint8_t>(0x31 * i + 7));
    data += encrypt(static_cast<std::uint8_t>(crc >> 24));
    for (unsigned char c : content) data += encrypt(c);

    auto le = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto common = [&](std::string& out) {  // flags .. name length, shared by both headers
        le(out, 1, 2);                     // encrypted, no data descriptor
        le(out, 0, 2);                     // stored
        le(out, 0x6000, 2);                // time 12:00
        le(out, 0x5a21, 2);                // date 2025-01-01
        le(out, crc, 4);
        le(out, static_cast<std::uint32_t>(data.size()), 4);
        le(out, static_cast<std::uint32_t>(content.size()), 4);
        le(out, static_cast<std::uint32_t>(name.size()), 2);
        le(out, 0, 2);  // extra field length
    };
    std::string zip;
    le(zip, 0x04034b50, 4);
    le(zip, 20, 2);
    common(zip);
    zip += name + data;
    const auto centralOffset = static_cast<std::uint32_t>(zip.size());
    le(zip, 0x02014b50, 4);
    le(zip, 20, 2);
    le(zip, 20, 2);
    common(zip);
    le(zip, 0, 2);  // comment
    le(zip, 0, 2);  // disk
    le(zip, 0, 2);  // internal attributes
    le(zip, 0, 4);  // external attributes
    le(zip, 0, 4);  // local header offset
    zip += name;
    const auto centralSize = static_cast<std::uint32_t>(zip.size()) - centralOffset;
    le(zip, 0x06054b50, 4);
    le(zip, 0, 4);
    le(zip, 1, 2);
    le(zip, 1, 2);
    le(zip, centralSize, 4);
    le(zip, centralOffset, 4);
    le(zip, 0, 2);
    return zip;
}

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

TEST_F(ZipArchiveTest, PasswordCheckAgainstTheCrcWhenSizesPrecedeTheData) {
    KCZipArchive zip;
    ASSERT_TRUE(zip.open(root.write("crc.zip", storedEncryptedZip("p/l.xml", "<l/>", "pw"))));
    EXPECT_EQ(zip.entryNames(), std::vector<std::string>{"p/l.xml"});
    KCZipArchive::Entry entry;
    ASSERT_EQ(zip.read("p/l.xml", "pw", entry), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(entry.bytes.get()), entry.size), "<l/>");
    EXPECT_NE(zip.read("p/l.xml", "PW", entry), 1);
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
