/*
 * Checks the level file against one small XML pack, kLevel. The parse test reads its settings,
 * sprites and cells into a picture. The round-trip test edits the parsed level, writes it with
 * toXml and parses the text again. The error test feeds broken variants of kLevel and checks the
 * reported line and message. A template parse keeps only what is present and reports it through
 * has().
 */
#include "game/puzzle/nonogram/level_file.h"

#include <gtest/gtest.h>

#include "nonogram_fixtures.h"

namespace {

const char* const kLevel =
    "<?xml version=\"1.0\"?>\n"
    "<pack>\n"
    "  <anything title=\"Dots\">\n"
    "    <settings elSize=\"30 28\" grid=\"3 2\" block=\"5 5\" shiftBlock=\"-4 -4\" position=\"512.5 400\" bonuses=\"1\">\n"
    "      <block TEXTURE=\"block.png\"/>\n"
    "      <selection_yes><FILE>yes.png</FILE></selection_yes>\n"
    "      <selection_no TEXTURE=\"no.png\"/>\n"
    "    </settings>\n"
    "    <gElements>\n"
    "      <e type=\"100\"/><e type=\"101\"/><e type=\"100\"/>\n"
    "      <e type=\"x\"/><e/><e type=\"100\"/>\n"
    "    </gElements>\n"
    "  </anything>\n"
    "</pack>\n";

TEST(LevelFile, ReadsSettingsSpritesAndCells) {
    gcLevelFile level;
    GG_PARSE_ERROR error;
    ASSERT_TRUE(level.parse(kLevel, &error)) << error.line << ": " << error.message;
    EXPECT_EQ(level.title, "Dots");
    EXPECT_EQ(level.settings.elSize.x, 30);
    EXPECT_EQ(level.settings.elSize.y, 28);
    EXPECT_EQ(level.settings.shiftBlock.x, -4);
    EXPECT_FLOAT_EQ(level.settings.position.x, 512.5f);
    EXPECT_EQ(level.settings.bonuses, 1u);
    // Types that are not 100 (here "x" and a missing one) are empty cells, as in the game.
    EXPECT_EQ(level.types, (std::vector<int>{100, 101, 100, 0, 0, 100}));
    // Only type 100 is filled: row 0 is 100, 101, 100, giving "#.#", and row 1 is "x", missing,
    // 100, giving "..#".
    EXPECT_EQ(level.picture(), pictureFromArt("#.#\n..#\n"));
    EXPECT_STREQ(level.sprite("selection_yes").child_value("FILE"), "yes.png");
}

TEST(LevelFile, WritesWhatItReads) {
    gcLevelFile level;
    GG_PARSE_ERROR error;
    ASSERT_TRUE(level.parse(kLevel, &error));
    // The '&' must be escaped by toXml, or the second parse fails.
    level.author = "Ana & Bo";
    level.setPicture(pictureFromArt("##.\n.##\n"));

    gcLevelFile again;
    ASSERT_TRUE(again.parse(level.toXml(), &error)) << error.message << "\n" << level.toXml();
    EXPECT_EQ(again.picture(), pictureFromArt("##.\n.##\n"));
    // setPicture rewrites every type, filled to 100 and open to 101, so the former 0 cells come
    // back as 101.
    EXPECT_EQ(again.types, (std::vector<int>{100, 100, 101, 101, 100, 100}));
    EXPECT_EQ(again.author, "Ana & Bo");
    EXPECT_EQ(again.settings.elSize.y, 28);
    EXPECT_FLOAT_EQ(again.settings.position.x, 512.5f);
    EXPECT_STREQ(again.sprite("block").attribute("TEXTURE").value(), "block.png");
}

TEST(LevelFile, RejectsIncompleteLevelsWithTheLine) {
    // Swaps the first occurrence of `from` for `to`; find must succeed, so each `from` has to
    // appear in kLevel.
    auto without = [](const std::string& from, const std::string& to) {
        std::string text = kLevel;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    std::string noCells = without("<gElements>", "<cells>");
    // 12 is the length of "</gElements>".
    noCells.replace(noCells.find("</gElements>"), 12, "</cells>");
    struct Case {
        std::string text;
        int line;  // 0: not checked
        const char* mentions;
    };
    // The "3 3" grid needs 9 cells but only 6 are given, and that error points at the <gElements>
    // line (9) rather than at <settings>.
    const Case cases[] = {
        {without(" bonuses=\"1\"", ""), 4, "\"bonuses\""},
        {without("<selection_no TEXTURE=\"no.png\"/>", ""), 4, "<selection_no>"},
        {without("elSize=\"30 28\"", "elSize=\"30\""), 4, "bad value"},
        {without("grid=\"3 2\"", "grid=\"3 3\""), 9, "needs 9"},
        {without("grid=\"3 2\"", "grid=\"300 2\""), 4, "between 1 and 200"},
        {noCells, 3, "no <gElements>"},
        {without("</pack>", ""), 0, "XML"},
        {"<pack><level/></pack>", 1, "<settings>"},
    };
    for (const Case& c : cases) {
        gcLevelFile level;
        GG_PARSE_ERROR error;
        EXPECT_FALSE(level.parse(c.text, &error)) << c.text;
        if (c.line > 0) {
            EXPECT_EQ(error.line, c.line) << error.message;
        }
        EXPECT_NE(error.message.find(c.mentions), std::string::npos) << error.message;
    }
}

TEST(LevelFile, TemplateTakesWhateverIsThere) {
    gcLevelFile templateLevel;
    GG_PARSE_ERROR error;
    // No elSize, grid or selection sprites are given, yet the template parse still succeeds.
    ASSERT_TRUE(templateLevel.parseTemplate("<t><l><settings shiftBlock=\"-2 -3\"><block TEXTURE=\"b.png\"/></settings></l></t>", &error))
        << error.message;
    EXPECT_TRUE(templateLevel.has("shiftBlock"));
    EXPECT_TRUE(templateLevel.has("block"));
    EXPECT_FALSE(templateLevel.has("elSize"));
    EXPECT_FALSE(templateLevel.has("selection_yes"));
    EXPECT_EQ(templateLevel.settings.shiftBlock.y, -3);
}

}  // namespace
