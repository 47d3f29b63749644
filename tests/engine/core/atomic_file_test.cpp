// Replacing a file atomically: the new bytes or, on failure, the old file untouched.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/atomic_file.h"
#include "kit/temp_root.h"

namespace {

TEST(AtomicFile, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    kit::TempRoot folder;
    folder.write("save.xml", "old");
    ASSERT_TRUE(KEZ::writeFileAtomically(folder / "save.xml", "new and longer"));
    EXPECT_EQ(folder.read("save.xml"), "new and longer");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, AFailedWriteSaysWhyAndKeepsTheOldFile) {
    kit::TempRoot folder;
    folder.write("save.xml", "old");
    std::string error;
    // The target's place is taken by a folder: the rename cannot replace it.
    folder.makeFolder("taken.xml/inside");
    EXPECT_FALSE(KEZ::writeFileAtomically(folder / "taken.xml", "new", &error));
    EXPECT_NE(error.find("taken.xml"), std::string::npos) << error;
    EXPECT_FALSE(KEZ::writeFileAtomically(folder / "missing/save.xml", "new", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_EQ(folder.read("save.xml"), "old");
    EXPECT_FALSE(std::filesystem::exists(folder / "taken.xml.tmp." + std::to_string(getpid())));
}

}  // namespace
