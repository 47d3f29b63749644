// The game's command-line options: one table of the options the game knows, so that adding an
// option is one line. The engine has already parsed "-name value" pairs into `appOptions`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/property_map.h"

struct GG_OPTION {
    const char* name;       // without the dash
    const char* argument;   // shown in the help ("CODE"), or null for a flag
    const char* help;
};

// Every option the game knows.
const std::vector<GG_OPTION>& knownOptions();

// The help text: usage and one line per option.
std::string optionsHelp();

// One warning line per option in `options` that the table does not know.
std::vector<std::string> unknownOptionWarnings(const KCPropertyMap& options);

// Whether the option was given.
bool hasOption(const KCPropertyMap* options, const std::string& name);
// Its text (empty when absent; "1" for a bare flag).
std::string optionText(const KCPropertyMap* options, const std::string& name);
