// KCStringTable: the game's text table, (key, text) rows read from the spreadsheet XML the
// content build writes (Workbook / Worksheet / Table / Row / Cell / Data). GUI descriptions and
// the code name texts only by key; a key without a row shows itself, so a missing translation
// is visible but harmless.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/text/string_table.h"

class KCStringTable : public KEZ::KIStringTable {
public:
    struct Row {
        std::int32_t number = 0;
        std::string key = "Value not loaded";
        std::string text = "Value not loaded";
    };

    std::vector<Row> rows;
    std::int32_t rowCount = 0;
    std::int32_t keyColumn = 1;   // 1-based cell position of the key
    std::int32_t textColumn = 2;  // 1-based cell position of the text

    // Reads the rows of the first worksheet's first table of `document`. A document without
    // that shape leaves the table empty.
    void readDocument(const pugi::xml_node& document);
    // Reads rows starting with `firstRow` and following its siblings.
    void read(const pugi::xml_node& firstRow);

    // The text of the first row whose key equals `key`, else `key` itself (UTF-8).
    std::string lookup(const std::string& key) const override;
    // lookup, converted to wide text.
    std::u16string localize(const std::string& key) const;
};
