// Screenshot names: time-stamped, and never the name of a picture already taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "game/shell/start/screenshot.h"
#include "kit/temp_root.h"

namespace {

// Three names are asked for at the same second. Each name's file is created at once, so the next
// call finds it taken and adds -2, then -3.
TEST(Screenshot, NamesInTheSameSecondNeverTakeAnEarlierPicturesName) {
    kit::TempRoot folder;
    // A fixed time makes every call fall in the same second.
    const std::time_t now = 1'800'000'000;
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const std::string path = gcScreenshot::reserveName(folder.path(), now);
        ASSERT_FALSE(path.empty());
        EXPECT_TRUE(std::filesystem::exists(path));  // reserved at once
        names.insert(std::filesystem::path(path).filename().string());
    }
    ASSERT_EQ(names.size(), 3u);
    // "tessalune-YYYY-MM-DD_HH-MM-SS.png", then the same with "-2" and "-3".
    const std::string first = *std::min_element(names.begin(), names.end(),
        [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    // Only the length and the leading "tessalune-20" are checked, not the digits of the stamp.
    ASSERT_EQ(first.size(), std::string("tessalune-2027-01-15_08-00-00.png").size()) << first;
    EXPECT_EQ(first.rfind("tessalune-20", 0), 0u) << first;
    // Dropping the four characters of ".png" leaves the stem that the suffixes follow.
    const std::string stem = first.substr(0, first.size() - 4);
    EXPECT_EQ(names.count(stem + "-2.png"), 1u);
    EXPECT_EQ(names.count(stem + "-3.png"), 1u);
}

TEST(Screenshot, AFolderThatCannotBeWrittenGivesNoName) {
    kit::TempRoot folder;
    folder.write("file", "not a folder");
    // A folder path that runs through a regular file, or one that does not exist, gives an empty
    // name instead of a path.
    EXPECT_EQ(gcScreenshot::reserveName(folder / "file/", 1'800'000'000), "");
    EXPECT_EQ(gcScreenshot::reserveName(folder / "missing/", 1'800'000'000), "");
}

}  // namespace
