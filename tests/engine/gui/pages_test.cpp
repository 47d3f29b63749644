/*
 * Loads a pages description through pugixml and checks what KCPages reads from it: grid counts and
 * gaps, turn settings, the slide rectangle as four values, and the items with their sizes,
 * properties and indices. The two helpers parse a string and build numbered, locked items.
 */
#include "engine/gui/pages.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace {

pugi::xml_node parse(pugi::xml_document& document, const std::string& xml) {
    EXPECT_TRUE(document.load_string(xml.c_str()));
    return document.document_element();
}

// Each item carries its index as its label and has locked set to true.
std::string items(int count) {
    std::string xml;
    for (int i = 0; i < count; ++i) {
        xml += "<item size=\"100 80\"><property><param key=\"label\" value=\"" + std::to_string(i) +
               "\"/><param key=\"locked\" value=\"true\"/></property></item>";
    }
    return xml;
}

}  // namespace

TEST(Pages, DescriptionGivesLayoutItemsAndPageCount) {
    pugi::xml_document document;
    KCPages pages;
    // Ten items at six per page give two pages; the trailing comment is not an item.
    pages.load(parse(document,
                     "<pages cols=\"3\" rows=\"2\" interval_x=\"10\" interval_y=\"20\" turn_type=\"SLIDE_VERTICAL\""
                     " turn_speed=\"5\" turn_time=\"0.5\" turn_offset=\"1024 768\" slide_rect=\"412 284 612 484\">" +
                         items(10) + "<!-- not an item --></pages>"));
    EXPECT_EQ(pages.itemsPerPage(), 6);
    EXPECT_EQ(pages.pageCount, 2);
    EXPECT_EQ(pages.grid.intervalX, 10);
    EXPECT_EQ(pages.grid.intervalY, 20);
    EXPECT_EQ(pages.grid.turnType, KEZ::KTurnType::kVertical);
    EXPECT_FLOAT_EQ(pages.turnTime, 0.5f);
    EXPECT_FLOAT_EQ(pages.turnSpeed, 0.0f);  // a turn time replaces the speed
    EXPECT_FLOAT_EQ(pages.grid.turnOffset.y, 768.0f);
    // slideRect holds the four numbers in order, so index 2 is 612.
    EXPECT_FLOAT_EQ(pages.slideRect[2], 612.0f);
    ASSERT_EQ(pages.size(), 10u);
    KCPagesItem& sixth = *pages.at(6);
    EXPECT_EQ(sixth.index(), 6);
    EXPECT_EQ(sixth.handleMessage(KEZ::KMessage::kWidth, 0, 0, 0, nullptr), 100);
    EXPECT_EQ(sixth.handleMessage(KEZ::KMessage::kHeight, 0, 0, 0, nullptr), 80);
    EXPECT_EQ(sixth.getProperty("label").asString, "6");
    EXPECT_TRUE(sixth.getProperty("locked").asBool());
    EXPECT_EQ(sixth.getProperty("absent").asString, "");
    EXPECT_EQ(pages.at(10), nullptr);
}

TEST(Pages, WithoutColumnsOrRowsThereIsNoPage) {
    pugi::xml_document document;
    KCPages pages;
    // Only cols is set, so there are no pages. The unknown FLIP reads as kMomental, and a default
    // item appended later has index -1.
    pages.load(parse(document, "<pages cols=\"4\" turn_type=\"FLIP\">" + items(3) + "</pages>"));
    EXPECT_EQ(pages.itemsPerPage(), 0);
    EXPECT_EQ(pages.pageCount, 0);
    EXPECT_EQ(pages.grid.turnType, KEZ::KTurnType::kMomental);
    EXPECT_EQ(pages.size(), 3u);
    pages.addItem(std::make_unique<KCPagesItem>());
    EXPECT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages.at(3)->index(), -1);
}
