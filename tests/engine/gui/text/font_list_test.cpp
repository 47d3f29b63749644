/*
 * Tests the font list loader. Each test writes font descriptions and a list file into a temporary
 * root, mounts the "font" directory in a fresh global repository, calls KEZ::loadFontList, and
 * then queries KEZ::fontList and KEZ::findFont. TearDown clears the font list before it drops the
 * repository, so no entries carry into the next test. The tests cover which list entries are kept,
 * failure on a bad list file, process exit on a missing description, and how KCFontRef::fill reads
 * name, colour and hot spot.
 */
#include "engine/gui/text/font_list.h"

#include <gtest/gtest.h>

#include "engine/core/repository.h"
#include "engine/gui/text/font_ref.h"
#include "kit/temp_root.h"

namespace {

// A minimal description with a single glyph, "A", written as both a.xml and b.xml.
constexpr const char* kFontXml =
    "<font><info face='F'/><common lineHeight='10' scaleW='64' scaleH='64'/>"
    "<chars><char id='65' x='0' y='0' width='5' height='8' xadvance='6'/></chars></font>";

class FontList : public ::testing::Test {
protected:
    void SetUp() override {
        temp.write("font/a.xml", kFontXml);
        temp.write("font/b.xml", kFontXml);
        gRepository = std::make_unique<KCRepository>(temp.path());
        // Mount must report 1 before any test runs. Files written as "font/a.xml" are then looked
        // up as "font a.xml".
        ASSERT_EQ(gRepository->mount("font"), 1);
    }
    void TearDown() override {
        KEZ::clearFontList();
        gRepository.reset();
    }
    void writeList(const std::string& entries) {
        temp.write("font/fonts.xml", "<fonts>" + entries + "</fonts>");
        gRepository->mount("font");  // picks up the new file
    }
    kit::TempRoot temp;
};

TEST_F(FontList, LoadsCompleteEntriesOnceAndSkipsTheRest) {
    // Only two of the five entries survive. The second "body" repeats a taken name, "noxml" lacks
    // an xml attribute, and the fourth entry has no name.
    writeList(
        "<font name='body' texture='font a.png' xml='font a.xml'/>"
        "<font name='body' texture='font b.png' xml='font b.xml'/>"  // name taken: skipped
        "<font name='noxml' texture='font a.png'/>"
        "<font texture='font a.png' xml='font a.xml'/>"
        "<font name='title' texture='font b.png' xml='font b.xml'/>");
    ASSERT_TRUE(KEZ::loadFontList("font fonts.xml"));
    EXPECT_EQ(KEZ::fontList().size(), 2u);
    ASSERT_NE(KEZ::findFont("body"), nullptr);
    EXPECT_NE(KEZ::findFont("title"), nullptr);
    EXPECT_EQ(KEZ::findFont("noxml"), nullptr);
    // The descriptions were given back after reading.
    EXPECT_EQ(gRepository->findFile("font a.xml")->refs, 0);
    // The list file itself is released after reading, not only the descriptions it named.
    EXPECT_EQ(gRepository->findFile("font fonts.xml")->refs, 0);
}

TEST_F(FontList, MissingFileOrFontsElementFails) {
    // Loading fails both for a file the repository lacks and for a file whose root element is not
    // fonts.
    EXPECT_FALSE(KEZ::loadFontList("font nothing.xml"));
    temp.write("font/other.xml", "<list/>");
    gRepository->mount("font");
    EXPECT_FALSE(KEZ::loadFontList("font other.xml"));
}

TEST_F(FontList, AMissingDescriptionEndsTheProgram) {
    writeList("<font name='body' texture='font a.png' xml='font gone.xml'/>");
    // A listed description that cannot be found ends the process with exit code 255, and the
    // output names the missing path.
    EXPECT_EXIT(KEZ::loadFontList("font fonts.xml"), ::testing::ExitedWithCode(255), "font gone.xml");
}

TEST_F(FontList, FontReferencesReadNameColourAndHotSpot) {
    writeList("<font name='body' texture='font a.png' xml='font a.xml'/>");
    ASSERT_TRUE(KEZ::loadFontList("font fonts.xml"));
    pugi::xml_document doc;
    // Element a sets all three attributes, b names an unknown font, and c has a colour but no
    // name.
    ASSERT_TRUE(doc.load_string(
        "<r><a fntName='body' fntColor='80FF0010' fntHotSpot='HS_UR'/>"
        "<b fntName='none'/><c fntColor='FF000000'/></r>"));

    KCFontRef ref;
    EXPECT_TRUE(ref.fill(doc.child("r").child("a")));
    EXPECT_EQ(ref.font, KEZ::findFont("body"));
    EXPECT_EQ(ref.name, "body");
    // fntColor is read as hex ARGB, so "80FF0010" gives 0x80FF0010.
    EXPECT_EQ(ref.colour, 0x80FF0010u);
    EXPECT_EQ(ref.hotSpot, HS_UR);

    KCFontRef missing;
    // A failed fill leaves the defaults: no font, the HS_MID hot spot and opaque white.
    EXPECT_FALSE(missing.fill(doc.child("r").child("b")));
    EXPECT_EQ(missing.font, nullptr);
    EXPECT_EQ(missing.hotSpot, HS_MID);
    EXPECT_EQ(missing.colour, 0xFFFFFFFFu);

    KCFontRef unnamed;
    // Without fntName the fill fails, even though a colour is given.
    EXPECT_FALSE(unnamed.fill(doc.child("r").child("c")));
}

}  // namespace
