// What the edition opens when the game ends: "url_file" and "exe_file" may each name a web page
// (a shop page, a survey) that the desktop's browser shows after the window has gone.
//
// Only an http or https address is opened, and only through the desktop's opener with the
// address as one argument. A file path, any other scheme or a program is refused with a line on
// stderr: nothing named by the data is ever started as a program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/property_map.h"

// An absolute http or https address with a host, free of blanks and control characters.
bool isWebAddress(const std::string& text);

// Opens the web addresses of the edition's "url_file" and then "exe_file" with `open` (the
// desktop's opener: the target, and an error text it fills). Empty settings are skipped.
// Returns one line for each entry refused or that could not be opened.
using gcDesktopOpener = std::function<bool(const std::string& target, std::string& error)>;
std::vector<std::string> openExitAddresses(const KCPropertyMap& edition, const gcDesktopOpener& open);
