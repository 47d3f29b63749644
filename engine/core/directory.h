// Directory utilities: listing, creating and probing files and folders.
//
// Listings are sorted by name (byte order) so that every machine sees the same order, and
// hold names only, never paths. Relative paths resolve against the current directory, which
// is the data root once the paths are set up.
#pragma once

#include <string>
#include <vector>

namespace KEZ {

// Files directly in `folder` (no subfolders). A non-empty `extension` ("xml" or ".xml")
// keeps only names ending in it, compared without regard to ASCII case.
std::vector<std::string> listFiles(const std::string& folder, const std::string& extension = {});

// Folders directly in `folder`; "." and ".." are never listed.
std::vector<std::string> listFolders(const std::string& folder);

// Creates every missing folder along a "/"-separated path. True when the path is a folder
// afterwards.
bool makeDirectories(const std::string& path);

bool exists(const std::string& path);
bool isDirectory(const std::string& path);

enum class FileMagic { none, zip, rar, png };

// Which known signature the file starts with: the zip local header ("PK" 3), "Rar!", or the
// PNG signature's first four bytes. Unreadable or short files report none.
FileMagic fileMagic(const std::string& path);

}  // namespace KEZ
