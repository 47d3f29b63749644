// String tables: the spreadsheet XML of each language, then a lookup of every key read.
#include <pugixml.hpp>

#include "fuzz_target.h"
#include "game/shell/start/string_table.h"

FUZZ_TARGET(string_table) {
    const auto bytes = fuzz::readAsStored(data, size);
    if (!bytes) return;
    pugi::xml_document document;
    if (!document.load_buffer(bytes->data(), bytes->size())) return;
    KCStringTable table;
    table.readDocument(document);
    for (const auto& row : table.rows) (void)table.localize(row.key);
}
