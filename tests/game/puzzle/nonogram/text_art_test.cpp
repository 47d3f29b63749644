/*
 * Checks that gcTextArt reads an optional header of "key: value" lines followed by a picture of
 * '.' and '#' rows. Header values come back trimmed, found under a lower-case, underscored form of
 * the key, and keep their 1-based line number. Writing the art out with toText and parsing it
 * again must give back the same picture and title. A table of broken inputs checks that each
 * failure reports its line and names its cause.
 */
#include "game/puzzle/nonogram/text_art.h"

#include <gtest/gtest.h>

namespace {

TEST(TextArt, HeaderThenPicture) {
    gcTextArt art;
    GG_PARSE_ERROR error;
    ASSERT_TRUE(art.parse("\nTitle:  Little house \r\nCell size: 24\n\n.#.\r\n###\n\n\n", &error)) << error.message;
    ASSERT_EQ(art.header.size(), 2u);
    EXPECT_EQ(art.find("title")->value, "Little house");
    EXPECT_EQ(art.find("cell_size")->value, "24");
    EXPECT_EQ(art.find("cell_size")->line, 3);
    EXPECT_EQ(art.find("author"), nullptr);
    EXPECT_EQ(art.picture.width(), 3);
    EXPECT_EQ(art.picture.height(), 2);
    EXPECT_EQ(art.picture.toText(), ".#.\n###\n");

    gcTextArt again;
    ASSERT_TRUE(again.parse(art.toText(), &error));
    EXPECT_EQ(again.picture, art.picture);
    EXPECT_EQ(again.find("title")->value, "Little house");
}

TEST(TextArt, BadPicturesNameTheLine) {
    struct Case {
        std::string text;
        int line;
        const char* mentions;
    };
    const Case cases[] = {
        {"title: x\n##.\n#.\n", 3, "first row has 3"},
        {"##.\n#x.\n", 2, "unexpected character 'x'"},
        {"##\n\n##\n", 3, "after the end"},
        {"title: x\n", 0, "no picture"},
        {"##\nauthor: late\n", 2, "unexpected character"},
        {"hello world\n##\n", 1, "key: value"},
        {std::string(201, '#') + "\n", 1, "limit"},
    };
    for (const Case& c : cases) {
        gcTextArt art;
        GG_PARSE_ERROR error;
        EXPECT_FALSE(art.parse(c.text, &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.mentions), std::string::npos) << c.text << " -> " << error.message;
    }
}

}  // namespace
