// User-facing message boxes (fatal data errors, the missing audio device warning).
//
// The core cannot talk to the windowing system, so it calls whatever handler the platform
// layer installed; without one (tools, tests, no display) the text goes to stderr.
#pragma once

#include <string>

namespace KEZ {

using MessageBoxHandler = void (*)(const std::string& caption, const std::string& text);

// Shows a modal box with the caption and text, or prints "caption: text" to stderr.
void showMessageBox(const std::string& caption, const std::string& text);

// Whether a platform handler is installed (false: showMessageBox prints to stderr).
bool hasMessageBoxHandler();

// Installs the platform's handler (nullptr restores the stderr fallback). Returns the old one.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

}  // namespace KEZ
