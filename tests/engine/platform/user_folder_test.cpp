/*
 * Checks that the per-user data folder follows XDG_DATA_HOME when it is an absolute path, with or
 * without a trailing slash. Otherwise, whether the variable is unset, empty or relative, the
 * folder falls back to HOME plus .local/share, and every expected result ends in a slash.
 */
#include "engine/platform/user_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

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
    // Only the caller's pointer is kept, so the name must outlive the guard; the string literals
    // used here do.
    const char* name_;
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Declared inside the loop so each case restores XDG_DATA_HOME before the next one sets
        // it; a null xdg unsets it.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(KEZ::userDataFolder("Lumigrove", "Tessalune"), c.expected);
    }
}

}  // namespace
