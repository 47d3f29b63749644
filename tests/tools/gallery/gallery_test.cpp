// tessalune-gallery --check texts: every window of the game drawn in each language, failing on
// a text that leaves its button, panel or card, or the screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kit/run_command.h"
#include "kit/temp_root.h"

namespace {

const std::string kTool = std::string(TESSALUNE_TOOLS_DIR) + "/tessalune-gallery";
const std::string kResources = std::string(TESSALUNE_BINARY_DIR) + "/Resources";
const std::string kStrings = std::string(TESSALUNE_SOURCE_DIR) + "/content/strings/";

kit::CommandResult gallery(const std::string& strings, const std::string& out) {
    return kit::runCommand(kit::shellQuote(kTool) + " --resources " + kit::shellQuote(kResources) + " --strings " +
                           kit::shellQuote(strings) + " --out " + kit::shellQuote(out) + " --check texts 2>&1");
}

TEST(Gallery, EveryTextOfEveryWindowFitsItsBoxInEveryLanguage) {
    kit::TempRoot root;
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        const auto result = gallery(kStrings + language + ".tsv", root / language);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find("windows drawn"), std::string::npos) << result.output;
    }
}

// The check itself: a button text made far too long for its button is named.
TEST(Gallery, ATextLongerThanItsButtonIsNamed) {
    kit::TempRoot root;
    std::ifstream in(kStrings + "en.tsv");
    std::stringstream table;
    table << in.rdbuf();
    std::string text = table.str();
    const std::string row = "\nbtn_txt_cancel\tCancel\n";
    const std::size_t at = text.find(row);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, row.size(), "\nbtn_txt_cancel\tCancel this and everything else as well, please\n");
    root.write("long.tsv", text);
    const auto result = gallery(root / "long.tsv", root / "out");
    EXPECT_NE(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("\"Cancel this and everything else as well, please\" past its box"), std::string::npos)
        << result.output;
}

}  // namespace
