/*
 * Reads the rows of a spreadsheet XML into key and text records and answers lookups by a linear
 * search. readDocument walks down to the first table, and read appends that table's rows. Calling
 * read again therefore adds rows instead of replacing the existing ones.
 */
#include "game/shell/start/string_table.h"

#include "engine/core/utf16.h"

namespace {

// A cell's value: the first text or CDATA child of the cell's first child (its "Data").
std::string cellValue(const pugi::xml_node& cell) {
    // Skips element children of the Data node, so a cell whose text sits inside formatting markup
    // reads as empty.
    for (pugi::xml_node part = cell.first_child().first_child(); part; part = part.next_sibling()) {
        if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) return part.value();
    }
    return {};
}

}  // namespace

void KCStringTable::readDocument(const pugi::xml_node& document) {
    const pugi::xml_node table =
        document.child("Workbook").child("Worksheet").child("Table");
    read(table.child("Row"));
}

void KCStringTable::read(const pugi::xml_node& firstRow) {
    for (pugi::xml_node row = firstRow; row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element) continue;
        Row record;
        // The number is 1-based and continues from any rows already present.
        record.number = static_cast<std::int32_t>(rows.size()) + 1;
        // Every element child counts as one position; an "Index" attribute is not honoured.
        std::int32_t position = 0;
        for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling()) {
            if (cell.type() != pugi::node_element) continue;
            ++position;
            // Cells missing from a short row leave the default "Value not loaded". For example, a
            // row with one cell and textColumn 2 keeps that text as its translation.
            if (position == keyColumn) record.key = cellValue(cell);
            if (position == textColumn) record.text = cellValue(cell);
        }
        rows.push_back(std::move(record));
    }
    // rowCount matches rows.size() only after a read; anything that changes rows directly leaves
    // it stale.
    rowCount = static_cast<std::int32_t>(rows.size());
}

std::string KCStringTable::lookup(const std::string& key) const {
    for (const Row& row : rows) {
        // The first match wins, so a duplicate key further down the table is never returned.
        if (row.key == key) return row.text;
    }
    // An unknown key comes back as itself, so the screen shows the key instead of nothing.
    return key;
}

std::u16string KCStringTable::localize(const std::string& key) const {
    return KEZ::utf8ToUtf16(lookup(key));
}
