/*
 * Checks that gcNonFile::parse reads header keys, row and column clue lists and an optional goal
 * from text, and that bad input fails with the line it happened on and a message fragment. Each
 * test parses into a fresh gcNonFile with a GG_PARSE_ERROR for the report, and goals are compared
 * with pictures built by pictureFromArt from the shared fixtures.
 */
#include "game/puzzle/nonogram/non_file.h"

#include <gtest/gtest.h>

#include "nonogram_fixtures.h"

namespace {

// The text mixes a CRLF line end, blank lines inside the row and column lists, a padded clue and
// an unknown trailing key; all are skipped or trimmed, so the four rows still come out as {1,1},
// {5}, {3}, {1}.
TEST(NonFile, ReadsKeysCluesAndGoalAroundNoise) {
    const char* text =
        "catalogue \"webpbn #12\"\r\n"
        "title \"A \\\"small\\\" heart\"\n"
        "by \"Ana Author\"\n"
        "copyright \"(c) someone\"\n"
        "license CC-BY-4.0\n"
        "\n"
        "width 5\n"
        "height 4\n"
        "\n"
        "rows\n"
        "1,1\n"
        "\n"
        "5\n"
        " 3 \n"
        "1\n"
        "columns\n"
        "1\n"
        "3\n"
        "\n"
        "3\n"
        "3\n"
        "1\n"
        "goal \"01010111110111000100\"\n"
        "some future key we do not know\n";
    gcNonFile non;
    GG_PARSE_ERROR error;
    ASSERT_TRUE(non.parse(text, &error)) << error.line << ": " << error.message;
    // The expected title still holds its backslashes: quotes escaped inside the string are kept as
    // written, not unescaped.
    EXPECT_EQ(non.title, "A \\\"small\\\" heart");
    EXPECT_EQ(non.author, "Ana Author");
    EXPECT_EQ(non.license, "CC-BY-4.0");
    EXPECT_EQ(non.clues.rows, (std::vector<gcClueLine>{{1, 1}, {5}, {3}, {1}}));
    EXPECT_EQ(non.clues.columns, (std::vector<gcClueLine>{{1}, {3}, {3}, {3}, {1}}));
    ASSERT_TRUE(non.goal.has_value());
    EXPECT_EQ(*non.goal, pictureFromArt(".#.#.\n#####\n.###.\n..#..\n"));
}

// A row of 0 is stored as the one-element clue {0}, and the goal digits fill the 2 by 2 picture
// row by row, so 0011 leaves the top row empty.
TEST(NonFile, ZeroCluesAndGoalWithoutQuotes) {
    gcNonFile non;
    GG_PARSE_ERROR error;
    ASSERT_TRUE(non.parse("width 2\nheight 2\nrows\n0\n2\ncolumns\n1\n1\ngoal 0011\n", &error)) << error.message;
    EXPECT_EQ(non.clues.rows, (std::vector<gcClueLine>{{0}, {2}}));
    EXPECT_EQ(*non.goal, pictureFromArt("..\n##\n"));
}

TEST(NonFile, BadInputNamesTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* mentions;
    };
    // Lines count from 1, with 0 when the fault lies in the file as a whole, such as a missing
    // columns section. Blank lines among clues are skipped, but when the clues then run short the
    // error points at the blank line, as in the height 3 case that gives only two rows.
    const Case cases[] = {
        {"width 3\nheight 1\nrows\n-1\ncolumns\n1\n0\n0\n", 4, "negative"},
        {"width 3\nheight 1\nrows\nx\ncolumns\n1\n0\n0\n", 4, "not a number"},
        {"width 3\nheight 1\nrows\n1,,1\ncolumns\n1\n0\n1\n", 4, "empty clue"},
        {"width 3\nheight 1\nrows\n2,2\ncolumns\n1\n1\n1\n", 4, "do not fit"},
        {"width 2\nheight 2\nrows\n1\n1\ncolumns\n3\n0\n", 7, "do not fit"},
        {"width 2\nheight 1\nrows\n0,1\ncolumns\n0\n1\n", 4, "alone"},
        {"width 201\nheight 5\n", 1, "limit"},
        {"width five\n", 1, "positive"},
        {"rows\n1\n", 1, "height"},
        {"width 2\nheight 2\nrows\n1\n", 4, "missing"},
        {"width 2\nheight 1\nrows\n1\n", 0, "rows and columns"},
        {"width 2\nheight 1\nrows\n1\ncolumns\n1\n0\ngoal 11\n", 8, "does not match"},
        {"width 2\nheight 1\nrows\n1\ncolumns\n1\n0\ngoal 100\n", 8, "expected 2"},
        {"width 2\nheight 1\ncolor a 000000\nrows\n1a\n", 3, "colour"},
        {"width 2\nheight 1\nrows\n1r\ncolumns\n1\n0\n", 4, "colour"},
        // A blank line meant as an empty row: named at the blank line, not where the rows run out.
        {"width 2\nheight 3\nrows\n1\n\n2\ncolumns\n2\n1\n", 5, "blank line among the row clues: an empty line is written as 0"},
        {"width 2\nheight 2\nrows\n2\n0\ncolumns\n1\n\n", 8, "blank line among the column clues"},
    };
    for (const Case& c : cases) {
        gcNonFile non;
        GG_PARSE_ERROR error;
        EXPECT_FALSE(non.parse(c.text, &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.mentions), std::string::npos) << c.text << " -> " << error.message;
    }
}

}  // namespace
