// The named fonts of the game: one global list from font name to KCMeshFont, filled from the
// font list file and kept until the game ends.
//
// Font list file: a "fonts" element whose children carry "name", "texture" and "xml"
// (repository names), e.g. <font name="body" texture="data/share/font body.png"
// xml="data/share/font body.xml"/>.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/gui/text/mesh_font.h"

namespace KEZ {

using FontList = std::map<std::string, std::unique_ptr<KCMeshFont>>;

// The global list.
FontList& fontList();

// Adds the fonts of the list file `name` (entries lacking an attribute, and names already
// listed, are skipped). False when the file or its "fonts" element is missing. A font
// description that cannot be read is a required file missing: fatalLoadError.
bool loadFontList(const std::string& name);

// The named font, or null.
KCMeshFont* findFont(const std::string& name);

// Gives back the fonts' texture references and empties the list.
void clearFontList();

}  // namespace KEZ
