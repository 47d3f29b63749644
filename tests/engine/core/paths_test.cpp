#include "engine/core/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/callbacks.h"
#include "engine/core/directory.h"
#include "engine/core/last_error.h"
#include "kit/current_directory.h"
#include "kit/temp_root.h"

namespace {

int gCreatedCalls = 0;

TEST(Paths, CreatesTheDataRootWithParentsCallsBackAndChangesIntoIt) {
    kit::TempRoot temp;
    kit::CurrentDirectoryGuard restore;
    gCreatedCalls = 0;
    gApp.onResourcesDirCreated = {0, [](std::uintptr_t) -> std::int32_t { return ++gCreatedCalls; }};

    const std::string start = temp / "games/tessalune";  // neither folder exists yet
    ASSERT_TRUE(KEZ::initializePaths(start));
    EXPECT_EQ(KEZ::basePath(), start + "/");
    EXPECT_EQ(KEZ::dataRoot(), start + "/Resources/");
    EXPECT_TRUE(KEZ::isDirectory(KEZ::dataRoot()));
    EXPECT_EQ(gCreatedCalls, 1);
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), KEZ::dataRoot()));

    // An existing data root is used as it is; a trailing slash changes nothing.
    ASSERT_TRUE(KEZ::initializePaths(start + "/"));
    EXPECT_EQ(gCreatedCalls, 1);
    EXPECT_EQ(KEZ::dataRoot(), start + "/Resources/");
    gApp.onResourcesDirCreated = {};
}

TEST(Paths, DataRootThatCannotBeCreatedSetsTheLastError) {
    kit::TempRoot temp;
    kit::CurrentDirectoryGuard restore;
    KEZ::setLastError("");
    // A file where the starting folder should be: nothing can be created below it.
    const std::string blocker = temp.write("blocker", "x");
    EXPECT_FALSE(KEZ::initializePaths(blocker));
    EXPECT_EQ(KEZ::lastError(), "Cant create \"Resources\"directory");
}

}  // namespace
