// The edition's pages opened at exit: web addresses only, through the desktop's opener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/start/exit_address.h"

namespace {

// Opened records every target handed to its opener. With fails set, the opener writes an error,
// returns false, and still records the target.
struct Opened {
    std::vector<std::string> targets;
    bool fails = false;
    gcDesktopOpener opener() {
        return [this](const std::string& target, std::string& error) {
            targets.push_back(target);
            if (fails) error = "cannot start xdg-open";
            return !fails;
        };
    }
};

// An edition map holds both exit settings, and an empty string stands for an unset one.
KCPropertyMap edition(const std::string& url, const std::string& exe) {
    KCPropertyMap map;
    map.setString("url_file", url);
    map.setString("exe_file", exe);
    return map;
}

TEST(ExitAddress, OnlyHttpAndHttpsAddressesAreOpenedAndTheRestIsRefusedWithAMessage) {
    struct Case {
        const char* target;
        bool opened;
    };
    const Case cases[] = {
        {"https://lumigrove.example/tessalune?from=game", true},
        {"http://lumigrove.example/", true},
        {"HTTPS://lumigrove.example", true},
        {"game_site.url", false},                 // a file of the installation folder
        {"/usr/bin/xterm", false},                // a program
        {"updater.exe", false},
        {"file:///etc/passwd", false},            // other schemes
        {"javascript:alert(1)", false},
        {"ftp://lumigrove.example/", false},
        {"https://", false},                      // nothing to reach
        {"https:///etc/passwd", false},
        {"https://a.example/ -e sh", false},      // blanks would reach the opener whole
        {"https://a.example/\nx", false},
        {" https://a.example/", false},
        {"--help", false},
    };
    // Each case is checked twice: directly by isWebAddress, and through openExitAddresses with
    // exe_file empty. A refused address never reaches the opener and gives exactly one problem,
    // which names url_file and the rule.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(isWebAddress(c.target), c.opened);
        Opened opened;
        const std::vector<std::string> problems = openExitAddresses(edition(c.target, ""), opened.opener());
        if (c.opened) {
            EXPECT_EQ(opened.targets, std::vector<std::string>{c.target});
            EXPECT_TRUE(problems.empty());
        } else {
            EXPECT_TRUE(opened.targets.empty());
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find("url_file"), std::string::npos) << problems[0];
            EXPECT_NE(problems[0].find("only an http or https address"), std::string::npos) << problems[0];
        }
    }
}

TEST(ExitAddress, BothSettingsInOrderNothingWhenEmptyAndTheOpenersFailureIsTold) {
    Opened opened;
    // Both settings are opened, url_file first and exe_file second.
    EXPECT_TRUE(openExitAddresses(edition("https://a.example/", "https://b.example/"), opened.opener()).empty());
    EXPECT_EQ(opened.targets, (std::vector<std::string>{"https://a.example/", "https://b.example/"}));

    Opened none;
    EXPECT_TRUE(openExitAddresses(edition("", ""), none.opener()).empty());
    // A map without the two keys is treated like one with empty values: nothing is opened and no
    // problem is reported.
    EXPECT_TRUE(openExitAddresses(KCPropertyMap(), none.opener()).empty());
    EXPECT_TRUE(none.targets.empty());

    Opened broken;
    broken.fails = true;
    // A failure of the opener is reported as the key, the quoted target and the opener's own error
    // text.
    const auto problems = openExitAddresses(edition("", "https://b.example/"), broken.opener());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "exe_file \"https://b.example/\" not opened: cannot start xdg-open");
}

}  // namespace
