// Property maps read from XML (game.xml, editions, gameplay files, the per-user settings copy):
// every view of every value, and the round trip back to XML.
#include <pugixml.hpp>

#include "engine/core/property_map.h"
#include "fuzz_target.h"

FUZZ_TARGET(property_map) {
    const auto bytes = fuzz::readAsStored(data, size);
    if (!bytes) return;
    pugi::xml_document document;
    if (!document.load_buffer(bytes->data(), bytes->size())) return;
    for (pugi::xml_node element : document.children()) {
        KCPropertyMap map;
        map.loadFromXml(element);
        for (pugi::xml_node child : element.children()) {
            KCPropertyMap nested;
            nested.loadFromXml(child);
        }
        pugi::xml_document saved;
        pugi::xml_node root = saved.append_child("settings");
        map.saveToXml(root);
        KCPropertyMap again;
        again.loadFromXml(root);
        for (const auto& [key, property] : again) {
            (void)map.find(key).asFloat;
        }
    }
}
