// The subcommands of morvane-preview. Each returns the process exit status: 0 written, 1 a
// resource is missing or the picture cannot be made, 2 bad command line.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include <pugixml.hpp>

#include "tools/preview/preview_args.h"

namespace preview {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kBadCommandLine = 2;

// Prints "morvane-preview: <message>" on stderr and returns `status`.
int report(const std::string& message, int status);

// The XML resource `name` from the repository (one reference taken), or null after reporting
// that it is missing or not well-formed.
pugi::xml_document* acquireXmlOrReport(const std::string& name);

// kOk when every option in `names` is given, else the report of the first missing one.
int requireOptions(const PreviewArgs& args, const char* command, std::initializer_list<const char*> names);

// Reads the colour option `name` ("AARRGGBB") into `argb`, which keeps its value when the option
// is absent: kOk, or the report of a malformed colour.
int readColour(const PreviewArgs& args, const char* command, const char* name, std::uint32_t& argb);

struct Subcommand {
    const char* name;
    int (*run)(const PreviewArgs& args);
    const char* usage;
};

int runSprite(const PreviewArgs& args);
int runText(const PreviewArgs& args);
int runWindow(const PreviewArgs& args);
int runParticles(const PreviewArgs& args);

}  // namespace preview
