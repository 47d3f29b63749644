// The base path and the data root.
//
// Everything the game reads lies under the data root, "Resources/" in the starting directory.
// When the working folder has no "Resources/" and the game named an installed data folder, the
// installed copy is used instead (a game started from a desktop launcher runs in the home
// folder), and nothing is created in the working folder.
// Setting the paths up creates a missing data root (with its parents), tells the game through
// `onResourcesDirCreated`, and makes the data root the process's current directory, so that
// relative paths everywhere else are relative to it.
#pragma once

#include <string>

namespace KEZ {

// Derives the paths from `startDirectory` (empty: the process's current directory), creates the
// data root if needed and changes into it. A data root that cannot be created sets the
// last-error text and start-up goes on; the result is then false. Calling it again redoes the
// set-up from the new starting directory (tests use temporary folders).
bool initializePaths(const std::string& startDirectory = {});

// Names the folder that holds the installed "Resources/", relative to the installation prefix
// (the folder above the one holding the running program), e.g. "share/tessalune". Takes effect
// at the next set-up from the process's current directory.
void setInstalledDataFolder(const std::string& relativeToPrefix);

// The installed folder that holds "Resources/" for this program, or empty when none was named
// or it has no "Resources/" folder.
std::string installedDataFolder();

// Starting directory with forward slashes and a trailing "/". Sets the paths up on first use.
const std::string& basePath();

// basePath() + "Resources/". Sets the paths up on first use.
const std::string& dataRoot();

}  // namespace KEZ
