/*
 * Tests two desktop helpers of the platform layer under controlled environment variables: the
 * per-user data folder built from XDG_DATA_HOME or HOME, and handing a target to xdg-open.
 * ScopedEnv changes one variable for a scope and restores it, so the cases run one after another
 * without leaking into later tests.
 */
#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "kit/temp_root.h"

namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name string must outlive the object; string literals do
    // here.
    const char* name_;
    // Empty means the variable was unset before, so the destructor unsets it again rather than
    // setting it to an empty string.
    std::optional<std::string> old_;
};

TEST(UserFolder, FollowsXdgDataHomeWithHomeFallback) {
    ScopedEnv home("HOME", "/home/player");
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/Lumigrove/Tessalune/"},
        {"/data/xdg/", "/data/xdg/Lumigrove/Tessalune/"},
        {nullptr, "/home/player/.local/share/Lumigrove/Tessalune/"},
        {"", "/home/player/.local/share/Lumigrove/Tessalune/"},
        {"relative/dir", "/home/player/.local/share/Lumigrove/Tessalune/"},  // XDG: ignored
    };
    // Each case sets XDG_DATA_HOME in its own scope. A trailing slash is not doubled, and an
    // unset, empty or relative value falls back to HOME's .local/share.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(KEZ::userDataFolder("Lumigrove", "Tessalune"), c.expected);
    }
}

// The target reaches xdg-open as one argument, never through a shell: a fake xdg-open on the
// PATH records exactly what it was given.
TEST(OpenWithDesktop, PassesTheTargetAsOneArgumentAndSaysWhenXdgOpenIsMissing) {
    kit::TempRoot bin;
    const std::string log = bin / "args.txt";
    // The fake writes to a .part file and then renames it, so the polling below never reads a
    // half-written log. It prints each argument followed by '|', so one intact argument yields the
    // target plus a single bar.
    bin.write("xdg-open", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + log + ".part' && /bin/mv '" + log + ".part' '" + log + "'\n");
    ASSERT_EQ(chmod((bin / "xdg-open").c_str(), 0755), 0);
    {
        ScopedEnv path("PATH", bin.path().c_str());
        std::string error;
        // Spaces, a semicolon, quotes and $(id) would split the target or run commands if a shell
        // saw it. The pwned file appears only if one did.
        const std::string target = "/tmp/a b; touch '" + bin.path() + "pwned' $(id)";
        ASSERT_TRUE(KEZ::openWithDesktop(target, error)) << error;
        // openWithDesktop need not wait for the program, so the log is polled for up to 500 x 10
        // ms = 5 s.
        for (int i = 0; i < 500 && !std::filesystem::exists(log); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(log);
        const std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(seen, target + "|");
        EXPECT_FALSE(std::filesystem::exists(bin / "pwned"));
    }
    {
        // A directory that does not exist leaves nothing on PATH to find.
        ScopedEnv path("PATH", (bin / "empty").c_str());
        std::string error;
        EXPECT_FALSE(KEZ::openWithDesktop("https://example.org/", error));
        EXPECT_NE(error.find("xdg-open"), std::string::npos) << error;
        EXPECT_NE(error.find("not installed"), std::string::npos) << error;
    }
}

}  // namespace
