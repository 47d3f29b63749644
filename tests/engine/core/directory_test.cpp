/*
 * Checks the KEZ directory helpers against a scratch tree that kit::TempRoot builds fresh for each
 * test. The helpers covered are listFiles and listFolders, makeDirectories with the exists and
 * isDirectory probes, and fileMagic's detection of three file signatures.
 */
#include "engine/core/directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/temp_root.h"

namespace {

using Names = std::vector<std::string>;

// Names come back in byte order, so the upper-case Alpha.XML sorts before beta.png. The extension
// filter matches Alpha.XML and takes "xml" or ".png" with or without the dot. gamma.xml.bak is
// left out because only its last extension counts.
TEST(Directory, ListingsAreSortedNamesOfOneKind) {
    kit::TempRoot root;
    root.write("d/zeta.xml", "");
    root.write("d/Alpha.XML", "");
    root.write("d/beta.png", "");
    root.write("d/gamma.xml.bak", "");
    root.write("d/sub/inner.xml", "");
    root.makeFolder("d/another");

    EXPECT_EQ(KEZ::listFiles(root / "d"),
              (Names{"Alpha.XML", "beta.png", "gamma.xml.bak", "zeta.xml"}));
    EXPECT_EQ(KEZ::listFiles(root / "d", "xml"), (Names{"Alpha.XML", "zeta.xml"}));
    EXPECT_EQ(KEZ::listFiles(root / "d", ".png"), (Names{"beta.png"}));
    EXPECT_EQ(KEZ::listFolders(root / "d"), (Names{"another", "sub"}));
    // Neither a missing folder nor a file passed as the folder is an error: each simply gives an
    // empty list.
    EXPECT_TRUE(KEZ::listFiles(root / "missing").empty());
    EXPECT_TRUE(KEZ::listFolders(root / "d/beta.png").empty());
}

TEST(Directory, MakeDirectoriesAndProbes) {
    kit::TempRoot root;
    EXPECT_TRUE(KEZ::makeDirectories(root / "a/b/c"));
    EXPECT_TRUE(KEZ::isDirectory(root / "a/b/c"));
    EXPECT_TRUE(KEZ::makeDirectories(root / "a/b/c"));  // already there
    const std::string file = root.write("a/file", "x");
    // This fails because a file sits where a folder in the chain must be created.
    EXPECT_FALSE(KEZ::makeDirectories(root / "a/file/d"));
    EXPECT_TRUE(KEZ::exists(file));
    EXPECT_FALSE(KEZ::isDirectory(file));
    EXPECT_FALSE(KEZ::exists(root / "nothing"));
    EXPECT_FALSE(KEZ::exists(""));
}

TEST(Directory, FileMagicRecognisesThreeSignatures) {
    kit::TempRoot root;
    struct Case {
        std::string content;
        KEZ::FileMagic magic;
    };
    // The second row shows three leading bytes are enough to report zip, while the bare word PNG
    // and the empty file report none.
    const Case cases[] = {
        {std::string("PK\x03\x04rest", 8), KEZ::FileMagic::zip},
        {std::string("PK\x03", 3), KEZ::FileMagic::zip},
        {"PK\x05\x06", KEZ::FileMagic::none},  // an empty archive's end record
        {"Rar!\x1a\x07", KEZ::FileMagic::rar},
        {"\x89PNG\r\n\x1a\n", KEZ::FileMagic::png},
        {"PNG", KEZ::FileMagic::none},
        {"", KEZ::FileMagic::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(KEZ::fileMagic(root.write("probe", c.content)), c.magic);
    }
    EXPECT_EQ(KEZ::fileMagic(root / "missing"), KEZ::FileMagic::none);
    // A directory path also gives none rather than failing.
    EXPECT_EQ(KEZ::fileMagic(root.path()), KEZ::FileMagic::none);
}

}  // namespace
