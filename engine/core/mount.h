// A folder or zip archive mounted into the repository under the path it was mounted from.
#pragma once

#include <map>
#include <string>

#include "engine/core/file_entry.h"

struct KCMount {
    std::string name;     // path relative to the data root, e.g. "data/share/main/other"
    std::string appName;  // the repository's appName at mount time
    std::map<std::string, KCFileEntry> entries;
    bool removing = false;  // unmounted while an entry was still loaded
};
